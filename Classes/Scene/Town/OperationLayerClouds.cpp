// The own-island layer's side of the chapter clouds: touch outlines from the map, taps on clouds and the cloud tip.
#include "Scene/Town/OperationLayer.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Model/AccountManager.h"
#include "Model/ScriptManager.h"
#include "Model/ZQAccount.h"
#include "Scene/Town/Hud/PetTipsWindow.h"
#include "Scene/Town/Map/MapManager.h"
#include "Scene/Town/PathInfo.h"
#include "UI/ScrollViewMap.h"
#include "UI/UiUtil.h"
#include "engine/base/Value.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "engine/tilemap/TMXObjectGroup.h"
#include "engine/tilemap/TMXTiledMap.h"

namespace {

// Passed as four separate components to modifyCloudColor. The normal colour that removeCloudTips
// restores is 255 in all four, so the tint differs in the first two components alone.
constexpr float kHighlight[4] = {219, 236, 255, 255};
// Tag of the child that marks where a cloud's name and tip go. A cloud without it still works: the
// name keeps the label's default position and the tip falls back to the cloud's own position.
constexpr int kAnchorTag = 9999;

// A missing key reads as 0, so a map object without a "name" ends up under chapter 0.
int valueInt(const engine::ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it != map.end() ? it->second.asInt() : 0;
}

float valueFloat(const engine::ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it != map.end() ? it->second.asFloat() : 0.f;
}

ScriptManager* taskGuide() { return myAccount != nullptr ? myAccount->getPScriptManager() : nullptr; }

}  // namespace

// Fills _cloudPolygons, keyed by chapter, from the "polygon" object group. Without a map or that
// group nothing is stored, and dealTouchCloud then goes by the tile's gid alone.
void OperationLayer::initPolygonPoints() {
    engine::TMXTiledMap* map = getTileMap();
    if (map == nullptr) return;
    engine::TMXObjectGroup* group = map->getObjectGroup("polygon");
    if (group == nullptr) return;
    const float h = MapManager::getInstance()->getMapContentHeight();
    const int m = static_cast<int>(map->getMapSize().height * map->getTileSize().height);
    for (const engine::Value& entry : group->getObjects()) {
        const engine::ValueMap& object = entry.asValueMap();
        const int cpid = valueInt(object, "name");
        const float ox = valueFloat(object, "x");
        const float oy = valueFloat(object, "y");
        std::vector<engine::Vec2> outline;
        auto points = object.find("points");
        if (points != object.end()) {
            for (const engine::Value& point : points->second.asValueVector()) {
                const engine::ValueMap& xy = point.asValueMap();
                const float px = valueFloat(xy, "x");
                const float py = valueFloat(xy, "y");
                // Flips the object's y against the map height and subtracts the point's own y.
                // With h 1000, m 960, an object at (100, 700) and a point (10, 20), x is 100 + 10
                // - 33 = 77 and y is 1000 - (960 - 700 + 15) - 20 = 705.
                outline.emplace_back(ox + px - 33, h - (static_cast<float>(m) - oy + 15) - py);
            }
        }
        // Objects sharing a name replace one another, the last one winning. An object without
        // points stores an empty outline, which pointsInPolygon never matches.
        _cloudPolygons[cpid] = std::move(outline);
    }
}

// Even-odd test: counts the edges crossed by a ray going from p towards larger x, and an odd count
// means inside. With no points, n - 1 wraps around, but the loop body is not entered and the
// result is false.
bool OperationLayer::pointsInPolygon(const std::vector<engine::Vec2>& points, const engine::Vec2& p) {
    bool inside = false;
    const size_t n = points.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const engine::Vec2& a = points[i];
        const engine::Vec2& b = points[j];
        // One end must be at or below p.y and the other strictly above, so a corner shared by two
        // edges is not counted twice and a level edge never reaches the division. For the square
        // (0,0) to (10,10) and p (5,5), the sides at x 10 and x 0 qualify; 10 lies beyond 5 and
        // flips the result, 0 does not.
        if ((a.y <= p.y && b.y > p.y) || (b.y <= p.y && a.y > p.y)) {
            const float x = (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x;
            if (x > p.x) inside = !inside;
        }
    }
    return inside;
}

// Returns true when the tap belongs to a chapter cloud and has been dealt with here, false when
// the caller may treat it as something else. In the false case the previous cloud's marks are
// cleared first.
bool OperationLayer::dealTouchCloud(const engine::Vec2& tile, const engine::Vec2& point) {
    int g = PathInfo::getInstance()->getGid(static_cast<int>(tile.x), static_cast<int>(tile.y));
    // An outline that holds the point overrides the gid of the tapped tile, and the first match
    // ends the search.
    for (const auto& [cpid, outline] : _cloudPolygons) {
        if (pointsInPolygon(outline, point)) {
            g = cpid;
            break;
        }
    }
    const std::vector<int> open = PathInfo::getInstance()->getCpidVec();
    // Numbers up to 99 are not chapters here, and a chapter already in the getCpidVec list no
    // longer counts as a cloud. So 103 is handled while it is absent from the list, and 42 falls
    // through.
    if (g != 0 && g > 99 && std::find(open.begin(), open.end(), g) == open.end()) {
        if (canExploreChapter(g)) {
            removeCloudTips();
            _touchLastCpid = g;
        } else if (canUnlockChapter(g)) {
            // Must be set before addCloudTips, which copies it into _touchLastCpid as its last
            // step.
            _touchCpid = g;
            addCloudTips(g, MapManager::getInstance()->getTilePosition(tile));
        } else {
            _touchLastCpid = g;
            // Has to run before _highlightedCloud and _cloudNameLabel are overwritten, or the
            // earlier cloud would keep its tint and its extra reference.
            removeCloudTips();
            if (engine::Node* cloud = getCloudForCpid(g)) {
                _highlightedCloud = cloud;
                // This reference is given back in removeCloudTips, which must still be able to
                // recolour the cloud later.
                cloud->retain();
                modifyCloudColor(kHighlight[0], kHighlight[1], kHighlight[2], kHighlight[3], cloud);
                std::string name;
                if (const GameData::Island* island = ScDataManager::getInstance()->getIsLandByCpid(g)) {
                    name = ResourceManager::getInstance()->getLocalizedStringWithKey(island->name);
                }
                engine::Label* label = UiUtil::createWithBMFont(name, 24, engine::Color3B::WHITE);
                if (engine::Node* anchor = cloud->getChildByTag(kAnchorTag)) label->setPosition(anchor->getPosition());
                cloud->addChild(label, INT_MAX);
                label->retain();
                _cloudNameLabel = label;
            }
        }
        return true;
    }
    ScriptManager* guide = taskGuide();
    // Tested before removeCloudTips, because that call may set _cloudTip to null and the script
    // would then keep running.
    if (_cloudTip != nullptr && guide != nullptr && guide->getScriptCount() > 0) guide->stopScript();
    removeCloudTips();
    return false;
}

// Opens the tip for an unlockable chapter. The place comes from the cloud itself, not from the
// position argument. When removeCloudState refuses, nothing changes, _touchLastCpid included.
void OperationLayer::addCloudTips(int cpid, const engine::Vec2& /*position*/) {
    if (!removeCloudState()) return;
    putDownBuild(true);
    removeCloudTips();
    engine::Node* cloud = getCloudForCpid(cpid);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (cloud != nullptr && scene != nullptr) {
        engine::Vec2 p = cloud->getPosition();
        // The tip becomes a child of the scene, so the anchor's position inside the cloud has to
        // be turned into world coordinates.
        if (engine::Node* anchor = cloud->getChildByTag(kAnchorTag)) p = cloud->convertToWorldSpace(anchor->getPosition());
        float offset = 0.f;
        if (_senderNode != nullptr) {
            // The absolute scale keeps a mirrored sender from giving a negative lift. For a height
            // of 100 at scale -1 the offset is 70 when getIphoneIpadValue(1) is 1, otherwise 120.
            const float half = ScaleFactor::getIphoneIpadValue(1) == 1.f ? 0.5f : 1.f;
            offset = _senderNode->getContentSize().height * std::fabs(_senderNode->getScaleX()) * half + 20;
        }
        PetTipsWindow* tip = PetTipsWindow::createTips(cpid);
        if (tip == nullptr) return;
        tip->setCpid(cpid);
        // The position is the middle of the tip's bottom edge, which is why the edge checks below
        // use w / 2 sideways but the full h upwards.
        tip->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        tip->retain();
        _cloudTip = tip;
        const float containerScale = _scrollView != nullptr && _scrollView->getContainer() != nullptr
                                         ? _scrollView->getContainer()->getScale()
                                         : 1.f;
        // Lets the tip follow the map's zoom: a container scale of 0.8 and a device value of 2
        // give 0.4.
        const float s = containerScale / ScaleFactor::getIphoneIpadValue(1);
        tip->setScale(s);
        p += engine::Vec2(0, offset * s);
        tip->setPosition(p);
        scene->addChild(tip);
        _highlightedCloud = cloud;
        cloud->retain();
        modifyCloudColor(kHighlight[0], kHighlight[1], kHighlight[2], kHighlight[3], cloud);

        const float margin = ScaleFactor::getIphoneIpadValue(10);
        const float inset = ScaleFactor::getIphoneIpadValue(4);
        const float w = tip->getContentSize().width * tip->getScale();
        const float h = tip->getContentSize().height * tip->getScale();
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        engine::Vec2 at = tip->getPosition();
        // At most one correction is made, tested in the order left, right, bottom, top. With a
        // window 960 wide, margin 10, inset 4, w 200 and p.x 900, the right edge at 1000 passes
        // 950, so x moves by 40 + 4 to 856 and the edge lands at 956.
        if (p.x < margin) {
            at.x += std::fabs(p.x) + inset + w / 2;
        } else if (p.x + w / 2 > win.width - margin) {
            at.x -= (p.x + w / 2 - win.width) + inset;
        } else if (p.y < margin) {
            at.y += std::fabs(p.y) + inset;
        } else if (p.y + h > win.height - margin) {
            at.y -= (p.y + h - win.height) + inset;
        }
        tip->setPosition(at);
    }
    ScriptManager* guide = taskGuide();
    // A running script for this same chapter moves on to 30001 while getCloudsChestCpid is below
    // 1, and otherwise stops. A non-null guide implies a non-null myAccount.
    if (guide != nullptr && guide->getCpid() == cpid && guide->isRunScript()) {
        if (myAccount->getCloudsChestCpid() < 1) {
            guide->runScript(30001);
        } else {
            guide->stopScript();
        }
    }
    _touchLastCpid = _touchCpid;
}

// Undoes what addCloudTips and dealTouchCloud put up and releases the references they took.
// Pointers are nulled after the release, so repeated calls do not release twice.
void OperationLayer::removeCloudTips() {
    if (_highlightedCloud != nullptr) {
        modifyCloudColor(255, 255, 255, 255, _highlightedCloud);
        _highlightedCloud->release();
        _highlightedCloud = nullptr;
    }
    if (_cloudNameLabel != nullptr) {
        _cloudNameLabel->setString("");
        _cloudNameLabel->removeFromParentAndCleanup(true);
        _cloudNameLabel->release();
        _cloudNameLabel = nullptr;
    }
    // In account state 9 with the quest request set, the tip window stays up while the tint and
    // the name still go.
    const bool tutorialQuest = myAccount != nullptr && myAccount->getState() == 9 && myAccount->getIsReqQuest();
    if (!tutorialQuest && _cloudTip != nullptr) {
        _cloudTip->removeAllChildrenWithCleanup(true);
        _cloudTip->removeFromParentAndCleanup(true);
        _cloudTip->release();
        _cloudTip = nullptr;
    }
}
