// EditKingDomNode: the settings page's rows, the badge pick, saving and the keyboard.
#include "Features/Kingdom/EditKingDomNode.h"

#include "Features/Kingdom/ChooseBadgeUi.h"
#include "Features/Kingdom/EditAnnounUi.h"
#include "Features/Kingdom/GuildMainUi.h"
#include "Features/Kingdom/KingDomUi.h"
#include "Features/Kingdom/KingdomForm.h"
#include "Features/Kingdom/KingdomPages.h"
#include "Foundation/ScaleFactor.h"
#include "Model/GuildInfoManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQGuildInfo.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/ButtonNormal.h"
#include "UI/UiShorthands.h"
#include "UI/UiUtil.h"
#include "UI/WindowManager.h"

#include "engine/notification/NotificationCenter.h"
#include "engine/text/Label.h"

#include "user_guild.pb.h"

namespace form = kingdom::form;
using kingdom::text;

namespace {

// Layout, in reference-screen units (the rows are the shared ones).
constexpr float kNameGap = 16, kNameFont = 18;
constexpr float kBackW = 84, kBackH = 54;
// Doubles as the key by which initBackBtn finds out whether the button already exists.
constexpr const char* kBackName = "backBtn";

// Searches from the end, so duplicates give the highest index: for {1, 5, 5} and level 5 the
// result is 2. A level that is not listed gives 0, the same as a match on the first entry, so
// callers cannot tell the two apart. The decrement inside the condition lets the unsigned index
// stop at 0 without wrapping.
int lastIndexOf(const std::vector<int>& levels, int level) {
    for (std::size_t i = levels.size(); i-- > 0;) {
        if (levels[i] == level) return static_cast<int>(i);
    }
    return 0;
}

}  // namespace

EditKingDomNode* EditKingDomNode::createEditNode(const engine::Size& size) {
    auto* page = new EditKingDomNode();
    if (!page->initKingDomNode(size)) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

// Withdraws the observer added in initKingDomNode, or a later badge pick would call into a
// destroyed page. The box is not retained here, so it must not be removed from the page earlier
// without clearing the pointer.
EditKingDomNode::~EditKingDomNode() {
    if (auto* centre = engine::NotificationCenter::peekInstance()) centre->removeAllObservers(this);
    if (_box) _box->setDelegate(nullptr);
}

bool EditKingDomNode::initKingDomNode(const engine::Size& size) {
    if (!init()) return false;
    // Must come before initMainShow, which looks up the guild's required level in this list. The
    // content size has to be set before it as well, since the rows are measured down from the
    // page's height.
    _levels = form::joinLevels();
    engine::NotificationCenter::getInstance()->addObserver(this, ENGINE_SEL_CALLFUNC_O(EditKingDomNode::savePhoto),
                                                           form::kBadgePicked, nullptr);
    setContentSize(size);
    initMainShow();
    initBackBtn();
    return true;
}

// Reads the record afresh on each call and decodes its description; without a record the intro is
// empty.
std::string EditKingDomNode::recordIntro() const {
    const ZQGuildInfo* record = form::ownRecord();
    return record ? kingdom::decoded(record->getDescription()) : std::string();
}

void EditKingDomNode::initMainShow() {
    const float top = getContentSize().height;
    // Turns a distance below the page's top into a y coordinate: with a top of 800, a scaled
    // distance of 100 gives 700.
    auto rowY = [&](float below) { return top - s(below); };
    const ZQGuildInfo* record = form::ownRecord();

    form::addCaption(this, "TXT_KINGDOM_NAME", rowY(form::kNameRow));
    engine::Label* name = UiUtil::createTTF(record ? kingdom::decoded(record->getName()) : std::string(),
                                            static_cast<float>(UiUtil::getSystemSize(static_cast<int>(kNameFont))),
                                            engine::Color3B::WHITE);
    name->setName("nameLabel");
    name->setAnchorPoint(engine::Vec2(0, 0.5f));
    name->setPosition(form::captionRight() + s(kNameGap), rowY(form::kNameRow));
    addChild(name);

    // These copies, not the record, follow the player's choices until saving; without a record
    // both start at 0.
    _symbol = record ? record->getSymbol() : 0;
    _joinType = record ? record->getJointype() : 0;
    form::addCaption(this, "TXT_BASE_BADGE", rowY(form::kBadgeRow));
    _badge = form::addBadgeRow(this, rowY(form::kBadgeRow), UiUtil::getGuildPhotoByInt(_symbol), [this] { morBtnCallback(); });

    form::addCaption(this, "TXT_BASE_DESCRIPTION", rowY(form::kIntroRow));
    // Set whether or not the box could be created, because saving reads this string and not the
    // box.
    _intro = recordIntro();
    if ((_box = form::addIntroBox(this, rowY(form::kIntroRow), this))) {
        _box->setName("introBox");
        _box->setText(_intro);
    }


    // Keeps an index into the level list, not the level itself, so that the arrows can step
    // through it; getRequired turns it back into a level.
    _levelIndex = record ? lastIndexOf(_levels, record->getRequired()) : 0;
    form::addChoiceRows(this, _joinType, _levels, _levelIndex, [this](engine::Ref* b) { joinTypeBtnCallBack(b); },
                        [this](engine::Ref* b) { levelBtnCallBack(b); });

    const engine::Size save = ScaleFactor::getIphoneIpadSize(form::kBottomW, form::kBottomH);
    ButtonNormal* button = ButtonNormal::create(DataDef::ButtonShapeRevTrape, save, kingdom::kBlue, text("TXT_BASE_SAVE"), -1);
    button->setName("saveBtn");
    button->setPosition(getContentSize().width / 2, s(form::kBottomAbove) + save.height / 2);
    button->addTouchEndedListener([this](engine::Ref*, TouchType) { saveBtnCallBack(); });
    addChild(button);
}

void EditKingDomNode::initBackBtn() {
    // Makes a repeated call harmless: the page never gets a second back button.
    if (getChildByName(kBackName)) return;
    const engine::Size size = ScaleFactor::getIphoneIpadSize(kBackW, kBackH);
    ButtonNormal* back = ButtonNormal::createWithFrameName("button_style_revtrape_medium.png", size, kingdom::kBlue, "icon_back.png", true);
    back->setName(kBackName);
    back->setPosition(size.width / 2, getContentSize().height - size.height / 2);
    back->addTouchEndedListener([this](engine::Ref*, TouchType) { backBtnCallBack(); });
    addChild(back);
}

// Drops unsaved typing by reloading the intro from the record. The string and the box are set
// together, so a save sends what is shown.
void EditKingDomNode::onceShow() {
    _intro = recordIntro();
    if (_box) _box->setText(_intro);
}

int EditKingDomNode::getRequired() const { return form::levelAt(_levels, _levelIndex); }

// Asks the KingDomUi instance to put the page away, and does nothing if there is none. Saving ends
// through here too.
void EditKingDomNode::backBtnCallBack() {
    if (KingDomUi::m_instance) KingDomUi::m_instance->setFirst1Show(false);
}

// The chooser is given the guild level worked out from the record's experience, or from 0 without
// a record. The pick does not come back from this call but later, as the notification that runs
// savePhoto.
void EditKingDomNode::morBtnCallback() {
    const ZQGuildInfo* record = form::ownRecord();
    if (ChooseBadgeUi* chooser = ChooseBadgeUi::createChooseUi(UiUtil::getGuildLevel(record ? record->getExp() : 0))) {
        chooser->addAtSceneCenter(true, true);
    }
}

// The tag of the pressed arrow decides the step. Nothing is sent here; the new value waits in the
// page for the save button.
void EditKingDomNode::joinTypeBtnCallBack(engine::Ref* sender) {
    _joinType = form::stepJoinType(_joinType, form::arrowTag(sender));
    form::showJoinType(this, _joinType);
}

void EditKingDomNode::levelBtnCallBack(engine::Ref* sender) {
    // The list's size goes along as the bound for the step, since the index is later used to read
    // the level.
    _levelIndex = form::stepLevelIndex(_levelIndex, form::arrowTag(sender), _levels.size());
    form::showLevel(this, _levels, _levelIndex);
}

void EditKingDomNode::savePhoto(engine::Ref* icon) {
    const std::string picked = form::pickedIcon(icon);
    std::vector<std::string> pictures;
    // A pick without badge pictures ends here, leaving both the shown badge and the symbol as they
    // were.
    if (!form::badgePictures(picked, pictures)) return;
    // The old badge node is replaced, so the returned pointer must be kept for the next pick to
    // work on.
    _badge = form::replaceBadge(_badge, picked);
    const int symbol = form::symbolForIcon(picked);
    // A negative result means the icon has no symbol number, so the previous symbol stays and is
    // the one saved.
    if (symbol >= 0) _symbol = symbol;
}

void EditKingDomNode::saveBtnCallBack() {
    // The limit applies to the plain intro, before encoding. A refusal returns before anything is
    // sent and leaves the page open with the typing intact.
    if (!form::bytesWithin(_intro, form::kMinTextBytes, form::kMaxIntroBytes)) {
        toastKey("TXT_KINGDOM_INTRO_CHARACTERS_LIMIT_TIPS", kingdom::kRed);
        return;
    }
    const ZQGuildInfo* record = form::ownRecord();
    GUILD::mUserGuild message;
    message.set_guid(record ? record->getGuid() : 0);
    // The name goes out exactly as stored, still encoded; initMainShow decodes it only for
    // display. Encoding it again here would change the name.
    message.set_name(record ? record->getName() : std::string());
    message.set_jointype(_joinType);
    message.set_required(getRequired());
    message.set_symbol(_symbol);
    // Only the message gets the encoded form. The member stays plain because this page outlives
    // the save and may be saved again.
    message.set_description(form::encoded(_intro));
    // The announcement is left blank in this request; its text is sent by EditAnnounUi through a
    // separate one.
    message.set_announcement("");
    OperationSceneServerLogic::requestInfoEditorGuild(message);
    toastKey("TXT_KINGDOM_INFO_EDIT_OK_TIPS", kingdom::kLightBlue);
    backBtnCallBack();
}

void EditKingDomNode::editBoxEditingDidBegin(engine::EditBox* box) {
    // Ignores other boxes, a hidden page, and any time the announcement editor is open, as that
    // window handles its own lift and shield.
    if (box != _box || !isVisible() || WindowManager::getInstance()->getWindowByTag(EditAnnounUi::kTag)) return;
    form::keyboardUp(box, WindowManager::getInstance()->getWindowByTag(KingDomUi::kTag), kLift, _shield);
}

void EditKingDomNode::editBoxEditingDidEnd(engine::EditBox* box) {
    // Checks less than the start does: if the page was hidden while typing, the window must still
    // come down and the shield be lowered.
    if (box != _box) return;
    form::keyboardDown(box, WindowManager::getInstance()->getWindowByTag(KingDomUi::kTag), _shield);
}

void EditKingDomNode::editBoxTextChanged(engine::EditBox* box, const std::string& typed) {
    // Keeps the string current on each change, which is what lets saving work without asking the
    // box.
    if (box == _box) _intro = typed;
}
