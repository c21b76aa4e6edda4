// GuestMessage: the dialog's layout, the choice of readers, the byte limits of sending, and the keyboard and its touch shield.
#include "Features/Social/GuestMessage.h"

#include <new>

#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Foundation/ZBase64.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/ButtonNormal.h"
#include "UI/ClewFont.h"
#include "UI/TouchShield.h"
#include "UI/UiUtil.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"

#include "user_guestbook.pb.h"

namespace {

// Layout numbers, in reference-screen units, from the top of the content down.
constexpr float kLeft = 24.f;
constexpr float kWhoBelowTop = 28.f;
constexpr float kGap = 12.f;
const engine::Size kChoice(196.f, 48.f);
constexpr float kNoteGap = 4.f;
const engine::Size kBox(562.f, 91.f);
// The lower half of the dialog is measured from this line. At scale 1 the box spans 189 to 280,
// the caption above it starts at 292 (189 + 91 + 12), and the send button hangs below from 177
// down to 112.
constexpr float kBoxAboveBottom = 189.f;
constexpr float kBoxFont = 22.f;
const engine::Size kSend(168.f, 65.f);
constexpr float kFont = 17.f;
constexpr float kKeyboardOverlap = 100.f;
constexpr float kShieldDelay = 0.1f;

const engine::Color3B kChosen(126, 210, 34);
const engine::Color3B kBlue(90, 170, 197);
const engine::Color3B kNoteColour(153, 153, 153);
const engine::Color3B kTextColour(51, 51, 51);
const engine::Color3B kRed(255, 0, 0);
constexpr const char* kBoxFrame = "9sprites_editbox01_background.png";
constexpr const char* kBoxFontName = "Arial-BoldMT";

engine::Label* label(const std::string& key, const engine::Color3B& colour) {
    engine::Label* l = UiUtil::createWithBMFont(text(key), ResourceManager::getInstance()->getBMFontFileName(), kFont, colour);
    l->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    return l;
}

}  // namespace

GuestMessage* GuestMessage::createMessage(int uid) {
    auto* dialog = new (std::nothrow) GuestMessage();
    if (dialog == nullptr) return nullptr;
    // Until autorelease is called this function alone holds the dialog, so a failed setup is
    // deleted here directly. A failure after some children were added takes the same path.
    if (!dialog->initWithMessage(uid)) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

GuestMessage::~GuestMessage() {
    // Covers a dialog destroyed with its shield still held. After onExit the pointer is null and
    // nothing is released twice.
    if (_shield != nullptr) _shield->release();
}

bool GuestMessage::initWithMessage(int uid) {
    const std::string title = text("TXT_LEAVE_A_MESSAGE");
    if (!initWindow(DataDef::smallNormalWindow, title.c_str(), true) || content == nullptr) return false;
    setName(kName);
    setTag(kTag);
    _targetUid = uid;
    const engine::Size c = content->getContentSize();

    engine::Label* who = label("TXT_GUESTBOOK_WHO_CAN_VIEW", engine::Color3B::WHITE);
    who->setPosition(s(kLeft), c.height - s(kWhoBelowTop));
    content->addChild(who);

    const engine::Size choice(s(kChoice.width), s(kChoice.height));
    const float choiceY = who->getPositionY() - s(kGap) - choice.height;
    _everyone = ButtonNormal::create(DataDef::ButtonShapeRevTrape, choice, kChosen, text("TXT_BASE_EVERYONE"), -1);
    _owner = ButtonNormal::create(DataDef::ButtonShapeRevTrape, choice, kBlue, text("TXT_THE_OWNER"), -1);
    // x is the left edge of the next button and the position is its middle. At scale 1 the first
    // sits at 24 + 98 = 122, then x grows by 196 + 12 to 232 and the second sits at 330.
    float x = s(kLeft);
    int view = 0;
    // The order of this list decides the tags: everyone gets 0 and the owner 1. touchEve copies
    // the tag into _viewId and touchSend sends it, so swapping the two would swap who may read the
    // entry.
    for (ButtonNormal* b : {_everyone, _owner}) {
        if (b == nullptr) return false;
        b->setTag(view++);
        b->setPosition(x + choice.width / 2, choiceY);
        b->addTouchEndedListener([this, b](engine::Ref*, TouchType t) {
            if (t == TouchReleased) touchEve(b);
        });
        content->addChild(b);
        x += choice.width + s(kGap);
    }

    const float boxBottom = s(kBoxAboveBottom);
    const engine::Size box(s(kBox.width), s(kBox.height));
    engine::Label* write = label("TXT_WRITE_CONTENT", engine::Color3B::WHITE);
    write->setPosition(s(kLeft), boxBottom + box.height + s(kGap) + write->getBoundingBox().size.height / 2);
    content->addChild(write);
    engine::Label* note = label("TXT_SAY_SOMETHING_LENGTH_NOTE", kNoteColour);
    // Placed from the measured width of the caption, so a longer translation pushes the note to
    // the right instead of running into it.
    note->setPosition(write->getPositionX() + write->getBoundingBox().size.width + s(kNoteGap), write->getPositionY());
    content->addChild(note);

    _box = engine::EditBox::create(box, UiUtil::getScale9SpriteForFrameName(kBoxFrame));
    if (_box == nullptr) return false;
    _box->setFont(kBoxFontName, static_cast<float>(UiUtil::getSystemSize(static_cast<int>(kBoxFont))));
    _box->setFontColor(kTextColour);
    _box->setInputMode(engine::EditBox::InputMode::SINGLE_LINE);
    _box->setMaxLength(kMaxBytes);
    _box->setAnchorPoint(engine::Vec2::ZERO);
    _box->setPosition(s(kLeft), boxBottom);
    // The delegate calls keep _text in step with the box. touchSend and getGuestString read _text,
    // not the box itself.
    _box->setDelegate(this);
    content->addChild(_box, 0, kBoxTag);

    const engine::Size send(s(kSend.width), s(kSend.height));
    _send = ButtonNormal::create(DataDef::ButtonShapeRevTrape, send, kBlue, text("TXT_BASE_OK"), -1);
    if (_send == nullptr) return false;
    _send->setPosition(s(kLeft) + send.width / 2, boxBottom - s(kGap) - send.height / 2);
    _send->addTouchEndedListener([this](engine::Ref*, TouchType t) {
        if (t == TouchReleased) touchSend();
    });
    content->addChild(_send);
    return true;
}

void GuestMessage::touchEve(ButtonNormal* choice) {
    if (choice == nullptr) return;
    // Both buttons are painted blue before the chosen one is coloured, so exactly one stands out
    // whichever was chosen before.
    _everyone->setColor(kBlue);
    _owner->setColor(kBlue);
    choice->setColor(kChosen);
    _viewId = choice->getTag();
}

void GuestMessage::touchSend() {
    // Limits count bytes: the box counts characters.
    const std::size_t bytes = _text.size();
    // Assuming UTF-8 text, a single three-byte character already meets the minimum. 42 of them
    // make 126 bytes and pass, while 43 make 129 and are refused although the box accepts them.
    // The dialog stays open after a refusal, with the text kept.
    if (bytes < static_cast<std::size_t>(kMinBytes) || bytes > static_cast<std::size_t>(kMaxBytes)) {
        ClewFont::getInstance()->addClewFont(text("TXT_GUESTBOOK_LENGTH_NOTE"), kRed);
        return;
    }
    // Must be set before the window is removed below, because the opener reads isSent when it is
    // told of the close.
    _sent = true;
    GUEST::AddGuestBook entry;
    entry.set_view(_viewId);
    // The limits above apply to the raw bytes; the encoded content that goes out is longer.
    entry.set_content(ZBase64().Encode(reinterpret_cast<const unsigned char*>(_text.data()), static_cast<int>(bytes)));
    OperationSceneServerLogic::requestGuestToPlayer(_targetUid, entry);
    // Kept as the last step: removal can end the dialog's life, so no member may be used after it.
    removeWindowFromParent();
}

// --- editing ---------------------------------------------------------------------------------

void GuestMessage::editBoxTextChanged(engine::EditBox* /*box*/, const std::string& value) { _text = value; }

void GuestMessage::editBoxEditingDidBegin(engine::EditBox* box) {
    const engine::Size screen = engine::Director::getInstance()->getWinSize();
    const float keyboard = box != nullptr ? box->getKeyboardHight() : 0.f;
    // A height of 0 means the keyboard's size is not known, and the dialog stays where it is.
    // Otherwise its bottom edge ends up 100 units below the keyboard's top: with a keyboard of 500
    // and a background of 600 the centre goes to 500 + 300 - 100 = 700, and the edge to 400.
    if (keyboard != 0.f) setPosition(screen.width / 2, keyboard + bgSize.height / 2 - s(kKeyboardOverlap));
    engine::Node* shield = touch_shield::raise(kShieldTag);
    if (shield == nullptr) return;
    if (_shield != nullptr) _shield->release();
    _shield = shield;
    // The retain keeps the pointer valid after the shield has left the scene, so
    // editBoxEditingDidEnd and onExit can still ask it for its parent or remove it.
    _shield->retain();
}

void GuestMessage::editBoxEditingDidEnd(engine::EditBox* box) {
    const engine::Size screen = engine::Director::getInstance()->getWinSize();
    setPosition(screen.width / 2, screen.height / 2);
    // Clears the stored height so that a later edit does not move the dialog by an old value.
    if (box != nullptr) box->setKeyboardHight(0);
    // A shield that has already left the scene has no parent and is not lowered a second time.
    if (_shield != nullptr && _shield->getParent() != nullptr) touch_shield::lowerAfter(_shield, kShieldDelay);
}

void GuestMessage::onExit() {
    // Closed while editing or within the delay: a shield left behind would freeze the screen.
    if (_shield != nullptr) {
        // The pending delayed removal is stopped first, then the shield is taken off at once and
        // this dialog's reference given back.
        _shield->stopAllActions();
        _shield->removeFromParent();
        _shield->release();
        // Cleared so that neither the destructor nor a second exit releases it again.
        _shield = nullptr;
    }
    BaseWindow::onExit();
}
