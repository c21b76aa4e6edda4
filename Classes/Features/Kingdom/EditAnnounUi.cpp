// EditAnnounUi: the editor's layout, the byte rule, saving and the keyboard.
#include "Features/Kingdom/EditAnnounUi.h"

#include "Features/Kingdom/KingdomPages.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/ZBase64.h"
#include "Model/GuildInfoManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQGuildInfo.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/ButtonNormal.h"
#include "UI/UiUtil.h"

#include "UI/UiShorthands.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"

#include "user_guild.pb.h"

#include <cstring>

using kingdom::text;

namespace {
// Builds a small editor window, keeps the typed text in step with its box, and on save packs that
// text into a guild message. The text starts as the string given to the opener, follows each text
// change, and is measured in bytes only when the save button is pressed. After a successful save
// the same field holds the encoded form, so a reader must check the saved flag first. The guild
// record is optional throughout: without it the editor still opens and the message carries guid 0.
constexpr float kHintBelowTop = 75, kHintFont = 20;
constexpr float kBoxW = 560, kBoxH = 120, kBoxBelowTop = 117, kBoxFont = 22;
constexpr float kNoteBelowBox = 18, kNoteFont = 17;
constexpr float kSaveW = 166, kSaveH = 64, kSaveAboveBottom = 123;
}  // namespace

// Deletes the window directly when setup fails, because it joins the autorelease pool only after
// setup succeeds.
EditAnnounUi* EditAnnounUi::createEditUi(const std::string& text) {
    auto* window = new EditAnnounUi();
    if (!window->initEditUi(text)) {
        delete window;
        return nullptr;
    }
    window->autorelease();
    return window;
}

EditAnnounUi::~EditAnnounUi() {
    // The box is held so that it can be told to forget this window, whatever went first.
    if (_box) {
        _box->setDelegate(nullptr);
        _box->release();
    }
    if (_record) _record->release();
}

bool EditAnnounUi::initEditUi(const std::string& shown) {
    if (!initWindow(DataDef::smallNormalWindow, text("TXT_KINGDOM_EDIT_ANNOUNCEMENT").c_str(), true)) return false;
    GuildInfoManager* manager = myAccount ? myAccount->getPGuildInfoManager() : nullptr;
    _record = manager ? manager->getGuildInfo() : nullptr;
    // Held until the destructor, since saving and the keyboard callback read the record long after
    // the window opens.
    if (_record) _record->retain();
    initThisUi(shown);
    // EditKingDomNode looks for this tag and leaves the keyboard alone while this editor is open.
    setTag(kTag);
    return true;
}

void EditAnnounUi::initThisUi(const std::string& shown) {
    // Stored up front so that saving without typing sends the shown text; the box reports only
    // changes.
    _text = shown;
    const engine::Size content = getWindowContentSize();
    engine::Label* hint = UiUtil::createWithBMFont(text("TXT_KINGDOM_ANNOUNCEMENT_BROWSE_TIPS"), kHintFont, engine::Color3B::WHITE);
    hint->setPosition(content.width / 2, content.height - s(kHintBelowTop));
    getContent()->addChild(hint);

    const engine::Size box = ScaleFactor::getIphoneIpadSize(kBoxW, kBoxH);
    _box = engine::EditBox::create(box, engine::Scale9Sprite::createWithSpriteFrameName("9sprites_editbox01_background.png"));
    if (_box) {
        _box->setName(kBoxName);
        // Positions are box centres: before scaling, 117 + 120 / 2 puts this one 177 units below
        // the top.
        _box->setPosition(content.width / 2, content.height - s(kBoxBelowTop) - box.height / 2);
        _box->setFont("Arial-BoldMT", kBoxFont);
        _box->setFontColor(kingdom::kDarkText);
        _box->setMaxLength(kMaxBytes);
        _box->setInputMode(engine::EditBox::InputMode::SINGLE_LINE);
        _box->setText(shown);
        _box->setDelegate(this);
        getContent()->addChild(_box);
        // This extra reference pairs with the release in the destructor.
        _box->retain();
    }
    engine::Label* note = kingdom::bmLabel(text("TXT_KINGDOM_LENGTH_NOTE"), kNoteFont, kingdom::kPaleText);
    note->setPosition(content.width / 2, content.height - s(kBoxBelowTop) - box.height - s(kNoteBelowBox));
    getContent()->addChild(note);

    const engine::Size save = ScaleFactor::getIphoneIpadSize(kSaveW, kSaveH);
    ButtonNormal* button = ButtonNormal::create(DataDef::ButtonShapeRevTrape, save, kingdom::kBlue, text("TXT_BASE_SAVE"), -1);
    button->setName("saveBtn");
    button->setPosition(content.width / 2, s(kSaveAboveBottom) + save.height / 2);
    button->addTouchEndedListener([this](engine::Ref*, TouchType) { saveBtnCallBack(); });
    getContent()->addChild(button);
}

void EditAnnounUi::saveBtnCallBack() {
    // Counts bytes, not characters: one three-byte UTF-8 character just reaches the minimum of 3,
    // and eighty of them just reach the maximum of 240. Text outside that range leaves the window
    // open and unsaved.
    const std::size_t bytes = std::strlen(_text.c_str());
    if (bytes < kMinBytes || bytes > kMaxBytes) {
        toastKey("TXT_KINGDOM_NOTICE_CHARACTERS_LIMIT_TIPS", kingdom::kRed);
        return;
    }
    _saved = true;
    GUILD::mUserGuild message;
    message.set_guid(0);
    // The message carries the guild's other settings too, copied unchanged from the record, so
    // only the announcement differs.
    if (_record) {
        message.set_guid(_record->getGuid());
        message.set_name(_record->getName());
        message.set_jointype(_record->getJointype());
        message.set_required(_record->getRequired());
        message.set_symbol(_record->getSymbol());
        message.set_description(_record->getDescription());
    }
    _text = ZBase64().Encode(reinterpret_cast<const unsigned char*>(_text.data()), static_cast<int>(bytes));
    message.set_announcement(_text);
    OperationSceneServerLogic::requestAnnouncementEditorGuild(message);
    removeWindowFromParent();
    toastKey("TXT_KINGDOM_ANNOUNCEMENT_EDIT_OK", kingdom::kLightBlue);
}

void EditAnnounUi::editBoxEditingDidBegin(engine::EditBox* box) {
    if (box->getKeyboardHight() != 0) KeyboardShield::centreWindow(this, kLift);
    _shield.raise();
    // Clears the default sentence only when the record has no announcement of its own; a stored
    // one is never wiped. The kept text is emptied with the box, so saving without typing then
    // fails the minimum length.
    if (_record && _record->getAnnouncement().empty() && _text == text("TXT_KINGDOM_ANNOUNCE_DEFAULT")) {
        box->setText("");
        _text.clear();
    }
}

void EditAnnounUi::editBoxEditingDidEnd(engine::EditBox* box) {
    KeyboardShield::centreWindow(this, 0);
    // The height is zeroed because the next editing start tests it to decide whether to lift the
    // window.
    box->setKeyboardHight(0);
    _shield.lower();
}

void EditAnnounUi::editBoxTextChanged(engine::EditBox* /*box*/, const std::string& typed) { _text = typed; }
