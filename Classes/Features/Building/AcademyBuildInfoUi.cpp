// AcademyBuildInfoUi and UpgradeBuildInfoUi: the academy picture window, the unlock list and its cells with their bubble.
#include "Features/Building/AcademyBuildInfoUi.h"

#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Model/AccountManager.h"
#include "Model/BuildingManager.h"
#include "Model/ItemManager.h"
#include "Model/ResearchManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQItemInfo.h"
#include "Model/ZQResearchInfoLevel.h"
#include "Model/ZQUserBuilding.h"
#include "UI/PromptBox.h"
#include "UI/SceneFileFactory.h"
#include "UI/ScrollViewPet.h"
#include "UI/UiUtil.h"
#include "engine/actions/IntervalActions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/text/Label.h"

namespace {

// The layout numbers from here on are in reference units. Most of them pass through s() where they
// are used, so a new use needs the same scaling.
constexpr float kFriendsLeft = 22.f;
constexpr float kFriendsTop = 24.f;
constexpr float kColumnInset = 40.f;
constexpr float kViewLower = 20.f;
constexpr float kViewLeft = 20.f;
constexpr float kViewBottom = 10.f;
constexpr float kIntroWrap = 380.f;
constexpr float kBlockGap = 15.f;
constexpr float kTitleGap = 10.f;
constexpr float kPictureSide = 48.f;
constexpr float kCountInset = 6.f;
constexpr float kPressScale = 0.9f;
constexpr float kPressTime = 0.03f;
constexpr float kReleaseTime = 0.1f;
constexpr int kIntroFont = 18;
constexpr int kFont = 17;
// The dividing line for the kind of thing a research row unlocks. With a get1type of 3000 or more
// get1id is looked up as an item, with 2999 or less it is taken as a building.
constexpr int kItemTypes = 2999;
constexpr const char* kFriendsIcon = "icon_workpet.png";
const engine::Color3B kText(92, 64, 38);
const engine::Color3B kWhite(255, 255, 255);
const engine::Color3B kCellTint(195, 230, 226);

}  // namespace

// --- information window ------------------------------------------------------------------

AcademyBuildInfoUi* AcademyBuildInfoUi::createUi(ZQUserBuilding* building) {
    auto* window = new AcademyBuildInfoUi();
    window->autorelease();
    window->initMySelf(building);
    return window;
}

void AcademyBuildInfoUi::initMySelf(ZQUserBuilding* target) {
    // The building is stored before anything is laid out, because initMainShow reads it from the
    // member and not from an argument.
    building = target;
    initFather(getWindowTitle());
    initLeftRole();
    initdownTips(tipText);
    initMainShow();
}

void AcademyBuildInfoUi::initMainShow() {
    // Without a building record only the picture part is left out. The window and what was set up
    // before it stay, so createUi still returns a window.
    if (building == nullptr || building->getBuilding() == nullptr) return;
    const std::string intro = building->getBuildingType() != nullptr ? text(building->getBuildingType()->getIntro()) : "";
    initImageMiddleUi(building->getBuilding()->getRsbase(), intro, building, false);
}

// --- upgrade window ------------------------------------------------------------------------

UpgradeBuildInfoUi::~UpgradeBuildInfoUi() { closePromptBox(); }

UpgradeBuildInfoUi* UpgradeBuildInfoUi::createAcademyUpgradeUi(ZQUserBuilding* building) {
    auto* window = new UpgradeBuildInfoUi();
    // Autoreleasing before the setup means a failed initUnlock needs no release here: the caller
    // gets null and the pool drops the window.
    window->autorelease();
    return window->initUnlock(building) ? window : nullptr;
}

engine::Node* UpgradeBuildInfoUi::createFriendsRow() const {
    const int limit = myAccount != nullptr ? myAccount->getMaxFriendCount() : 0;
    const int added = UiUtil::getGlobalValue("GLOBAL_FRIENDS_ACADEMY_ADD");
    // The row shows the present limit, the increase and their sum: a limit of 20 with 5 added
    // gives 20, 5 and 25. The const_cast is there because createUsingNode is not const, while this
    // method changes no field itself.
    engine::Node* row = const_cast<UpgradeBuildInfoUi*>(this)->createUsingNode(
        text("TXT_BUILDING_UPGRADE_ACADEMY_FRIENDS"), kFriendsIcon, ProgrTypeIncrease, limit, added, limit + added);
    row->setName(kFriendsRowName);
    return row;
}

bool UpgradeBuildInfoUi::initUnlock(ZQUserBuilding* target) {
    building = target;
    BuildingManager* manager = myAccount != nullptr ? myAccount->getPBuildManager() : nullptr;
    // The checks for an account, a building and a next level come before the first layout call, so
    // a false return leaves nothing half drawn.
    if (building == nullptr || manager == nullptr) return false;
    OwnedUserBuilding next(manager->getNextLevelUserBuilding(building));
    if (next == nullptr || next->getBuilding() == nullptr) return false;
    // The level is kept in a field because initUnlockShow needs it again to count research levels
    // for each cell. It has to be set before that call.
    nextAcademyLevel = next->getBuilding()->getLevel();
    initFather(UiUtil::stringByReplacingOccurrencesOfString(text("TXT_UPGRADE_TO_LEVEL"), "<$1>",
                                                            UiUtil::IntToSting(nextAcademyLevel).c_str()));
    initLeftRole();
    initNextLevelButton();
    ResearchManager* research = myAccount->getPResearchManager();
    const std::vector<ZQResearchLevel*> rows =
        research != nullptr ? research->getResearchInfoLevelForAcademylevel(nextAcademyLevel) : std::vector<ZQResearchLevel*>();
    // Two layouts are possible. With research rows the window shows the grid of unlocks, with the
    // friends row at the end of its column. Without any it shows the friends row first and then
    // the picture and upgrade text of the next level.
    if (!rows.empty()) {
        initUnlockShow(rows);
        return true;
    }
    engine::Node* friends = createFriendsRow();
    addFirstRow(friends, kFriendsLeft, kFriendsTop);
    friends->setName(kFriendsRowName);
    const std::string intro = next->getBuildingType() != nullptr ? text(next->getBuildingType()->getUpgradeintro()) : "";
    initImageMiddleUi(next->getBuilding()->getRsbase(), intro, next.get());
    return true;
}

void UpgradeBuildInfoUi::initUnlockShow(const std::vector<ZQResearchLevel*>& rows) {
    if (mainNode == nullptr || rows.empty() || myAccount == nullptr) return;
    ResearchManager* research = myAccount->getPResearchManager();
    ItemManager* items = myAccount->getItemManager();
    BuildingManager* buildings = myAccount->getPBuildManager();
    std::vector<engine::Node*> cells;
    for (const ZQResearchLevel* row : rows) {
        // Rows that are null, or whose item or building can't be found, are skipped before a cell
        // is made. Positions are later taken from the index in cells, so a skipped row leaves no
        // hole in the grid.
        if (row == nullptr) continue;
        std::string picture;
        std::string name;
        if (row->getGet1type() > kItemTypes) {
            const ZQItemInfo* item = items != nullptr ? items->getItemInfoForIiid(row->getGet1id()) : nullptr;
            if (item == nullptr) continue;
            picture = item->getIcon();
            name = text(item->getName());
        } else {
            // This building is made only to read its picture and name. Both are copied into local
            // strings, so the cell does not depend on it once the block ends.
            OwnedUserBuilding unlocked(buildings != nullptr ? buildings->createUserBuilding(row->getGet1id()) : nullptr);
            if (unlocked == nullptr || unlocked->getBuilding() == nullptr) continue;
            picture = unlocked->getBuilding()->getRsbase();
            name = unlocked->getBuildingType() != nullptr ? text(unlocked->getBuildingType()->getName()) : "";
        }
        // The count is taken for this row's riid at the next academy level, and is 0 when there is
        // no research manager.
        const int count = research != nullptr ? research->getResearchInfoLevelForUnlockCount(row->getRiid(), nextAcademyLevel) : 0;
        cells.push_back(createEachCell(picture, name, count));
    }

    const engine::Size panel = mainNode->getContentSize();
    const float width = panel.width - s(kColumnInset);
    const float cellW = s(kCellW);
    const float cellH = s(kCellH);
    const float gap = s(kCellGap);
    // Division rounding up: 5 cells at 4 a row give (5 + 3) / 4 = 2 lines, and no cells give 3 / 4
    // = 0.
    const int lines = static_cast<int>((cells.size() + kCellsARow - 1) / kCellsARow);
    engine::Node* grid = engine::Node::create();
    grid->setName(kCellGridName);
    // The width is always that of a full row, 4 * 82 + 3 * 12 = 364 units, even when fewer cells
    // exist. Two lines are 2 * 72 + 12 = 156 units high. Without cells the height is set to 0,
    // since the gap term would make it negative.
    grid->setContentSize(engine::Size(kCellsARow * cellW + (kCellsARow - 1) * gap,
                                      lines > 0 ? lines * cellH + (lines - 1) * gap : 0.f));
    for (size_t i = 0; i < cells.size(); ++i) {
        const int column = static_cast<int>(i % kCellsARow);
        const int line = static_cast<int>(i / kCellsARow);
        cells[i]->setPosition(column * (cellW + gap) + cellW / 2,
                              grid->getContentSize().height - line * (cellH + gap) - cellH / 2);
        grid->addChild(cells[i]);
    }
    grid->setAnchorPoint(engine::Vec2(0.f, 0.f));

    engine::Label* intro = UiUtil::createWithBMFont(
        building != nullptr && building->getBuildingType() != nullptr ? text(building->getBuildingType()->getUpgradeintro()) : "",
        static_cast<float>(kIntroFont), kText, engine::TextHAlignment::CENTER, static_cast<int>(s(kIntroWrap)));
    if (intro != nullptr) intro->setName(kUpgradeIntroName);
    engine::Label* title = makeLabel(text("TXT_UNLOCK_BUILDINGS_RESEARCH"), kFont, kText);
    if (title != nullptr) {
        title->setAnchorPoint(engine::Vec2(0.f, 0.f));
        title->setName(kUnlockTitleName);
    }
    engine::Node* friends = createFriendsRow();
    friends->setAnchorPoint(engine::Vec2(0.f, 0.f));
    // The parts are listed in the order intro, unlocks, title and friends row, each with the
    // scaled gap that goes with it. The grid must have its final content size by now, as it goes
    // into the column as one block.
    engine::Node* column = stackColumn({{intro, true, 0.f},
                                        {grid, false, s(kBlockGap)},
                                        {title, false, s(kTitleGap)},
                                        {friends, false, s(kBlockGap)}},
                                       width);
    addColumnView(column, engine::Size(panel.width, panel.height - s(kViewLower)), engine::Vec2(s(kViewLeft), s(kViewBottom)));
}

// Builds one cell from a background, a picture, a count and its own touch listener. Each of the
// three visible parts is optional: one that can't be created is left out and the cell still
// answers touches.
engine::Node* UpgradeBuildInfoUi::createEachCell(const std::string& picture, const std::string& name, int count) {
    engine::Node* cell = engine::Node::create();
    const engine::Size size(s(kCellW), s(kCellH));
    cell->setContentSize(size);
    cell->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    if (engine::Scale9Sprite* back = engine::Scale9Sprite::createWithSpriteFrameName("itembutton_small.png")) {
        back->setContentSize(size);
        back->setPosition(size.width / 2, size.height / 2);
        back->setColor(kCellTint);
        cell->addChild(back);
    }
    engine::Node* shown = nullptr;
    // The picture string comes in two forms. A PNG name is a sprite frame, fitted to the 48 unit
    // square. Anything else is a scene file, which may carry a sequence name after a comma.
    if (UiUtil::isPngImageUrl(picture)) {
        shown = engine::Sprite::createWithSpriteFrameName(picture);
        if (shown != nullptr) ScaleFactor::setScaleNumber(shown, s(kPictureSide), s(kPictureSide));
    } else {
        // For example, "house.ccbi,idle" loads house.ccbi and then plays the sequence idle.
        // Without a comma the whole string is the file name and no sequence is started here.
        const size_t comma = picture.find(',');
        shown = SceneFileFactory::createNode(comma == std::string::npos ? picture : picture.substr(0, comma));
        if (shown != nullptr) {
            shown->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            shown->setScale(0.5f * ScaleFactor::getInstance()->scale);
            if (comma != std::string::npos) {
                // The animation manager is looked for in the user object of the loaded node. A
                // scene file without one simply stands still.
                if (auto* timeline = dynamic_cast<engine::AnimationManager*>(shown->getUserObject())) {
                    timeline->runAnimationsForSequenceNamed(picture.substr(comma + 1));
                }
            }
        }
    }
    if (shown != nullptr) {
        shown->setPosition(size.width / 2, size.height / 2);
        shown->setName(kCellPictureName);
        // The background keeps the default order 0, the picture gets 1 and the count 2, so the
        // number stays readable on top of the picture.
        cell->addChild(shown, 1);
    }
    if (engine::Label* number = UiUtil::createWithBMFont("x" + UiUtil::IntToSting(count), static_cast<float>(kFont), kWhite)) {
        number->setAnchorPoint(engine::Vec2(1.f, 0.f));
        number->setPosition(size.width - s(kCountInset), s(kCountInset));
        number->setName(kCellCountName);
        cell->addChild(number, 2);
    }

    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Touches are not swallowed, so a drag that begins on a cell can still reach other listeners,
    // such as one that scrolls the list.
    listener->setSwallowTouches(false);
    // The listener lives and dies with the cell, which lives inside this window.
    listener->onTouchBegan = [this, cell, name](engine::Touch* touch, engine::Event*) {
        const engine::Vec2 p = cell->convertTouchToNodeSpace(touch);
        const engine::Size& area = cell->getContentSize();
        // The touch is in the cell's own coordinates, so the test runs from 0 to its content size.
        // Returning false means this listener gets neither the end nor the cancel of that touch.
        if (!engine::Rect(0.f, 0.f, area.width, area.height).containsPoint(p)) return false;
        cell->runAction(engine::ScaleTo::create(kPressTime, kPressScale));
        // An earlier bubble is closed before the pointer is overwritten. Otherwise a second finger
        // on another cell would lose the first bubble together with its reference.
        closePromptBox();
        promptBox = PromptBox::createOverSlot(cell, name, "");
        // This reference belongs to closePromptBox, which gives it back. It keeps the pointer
        // valid even if the bubble is taken off the scene in the meantime.
        if (promptBox != nullptr) promptBox->retain();
        return true;
    };
    auto release = [this, cell](engine::Touch*, engine::Event*) {
        cell->runAction(engine::ScaleTo::create(kReleaseTime, 1.0f));
        closePromptBox();
    };
    listener->onTouchEnded = release;
    // A cancelled touch is handled like an ended one, or the cell would stay shrunk at 0.9 with
    // its bubble open.
    listener->onTouchCancelled = release;
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, cell);
    return cell;
}

// Called on touch begin, on touch end and from the destructor, so it must bear being called with
// no bubble. Clearing the pointer makes a second call do nothing and prevents a double release.
void UpgradeBuildInfoUi::closePromptBox() {
    if (promptBox == nullptr) return;
    promptBox->removeFromParent();
    promptBox->release();
    promptBox = nullptr;
}
