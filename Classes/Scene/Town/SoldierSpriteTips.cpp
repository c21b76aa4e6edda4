// SoldierSprite's tip bubbles: friend help, upgrade, put-down and research, with their touch tests and the research search.
#include <string>
#include <vector>

#include "Foundation/ScaleFactor.h"
#include "Model/BuildingManager.h"
#include "Model/ItemManager.h"
#include "Model/ResearchManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQBuilding.h"
#include "Model/ZQItemInfo.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQResearchInfoLevel.h"
#include "Model/ZQUserBuilding.h"
#include "Net/OperationSceneServerLogic.h"
#include "Scene/Town/SoldierSprite.h"
#include "UI/HeadSprite.h"
#include "UI/MenuBg.h"
#include "UI/SceneFileFactory.h"
#include "UI/UiUtil.h"
#include "engine/events/Touch.h"
#include "engine/render/Sprite.h"
#include "engine/scenefile/AnimationManager.h"

namespace {

constexpr int kPetHelpAirType = 4050;
constexpr int kTutorialState = 9;
constexpr int kLevelledResearchType = 8001;
constexpr int kSkippedResearchA = 8110;
constexpr int kSkippedResearchB = 8294;

// Accepts null, so a failed next-level lookup can be passed straight in. Resources are not part of
// the test; callers check them separately where they matter.
bool startable(ZQResearchInfoLevel* r) {
    return r && !r->getIsAcademyMaxLevel() && r->getState() == 0 && r->getIsAcademy();
}

/** The tutorial, or every work queue busy. */
bool workQueuesClosed() {
    // A missing account counts as closed, so callers may use myAccount without a null check once
    // this returns false. With a workqueue of 2, a current work of 1 is open and 2 is closed.
    return !myAccount || myAccount->getState() == kTutorialState || myAccount->getCurrentWork() >= myAccount->getWorkqueue();
}

}  // namespace

// The caller receives a tip that is already a child of the figure and carries one extra reference,
// which removeTip gives back. The height follows the reference box: a box at y 20 with height 100
// puts the tip at 20 + 50 + 170 = 240.
MenuBg* SoldierSprite::newTip() {
    MenuBg* tip = MenuBg::createMenuBg({140.f, 140.f}, ArrowsSmall, ArrowBottom, 70.f, {196, 230, 226}, true);
    if (!tip) return nullptr;
    tip->addTouch();
    tip->setPosition(0.f, boxPosition().y + boxHeight() / 2.f + 170.f);
    addChild(tip);
    tip->retain();
    return tip;
}

// Takes the member by reference so that it ends up null; a second dismissal then does nothing
// instead of releasing twice. The release balances the retain in newTip and comes last, because
// the tip must outlive its removal from the parent.
void SoldierSprite::removeTip(MenuBg*& tip) {
    if (!tip) return;
    tip->removeFromParentAndCleanup(true);
    tip->release();
    tip = nullptr;
}

// The touch is converted into the body's own space, so the figure's position and scale need no
// handling here. Edges count as hits: on a 140 by 140 body, x = 140 is inside and 140.5 is not. A
// hit also requires the figure and its parents to pass the visibility test.
bool SoldierSprite::tipHit(const MenuBg* tip, const engine::Touch* touch) const {
    if (!tip || !touch || !tip->getBody()) return false;
    const engine::Node* body = tip->getBody();
    const engine::Vec2 p = body->convertTouchToNodeSpace(touch);
    const engine::Size size = body->getContentSize();
    const bool inside = p.x >= 0.f && p.y >= 0.f && p.x <= size.width && p.y <= size.height;
    return inside && UiUtil::hasVisibleParents(this);
}

// --- the friend's help -----------------------------------------------------------------------

int SoldierSprite::isCreateHelp() const {
    // Returns the friend's uid rather than a flag, with 0 meaning no help to show. Uid 57 with an
    // unseen value of 1 gives 57; with an unseen value of 0 it gives 0.
    if (!_soldierData) return 0;
    const int uid = _soldierData->getHelpForValue(PET_HELP_UID);
    return uid > 0 && _soldierData->getHelpForValue(PET_HELP_UNSEEN) > 0 ? uid : 0;
}

void SoldierSprite::createHelpUI() {
    // Material and speech are cleared before the early return, so they go even when a help tip is
    // already up or another account is being visited.
    removeWorkMaterial();
    stopPetSay(0.f);
    if (_helpTip || visitAccount) return;
    showTips(isCreateHelp());
}

void SoldierSprite::showTips(int uid) {
    dismissTips();
    _helpTip = newTip();
    if (!_helpTip || !_helpTip->getBody()) return;
    HeadSprite* icon = HeadSprite::createUid(std::to_string(uid), 116.f);
    if (!icon) return;
    ScaleFactor::setScaleNumber(icon, 116.f, 116.f);
    icon->setName("iconImage");
    icon->setPosition(70.f, 70.f);
    _helpTip->getBody()->addChild(icon);
}

void SoldierSprite::dismissTips() { removeTip(_helpTip); }

// Unlike the other three touch tests, a hit here is acted on at once: the request is sent, the tip
// removed and the food count shown. A miss changes nothing.
bool SoldierSprite::TouchBangen(const engine::Touch* touch) {
    if (!_helpTip) return false;
    if (!tipHit(_helpTip, touch)) return false;
    OperationSceneServerLogic::requestRemoveNewAir(kPetHelpAirType, _soldierData ? _soldierData->getUpid() : 0);
    dismissTips();
    addExpFont(_soldierData ? _soldierData->getFoodCount() : 0);
    return true;
}

// --- upgrade and put-down ----------------------------------------------------------------------

void SoldierSprite::showUpgradeBuildTips() {
    // Both tips are cleared before any test, so closed queues leave neither on screen and the two
    // never show together.
    dismissUpgradeBuildTips();
    dismissPutdownBuildTips();
    if (workQueuesClosed()) return;
    const ItemManager* items = myAccount->getItemManager();
    // An item waiting to be put down takes precedence over an upgrade.
    if (items && items->getUserItemForPutdown()) {
        showPutdownBuildTips();
        return;
    }
    BuildingManager* buildings = myAccount->getPBuildManager();
    ZQUserBuilding* building = buildings ? buildings->getUserBuildingForUpgradeBuild() : nullptr;
    if (!building) return;
    // Must follow the dismissal above, which resets the id to 0.
    _upgradeBdid = building->getBdid();
    _upgradeTip = newTip();
    if (!_upgradeTip || !_upgradeTip->getBody()) return;
    const std::string art = building->getBuilding() ? building->getBuilding()->getRsbase() : std::string();
    if (engine::Node* icon = createIconNode(art)) {
        icon->setScale(0.5f);
        icon->setPosition(70.f, 50.f);
        _upgradeTip->getBody()->addChild(icon);
    }
}

void SoldierSprite::dismissUpgradeBuildTips() {
    _upgradeBdid = 0;
    removeTip(_upgradeTip);
}

bool SoldierSprite::upgradeBuildTouchBangen(const engine::Touch* touch) const { return tipHit(_upgradeTip, touch); }

void SoldierSprite::showPutdownBuildTips() {
    // Repeats the checks of showUpgradeBuildTips because this method can also be called directly.
    dismissPutdownBuildTips();
    if (workQueuesClosed()) return;
    const ItemManager* items = myAccount->getItemManager();
    ZQUserItem* item = items ? items->getUserItemForPutdown() : nullptr;
    if (!item) return;
    _putDownItemid = item->getIiid();
    _putDownTip = newTip();
    if (!_putDownTip || !_putDownTip->getBody()) return;
    const std::string icon = item->getItemInfo() ? item->getItemInfo()->getIcon() : std::string();
    if (engine::Node* node = createIconNode(icon)) {
        node->setPosition(70.f, 70.f);
        _putDownTip->getBody()->addChild(node);
    }
}

void SoldierSprite::dismissPutdownBuildTips() {
    _putDownItemid = 0;
    removeTip(_putDownTip);
}

bool SoldierSprite::pudownBuildTouchBangen(const engine::Touch* touch) const { return tipHit(_putDownTip, touch); }

// --- research ------------------------------------------------------------------------------------

int SoldierSprite::findResearchTipRiid() {
    // Three passes, first match wins: affordable next levels, then other types in a fixed order,
    // then a fallback that ignores resources. Nothing on a figure is changed.
    ResearchManager* research = myAccount ? myAccount->getPResearchManager() : nullptr;
    if (!research) return 0;
    const auto skippedLevelled = [](int riid) { return riid == kSkippedResearchA || riid == kSkippedResearchB; };

    std::vector<ZQResearchInfoLevel*> levelled = research->getZQResearchInfoLevel(kLevelledResearchType, true);
    ResearchManager::sortResearchLevelForLevel(levelled);
    for (ZQResearchInfoLevel* record : levelled) {
        ZQResearchInfoLevel* next = record ? research->getZQResearchInfoLevelForNextLevel(record) : nullptr;
        // The exclusion looks at the id of the next level, not of the record it was reached from.
        if (!next || skippedLevelled(next->getRiid())) continue;
        if (startable(next) && next->isAcademyResources()) {
            // Since 0 means no result, a match with riid 0 ends this pass and lets the next one
            // search.
            if (next->getRiid() != 0) return next->getRiid();
            break;
        }
    }
    // The list order is the priority: a match in 8002 beats one in 8004, however the records sort.
    // The break below leaves only the current type.
    for (int type : {8002, 8004, 8006, 8003}) {
        std::vector<ZQResearchInfoLevel*> records = research->getZQResearchInfoLevel(type, true);
        ResearchManager::sortResearch(records);
        for (ZQResearchInfoLevel* record : records) {
            if (!record) continue;
            // Only this one id is excluded here, and only within type 8004.
            if (type == 8004 && record->getRiid() == kSkippedResearchA) continue;
            if (startable(record) && record->isAcademyResourcesStuff()) {
                if (record->getRiid() != 0) return record->getRiid();
                break;
            }
        }
    }
    // Fallback: the cheapest pay mode among the startable next levels, resources not tested.
    ZQResearchInfoLevel* best = nullptr;
    int bestPaymode = 0;
    for (ZQResearchInfoLevel* record : levelled) {
        ZQResearchInfoLevel* next = record ? research->getZQResearchInfoLevelForNextLevel(record) : nullptr;
        if (!next || skippedLevelled(next->getRiid()) || !startable(next)) continue;
        const int paymode = next->getResearchLevel() ? next->getResearchLevel()->getPaymode() : 0;
        // The strict comparison keeps the earlier record on a tie: pay modes 3, 1, 1 pick the
        // second. A record without level data counts as 0.
        if (!best || paymode < bestPaymode) {
            best = next;
            bestPaymode = paymode;
        }
    }
    return best ? best->getRiid() : 0;
}

void SoldierSprite::showResearchTips() {
    dismissResearchTips();
    if (!myAccount || myAccount->getState() == kTutorialState) return;
    ResearchManager* research = myAccount->getPResearchManager();
    // Research has its own queue, so busy work queues do not block this tip.
    if (!research || research->getResearchSize() >= myAccount->getResearchqueue()) return;
    // Overwritten even when the search finds nothing, leaving 0; the returns above keep the
    // previous value.
    _riid = findResearchTipRiid();
    ZQResearchInfoLevel* record = research->getResearchInfoLevelForRiid(_riid);
    if (!record) return;
    _researchTip = newTip();
    if (!_researchTip || !_researchTip->getBody()) return;
    const std::string icon = record->getResearchInfo() ? record->getResearchInfo()->getIcon() : std::string();
    if (engine::Node* node = createIconNode(icon)) {
        node->setPosition(70.f, 70.f);
        _researchTip->getBody()->addChild(node);
    }
}

// Leaves _riid alone, whereas the upgrade and put-down dismissals reset their ids.
void SoldierSprite::dismissResearchTips() { removeTip(_researchTip); }

bool SoldierSprite::researchTouchBangen(const engine::Touch* touch) const { return tipHit(_researchTip, touch); }

// Handles three forms: an image name gives a sprite fitted to 70 by 70, a plain name gives a
// scene, and "scene,timeline" gives a scene with that timeline started. Callers must expect null.
engine::Node* SoldierSprite::createIconNode(const std::string& name) {
    if (UiUtil::isPngImageUrl(name)) {
        engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(name);
        if (icon) ScaleFactor::setScaleNumber(icon, 70.f, 70.f);
        return icon;
    }
    const size_t comma = name.find(',');
    if (comma == std::string::npos) return SceneFileFactory::createNode(name);
    engine::Node* root = SceneFileFactory::createNode(name.substr(0, comma));
    const std::string rest = name.substr(comma + 1);
    // Text after a second comma is ignored: "a,b,c" loads a and runs b. Without a second comma,
    // substr takes the whole rest.
    const std::string timeline = rest.substr(0, rest.find(','));
    if (root && !timeline.empty()) {
        // A scene whose user object is absent or of another type is still returned, just without
        // the timeline running.
        if (auto* manager = dynamic_cast<engine::AnimationManager*>(root->getUserObject())) {
            manager->runAnimationsForSequenceNamed(timeline);
        }
    }
    return root;
}
