// BuildInfoFatherUi: the frame, figure, tips, rows, pet grid and upgrade button the building windows share.
#include "Features/Building/BuildInfoFatherUi.h"

#include <cstdio>

#include "Features/PetCare/PetMypets.h"
#include "Features/Shop/BuyResourceLayer.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "Foundation/StringHelper.h"
#include "Model/AccountManager.h"
#include "Model/BuildingManager.h"
#include "Model/PeopleInfoManager.h"
#include "Model/PetsManager.h"
#include "Model/ScriptManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQPetCatalogue.h"
#include "Model/ZQUserBuilding.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonWithRes.h"
#include "UI/ClewFont.h"
#include "UI/ProgressSprite.h"
#include "UI/SceneFileFactory.h"
#include "UI/ScrollViewPet.h"
#include "UI/TameButton.h"
#include "UI/UiUtil.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/scenefile/SceneReader.h"
#include "engine/text/Label.h"

namespace {

// Layout, in reference units.
constexpr float kPanelW = 444.f;
constexpr float kPanelH = 362.f;
constexpr float kPanelRight = 12.f;
constexpr float kPanelTop = 58.f;
// Drawing order inside the content: figure 8, tips 10, main panel 25, then the upgrade button,
// clock and build time one above the panel. A new node needs a value that fits this order.
constexpr int kPanelZ = 25;
constexpr int kFigureZ = 8;
constexpr int kTipsZ = 10;
constexpr float kTipsInset = 24.f;
constexpr float kTipsH = 110.f;
constexpr float kTipsBottom = 14.f;
constexpr float kTipsTextInset = 44.f;
constexpr float kTipsTextLeft = 20.f;
constexpr float kTipsTextTop = 18.f;
constexpr int kTipsFont = 18;
constexpr int kMiddleFont = 18;
constexpr float kMiddleWrap = 380.f;
constexpr float kMiddleTextBottom = 120.f;
constexpr float kButtonW = 166.f;
constexpr float kButtonH = 64.f;
constexpr float kButtonBottom = 20.f;
constexpr float kClockSide = 24.f;
constexpr float kClockGap = 6.f;
constexpr float kRowW = 398.f;
constexpr float kRowH = 60.f;
constexpr float kRowIconSide = 32.f;
constexpr float kRowBarW = 361.f;
constexpr float kRowBarH = 35.f;
constexpr float kRowNumberGap = 8.f;
constexpr float kRateTitleGap = 9.f;
constexpr float kRateUnitGap = 7.f;
constexpr int kRowFont = 17;
constexpr float kBlockGap = 15.f;
constexpr float kColumnW = 400.f;
constexpr float kColumnViewW = 405.f;
constexpr float kColumnViewH = 320.f;
constexpr float kColumnInset = 20.f;
// Four cards fit the grid at these values: 104 * 0.85 = 88.4 a card, and 4 * 88.4 + 3 * 10 =
// 383.6, inside the grid width of 400. Check the sum again when changing the side, scale, gap or
// cards a row.
constexpr float kCardSide = 104.f;
constexpr float kCardScale = 0.85f;
constexpr int kCardsARow = 4;
constexpr float kGridW = 400.f;
constexpr float kCardGapX = 10.f;
constexpr float kCardGapY = 4.f;
constexpr float kArrowRaise = 60.f;
constexpr int kToastFont = 17;
constexpr float kToastSeconds = 3.f;
// Titles are cut to one byte less than these two sizes, so the longest title is 255 bytes and the
// longest row title from titleWithPart is 257.
constexpr int kTitleBytes = 256;
constexpr int kPartTitleBytes = 258;

constexpr const char* kTurfSheet = "all_building.plist";
// BuildInfoFactor.cpp holds the same number for its switches; the two must change together, or the
// window chosen there and the title and keeper chosen here no longer agree.
constexpr int kPeopleHouse = 2035;

const engine::Color3B kText(92, 64, 38);
const engine::Color3B kGreen(60, 170, 40);
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kButton(242, 146, 41);
const engine::Color3B kPanel(255, 251, 239);
const engine::Color3B kBar(120, 200, 60);
const engine::Color3B kCard(90, 170, 197);

// The timeline player is looked for in the node's user object. A node without one, a null node or
// an empty name leaves the picture still and is no error.
void runTimeline(engine::Node* node, const std::string& name) {
    if (node == nullptr || name.empty()) return;
    if (auto* timeline = dynamic_cast<engine::AnimationManager*>(node->getUserObject())) {
        timeline->runAnimationsForSequenceNamed(name);
    }
}

// Null as long as no account is loaded; nextLevel and maxLevel turn that into an empty result, so
// their callers need only one test.
BuildingManager* buildings() { return myAccount != nullptr ? myAccount->getPBuildManager() : nullptr; }

/** The next level of the building, owned here; null without one. */
OwnedUserBuilding nextLevel(const ZQUserBuilding* building) {
    BuildingManager* manager = buildings();
    if (building == nullptr || manager == nullptr) return OwnedUserBuilding();
    return OwnedUserBuilding(manager->getNextLevelUserBuilding(building));
}

// Works like nextLevel but asks for the top row, whose yield serves as the full length of the
// progress bars. The record is owned by the caller's local variable and freed with it.
OwnedUserBuilding maxLevel(const ZQUserBuilding* building) {
    BuildingManager* manager = buildings();
    if (building == nullptr || manager == nullptr) return OwnedUserBuilding();
    return OwnedUserBuilding(manager->getMaxLevelUserBuilding(building));
}

// Gives 0 for a null building or one without a type, so callers can compare the result without
// testing first.
int btidOf(const ZQUserBuilding* building) {
    if (building == nullptr || building->getBuildingType() == nullptr) return 0;
    return building->getBuildingType()->getBtid();
}

/** The level the player's academy must reach for that row, when the academy is below it; else 0. */
int missingAcademyLevel(const ZQBuilding* next) {
    // An academy at level 3 and a row that needs 5 give 5; an academy at 5 gives 0, since equal is
    // enough. With no row, account or academy the answer is also 0, so missing data never blocks
    // an upgrade by itself.
    if (next == nullptr || myAccount == nullptr) return 0;
    ZQUserBuilding* academy = myAccount->getPAcademyBuilding();
    if (academy == nullptr || academy->getBuilding() == nullptr) return 0;
    return academy->getBuilding()->getLevel() < next->getAcademylevel() ? next->getAcademylevel() : 0;
}

// Fits the frame into a square of the given side in reference units. The result is null when the
// frame cannot be made, and callers then leave the icon out.
engine::Sprite* iconSprite(const std::string& frame, float side) {
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(frame);
    if (icon != nullptr) ScaleFactor::setScaleNumber(icon, s(side), s(side));
    return icon;
}

// The content size ignores the node's own scale, so it is multiplied in here: a node 48 wide at
// scale 0.5 takes up 24. Rows and columns are laid out with these values, as scaled icons and
// cards would otherwise leave wrong gaps.
float shownWidth(const engine::Node* node) { return node->getContentSize().width * node->getScaleX(); }
float shownHeight(const engine::Node* node) { return node->getContentSize().height * node->getScaleY(); }

}  // namespace

// Gives up one reference instead of deleting, so an object that something else still retains lives
// on. Null is ignored.
void RefReleaser::operator()(engine::Ref* ref) const {
    if (ref != nullptr) ref->release();
}

// Each window listens for the arrow notification from construction on, before it has a button;
// showUpgradeArrow therefore tests for the button itself. The destructor must undo this
// registration.
BuildInfoFatherUi::BuildInfoFatherUi() {
    engine::NotificationCenter::getInstance()->addObserver(
        this, ENGINE_SEL_CALLFUNC_O(BuildInfoFatherUi::showUpgradeArrow), kArrowsNotification, nullptr);
}

// The observer goes first, so that no notification can reach a window that is being torn down. The
// villa pet's texture was retained in initPetBieshuInfoUi, which keeps the pointer valid while it
// is taken out of the cache; only then is that reference released.
BuildInfoFatherUi::~BuildInfoFatherUi() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    if (villaPetTexture != nullptr) {
        engine::Director::getInstance()->getTextureCache()->removeTexture(villaPetTexture);
        villaPetTexture->release();
        villaPetTexture = nullptr;
    }
    tipText.clear();
}

// The window returned is still empty: it knows its building, and nothing else is built until one
// of the init...Ui methods runs. No check is made on the building here; the init methods do that.
BuildInfoFatherUi* BuildInfoFatherUi::createUi(ZQUserBuilding* building) {
    auto* window = new BuildInfoFatherUi();
    window->building = building;
    window->autorelease();
    return window;
}

// In contrast to createUi, the frame and the keeper are already in place on return. A null
// building or one without a level row gives null, and the autorelease before the test takes care
// of the abandoned window.
BuildInfoFatherUi* BuildInfoFatherUi::createNormalUi(ZQUserBuilding* building) {
    auto* window = new BuildInfoFatherUi();
    window->autorelease();
    return window->initMyself(building) ? window : nullptr;
}

// The casts come before the division, since 3 / 4 in whole numbers would be 0 instead of 0.75. A
// maximum of zero or less gives an empty bar rather than a division by zero; the result is not
// capped at 1.
float BuildInfoFatherUi::fill(int a, int b) {
    return b > 0 ? static_cast<float>(a) / static_cast<float>(b) : 0.f;
}

// "Coins" with "Level 3" becomes "Coins (Level 3):". The text is put together whole and cut
// afterwards, which keeps the cut on a character boundary.
std::string BuildInfoFatherUi::titleWithPart(const std::string& first, const std::string& second) {
    return StringHelper::truncateUtf8(first + " (" + second + "):", kPartTitleBytes - 1);
}

// For the left-aligned texts of the rows and the build time. The centred texts under the pictures
// call UiUtil themselves, because the alignment is fixed here.
engine::Label* BuildInfoFatherUi::makeLabel(const std::string& text, int size, const engine::Color3B& color,
                                            float width) {
    return UiUtil::createWithBMFont(text, static_cast<float>(size), color, engine::TextHAlignment::LEFT,
                                    static_cast<int>(width));
}

// --- dialogs and entering --------------------------------------------------------------

void BuildInfoFatherUi::DialogBtnClick(CommonDialog* /*dialog*/, BaseButton* /*button*/, TouchType /*type*/) {}

// The last step of a purchase begun in downBtnCallBack: once the dialog reports it, the upgrade is
// announced and both windows close. This window is removed last, since that may drop its final
// reference and no member may be touched afterwards.
void BuildInfoFatherUi::GemsBuyBtnClick(CommonDialog* dialog) {
    if (dialog == nullptr) return;
    engine::NotificationCenter::getInstance()->postNotification("build_upgrade");
    dialog->removeWindowFromParent();
    removeWindowFromParent();
}

// The guide step runs only when the script points at this very building, compared by bdid, so
// other buildings' windows leave the guide alone. The building must be set before the window is
// shown.
void BuildInfoFatherUi::onEnter() {
    BaseWindow::onEnter();
    if (building == nullptr || myAccount == nullptr) return;
    ScriptManager* script = myAccount->getPScriptManager();
    if (script != nullptr && script->getBdid() == building->getBdid()) script->runScript(kGuideStep);
}

// --- frame, title, figure, tips --------------------------------------------------------

void BuildInfoFatherUi::initFather(const std::string& title) {
    // The window frame comes before the panel, because initMainNode gives up when there is no
    // content node to put the panel in.
    initWindow(DataDef::middleNormalWindow, title.c_str(), true);
    initMainNode(engine::Size(s(kPanelW), s(kPanelH)));
}

// Builds the panel once; a second call leaves the existing one as it is. It hangs from the top
// right corner of the content: in an area of 800 by 480 at scale 1 its lower left corner lies at x
// = 800 - 12 - 444 = 344 and y = 480 - 58 - 362 = 60.
void BuildInfoFatherUi::initMainNode(const engine::Size& size) {
    if (mainNode != nullptr || content == nullptr) return;
    mainNode = UiUtil::createShadowBg(kPanel, size, 0, s(4), s(4), s(4), s(4), s(3), false);
    if (mainNode == nullptr) return;
    mainNode->setContentSize(size);
    mainNode->setAnchorPoint(engine::Vec2(0.f, 0.f));
    const engine::Size area = content->getContentSize();
    mainNode->setPosition(area.width - s(kPanelRight) - size.width, area.height - s(kPanelTop) - size.height);
    content->addChild(mainNode, kPanelZ);
}

// The usual wording for the level; the gem tree passes another key to the version below.
std::string BuildInfoFatherUi::getWindowTitle() const { return getWindowTitle("TXT_BASE_LEVEL"); }

// Gives the name with the level in brackets, as in "Academy (Level 3)". The people house shows its
// bare name, a building without a level row shows level 0, and without a building the title is
// empty.
std::string BuildInfoFatherUi::getWindowTitle(const char* levelKey) const {
    if (building == nullptr) return std::string();
    const std::string name = building->getBuildingType() != nullptr ? text(building->getBuildingType()->getName()) : "";
    if (btidOf(building) == kPeopleHouse) return name;
    const int level = building->getBuilding() != nullptr ? building->getBuilding()->getLevel() : 0;
    // Formed whole and then cut, so that the cut never splits a character.
    return StringHelper::truncateUtf8(name + " (" + text(levelKey) + " " + std::to_string(level) + ")", kTitleBytes - 1);
}

// Does two jobs: it chooses the text for the tips panel and puts the keeper's figure on the left.
// Variants that show tipText must therefore call it before initdownTips.
void BuildInfoFatherUi::initLeftRole() {
    if (building == nullptr || building->getBuilding() == nullptr || myAccount == nullptr) return;
    const int btid = btidOf(building);
    // In the people house the player's own character is shown; elsewhere the level row names the
    // keeper.
    const int ppid = btid == kPeopleHouse ? myAccount->getPpid() : building->getBuilding()->getPpid();
    PeopleInfoManager* people = myAccount->getPPeopleInfoManager();
    ZQPeopleInfo* person = people != nullptr ? people->getPeopleInfoForPpid(ppid) : nullptr;
    if (person == nullptr) return;
    const PeopleInfoSay say = person->getPeopleInfoSay();
    // The index is checked against the list of tips, so an empty or shorter list leaves the tip
    // blank. A blank tip has no face either, and the figure is then left out further down.
    const int index = person->getRandomIndex();
    BuildingTips tip;
    if (index >= 0 && index < static_cast<int>(say.buildingTips.size())) tip = say.buildingTips[index];
    if (!tip.say.empty()) tipText = text(tip.say);
    // The two trees replace the keeper's random line with their own introduction, but keep the
    // face that belongs to the chosen tip.
    if ((btid == BuildingTypeId::kHeartTree || btid == BuildingTypeId::kGemTree) && building->getBuildingType()) {
        tipText = text(building->getBuildingType()->getIntro());
    }
    // By now tipText is settled, so a keeper without a scene file or face loses only the figure
    // and the tips panel still has its text.
    if (person->getRsbase().empty() || tip.face.empty() || content == nullptr) return;
    const std::string file = person->getRsbase() + "_face.ccbi";
    engine::SceneReader* reader = SceneFileFactory::newReader(file);
    engine::Node* root = reader->readNodeGraphFromFile(file);
    // The list of loaded sprite sheets has to be read while the reader still exists, so it is
    // handed to the window before the release. This happens even when the graph itself failed to
    // load.
    addRemovePlist(reader->getLoadedSpriteSheets());
    reader->release();
    if (root == nullptr) return;
    root->setAnchorPoint(engine::Vec2(0.f, 0.f));
    root->setPosition(0.f, 0.f);
    content->addChild(root, kFigureZ);
    root->setName(kFigureName);
    // The face of the chosen tip is the name of a timeline in the figure's scene, so expression
    // and spoken line belong together.
    runTimeline(root, tip.face);
}

// A panel across the bottom of the content. With a content width of 800 at scale 1 it is 776 wide,
// 12 free on either side, and its text wraps at 776 - 44 = 732.
void BuildInfoFatherUi::initdownTips(const std::string& key) {
    if (content == nullptr) return;
    const std::string shown = text(key);
    const engine::Size area = content->getContentSize();
    const engine::Size size(area.width - s(kTipsInset), s(kTipsH));
    engine::Node* panel = UiUtil::createShadowBg(kPanel, size, 0, s(4), s(4), s(4), s(4), s(3), false);
    if (panel == nullptr) return;
    panel->setContentSize(size);
    panel->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    panel->setPosition(area.width / 2, s(kTipsBottom));
    panel->setName(kTipsPanelName);
    content->addChild(panel, kTipsZ);
    engine::Label* label =
        UiUtil::createTTforBMFont(shown, kTipsFont, kText, engine::Size(size.width - s(kTipsTextInset), 0.f));
    if (label == nullptr) return;
    // Anchored at its top left corner, so that further lines grow downwards from the same starting
    // point, 18 below the panel's top edge.
    label->setAnchorPoint(engine::Vec2(0.f, 1.f));
    label->setPosition(s(kTipsTextLeft), size.height - s(kTipsTextTop));
    label->setName(kTipsTextName);
    panel->addChild(label);
}

// The shared beginning of an upgrade window: building, title, frame and keeper, but no button or
// picture. The building is stored even when the answer is false.
bool BuildInfoFatherUi::initMyself(ZQUserBuilding* target) {
    building = target;
    if (building == nullptr || building->getBuilding() == nullptr) return false;
    // The title names the level to be reached, counted up from the present one: level 4 gives 5.
    // The other upgrade variants read that number from the next level's row instead.
    const std::string title = UiUtil::stringByReplacingOccurrencesOfString(
        text("TXT_UPGRADE_TO_LEVEL"), "<$1>", UiUtil::IntToSting(building->getBuilding()->getLevel() + 1).c_str());
    initFather(title);
    initLeftRole();
    return true;
}

// --- middle picture ----------------------------------------------------------------------

void BuildInfoFatherUi::initImageMiddleUi(const std::string& sceneFile, const std::string& shownText,
                                          ZQUserBuilding* target, bool runIdle) {
    // A name without "ccbi" in it leaves out the whole middle part, ground and text included, and
    // so does a missing panel.
    if (mainNode == nullptr || sceneFile.find("ccbi") == std::string::npos) return;
    const engine::Size panel = mainNode->getContentSize();
    const engine::Vec2 middle(panel.width / 2, panel.height / 2);
    // The ground picture follows the building's width: a width of 3 asks for "turf_3.png", and
    // without a level row the name is "turf_0.png".
    const int width = target != nullptr && target->getBuilding() != nullptr ? target->getBuilding()->getWidth() : 0;
    char turfName[32];
    std::snprintf(turfName, sizeof turfName, "turf_%d.png", width);
    // The turf pictures share the town's building sheet, loaded on first need as the town does.
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    if (frames->getSpriteFrameByName(turfName) == nullptr) frames->addSpriteFramesWithFile(kTurfSheet);
    // The frame may be absent even after the sheet has been loaded; the building is then shown
    // without ground. The child order 1, 2, 3 keeps ground, building and text on top of one
    // another in that order.
    if (engine::Sprite* turf = engine::Sprite::createWithSpriteFrameName(turfName)) {
        turf->setPosition(middle);
        turf->setName(kTurfName);
        mainNode->addChild(turf, 1);
    }
    if (engine::Node* picture = SceneFileFactory::createNode(sceneFile)) {
        // Half the scene's size, multiplied by the screen's scale factor. The ground sprite beside
        // it is placed without such a factor.
        picture->setScale(0.5f * ScaleFactor::getInstance()->scale);
        picture->setPosition(middle);
        picture->setName(kMiddleImageName);
        mainNode->addChild(picture, 2);
        if (runIdle) runTimeline(picture, "idle");
    }
    // An empty text means picture only, as for an empty villa. Otherwise the text's top edge is
    // fixed 120 above the panel's bottom and longer texts grow downwards from there.
    if (shownText.empty()) return;
    if (engine::Label* label = UiUtil::createWithBMFont(shownText, static_cast<float>(kMiddleFont), kText,
                                                        engine::TextHAlignment::CENTER,
                                                        static_cast<int>(s(kMiddleWrap)))) {
        label->setAnchorPoint(engine::Vec2(0.5f, 1.f));
        label->setPosition(panel.width / 2, s(kMiddleTextBottom));
        label->setName(kMiddleTextName);
        mainNode->addChild(label, 3);
    }
}

// --- the upgrade button -------------------------------------------------------------------

bool BuildInfoFatherUi::initButton(int price, const std::string& icon, bool affordable, int buildTime) {
    // Both nodes are needed, because the button is placed by the panel but added to the content.
    // This is why every variant calls initFather or initMyself first.
    if (mainNode == nullptr || content == nullptr) return false;
    upgradeButton = ButtonWithResTopright::create(DataDef::ButtonShapeRevTrape, engine::Size(s(kButtonW), s(kButtonH)),
                                                  kButton, text("TXT_BASE_UPGRADE"), price, icon);
    if (upgradeButton == nullptr) return false;
    // Too small a balance only reddens the price. The button can still be pressed, and
    // downBtnCallBack then offers to buy what is missing.
    if (!affordable) upgradeButton->setNumberColor(kRed);
    // The button is a child of the content, so the panel's own position has to be added. With the
    // panel at x = 344 and 444 wide, the middle is 344 + 222 = 566.
    const float x = mainNode->getPositionX() + mainNode->getContentSize().width / 2;
    upgradeButton->setPosition(x, s(kButtonBottom) + s(kButtonH) / 2);
    upgradeButton->setName(kUpgradeButtonName);
    // The listener keeps a plain pointer to the window. That holds as long as the button stays
    // inside this window's content and does not outlive it.
    upgradeButton->addTouchEndedListener([this](engine::Ref* sender, TouchType) { downBtnCallBack(sender); });
    content->addChild(upgradeButton, kPanelZ + 1);

    OwnedUserBuilding next = nextLevel(building);
    // An academy that is too low turns the button grey but leaves it active, so a press can say
    // which academy level is required.
    if (next != nullptr && missingAcademyLevel(next->getBuilding()) > 0) upgradeButton->setColor(BaseButton::kGreyColor);

    // Clock and build time are laid out from right to left, starting at the button's lower left
    // corner. With that corner at x = 483 the clock ends at 477, and the time ends at 477 - 24 - 6
    // = 447.
    const engine::Vec2 corner(x - s(kButtonW) / 2, s(kButtonBottom));
    engine::Sprite* clock = iconSprite("icon_clock.png", kClockSide);
    float left = corner.x - s(kClockGap);
    // Without a clock picture the pen does not move, and the time takes the clock's place next to
    // the button.
    if (clock != nullptr) {
        clock->setAnchorPoint(engine::Vec2(1.f, 0.f));
        clock->setPosition(left, corner.y);
        clock->setName(kClockName);
        content->addChild(clock, kPanelZ + 1);
        left -= shownWidth(clock) + s(kClockGap);
    }
    if (engine::Label* time = makeLabel(UiUtil::timeStringFromSecond(buildTime, 1), kRowFont, kText)) {
        time->setAnchorPoint(engine::Vec2(1.f, 0.f));
        time->setPosition(left, corner.y);
        time->setName(kBuildTimeName);
        content->addChild(time, kPanelZ + 1);
    }
    // The result speaks for the button alone; a missing clock or time label does not count as a
    // failure.
    return true;
}

// Price, currency and build time all come from the next level's row. The result is false when
// there is no such level or no account.
bool BuildInfoFatherUi::initNextLevelButton() {
    OwnedUserBuilding next = nextLevel(building);
    if (next == nullptr || next->getBuilding() == nullptr || myAccount == nullptr) return false;
    const ZQBuilding* row = next->getBuilding();
    // An exact balance is enough: 500 held for a price of 500 counts. downBtnCallBack applies the
    // same comparison, and the two must stay alike, or the price colour contradicts what a press
    // does.
    const bool affordable = myAccount->getResourceValue(row->getPaymode()) >= row->getPrice();
    return initButton(row->getPrice(), UiUtil::getResourceIconForId(row->getPaymode()), affordable,
                      row->getBuildtime());
}

void BuildInfoFatherUi::downBtnCallBack(engine::Ref* sender) {
    auto* button = dynamic_cast<ButtonWithResTopright*>(sender);
    if (button == nullptr) return;
    // The next level is read again at each press instead of being kept from initButton, so the
    // checks below work on the present state.
    OwnedUserBuilding next = nextLevel(building);
    // A missing next level passes as null and counts as no requirement; it is dealt with below.
    // With the academy too low, a message names the level needed and the window stays open.
    if (const int required = missingAcademyLevel(next != nullptr ? next->getBuilding() : nullptr); required > 0) {
        ClewFont::getInstance()->addClewFont(UiUtil::stringByReplacingOccurrencesOfString(
                                                 text("TXT_UPGRADE_ACADEMY_TO_UPGRADE"), "<$1>",
                                                 UiUtil::IntToSting(required).c_str()),
                                             kRed, kToastSeconds, kToastFont);
        return;
    }
    // Only the button that initButton named goes on to the purchase; a button of the same class
    // under another name stops here, after the academy check.
    if (button->getName() != kUpgradeButtonName) return;
    // Without a further level, or without the data to judge it, there is nothing to buy and the
    // window simply closes.
    if (building == nullptr || next == nullptr || next->getBuilding() == nullptr || myAccount == nullptr) {
        removeWindowFromParent();
        return;
    }
    const int price = next->getBuilding()->getPrice();
    const int payMode = next->getBuilding()->getPaymode();
    const int held = myAccount->getResourceValue(payMode);
    if (held >= price) {
        // The window's tag selects the announcement. With kVipTag the building's bdid travels with
        // the message; the plain one carries no building, so its receiver has to know which one is
        // meant.
        if (getTag() == kVipTag) {
            engine::NotificationCenter::getInstance()->postNotification("Building_Upgrade_ForBdid",
                                                                        engine::Integer::create(building->getBdid()));
        } else {
            engine::NotificationCenter::getInstance()->postNotification("build_upgrade");
        }
        // Comes after the post, since the message reads the building and the removal may end this
        // window's life.
        removeWindowFromParent();
    } else if (BuyResourceLayer* buy = BuyResourceLayer::createBuyResourceLayer(payMode, price - held)) {
        // The dialog asks only for the difference: a price of 500 with 380 held gives 120. This
        // window stays open beneath it as its delegate, and GemsBuyBtnClick closes both later.
        buy->setName(kBuyDialogName);
        buy->delegate = this;
        buy->addAtSceneCenter(true, true);
    } else if (BuyResourceLayer::holdsGems({payMode})) {
        removeWindowFromParent();  // the gem shortfall went to the go-to-shop prompt
    }
}

// Called through the notification registered in the constructor. The target lies above the button
// by half its shown height plus 60: a button 64 high with its middle at 52 gives 52 + 32 + 60 =
// 144.
void BuildInfoFatherUi::showUpgradeArrow(engine::Ref* /*sender*/) {
    if (upgradeButton == nullptr || content == nullptr) return;
    const engine::Vec2 at = upgradeButton->getPosition() +
                            engine::Vec2(0.f, shownHeight(upgradeButton) / 2 + s(kArrowRaise));
    ArrowsSprite* hand = ArrowsSprite::getInstance();
    hand->showArrowsSpritePoint(content, at, 0, false, upgradeButton->getContentSize(), upgradeButton->getPosition());
    // Shield and mask can only be taken away once the pointer has been shown, so these two calls
    // follow it.
    hand->removeArrowShieldNode();
    hand->removeMaskNode();
}

// --- rows ----------------------------------------------------------------------------------

engine::Node* BuildInfoFatherUi::createUsingNode(const std::string& title, const std::string& icon, int type, int a,
                                                 int b, int c) {
    // The meaning of the numbers depends on the type. For ProgrTypeOfMax, a is the present value
    // and b the maximum; for ProgrTypeIncrease, a is the present value, b the gain and c the
    // maximum. The parts are named because updateUsingNodeNumber finds them by name.
    engine::Node* row = engine::Node::create();
    row->setContentSize(engine::Size(s(kRowW), s(kRowH)));
    engine::Label* heading = makeLabel(title, kRowFont, kText);
    if (heading != nullptr) {
        heading->setAnchorPoint(engine::Vec2(0.f, 1.f));
        heading->setPosition(0.f, s(kRowH));
        heading->setName(kRowTitleName);
        row->addChild(heading);
    }
    if (engine::Sprite* picture = iconSprite(icon, kRowIconSide)) {
        picture->setAnchorPoint(engine::Vec2(0.f, 0.f));
        picture->setPosition(0.f, 0.f);
        picture->setName(kRowIconName);
        row->addChild(picture);
    }
    // Any other type ends here as a row with just title and icon.
    if (type != ProgrTypeOfMax && type != ProgrTypeIncrease) return row;
    // The bar is set against the row's right edge: 398 - 361 = 37, which leaves room for the icon
    // of 32 and a gap of 5.
    const float barLeft = s(kRowW - kRowBarW);
    ProgressSprite* bar = ProgressSprite::createProgressSprite(engine::Size(s(kRowBarW), s(kRowBarH)),
                                                               ProgressOriginLeft, kBar, false);
    if (bar != nullptr) {
        bar->setAnchorPoint(engine::Vec2(0.f, 0.f));
        bar->setPosition(barLeft, 0.f);
        bar->setName(kRowBarName);
        row->addChild(bar);
    }
    const float titleEnd = heading != nullptr ? shownWidth(heading) : 0.f;
    if (type == ProgrTypeOfMax) {
        // Created empty and added first, then filled by updateUsingNodeNumber, which looks it up
        // in the row. The first display and later refreshes thus share one format and one
        // position.
        if (engine::Label* number = makeLabel("", kRowFont, kText)) {
            number->setAnchorPoint(engine::Vec2(0.f, 1.f));
            number->setName(kRowNumberName);
            row->addChild(number);
        }
        updateUsingNodeNumber(a, b, row);
        return row;
    }
    // From here x is the pen along the title line; value and gain are placed one after the other
    // by their shown widths, and a missing title starts the line at 0.
    float x = titleEnd;
    if (engine::Label* value = makeLabel(" " + UiUtil::IntToSting(a), kRowFont, kText)) {
        value->setAnchorPoint(engine::Vec2(0.f, 1.f));
        value->setPosition(x, s(kRowH));
        value->setName(kRowValueName);
        row->addChild(value);
        x += shownWidth(value);
    }
    if (engine::Label* increase = makeLabel(" + " + UiUtil::IntToSting(b), kRowFont, kGreen)) {
        increase->setAnchorPoint(engine::Vec2(0.f, 1.f));
        increase->setPosition(x, s(kRowH));
        increase->setName(kRowIncreaseName);
        row->addChild(increase);
    }
    if (bar != nullptr) {
        // With a present yield of 40, a gain of 10 and a top of 100 the bar is filled to 0.4 and
        // the added part covers another 0.1.
        bar->setProgress(fill(a, c));
        bar->setAddProgress(fill(b, c));
    }
    return row;
}

// Refreshes a row in place without building it anew. A row without a title is left untouched, and
// one without a number label has only its bar changed.
void BuildInfoFatherUi::updateUsingNodeNumber(int current, int maximum, engine::Node* row) {
    if (row == nullptr) return;
    const engine::Node* heading = row->getChildByName(kRowTitleName);
    if (heading == nullptr) return;
    if (auto* number = dynamic_cast<engine::Label*>(row->getChildByName(kRowNumberName))) {
        // Two ints take at most 11 characters each; with the separator and the closing zero that
        // makes 25 bytes, so 32 always suffice.
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%d /%d", current, maximum);
        number->setString(buffer);
        // Placed again after each change, directly behind the title and on its top line.
        number->setPosition(heading->getPositionX() + shownWidth(heading) + s(kRowNumberGap), heading->getPositionY());
    }
    if (auto* bar = dynamic_cast<ProgressSprite*>(row->getChildByName(kRowBarName))) {
        bar->setProgress(fill(current, maximum));
    }
}

engine::Node* BuildInfoFatherUi::createEachTimeNode(const std::string& title, int value, const std::string& unit,
                                                    const std::string& icon) {
    // A row for a rate: title, value and unit follow each other on one line above a bar that is
    // always full, because a rate has no maximum to compare with.
    engine::Node* row = engine::Node::create();
    row->setContentSize(engine::Size(s(kRowW), s(kRowH)));
    float x = 0.f;
    const std::string parts[] = {title, UiUtil::IntToSting(value), unit};
    // The unit goes by the name of the increase label, so a lookup of kRowIncreaseName finds the
    // unit in this kind of row.
    const char* names[] = {kRowTitleName, kRowValueName, kRowIncreaseName};
    const float gaps[] = {s(kRateTitleGap), s(kRateUnitGap), 0.f};
    for (int i = 0; i < 3; ++i) {
        engine::Label* label = makeLabel(parts[i], kRowFont, kText);
        // A label that could not be made takes up neither width nor gap. Otherwise a title 100
        // wide puts the value at 109, and a value 30 wide puts the unit at 109 + 30 + 7 = 146.
        if (label == nullptr) continue;
        label->setAnchorPoint(engine::Vec2(0.f, 1.f));
        label->setPosition(x, s(kRowH));
        label->setName(names[i]);
        row->addChild(label);
        x += shownWidth(label) + gaps[i];
    }
    if (engine::Sprite* picture = iconSprite(icon, kRowIconSide)) {
        picture->setAnchorPoint(engine::Vec2(0.f, 0.f));
        picture->setName(kRowIconName);
        row->addChild(picture);
    }
    if (ProgressSprite* bar = ProgressSprite::createProgressSprite(engine::Size(s(kRowBarW), s(kRowBarH)),
                                                                   ProgressOriginLeft, kBar, false)) {
        bar->setAnchorPoint(engine::Vec2(0.f, 0.f));
        bar->setPosition(s(kRowW - kRowBarW), 0.f);
        bar->setName(kRowBarName);
        bar->setProgress(1.f);
        row->addChild(bar);
    }
    return row;
}

// --- pet grid --------------------------------------------------------------------------------

engine::Node* BuildInfoFatherUi::createPetShowNode(int& count, bool home) {
    // The building holds only pet numbers; those the pets manager does not know are skipped. The
    // count handed back is that of the pets found, which can be smaller than the building's list.
    std::vector<ZQMyPetBreedInfo*> pets;
    PetsManager* manager = myAccount != nullptr ? myAccount->getPetsManager() : nullptr;
    if (building != nullptr && manager != nullptr) {
        for (const int upid : home ? building->getHomePets() : building->getWorkPets()) {
            if (ZQMyPetBreedInfo* pet = manager->getMyPetBreedInfoForUpid(upid)) pets.push_back(pet);
        }
    }
    count = static_cast<int>(pets.size());
    // Rounds up to full rows: 4 pets give 1 row, 5 give 2, none gives 0.
    const int rows = count / kCardsARow + (count % kCardsARow != 0 ? 1 : 0);
    const float card = s(kCardSide * kCardScale);
    engine::Node* grid = engine::Node::create();
    grid->setName(kPetGridName);
    // The height has one gap fewer than rows: two rows give 2 * 88.4 + 4 = 180.8 at scale 1. With
    // no rows it is 0, which avoids a negative gap.
    grid->setContentSize(engine::Size(s(kGridW), rows * card + (rows > 0 ? (rows - 1) * s(kCardGapY) : 0.f)));
    const float height = grid->getContentSize().height;
    for (int i = 0; i < count; ++i) {
        ZQMyPetBreedInfo* pet = pets[i];
        const ZQPetInfo* info = pet->getPetInfo();
        // A pet without its catalogue entry still gets a card, with an empty icon name, trait 0
        // and no stars.
        TameButton* button =
            TameButton::createTameButton(info != nullptr ? info->getRsicon() : "", info != nullptr ? info->getTrait() : 0, 0);
        if (button == nullptr) continue;
        // The quality number is the length of the quality string, so a string of three characters
        // gives 3.
        button->setQualityNum(static_cast<int>(pet->getQuality().size()));
        button->setScale(kCardScale);
        if (info != nullptr) button->createStart(info->getStar());
        button->createNum(pet->getLevel());
        button->setSwallowTouchbutton(false);
        button->setColor(kCard);
        // The tag carries the pet's number to the listener, which therefore captures nothing and
        // holds no pointer to a pet that may be gone by the time of the press.
        button->setTag(pet->getUpid());
        button->addTouchEndedListener([](engine::Ref* sender, TouchType type) {
            auto* node = dynamic_cast<engine::Node*>(sender);
            // Only a touch that is released on the card opens the pet's page; other ways for a
            // touch to end are ignored.
            if (node == nullptr || type != TouchReleased) return;
            if (PetMypets* details = PetMypets::createPets(node->getTag())) details->addAtSceneCenter(true, true);
        });
        const int column = i % kCardsARow;
        const int line = i / kCardsARow;
        button->setPosition(column * (card + s(kCardGapX)) + card / 2, height - line * (card + s(kCardGapY)) - card / 2);
        grid->addChild(button);
    }
    return grid;
}

// --- columns ---------------------------------------------------------------------------------

engine::Node* BuildInfoFatherUi::stackColumn(const std::vector<Block>& bottomUp, float width) {
    // Stacks the blocks from the bottom up, with y as the upper edge reached so far. Sizes are
    // measured now, so a node that grows later does not push the others along.
    engine::Node* column = engine::Node::create();
    float y = 0.f;
    for (const Block& block : bottomUp) {
        // A null block is dropped together with its gap, so callers may pass rows that failed to
        // build.
        if (block.node == nullptr) continue;
        y += block.gapBelow;
        const engine::Size size(shownWidth(block.node), shownHeight(block.node));
        const engine::Vec2 anchor = block.node->getAnchorPoint();
        // The position is worked out from the node's own anchor, so any anchor gives the same
        // place. Centred in a width of 400, a node 100 wide with anchor 0 lands at 200 - 50 = 150
        // and covers 150 to 250; uncentred, its left edge lies at 0.
        const float x = block.centred ? width / 2 + (anchor.x - 0.5f) * size.width : anchor.x * size.width;
        block.node->setPosition(x, y + anchor.y * size.height);
        column->addChild(block.node);
        y += size.height;
    }
    column->setContentSize(engine::Size(width, y));
    return column;
}

// Puts a column into a vertical scroll view on the panel; without a panel or column nothing
// happens.
void BuildInfoFatherUi::addColumnView(engine::Node* column, const engine::Size& viewSize, const engine::Vec2& at) {
    if (mainNode == nullptr || column == nullptr) return;
    ScrollViewPet* view = ScrollViewPet::create(viewSize, column);
    if (view == nullptr) return;
    view->setDirection(ScrollViewPet::kDirectionVertical);
    view->setContentSize(column->getContentSize());
    // Starts with the column's top in sight. A column of 500 in a view of 320 gets the offset
    // -180; one of 200 gets 120, which lifts it to the upper edge, and scrolling is then switched
    // off below.
    view->setContentOffset(engine::Vec2(0.f, viewSize.height - column->getContentSize().height));
    if (column->getContentSize().height < viewSize.height) view->setIsMove(false);
    view->setPosition(at);
    view->setName(kColumnViewName);
    mainNode->addChild(view, 5);
}

engine::Node* BuildInfoFatherUi::addPanelColumn(const std::vector<Block>& bottomUp) {
    std::vector<Block> spaced = bottomUp;
    // The loop starts at the second block, so the lowest keeps the gap its caller gave it while
    // every other gap is overwritten with the standard one. The change is made on a copy, and the
    // caller's list stays as it was.
    for (size_t i = 1; i < spaced.size(); ++i) spaced[i].gapBelow = s(kBlockGap);
    engine::Node* column = stackColumn(spaced, s(kColumnW));
    addColumnView(column, engine::Size(s(kColumnViewW), s(kColumnViewH)), engine::Vec2(s(kColumnInset), s(kColumnInset)));
    return column;
}

// The row's anchor is moved to its top left corner, so its y is its upper edge. addUpgradeIntro
// counts on this when it places a text under the row.
void BuildInfoFatherUi::addFirstRow(engine::Node* row, float left, float top) {
    if (mainNode == nullptr || row == nullptr) return;
    row->setAnchorPoint(engine::Vec2(0.f, 1.f));
    row->setPosition(s(left), mainNode->getContentSize().height - s(top));
    row->setName(kFirstRowName);
    mainNode->addChild(row, 5);
}

void BuildInfoFatherUi::addUpgradeIntro(const std::string& key, const engine::Node* above) {
    if (mainNode == nullptr) return;
    engine::Label* intro = UiUtil::createWithBMFont(text(key), static_cast<float>(kMiddleFont), kText,
                                                    engine::TextHAlignment::CENTER, static_cast<int>(s(kMiddleWrap)));
    if (intro == nullptr) return;
    // Subtracting the row's height from its y gives its lower edge only because addFirstRow
    // anchors it at the top. A row at y = 342 and 60 high puts the text's top at 342 - 60 - 15 =
    // 267; without a row it starts 15 below the panel's top.
    const float top = above != nullptr ? above->getPositionY() - shownHeight(above) : mainNode->getContentSize().height;
    intro->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    intro->setPosition(mainNode->getContentSize().width / 2, top - s(kBlockGap));
    intro->setName(kUpgradeIntroName);
    mainNode->addChild(intro, 5);
}

// --- variants --------------------------------------------------------------------------------

bool BuildInfoFatherUi::initImageInfoUi() {
    // Tested before anything is built, because the level row is dereferenced further down for the
    // picture.
    if (building == nullptr || building->getBuilding() == nullptr) return false;
    initFather(getWindowTitle());
    // Has to run before the next call, as it fills the tipText shown there.
    initLeftRole();
    initdownTips(tipText);
    const std::string intro = building->getBuildingType() != nullptr ? text(building->getBuildingType()->getIntro()) : "";
    initImageMiddleUi(building->getBuilding()->getRsbase(), intro, building);
    return true;
}

// The people house needs no layout of its own: the title without a level and the player's own
// figure come from the type checks in getWindowTitle and initLeftRole.
bool BuildInfoFatherUi::initPeopleHouseInfoUi() { return initImageInfoUi(); }

// Shared by the gem and heart trees, which differ only in the wording of the level, the row's
// title and the icon.
bool BuildInfoFatherUi::initTreeInfoUi(const char* levelKey, const char* rowKey, const char* icon) {
    if (building == nullptr || building->getBuilding() == nullptr) return false;
    initFather(getWindowTitle(levelKey));
    OwnedUserBuilding top = maxLevel(building);
    // Without a top level the maximum is 0, and the bar then stays empty. With a yield of 12 and a
    // top yield of 60 the row reads "12 /60" and the bar is filled to 0.2.
    const int topYield = top != nullptr && top->getBuilding() != nullptr ? top->getBuilding()->getYield() : 0;
    addFirstRow(createUsingNode(text(rowKey) + ":", icon, ProgrTypeOfMax, building->getBuilding()->getYield(), topYield, 0));
    initLeftRole();
    initdownTips(tipText);
    return true;
}

bool BuildInfoFatherUi::initGemTreeInfoUi() {
    return initTreeInfoUi("TXT_BASE_VIP", "TXT_GEMS_COLLECTION_PER_DAY", "icon_gems.png");
}

bool BuildInfoFatherUi::initHeartTreeInfoUi() {
    return initTreeInfoUi("TXT_BASE_LEVEL", "TXT_HEARTS_COLLECTION_PER_DAY", "icon_heart.png");
}

bool BuildInfoFatherUi::initPetBieshuInfoUi() {
    if (building == nullptr || building->getBuilding() == nullptr) return false;
    initFather(getWindowTitle());
    const std::string intro = building->getBuildingType() != nullptr ? text(building->getBuildingType()->getIntro()) : "";
    const int upid = building->getVillaPet();
    // No resident: the villa looks like other buildings, with the keeper on the left, but the
    // introduction stands in the tips panel and the picture has no text.
    if (upid == 0) {
        initLeftRole();
        initdownTips(intro);
        initImageMiddleUi(building->getBuilding()->getRsbase(), "", building);
        return true;
    }
    PetsManager* pets = myAccount != nullptr ? myAccount->getPetsManager() : nullptr;
    const ZQMyPetBreedInfo* pet = pets != nullptr ? pets->getMyPetBreedInfoForUpid(upid) : nullptr;
    const ZQPetInfo* info = pet != nullptr ? pet->getPetInfo() : nullptr;
    // From here on the resident takes the keeper's place. If the pet or its catalogue entry is not
    // found, the figure is left out and the rest of the window is still built.
    if (info != nullptr && content != nullptr) {
        const std::string file = "res/all/ccbi/" + info->getRsphoto();
        engine::SceneReader* reader = SceneFileFactory::newReader(file);
        engine::Node* root = reader->readNodeGraphFromFile(file);
        addRemovePlist(reader->getLoadedSpriteSheets());
        reader->release();
        if (root != nullptr) {
            if (auto* sprite = dynamic_cast<engine::Sprite*>(root->getChildByTag(9898))) {
                if (engine::Texture2D* texture = sprite->getTexture()) {
                    // The window takes its own reference, so the texture is still there when the
                    // destructor removes it from the cache and releases it. Retaining and storing
                    // must stay together.
                    texture->retain();
                    villaPetTexture = texture;
                }
            }
            // Negating the horizontal scale mirrors the pet and keeps its size.
            root->setScaleX(-root->getScaleX());
            content->addChild(root, kFigureZ);
            root->setName(kFigureName);
            runTimeline(root, "chat");
        }
    }
    // The pet's line takes the tips panel, so the introduction moves under the picture in the
    // middle.
    tipText = text("TXT_PETS_VILLA_PET_SAY");
    initdownTips(tipText);
    initImageMiddleUi(building->getBuilding()->getRsbase(), intro, building);
    return true;
}

bool BuildInfoFatherUi::initImageUpgradeUi() {
    // The local variable owns the next level's record until the end of the method; title, text and
    // picture are all taken from it, while the keeper is still that of the present level.
    OwnedUserBuilding next = nextLevel(building);
    if (next == nullptr || next->getBuilding() == nullptr) return false;
    initFather(UiUtil::stringByReplacingOccurrencesOfString(text("TXT_UPGRADE_TO_LEVEL"), "<$1>",
                                                            UiUtil::IntToSting(next->getBuilding()->getLevel()).c_str()));
    initLeftRole();
    initNextLevelButton();
    const std::string intro = next->getBuildingType() != nullptr ? text(next->getBuildingType()->getUpgradeintro()) : "";
    // The record is only lent to this call, which reads the width for the ground picture and does
    // not store it; it is freed when this method returns.
    initImageMiddleUi(next->getBuilding()->getRsbase(), intro, next.get());
    return true;
}

bool BuildInfoFatherUi::initTreeUpgradeUi(const char* rowKey, const char* icon) {
    OwnedUserBuilding next = nextLevel(building);
    OwnedUserBuilding top = maxLevel(building);
    // The order of the tests matters: nextLevel is empty for a null building, so the building is
    // only dereferenced once next is known to exist.
    if (next == nullptr || next->getBuilding() == nullptr || top == nullptr || top->getBuilding() == nullptr ||
        building->getBuilding() == nullptr) {
        return false;
    }
    initFather(UiUtil::stringByReplacingOccurrencesOfString(text("TXT_UPGRADE_TO_LEVEL"), "<$1>",
                                                            UiUtil::IntToSting(next->getBuilding()->getLevel()).c_str()));
    initLeftRole();
    const int yield = building->getBuilding()->getYield();
    // The row wants the gain, not the next yield. Yields of 20 now, 30 next and 80 at the top read
    // "20 + 10", with the bar at 0.25 and the added part at 0.125.
    engine::Node* row = createUsingNode(text(rowKey) + ":", icon, ProgrTypeIncrease, yield,
                                        next->getBuilding()->getYield() - yield, top->getBuilding()->getYield());
    addFirstRow(row);
    // Comes after addFirstRow, because the text is placed by the row's final position and anchor.
    if (building->getBuildingType() != nullptr) addUpgradeIntro(building->getBuildingType()->getUpgradeintro(), row);
    initNextLevelButton();
    return true;
}

// Only the row's title and icon set the two trees apart; everything else, including the failure
// cases, is in initTreeUpgradeUi.
bool BuildInfoFatherUi::initGemTreeUpgradeui() {
    return initTreeUpgradeUi("TXT_GEMS_COLLECTION_PER_DAY", "icon_gems.png");
}

bool BuildInfoFatherUi::initHeartTreeUpgradeUi() {
    return initTreeUpgradeUi("TXT_HEARTS_COLLECTION_PER_DAY", "icon_heart.png");
}

// Relies on the frame and keeper from initMyself, so the window has to come from createNormalUi.
// On one from createUi there is no panel: the picture would be skipped and the button would fail.
bool BuildInfoFatherUi::initPeopleHouseUpgradeUi() {
    OwnedUserBuilding next = nextLevel(building);
    // An existing next level proves that the building is not null, which makes the second test
    // possible.
    if (next == nullptr || building->getBuilding() == nullptr) return false;
    initImageMiddleUi(building->getBuilding()->getRsbase(), "", building);
    // The button decides the result here, so without it the factory hands out no window at all.
    return initNextLevelButton();
}
