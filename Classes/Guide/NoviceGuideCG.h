// NoviceGuideCG: the tutorial's intro cartoon: ten scene-file pages with captions, taps and the way to the role panel and the tutorial town.
#pragma once

#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class AnimationManager;
class Label;
class LayerColor;
class Node;
class Scene;
}

/**
 * The cartoon layer. Pages are read from "begining_story_<n>.ccbi" (n = page + 1) and scaled
 * by window width / 1024; a page file that cannot be read leaves the page without a node (one
 * log line naming the file), and the cartoon waits there. After page 2 the role panel replaces
 * the scene; after page 9 the tutorial town does, at stage 1. The layer swallows every touch.
 * Leaving the stage cancels its timers and releases the textures no longer used. Main thread
 * only.
 */
class NoviceGuideCG : public engine::Layer {
public:
    static constexpr int kPageCount = 10;
    static constexpr float kDesignWidth = 1024.f;
    static constexpr float kDesignHeight = 576.f;
    static constexpr float kWideRatio = 1.77f;  // from this width / height on there are no bars
    static constexpr int kTextHolderTag = 1122;
    static constexpr int kTextTag = 1234;
    static constexpr float kFadeSeconds = 1.5f;
    static constexpr float kSwitchDelay = 0.1f;

    /** A new scene holding a cartoon that starts at `page`. */
    static engine::Scene* createNoviceGuideCGScene(int page);
    static NoviceGuideCG* create(int page);

    int getPage() const { return _page; }
    float getPageScale() const { return _scale; }
    engine::Node* getPageNode() const { return _pageNode; }
    engine::Label* getCaption() const { return _caption; }
    engine::LayerColor* getBottomBar() const { return _bottomBar; }
    engine::LayerColor* getTopBar() const { return _topBar; }
    bool isWaiting() const { return _waiting; }
    bool isSkipAllowed() const { return _skipAllowed; }
    engine::Scene* getNextScene() const { return _nextScene; }

    /** A tap anywhere on the screen. */
    void onTap();
    /** A frame event of the page timeline. */
    void onFrameEvent(const std::string& event);
    /** The end of the page timeline. */
    void onPageCompleted();

    void onExit() override;

protected:
    NoviceGuideCG() = default;
    ~NoviceGuideCG() override;
    bool initCartoon(int page);

private:
    void createPage(int page);
    void dropPage();
    void showCaption(const std::string& key);
    void fadeCaptionOut();
    void putTextInPage(const std::string& key, float fontSize, float width);
    void showHand();
    void dismissHand();
    void fadePageOut();
    void nextPage();
    void switchToTown();
    engine::AnimationManager* timeline() const;

    int _page = 0;
    float _scale = 1.f;
    engine::Node* _pageNode = nullptr;  // retained while it is the page
    engine::Label* _caption = nullptr;
    engine::LayerColor* _bottomBar = nullptr;
    engine::LayerColor* _topBar = nullptr;
    bool _waiting = false;
    bool _skipAllowed = false;
    engine::Scene* _nextScene = nullptr;  // retained between the last page and the switch
};
