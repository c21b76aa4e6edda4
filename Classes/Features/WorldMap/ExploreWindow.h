// ExploreWindow: the adventure window: the landscape, the hero's walk along the route, its events, the exit and the tame switch.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Features/WorldMap/EventBase.h"
#include "UI/BaseWindow.h"

namespace engine {
class Label;
}
class ButtonNormal;
class EventInfo;
class PetControlSlider;

/**
 * The adventure of EventInfoManager: a three-layer landscape in which the hero walks from the
 * manager's start location to 100 %, stopping at every event still ahead and playing its
 * handler; at 100 % the hero cheers and the completed window opens. The walk runs on the
 * engine's time scale, which the window sets for the kind of quest (and restores after each
 * event, and to 1 when it goes). A landscape without frames or length never divides: moves then
 * take no time and the percent follows the stops. "socket_close" freezes the walk for good.
 * Callbacks it hands out check that it still exists. Main thread only.
 */
class ExploreWindow : public BaseWindow {
public:
    static constexpr const char* kName = "ExploreWindow";
    static constexpr int kMoveTag = 1012;
    static constexpr int kSliderTag = 10;
    static constexpr int kRouteNodeTag = 10;
    static constexpr int kTameLabelTag = 110;
    static constexpr const char* kTameHintName = "m_showBox";
    static constexpr int kExitRequest = 327172;

    /** A new autoreleased window for that adventure type; null when the window cannot be built. */
    static ExploreWindow* create(int type, bool showHero);
    /** The creation type as given (the window's behaviour follows the manager's chapter type). */
    int getType() const { return _type; }
    /** The walked share of the route in percent. */
    int getPercent() const { return _percent; }
    /** Walks the next quest of the manager (after its initData) in this window from its start. */
    void newAdventure();
    /** After a battle: the hero stands, then the adventure's current `event`'s after-story (say
     *  id = story entry 1) or at once the event's end. Nothing without an event. */
    void resumeAfterBattle(EventInfo* event);

    // --- used by the event handlers --------------------------------------------------------
    /** True also stands the hero (idle). */
    void setEventing(bool on);
    bool getIsEventing() const { return _isEventing; }
    /** Plays a hero timeline, mirrored first when asked; `done` runs when it completes. */
    void playHeroSceneFileByName(const std::string& name, std::function<void()> done, bool mirror);
    /** Plays a timeline of a scene node; nothing for a node without timelines. */
    void playSceneFileByName(engine::Node* node, const std::string& name, std::function<void()> done);
    /** The route node of a location written in decimal, or null. */
    engine::Node* getSceneNodeByUnkey(const std::string& location) const;
    void playSceneNodeByUnkey(const std::string& location, const std::string& name, std::function<void()> done);
    /** Forgets the route node of a location (a handler that removed it). */
    void removeEventNode(int location) { _eventNodes.erase(location); }
    engine::Vec2 getNearBgNodePosition() const;
    float getAverageTime() const { return _averageTime; }
    void setAverageTime(float t) { _averageTime = t; }
    float getOnePxTime() const { return _onePxTime; }
    void setOnePxTime(float t) { _onePxTime = t; }
    float getRouteLength() const { return _routeLength; }
    float getLayerScale() const { return _layerScale; }
    const engine::Size& getLandscapeSize() const { return _viewSize; }
    /** The end of an event: its handler (or none after a battle) goes and the walk goes on. An
     *  event ends once: an end for another event than the one playing, or from a handler that is
     *  no longer current, is ignored. */
    void onEndEventCallBack(EventInfo* info, EventBase* handler);
    /** Walks to the next stop. */
    void doMove();
    /** Walks to an item location without stopping there (the side sneak attacks). */
    void doMove(int location);

    // --- the exit and the switches ----------------------------------------------------------
    void closeButtonTouch(engine::Ref* sender) override;
    /** "closeExploreWindow": leave for the academy on that item. */
    void closeExploreWindow(engine::Ref* item);
    void socketClose(engine::Ref* sender);
    /** True stops the walk; false resumes it, unless an event is playing: its handler or its
     *  end walks on. */
    void setPause(bool on);
    /** The tame switch. */
    void buttonCall(engine::Ref* sender, TouchType type);

    // --- what the window shows --------------------------------------------------------------
    engine::Node* getHero() const { return _hero; }
    engine::Node* getLandscape() const { return _landscape; }
    engine::Node* getNearLayer() const { return _near; }
    engine::Node* getMidLayer() const { return _mid; }
    engine::Node* getFarLayer() const { return _far; }
    PetControlSlider* getSlider() const { return _slider; }
    engine::Label* getProgressLabel() const { return _progressLabel; }
    ButtonNormal* getTameButton() const { return _tameButton; }
    const std::map<int, engine::Node*>& getEventNodes() const { return _eventNodes; }
    EventBase* getCurrentHandler() const { return _currentHandler.get(); }
    bool getIsArrived() const { return _isArrived; }
    bool getIsFinished() const { return _isFinished; }
    bool getIsPaused() const { return _isPaused; }
    const std::string& getTitleText() const { return _title; }

    void onEnter() override;

protected:
    ExploreWindow();
    ~ExploreWindow() override;

private:
    bool initContent();
    void buildLandscape();
    void createCloseButton();
    void createTameBut();
    void showTame(bool on);
    void initEvent(int start);
    void startMove(int start);
    void updateSlider(float dt);
    void showProgress(int p);
    void playAction(int location);
    void checkEvent(int location);
    void playEvent(EventInfo* info);
    void restoreTimeScale();
    void showBattleRewards(EventInfo* info);
    void endOfRoute();
    void eventExit();
    void leave();
    void moveTo(engine::Node* target, float x, bool tagged, std::function<void()> then);
    float visibleWidth() const;
    /** `fn` run only while this window exists. */
    std::function<void()> guarded(std::function<void(ExploreWindow*)> fn);

    std::string _sheetFile;
    std::unique_ptr<EventBase> _currentHandler;
    std::unique_ptr<EventBase> _retiredHandler;
    bool _showHero = true;
    int _type = 0;
    engine::Node* _hero = nullptr;
    engine::Size _viewSize;
    engine::Node* _landscape = nullptr;
    engine::Node* _near = nullptr;
    engine::Node* _mid = nullptr;
    engine::Node* _far = nullptr;
    float _questTime = 0.f;
    float _maxScroll = 0.f;
    float _heroStopX = 0.f;
    float _layerScale = 1.f;
    int _percent = 0;
    std::map<int, engine::Node*> _pendingNodes;
    std::map<int, engine::Node*> _eventNodes;
    int _itemStop = -1;
    float _averageTime = 0.f;
    float _onePxTime = 0.f;
    bool _isPaused = false;
    bool _isEventing = false;
    bool _isArrived = false;
    bool _isFinished = false;
    bool _walking = false;
    /** The event from its start (or the battle pending when the window opened) to its end;
     *  compared, never read. */
    const EventInfo* _playingEvent = nullptr;
    int _lastStop = 0;
    PetControlSlider* _slider = nullptr;
    engine::Label* _progressLabel = nullptr;
    bool _completedOpened = false;
    bool _exitToResearch = false;
    int _researchItemId = 0;
    float _routeLength = 0.f;
    std::vector<EventItem> _eventItems;
    ButtonNormal* _tameButton = nullptr;
    std::string _title;
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};
