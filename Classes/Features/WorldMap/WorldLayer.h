// WorldLayer: the world map inside the town scene: sea, islands and clouds, the kingdom's islands, searches and the door to the kingdom adventures.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Net/MessageRequest.h"
#include "UI/BaseWindow.h"
#include "engine/base/Types.h"
#include "engine/scene/Layer.h"

class HeadButton;
class KingdomGoHomeTip;
class MenuBg;
class ScrollViewMap;
namespace engine {
class Event;
class EventListenerTouchAllAtOnce;
class Node;
class TMXTiledMap;
class Touch;
}  // namespace engine

/**
 * Created hidden by the town scene (tag 100000) and shown or hidden on "switch_layer". The map
 * view holds the sea and "world_map.tmx" with the island scene (z 1) and the cloud scene (z 3)
 * on it; the clouds' touch outlines come from the map's "polygon" group. A tap opens what lies
 * under it: a chapter's quest list, the home tip, the kingdom window or a member's bubble.
 * Missing files, islands, clouds or anchors leave the parts that need them out (positions zero).
 * Showing asks for the kingdom's members (327443) while no such request is outstanding. Every
 * callback it hands to a box or a timeline checks that the layer still exists. Main thread only.
 */
class WorldLayer : public engine::Layer, public MessageRequestDelegate, public WinddowDelegate {
public:
    static constexpr int kHomeIsland = 30000;
    static constexpr int kKingdomIsland = 20000;
    static constexpr int kFirstDuke = 20001;
    static constexpr int kLastDuke = 20008;
    // Member islands are tagged from the global member base on, this many of them.
    static constexpr int kMemberIslands = 101;
    static constexpr int kAnchorTag = 9999;
    static constexpr int kNameTag = 301;
    static constexpr int kHouseTag = 201;
    static constexpr int kMemberNameTag = 202;
    static constexpr int kDukeAvatarTag = 203;
    static constexpr int kKingAvatarTag = 204;
    static constexpr int kKingNameTag = 205;
    static constexpr int kDukeNameTag = 206;
    static constexpr int kRewardTag = 133;
    static constexpr int kGiftParticleTag = 2048;
    static constexpr int kGiftBodyTag = 8080;
    static constexpr int kMemberRequest = 327443;
    static constexpr int kMemberReply = 392723;
    static constexpr const char* kMarkerName = "adventure_world_map_location";
    static constexpr const char* kMapFile = "world_map.tmx";
    static constexpr const char* kIslandScene = "res/all/ccbi/world_map.ccbi";
    static constexpr const char* kCloudScene = "res/all/ccbi/world_map_cloud_coord.ccbi";
    static constexpr const char* kGiftScene = "res/all/ccbi/gift_box.ccbi";

    /** The layer, or null when it cannot be set up. */
    static WorldLayer* create();

    // --- the message request and windows ----------------------------------------------------
    virtual void finishMessage(MessageRequest* request) override;
    virtual void failMessage(MessageRequest* request) override;
    virtual int getTouchPostion() const { return _touchPostion; }
    virtual void setTouchPostion(int v) { _touchPostion = v; }
    virtual engine::Vec2 getScrollvoewPoint() const { return _scrollPoint; }
    virtual void setScrollvoewPoint(const engine::Vec2& p) { _scrollPoint = p; }
    void windowClose(BaseWindow* window) override;

    // --- observers --------------------------------------------------------------------------
    void thisShow(engine::Ref* sender);
    void refNotiGuild(engine::Ref* sender);
    void unlock_Chapter(engine::Ref* sender);
    void updateExp(engine::Ref* sender);
    void addFindPet(engine::Ref* boxedPiid);
    void addFindItem(engine::Ref* boxedIiid);
    void noviceDialogue(engine::Ref* boxedId);
    void cloudArrow(engine::Ref* boxedCpid);
    void smallIslandArrow(engine::Ref* boxedCpid);
    void exploreCloudArrow(engine::Ref* boxedCpid);
    void exploreSmallIslandArrow(engine::Ref* boxedCpid);

    // --- touches ----------------------------------------------------------------------------
    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) override;

    /** The even-odd rule over the outline. */
    static bool pointsInPolygon(const std::vector<engine::Vec2>& outline, const engine::Vec2& point);

    // --- chapters and clouds ----------------------------------------------------------------
    void refreshCloud();
    /** Gives the cloud its gift box; a cloud that already has one keeps it. */
    void createGiftBox(engine::Node* cloud, int cpid);
    void unlockChapter(int cpid);
    void createMenubg(int position, int islandTag);
    void dissmissMenubg();
    void hideGuildMemberIslands();
    void updateGuildMemberIslands();
    void createGuildReques();
    void removePetNode();
    /** Centres the view on a tile-map point. */
    void centreOn(const engine::Vec2& point);

    engine::Vec2 getCloudPosByCpid(int cpid) const;
    engine::Vec2 getIsLandPosByCpid(int cpid) const;
    engine::Vec2 getPosByCpid(int cpid) const;
    engine::Vec2 getPetPosByCpid(int cpid) const;
    engine::Size getIsLandSizeByCpid(int cpid) const;
    /** The last visible island whose chapter can be unlocked, else 0. */
    int getExploreIslandByCpid() const;
    /** The last cloud whose chapter can be explored, else 0. */
    int getExploreChapterByCpid() const;

    // --- what the map shows -----------------------------------------------------------------
    ScrollViewMap* getMapView() const { return _mapView; }
    engine::TMXTiledMap* getTileMap() const { return _tileMap; }
    /** What the scenes and marks stand on: the tile map, or a bare node without one. */
    engine::Node* getMapRoot() const { return _mapRoot; }
    engine::Node* getIslandScene() const { return _islands; }
    engine::Node* getCloudScene() const { return _clouds; }
    const std::map<int, std::vector<engine::Vec2>>& getCloudOutlines() const { return _outlines; }
    float getBaseScale() const { return _baseScale; }
    const engine::Size& getMapSize() const { return _mapSize; }
    HeadButton* getOwnAvatar() const { return _ownAvatar; }
    KingdomGoHomeTip* getGoHomeTip() const { return _homeTip; }
    MenuBg* getMemberBubble() const { return _bubble; }
    const std::vector<engine::Node*>& getSearchMarks() const { return _marks; }
    bool isMemberRequestOutstanding() const { return _memberRequest != nullptr; }
    int getMemberBaseTag() const { return _memberBase; }

protected:
    WorldLayer() = default;
    ~WorldLayer() override;
    bool init() override;

private:
    bool initWorld();
    void buildMap();
    void initPolygonPoints();
    void createHeadTip();
    void createKingdomName();
    void touchGuid(int id);
    void openIsland(int id);
    void giftBoxOpened(engine::Node* box, int cpid);
    void placeMember(engine::Node* island, int position);
    void placeDuke(int k, const class GuildMemberData* duke);
    void placeKing(const class GuildMemberData* king);
    bool searchMarks(const std::vector<int>& chapters, const std::function<engine::Node*(int)>& mark);
    int chooseChapter(const std::vector<int>& chapters) const;
    int chooseQuest(int cpid, const std::vector<int>& quests) const;
    void dropMemberRequest();
    void handAt(const engine::Vec2& point, int kind);
    engine::Node* island(int tag) const;
    engine::Node* cloud(int tag) const;
    void forgetHiddenAvatar(engine::Node* removed);

    ScrollViewMap* _mapView = nullptr;
    engine::Node* _container = nullptr;
    engine::TMXTiledMap* _tileMap = nullptr;
    // The tile map, or a bare node of the map's size when the map file cannot be read.
    engine::Node* _mapRoot = nullptr;
    engine::Node* _islands = nullptr;
    engine::Node* _clouds = nullptr;
    std::map<int, std::vector<engine::Vec2>> _outlines;
    engine::Node* _touchedCloud = nullptr;
    engine::Node* _touchedIsland = nullptr;
    int _touchedId = -1;
    bool _touchBegan = false;
    bool _moved = false;
    // Ids, not touch objects: the platform may hand a new object for the same finger each event.
    std::vector<int> _touches;
    engine::Vec2 _touchStart;
    HeadButton* _ownAvatar = nullptr;
    int _shownLevel = 0;
    KingdomGoHomeTip* _homeTip = nullptr;
    MenuBg* _bubble = nullptr;
    bool _bubbleFlag = false;
    engine::Node* _hiddenAvatar = nullptr;
    std::vector<engine::Node*> _marks;
    std::set<std::string> _markSheets;
    int _memberBase = 0;
    int _memberEnd = kMemberIslands;
    MessageRequest* _memberRequest = nullptr;
    float _baseScale = 1.f;
    engine::Size _mapSize;
    engine::Vec2 _centre;
    engine::Vec2 _scrollPoint;
    int _touchPostion = 0;
    engine::EventListenerTouchAllAtOnce* _touchListener = nullptr;
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};
