// AcadmyMainUI: building the academy window, its category buttons, keeper and tip, and its tutorial hooks.
#include "Features/Building/AcadmyMainUI.h"

#include "Features/Building/AcadmyPropsUI.h"
#include "Features/Building/ReserarChQueueUi.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Model/GuideScriptManager.h"
#include "Model/NoviceScriptManager.h"
#include "Model/PeopleInfoManager.h"
#include "Model/ResearchManager.h"
#include "Model/ScriptManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQUserBuilding.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/SceneFileFactory.h"
#include "UI/UiUtil.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/scenefile/SceneReader.h"
#include "engine/text/Label.h"

namespace {

// Layout, in reference units.
constexpr float kPullW = 207.f;
constexpr float kPullH = 36.f;
constexpr float kPullRight = 430.f;
constexpr float kPullTop = 150.f;
constexpr float kButtonW = 166.f;
constexpr float kButtonH = 64.f;
// Both column numbers are measured from the right edge of the content: this one to the left side
// of the left column, the next one to the right side of the right column. With buttons 166 wide,
// the columns cover 480 to 314 and 266 to 100 units from that edge, leaving 48 between them.
constexpr float kLeftColumn = 480.f;
constexpr float kRightColumn = 100.f;
constexpr float kButtonsTop = 170.f;
constexpr float kRowGap = 24.f;
constexpr float kTipInset = 24.f;
constexpr float kTipH = 114.f;
constexpr float kTipAt = 12.f;
constexpr float kTipText = 20.f;
constexpr int kTipFont = 18;
// The tip panel has the higher order, so it covers the lower part of the keeper where the two
// overlap.
constexpr int kFaceZ = 8;
constexpr int kTipZ = 10;
constexpr float kHandRise = 60.f;
constexpr engine::Color3B kRunning{126, 210, 34};
constexpr engine::Color3B kIdle{90, 170, 197};
constexpr engine::Color3B kTipPanel{242, 207, 137};
constexpr engine::Color3B kTipColor{51, 51, 51};
constexpr const char* kUserName = "<$username>";

// Tutorial steps on entering.
constexpr int kTutorialState = 9;
constexpr int kTutorialStage = 13;
constexpr int kTutorialStep = 101310;
constexpr int kTaskStep = 10001;
constexpr int kGuideStep = 1020020;
// Pairs a value of getNewuser with the script step to run for it on entering. Each stage appears
// once in the table below.
struct StageStep {
    int stage;
    int step;
};
constexpr StageStep kStageSteps[] = {{105, 101610}, {102, 102010}, {115, 200410}, {114, 200510}};

// Fetches the manager anew on each call and gives null without an account. Callers have to test
// the result.
ResearchManager* research() { return myAccount != nullptr ? myAccount->getPResearchManager() : nullptr; }

/** Researches of the category, child types included, marked new; -1 (no badge) for none. */
int newCount(int rtid) {
    const ResearchManager* manager = research();
    if (manager == nullptr) return -1;
    int count = 0;
    for (const ZQResearchInfoLevel* record : manager->getZQResearchInfoLevel(rtid, true)) {
        // Records are counted, not their values added up: getNew values of 1, 0 and 2 give a badge
        // of 2.
        if (record->getNew() > 0) ++count;
    }
    return count > 0 ? count : -1;
}

/** Whether a research of the category, child types included, runs. */
bool itemInAcad(int rtid) {
    const ResearchManager* manager = research();
    if (manager == nullptr) return false;
    for (const ZQResearchInfoLevel* record : manager->getZQResearchInfoLevel(rtid, true)) {
        // State 1 is the running state, and the first record found in it settles the answer.
        if (record->getState() == 1) return true;
    }
    return false;
}

}  // namespace

AcadmyMainUI* AcadmyMainUI::m_myInstance = nullptr;

// The newest window registers itself here, in the constructor, so the pointer is set before Init
// has built anything.
AcadmyMainUI::AcadmyMainUI() { m_myInstance = this; }

AcadmyMainUI::~AcadmyMainUI() {
    // The pointer is cleared only if it still names this window. When a second window was made
    // before this one went away, its entry must stay.
    if (m_myInstance == this) m_myInstance = nullptr;
    // The notification center does not retain its observers, so a window that left without this
    // call would be notified after its memory is gone.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

AcadmyMainUI* AcadmyMainUI::create(int riid) {
    auto* window = new AcadmyMainUI();
    window->_riid = riid;
    if (!window->Init()) {
        // Until autorelease is called the window has just its first reference, so one release
        // destroys it after a failed Init.
        window->release();
        return nullptr;
    }
    window->setName(kName);
    window->autorelease();
    return window;
}

bool AcadmyMainUI::Init() {
    std::string title;
    // The title joins the building's name, the level word and the number, in the form "Name (Level
    // 7)". Without an academy it stays empty, and without a level record the number is 0.
    const ZQUserBuilding* academy = myAccount != nullptr ? myAccount->getPAcademyBuilding() : nullptr;
    if (academy != nullptr) {
        const std::string name = academy->getBuildingType() != nullptr ? text(academy->getBuildingType()->getName()) : "";
        const int level = academy->getBuilding() != nullptr ? academy->getBuilding()->getLevel() : 0;
        title = name + " (" + text("TXT_BASE_LEVEL") + " " + std::to_string(level) + ")";
    }
    // The categories are loaded before InitButton, which makes one button for each entry of
    // _roots.
    if (const ResearchManager* manager = research()) _roots = manager->getAllZQResearchType();
    if (!initFullWindow(title.c_str(), true)) return false;
    // This must run before InitBottomTipShow, because it picks the keeper's line and stores it in
    // _tipText, which the tip panel reads.
    InitLeftShowRole();
    InitPullMenu(nullptr);
    InitButton();
    InitBottomTipShow();
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(AcadmyMainUI::arrowAcademyType), "ADD_RESEARCH_TYPE_ARROWS", nullptr);
    // InitPullMenu ignores its argument, so it can be used as a notice handler as well as called
    // directly with null.
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(AcadmyMainUI::InitPullMenu), "FinishResearch", nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(AcadmyMainUI::showClassifyArrow), "NOVICE_ACADEME_CLASSIFY", nullptr);
    return true;
}

// Goes from the academy's record to its person, and from there to one random tip, which holds a
// line and a face. Any missing link ends the method early, and the window then opens without a
// keeper.
void AcadmyMainUI::InitLeftShowRole() {
    const ZQUserBuilding* academy = myAccount != nullptr ? myAccount->getPAcademyBuilding() : nullptr;
    if (academy == nullptr || academy->getBuilding() == nullptr || content == nullptr) return;
    PeopleInfoManager* people = myAccount->getPPeopleInfoManager();
    const ZQPeopleInfo* person = people != nullptr ? people->getPeopleInfoForPpid(academy->getBuilding()->getPpid()) : nullptr;
    if (person == nullptr) return;
    const PeopleInfoSay say = person->getPeopleInfoSay();
    const int index = person->getRandomIndex();
    // This test also covers a person without tips, since no index is below a size of 0.
    if (index < 0 || index >= static_cast<int>(say.buildingTips.size())) return;
    const BuildingTips& tip = say.buildingTips[index];
    // The line is stored before the picture is checked, so the tip can still appear when the
    // keeper has no picture or face.
    if (!tip.say.empty()) _tipText = text(tip.say);
    if (person->getRsbase().empty() || tip.face.empty()) return;
    const std::string file = person->getRsbase() + "_face.ccbi";
    engine::SceneReader* reader = SceneFileFactory::newReader(file);
    engine::Node* face = reader->readNodeGraphFromFile(file);
    // The list of sprite sheets is taken from the reader before the reader is released. The null
    // check on the face comes after the release, so a file that fails to load does not leak the
    // reader.
    addRemovePlist(reader->getLoadedSpriteSheets());
    reader->release();
    if (face == nullptr) return;
    face->setAnchorPoint(engine::Vec2(0.f, 0.f));
    face->setPosition(0.f, 0.f);
    face->setScale(ScaleFactor::getInstance()->scale);
    face->setName(kFaceName);
    content->addChild(face, kFaceZ);
    if (auto* timeline = dynamic_cast<engine::AnimationManager*>(face->getUserObject())) {
        timeline->runAnimationsForSequenceNamed(tip.face);
    }
}

void AcadmyMainUI::InitPullMenu(engine::Ref* /*sender*/) {
    if (content == nullptr) return;
    const engine::Size area = content->getContentSize();
    const engine::Size size(s(kPullW), s(kPullH));
    ReserarChQueueUi::placePulldown(content, size,
                                    engine::Vec2(area.width - s(kPullRight) - size.width, area.height - s(kPullTop)),
                                    [this](engine::Ref* sender, TouchType type) { pullmenuCallback(sender, type); });
}

// Lays the categories out in two columns, even indexes on the left and odd ones on the right.
// Colour and badge are set here from the current research state, and later changes go through
// changeButtonColor and updateButtonNumber.
void AcadmyMainUI::InitButton() {
    if (content == nullptr) return;
    const engine::Size area = content->getContentSize();
    const engine::Size size(s(kButtonW), s(kButtonH));
    for (std::size_t k = 0; k < _roots.size(); ++k) {
        const ZQResearchType* type = _roots[k];
        const int rtid = type->getRtid();
        ButtonNormal* button = ButtonNormal::create(DataDef::ButtonShapeTrape, size, itemInAcad(rtid) ? kRunning : kIdle,
                                                    text(type->getName()), newCount(rtid));
        if (button == nullptr) continue;
        // Half the width is added or taken off because the position is the button's middle. On
        // content 960 units wide, the left column is centred at 960 - 480 + 83 = 563 and the right
        // one at 960 - 100 - 83 = 777.
        const float x = k % 2 == 0 ? area.width - s(kLeftColumn) + size.width / 2
                                   : area.width - s(kRightColumn) - size.width / 2;
        const float row = static_cast<float>(k / 2);
        // Index 3 is in row 1, so on content 600 units high its middle is at 600 - 170 - 88 - 32 =
        // 310.
        button->setPosition(x, area.height - s(kButtonsTop) - row * (size.height + s(kRowGap)) - size.height / 2);
        // The tag carries the category id and ties the class together: getButtonNormalForRtid and
        // rootNodeOf find buttons by it, updateButtonNumber counts by it and openList is given it.
        // Changing the tag breaks all of these.
        button->setTag(rtid);
        button->setButtonType(rtid);
        // The listener acts on the release alone and ignores other touch types, so one tap opens
        // one list.
        button->addTouchEndedListener([this](engine::Ref* sender, TouchType touch) {
            if (touch == TouchReleased) buttonCalllback(sender);
        });
        content->addChild(button);
        // These pointers are not retained. They hold good as long as the buttons remain children
        // of content, so a button taken out there must leave this list too.
        _buttons.push_back(button);
    }
}

void AcadmyMainUI::InitBottomTipShow() {
    if (content == nullptr) return;
    const engine::Size area = content->getContentSize();
    const engine::Size size(area.width - s(kTipInset), s(kTipH));
    engine::Node* panel = UiUtil::createShadowBg(kTipPanel, size, 0, s(4), s(4), s(4), s(4), s(3), false);
    if (panel == nullptr) return;
    panel->setContentSize(size);
    panel->setAnchorPoint(engine::Vec2(0.f, 0.f));
    panel->setPosition(s(kTipAt), s(kTipAt));
    panel->setName(kTipPanelName);
    content->addChild(panel, kTipZ);
    // The panel is drawn even without a line. Only the label is left out.
    if (_tipText.empty()) return;
    // The wrap width leaves the same margin on both sides: content 960 units wide gives a panel of
    // 936 and lines of at most 896.
    const float wrap = size.width - 2 * s(kTipText);
    engine::Label* label = nullptr;
    if (_tipText.find(kUserName) != std::string::npos) {
        // A name may hold characters the bitmap fonts lack.
        const std::string name = myAccount != nullptr ? myAccount->getUsername() : "";
        label = UiUtil::createTTF(UiUtil::stringByReplacingOccurrencesOfString(_tipText, kUserName, name.c_str()),
                                  static_cast<float>(UiUtil::getSystemSize(kTipFont)), kTipColor,
                                  engine::Size(wrap, 0.f), engine::TextHAlignment::LEFT);
    } else {
        label = UiUtil::createWithBMFont(_tipText, kTipFont, kTipColor, engine::TextHAlignment::LEFT,
                                         static_cast<int>(wrap));
    }
    if (label == nullptr) return;
    // Anchoring at the top left keeps the first line in place, and longer texts grow downwards.
    label->setAnchorPoint(engine::Vec2(0.f, 1.f));
    label->setPosition(s(kTipText), size.height - s(kTipText));
    label->setName(kTipLabelName);
    panel->addChild(label);
}

ButtonNormal* AcadmyMainUI::getButtonNormalForRtid(int rtid) const {
    // The cast gives null when no child has the tag, and also when the child found is not a
    // button.
    return content != nullptr ? dynamic_cast<ButtonNormal*>(content->getChildByTag(rtid)) : nullptr;
}

void AcadmyMainUI::updateAcadmyMainShow() {
    InitPullMenu(nullptr);
    updateButtonNumber();
}

void AcadmyMainUI::updateButtonNumber() {
    for (ButtonNormal* button : _buttons) button->setNumber(newCount(button->getTag()));
}

void AcadmyMainUI::changeButtonColor() {
    for (std::size_t k = 0; k < _buttons.size() && k < _roots.size(); ++k) {
        const int rtid = _roots[k]->getRtid();
        // The two lists are walked by the same index, and comparing the tag makes sure a button is
        // coloured only for its own category.
        if (_buttons[k]->getTag() == rtid && itemInAcad(rtid)) _buttons[k]->setColor(kRunning);
    }
}

// openList makes this window the delegate of the list it opens. A research may have been started
// in that list, so the colours are brought up to date when it closes.
void AcadmyMainUI::windowClose(BaseWindow* /*window*/) { changeButtonColor(); }

void AcadmyMainUI::buttonCalllback(engine::Ref* button) {
    // A plain tap names no research and passes -1, while autoButtonCalllback passes the riid it
    // was given.
    if (auto* node = dynamic_cast<engine::Node*>(button)) openList(node->getTag(), -1);
}

void AcadmyMainUI::autoButtonCalllback(engine::Ref* button, int riid) {
    if (auto* node = dynamic_cast<engine::Node*>(button)) openList(node->getTag(), riid);
}

void AcadmyMainUI::openList(int rtid, int riid) {
    const ZQUserBuilding* academy = myAccount != nullptr ? myAccount->getPAcademyBuilding() : nullptr;
    // The list receives the category, the academy's id or 0 without one, and the riid. The
    // delegate and title are set before the list is put on screen.
    AcadmyPropsUI* list = AcadmyPropsUI::create(rtid, academy != nullptr ? academy->getBdid() : 0, riid);
    if (list == nullptr) return;
    list->delegate = this;
    const ResearchManager* manager = research();
    const ZQResearchType* type = manager != nullptr ? manager->getZQResearchTypeForRtid(rtid) : nullptr;
    if (type != nullptr) list->setTitle(text(type->getName()));
    list->addAtSceneCenter(true, true);
}

void AcadmyMainUI::pullmenuCallback(engine::Ref* /*sender*/, TouchType type) {
    if (type != TouchReleased || myAccount == nullptr) return;
    ReserarChQueueUi::create(myAccount->getResearchqueue());
}

void AcadmyMainUI::autoPropsUi(int riid) {
    // The scheduled callback receives only a time, so the riid waits in a field. A second call
    // before the 0.1 seconds are over replaces it, and the later research is the one opened.
    _autoRiid = riid;
    scheduleOnce(ENGINE_SEL_SCHEDULE(AcadmyMainUI::operPropsUi), 0.1f);
}

void AcadmyMainUI::operPropsUi(float /*dt*/) {
    if (engine::Node* category = rootNodeOf(_autoRiid)) autoButtonCalllback(category, _autoRiid);
}

// Finds the category button of a research: its record leads to its type, and the type's getPrertid
// is the tag to look for. If that gives 3, the child of content tagged 3 is returned. The search
// goes up one level only and gives null when a link is missing.
engine::Node* AcadmyMainUI::rootNodeOf(int riid) const {
    const ResearchManager* manager = research();
    const ZQResearchInfoLevel* record = manager != nullptr ? manager->getResearchInfoLevelForRiid(riid) : nullptr;
    if (record == nullptr || record->getResearchType() == nullptr || content == nullptr) return nullptr;
    return content->getChildByTag(record->getResearchType()->getPrertid());
}

void AcadmyMainUI::arrowAcademyType(engine::Ref* riid) {
    // This notice carries its riid as a String, whereas showClassifyArrow expects an Integer. An
    // object of another type fails the cast and no arrow is shown.
    const auto* boxed = dynamic_cast<engine::String*>(riid);
    engine::Node* category = boxed != nullptr ? rootNodeOf(boxed->intValue()) : nullptr;
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (category == nullptr || category->getParent() == nullptr || scene == nullptr) return;
    const engine::Vec2 above = category->getPosition() + engine::Vec2(0.f, category->getContentSize().height);
    // The arrow is added to the running scene, not to content, so the point has to be converted
    // from the parent's space to world space.
    const engine::Vec2 at = category->getParent()->convertToWorldSpace(above);
    ArrowsSprite::getInstance()->showArrowsSpritePoint(scene, at, 0, false, engine::Size::ZERO, at);
}

void AcadmyMainUI::showClassifyArrow(engine::Ref* riid) {
    const auto* boxed = dynamic_cast<engine::Integer*>(riid);
    engine::Node* category = boxed != nullptr ? rootNodeOf(boxed->getValue()) : nullptr;
    auto* button = dynamic_cast<ButtonNormal*>(category);
    if (button == nullptr) return;
    const engine::Size size = button->getContentSize();
    // Half the height reaches the button's top edge and 60 units more lift the hand above it, 92
    // in all for a button 64 high. The arrow is added to content, where the button lives too, so
    // no conversion is needed.
    const engine::Vec2 at = button->getPosition() + engine::Vec2(0.f, s(kHandRise) + size.height / 2);
    ArrowsSprite::getInstance()->showArrowsSpritePoint(content, at, 0, false, size, button->getPosition());
}

void AcadmyMainUI::onEnter() {
    // The base class enters first, so the scripts start on a window that is already in the scene.
    // The hooks run again on each later entry.
    BaseWindow::onEnter();
    runEntryHooks();
}

void AcadmyMainUI::runEntryHooks() {
    if (myAccount == nullptr) return;
    NoviceScriptManager* novice = myAccount->getPNoviceScriptManager();
    if (myAccount->getState() == kTutorialState) {
        if (myAccount->getNewuser() == kTutorialStage && novice != nullptr) novice->runScript(kTutorialStep);
        // In the tutorial state the method ends here whether or not a step was run, so no task or
        // guide script can cut in.
        return;
    }
    ScriptManager* task = myAccount->getPScriptManager();
    GuideScriptManager* guide = myAccount->getPGuideScriptManager();
    // Outside the tutorial state one source at most is used: a waiting task script wins over a
    // guide script, and the stage table is consulted only when neither is waiting.
    if (task != nullptr && task->isRunScript()) {
        task->runScript(kTaskStep);
    } else if (guide != nullptr && guide->isRunScript()) {
        guide->runScript(kGuideStep);
    } else if (novice != nullptr) {
        for (const StageStep& row : kStageSteps) {
            // A getNewuser of 102 runs step 102010. A stage that is not in the table runs nothing.
            if (row.stage == myAccount->getNewuser()) novice->runScript(row.step);
        }
    }
}
