// PetInfoAccount: the account service exchanges, the unbound and bound views, the binding with its dialogs, the switch and the logout.
#include "Features/Profile/PetInfoAccount.h"

#include <cstdlib>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "App/Bridges/FacebookMgr.h"
#include "App/Bridges/HelpshiftBridge.h"
#include "App/Bridges/HttpRequestManager.h"
#include "App/Bridges/JavaBridge.h"
#include "App/Bridges/JniToAndroid.h"
#include "App/Bridges/OSInfo.h"
#include "Features/Profile/TuJianParts.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "Foundation/StringHelper.h"
#include "UI/UiShorthands.h"
#include "UI/UiUtil.h"
#include "Foundation/ZBase64.h"
#include "Model/Seams.h"
#include "Model/ZQAccount.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonType.h"
#include "UI/CommonDialog.h"
#include "UI/HeadSprite.h"
#include "UI/LabelEx.h"
#include "UI/LoadingSprite.h"
#include "UI/UiUtil.h"
#include "UI/WindowManager.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "platform/MessageBridge.h"

namespace {

using tujian::text;

const engine::Color3B kBlue(90, 170, 197);
const engine::Color3B kGreen(126, 210, 34);
const engine::Color3B kOrange(242, 146, 41);
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kDark(51, 51, 51);
const engine::Color3B kGrey(102, 102, 102);
const engine::Color3B kTeal(61, 146, 173);
const engine::Color3B kFailed(173, 51, 51);


// Splits the tab into two flows. On this channel initWithSay shows the channel's own name without
// asking the service, initHaveBlindWindow leaves out avatar and tips, and logout is handed to the
// platform.
bool storeChannel() { return OSInfo::getInstance()->getChannel() == PetInfoAccount::kStoreChannel; }

// The width goes through s() here, so callers pass the plain number (650, 500) and must not scale
// it themselves.
engine::Label* bmLabel(const std::string& shown, const engine::Color3B& colour, float width) {
    return UiUtil::createWithBMFont(shown, 17, colour, engine::TextHAlignment::CENTER, static_cast<int>(s(width)));
}

// The content size ignores the node's own scale, so the scale is multiplied in to get the space
// the node takes in its parent. The layout code stacks items by this value.
float heightOf(const engine::Node* n) { return n->getContentSize().height * n->getScaleY(); }
float widthOf(const engine::Node* n) { return n->getContentSize().width * n->getScaleX(); }

/** An answer's JSON object; null document kinds (not Base64, not JSON, not an object) read as empty. */
bool parseAnswer(const std::string& body, rapidjson::Document& doc) {
    const std::string decoded = ZBase64::DecodeTextOrEmpty(body);
    if (decoded.empty()) return false;
    // The length is passed along, so parsing covers the whole decoded text instead of stopping at
    // a zero byte.
    doc.Parse(decoded.c_str(), decoded.size());
    return !doc.HasParseError() && doc.IsObject();
}

/** A member of the kind asked for, else the default (members of another kind count as absent). */
int intMember(const rapidjson::Document& doc, const char* name, int otherwise) {
    // recBind reads its document without looking at parseAnswer's result, so the document may be
    // null or an array here. FindMember may be called on an object only, hence this check.
    if (!doc.IsObject()) return otherwise;
    const auto it = doc.FindMember(name);
    // IsInt is strict: a state sent as "1" or 1.0 counts as absent and yields the default.
    return it != doc.MemberEnd() && it->value.IsInt() ? it->value.GetInt() : otherwise;
}

std::string textMember(const rapidjson::Document& doc, const char* name) {
    if (!doc.IsObject()) return std::string();
    const auto it = doc.FindMember(name);
    return it != doc.MemberEnd() && it->value.IsString() ? std::string(it->value.GetString(), it->value.GetStringLength())
                                                         : std::string();
}

}  // namespace

// Returns an autoreleased tab, or null when either init step fails. The observer is added before
// initWithSay, and a failure after that point still unregisters it, because release() runs the
// destructor.
PetInfoAccount* PetInfoAccount::createAccount() {
    auto* tab = new PetInfoAccount();
    if (!tab->init()) {
        tab->release();
        return nullptr;
    }
    FacebookMgr::GetInstance()->AddObserver(tab);
    if (!tab->initWithSay()) {
        tab->release();
        return nullptr;
    }
    tab->autorelease();
    return tab;
}

// The login manager, the HTTP manager and the selector group were each given a bare pointer to
// this tab. All three registrations must be undone here, or a later notice or answer would reach a
// destroyed object. A new registration needs its counterpart here.
PetInfoAccount::~PetInfoAccount() {
    FacebookMgr::GetInstance()->DelObserver(this);
    HttpRequestManager::getInstance()->removeHttpRequest(this);
    engine::platform::NDKHelper::RemoveSelectorsInGroup(JavaBridge::kGroupPetInfoAccount);
}

// On the store channel the view is built at once. Elsewhere only a spinner appears, and
// recBindInfo builds the view when the answer comes, so the tab has no main button until then.
bool PetInfoAccount::initWithSay() {
    setContentSize(engine::Size(s(748), s(510)));
    engine::platform::NDKHelper::AddSelector(JavaBridge::kGroupPetInfoAccount, JavaBridge::kLoginOK, this,
                                             &PetInfoAccount::loginOK);
    if (!storeChannel()) {
        reqBindInfo();
    } else {
        const OSInfo* os = OSInfo::getInstance();
        initHaveBlindWindow(os->getUsername_Channel(), os->getChuid_Channel(), "TXT_BASE_LOGOUT");
    }
    return true;
}

// --- the service ------------------------------------------------------------------------

std::string PetInfoAccount::requestUrl(const std::string& type) {
    // Fills the address template kept under the global key. Each placeholder is replaced in turn,
    // so with type "bind" the part <$type> becomes bind; a placeholder the template lacks changes
    // nothing.
    ScDataManager* keeper = ScDataManager::getInstance();
    std::string address = keeper->getGlobalValueByKey("GLOBAL_USER_ACCOUNT_URL");
    address = StringHelper::replaceAll(address, "<$rid>", std::to_string(keeper->getRealmID()));
    address = StringHelper::replaceAll(address, "<$uid>", std::to_string(keeper->getUid()));
    address = StringHelper::replaceAll(address, "<$key>", keeper->getSession());
    address = StringHelper::replaceAll(address, "<$type>", type);
    return address;
}

// Builds the form field "text" holding a Base64-coded JSON object. requestBody(true, {}) encodes
// {"type":1}; requestBody(false, {{"udid", "x"}}) encodes {"udid":"x"}. The writer escapes the
// values, so quotes in a token cannot break the JSON.
std::string PetInfoAccount::requestBody(bool withType, const std::vector<std::pair<std::string, std::string>>& texts) {
    rapidjson::StringBuffer json;
    rapidjson::Writer<rapidjson::StringBuffer> writer(json);
    writer.StartObject();
    if (withType) {
        writer.Key("type");
        writer.Int(1);
    }
    for (const auto& [name, value] : texts) {
        writer.Key(name.c_str(), static_cast<rapidjson::SizeType>(name.size()));
        writer.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
    }
    writer.EndObject();
    return "text=" + ZBase64().Encode(reinterpret_cast<const unsigned char*>(json.GetString()),
                                      static_cast<int>(json.GetSize()));
}

// The one way requests leave this tab. The handler gets the raw answer text, still encoded; the
// second callback argument is ignored, so handlers judge failure by the text alone.
void PetInfoAccount::send(const std::string& type, const std::string& body,
                          void (PetInfoAccount::*handler)(const std::string&)) {
    HttpRequestManager::getInstance()->httpRequest_POST(this, requestUrl(type), body.c_str(),
                                                        [this, handler](const std::string& answer, int) {
                                                            // A handler may call reload(), which removes
                                                            // everything from the running scene and may drop the
                                                            // last other reference to this tab. The extra
                                                            // reference keeps the object alive until the handler
                                                            // has returned.
                                                            retain();
                                                            (this->*handler)(answer);
                                                            // Must stay the last use of this in the callback,
                                                            // since the tab may be destroyed here.
                                                            release();
                                                        });
}

void PetInfoAccount::reqBindInfo() {
    send("bindinfo", requestBody(true, {}), &PetInfoAccount::recBindInfo);
    const engine::Size size = getContentSize();
    if (LoadingSprite* spinner = LoadingSprite::createLoading(static_cast<int>(s(40)), engine::Vec2::ZERO)) {
        // The name is how recBindInfo finds the spinner again; no pointer to it is kept.
        spinner->setName(kSpinnerName);
        spinner->setPosition(size.width / 2, size.height / 2);
        addChild(spinner);
    }
}

// Ends the wait begun by reqBindInfo and chooses the first view. The icon and help button are
// added afterwards because neither view method creates them.
void PetInfoAccount::recBindInfo(const std::string& body) {
    if (engine::Node* spinner = getChildByName(kSpinnerName)) spinner->removeFromParent();
    rapidjson::Document doc;
    const bool read = parseAnswer(body, doc);
    // A missing state reads as 0, so an empty or unreadable answer leads to the unbound view, just
    // like a state below 1. The player can still log in from there.
    if (!read || intMember(doc, "state", 0) < 1) {
        initNormalWindow();
    } else {
        // Remembered for recBind: the answer with state 2 closes the windows only if the account
        // was already bound when the tab opened.
        _boundAtOpen = 1;
        initHaveBlindWindow(textMember(doc, "username"), textMember(doc, "chuid"),
                            FacebookMgr::GetInstance()->IsLogin() ? "TXT_BASE_LOGOUT" : "TXT_BASE_LOGIN");
    }
    initleftFaceBook();
    initrightNoticeBtn();
}

// --- views ------------------------------------------------------------------------------

engine::Vec2 PetInfoAccount::initfirstTitleStr(const std::string& key) {
    const engine::Size size = getContentSize();
    // An empty key stands for the text of the unbound view.
    engine::Label* title = bmLabel(text(key.empty() ? "TXT_ACCOUNT_NO_BIND_FACEBOOK_TIPS" : key), engine::Color3B::WHITE, 650);
    // Anchored at the top centre, so the y position is the upper edge and a text wrapped over
    // several lines grows downwards.
    title->setAnchorPoint(engine::Vec2(0.5f, 1));
    title->setPosition(size.width / 2, size.height - s(24));
    addChild(title);
    // Returns the middle of the title's lower edge, from which callers place the next item.
    return engine::Vec2(title->getPositionX(), title->getPositionY() - heightOf(title));
}

// Only the y of the point is used, as the upper edge of the first text; both texts are centred on
// the tab whatever x is passed.
void PetInfoAccount::initUpTwoStr(const engine::Vec2& point) {
    const engine::Size size = getContentSize();
    engine::Label* first = bmLabel(text("TXT_ACCOUNT_SIGNIN_FACEBOOK_TIPS"), kGrey, 650);
    first->setAnchorPoint(engine::Vec2(0.5f, 1));
    first->setPosition(size.width / 2, point.y);
    addChild(first);
    engine::Label* second = bmLabel(text("TXT_ACCOUNT_SIGNIN_FACEBOOK_GEMS_TIPS"), kTeal, 650);
    second->setAnchorPoint(engine::Vec2(0.5f, 1));
    // Placed by the measured height of the first text, since its number of lines depends on the
    // language.
    second->setPosition(size.width / 2, point.y - heightOf(first) - s(13));
    addChild(second);
}

// The text key sets both the caption and the action: TXT_BASE_LOGOUT logs out, and any other key
// starts a login.
void PetInfoAccount::addMainButton(const std::string& key, const engine::Vec2& at) {
    ButtonNormal* button = ButtonNormal::create(DataDef::ButtonShapeRevTrape, engine::Size(s(166), s(64)), kBlue, text(key), -1);
    if (button == nullptr) return;
    button->setName(kMainButtonName);
    button->setPosition(at);
    const bool logout = key == "TXT_BASE_LOGOUT";
    button->addTouchEndedListener([this, logout](engine::Ref*, TouchType type) {
        // The listener is told about other touch outcomes too; acting on the release alone keeps a
        // press dragged off the button from counting.
        if (type != TouchReleased) return;
        if (logout) {
            btnLogoutCallBack();
        } else {
            btnLoginClickCallBack();
        }
    });
    addChild(button);
}

void PetInfoAccount::initNormalWindow() {
    const engine::Size size = getContentSize();
    const engine::Vec2 below = initfirstTitleStr("");
    const float height = s(64);
    // Buttons are placed by their centre: a gap of 24 below the title, then half the height of 64,
    // puts the centre 56 units below the title's lower edge, before scaling.
    const float y = below.y - s(24) - height / 2;
    addMainButton("TXT_BASE_LOGIN", engine::Vec2(size.width / 2, y));
    initUpTwoStr(engine::Vec2(size.width / 2, y - height / 2 - s(24)));
}

// Shows the bound account. The id serves only for the avatar, so the store channel branch, which
// has none, ignores it.
void PetInfoAccount::initHaveBlindWindow(const std::string& name, const std::string& id, const std::string& buttonKey) {
    const engine::Size size = getContentSize();
    const float height = s(64);
    if (storeChannel()) {
        engine::Label* shown = UiUtil::createTTF(name, 30, kDark);
        shown->setName(kUserName);
        shown->setPosition(size.width / 2, size.height - s(24));
        addChild(shown);
        addMainButton(buttonKey, engine::Vec2(size.width / 2, size.height - s(24) - height));
        return;
    }
    // From here y is the upper edge of the next free space, moved down after each item.
    float y = initfirstTitleStr("TXT_ACCOUNT_FACEBOOK_HAS_BOUND").y - s(24);
    HeadSprite* avatar = HeadSprite::create(std::to_string(avatarNumber(id)), avatarAddress(id), s(64));
    engine::Label* shown = UiUtil::createWithBMFont(name, 17, kDark, engine::TextHAlignment::LEFT);
    // If either part could not be created, the whole row is left out and y stays, so the button
    // moves up into its place.
    if (avatar != nullptr && shown != nullptr) {
        // Width of avatar, gap and name, used to centre them as one row. With a name 100 wide and
        // a scale of 1 the row is 172: the avatar's centre lies 54 left of the middle, the name
        // starts 14 left of it and ends 86 right of it, matching the avatar's left edge.
        const int pair = static_cast<int>(s(64) + s(8) + widthOf(shown));
        avatar->setName(kAvatarName);
        avatar->setPosition(size.width / 2 - static_cast<float>(pair / 2) + s(32), y - s(32));
        addChild(avatar);
        shown->setName(kUserName);
        shown->setAnchorPoint(engine::Vec2(0, 0.5f));
        shown->setPosition(avatar->getPositionX() + s(32) + s(8), avatar->getPositionY());
        addChild(shown);
        y = avatar->getPositionY() - s(32) - s(24);
    }
    addMainButton(buttonKey, engine::Vec2(size.width / 2, y - height / 2));
    // Steps from the button's upper edge past its height and the gap, to the upper edge of the
    // tips.
    y = y - height - s(24);
    initUpTwoStr(engine::Vec2(size.width / 2, y));
}

void PetInfoAccount::initleftFaceBook() {
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("icon_facebook.png");
    // A missing sprite frame merely leaves the icon out.
    if (icon == nullptr) return;
    ScaleFactor::setScaleNumber(icon, s(64), s(64));
    icon->setPosition(s(12) + s(32), s(12) + s(32));
    addChild(icon);
}

void PetInfoAccount::initrightNoticeBtn() {
    ButtonNormal* help = ButtonNormal::createWithFrameName("button_style_revtrape_small.png", engine::Size(s(44), s(40)), kBlue,
                                                           "icon_info.png", true);
    if (help == nullptr) return;
    help->setName(kHelpButtonName);
    // The position is the button's centre, so half its size is added to the margin of 12 to keep
    // its edges that far from the corner.
    help->setPosition(getContentSize().width - s(12) - help->getContentSize().width / 2, s(12) + help->getContentSize().height / 2);
    // Captures nothing, so it does not depend on the tab still being there.
    help->addTouchEndedListener([](engine::Ref*, TouchType type) {
        if (type == TouchReleased) HelpshiftBridge::showSingleFAQ(kHelpFaq);
    });
    addChild(help);
}

// Turns an id into a number for HeadSprite. Ids of up to 8 characters are used whole, longer ones
// by their last 8: "100001234567890" gives 34567890. An empty or non-numeric id gives 0.
long long PetInfoAccount::avatarNumber(const std::string& id) {
    const std::string digits = id.size() < 9 ? id : id.substr(id.size() - 8);
    return std::strtoll(digits.c_str(), nullptr, 10);
}

std::string PetInfoAccount::avatarAddress(const std::string& id) {
    const char* key = "GLOBAL_CHANNEL_FACEBOOK_PHOTO_URL";
    std::string address = ScDataManager::getInstance()->getGlobalValueByKey(key);
    // Without the template (the keeper answers with the key) the avatar asks the lookup service.
    if (address == key) return std::string();
    // The id comes from outside: escaped, it cannot add parameters or path parts to the address.
    address = StringHelper::replaceAll(address, "<$1>", StringHelper::percentEncoded(id));
    return address;
}

// Removes every child, including spinners and the retry label, and with that label its touch
// listener. Callers that go on showing the tab must build a view again.
void PetInfoAccount::clearTab() { removeAllChildrenWithCleanup(true); }

// --- dialogs ----------------------------------------------------------------------------

void PetInfoAccount::setDialog(CommonDialog* dialog) {
    // Stored before the null check, so passing null forgets the current dialog.
    _dialog = dialog;
    if (dialog == nullptr) return;
    // A dialog closed by any way is forgotten; one closed by the player must not be used again.
    std::weak_ptr<int> alive = _alive;
    // The comparison matters when one dialog replaces another: a late close of the old one must
    // not wipe the pointer to the new one. The weak pointer covers a dialog that outlives the tab.
    dialog->closeCallBack = [alive, this](BaseWindow* closing) {
        if (!alive.expired() && _dialog == closing) _dialog = nullptr;
    };
}

CommonDialog* PetInfoAccount::getDialog() const {
    // The window list holds a window until it is destroyed: a listed dialog is alive.
    return _dialog != nullptr && WindowManager::getInstance()->getWindowIndexBy(_dialog) >= 0 ? _dialog : nullptr;
}

void PetInfoAccount::closeDialog() {
    // Goes through getDialog, so a dialog that is already gone is not touched; calling this with
    // none open does nothing.
    if (CommonDialog* open = getDialog()) open->removeWindowFromParent();
    _dialog = nullptr;
}

// --- the social login and the binding ---------------------------------------------------------

void PetInfoAccount::btnLoginClickCallBack() {
    FacebookMgr* social = FacebookMgr::GetInstance();
    // An existing session is ended first, so Login() starts from a signed-out state.
    if (social->IsLogin()) social->Logout();
    social->Login();
}

// The Java side's login message is turned into the same notice the login manager sends, so both
// take one path.
void PetInfoAccount::loginOK(engine::Node*, engine::Ref*) { OnNotify(FacebookMgr::kSignedIn, 0); }

void PetInfoAccount::OnNotify(int code, int) {
    if (code == FacebookMgr::kSignedIn) {
        // The notice alone does not prove success; without a session the player sees a failure
        // message and nothing is sent.
        if (FacebookMgr::GetInstance()->IsLogin()) {
            bind();
        } else {
            toastKey("TXT_BIND_FAILED", kRed);
        }
    } else if (code == FacebookMgr::kSignedOut) {
        clearTab();
        initNormalWindow();
        initleftFaceBook();
        initrightNoticeBtn();
    }
}

// Shows a waiting dialog and asks the service to tie the social account to this one; recBind
// handles the answer. The request goes out even if the dialog could not be created. Also called
// again when the retry label is tapped.
void PetInfoAccount::bind() {
    ButtonType ok;
    ok.caption = text("TXT_BASE_OK");
    ok.setBtnColorBlue();
    CommonDialog* wait = CommonDialog::Create(DataDef::DialogTitleNoClose, text("TXT_FACEBOOK_ACCOUNT"),
                                              text("TXT_ACCOUNT_BINDING_WAIT_TIPS"), 1, &ok, nullptr);
    if (wait != nullptr) {
        setDialog(wait);
        std::weak_ptr<int> alive = _alive;
        wait->btnCallBack = [alive, this](const std::string&, BaseButton*, TouchType) {
            // The button is of use only after recBind has stored state 1 and shown it again. The
            // restart then loads the game with the new binding.
            if (!alive.expired() && _bindState == 1) reload();
        };
        wait->addAtSceneCenter(true, true);
        if (BaseButton* button = wait->getLeftButton()) {
            // Hidden while the answer is awaited, with the spinner in its place. This dialog type
            // has no close button either, so the player waits for recBind to end it.
            button->setVisible(false);
            if (LoadingSprite* spinner = LoadingSprite::createLoading(static_cast<int>(s(40)), button->getPosition())) {
                spinner->setName(kSpinnerName);
                wait->getContent()->addChild(spinner);
            }
        }
    }
    FacebookMgr* social = FacebookMgr::GetInstance();
    send("bind", requestBody(true, {{"chuid", social->getMyselfUserId()}, {"token", social->GetMyselfToken()}}),
         &PetInfoAccount::recBind);
}

// Settles a bind request by its state: 1 is bound, 2 closes the dialog, 0 means the social account
// is bound elsewhere and offers a switch, anything else is a failure. An empty answer is handled
// apart, as a retry.
void PetInfoAccount::recBind(const std::string& body) {
    if (CommonDialog* wait = getDialog()) {
        if (engine::Node* spinner = wait->getContent()->getChildByName(kSpinnerName)) spinner->removeFromParent();
    }
    if (body.empty()) {
        clearTab();
        engine::Label* failed = bmLabel(text("TXT_GET_DATA_FAILED"), kFailed, 500);
        failed->setName(kFailedName);
        failed->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        failed->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        addChild(failed);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        // Not swallowing lets touches outside the label reach the buttons and windows as usual.
        listener->setSwallowTouches(false);
        std::weak_ptr<int> alive = _alive;
        listener->onTouchBegan = [alive, this, failed](engine::Touch* touch, engine::Event*) {
            if (alive.expired() || failed->getParent() == nullptr) return false;
            // The bounding box is in the parent's coordinates, so the touch is converted into the
            // parent's space and not the label's own.
            const engine::Vec2 local = failed->getParent()->convertToNodeSpace(touch->getLocation());
            if (!failed->getBoundingBox().containsPoint(local)) return false;
            // Removed before bind() starts, so a second tap cannot send the request twice.
            failed->removeFromParent();
            bind();
            // Returns false even after a hit: the work is done on touch down, and the listener
            // needs no move or end events.
            return false;
        };
        // Tying the listener to the label makes it go away with the label, so there is no separate
        // removal.
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, failed);
        closeDialog();
        return;
    }
    rapidjson::Document doc;
    // The result can be ignored because the member readers accept any document: an unreadable
    // answer gives state -1 and ends in the failure branch.
    parseAnswer(body, doc);
    const std::string username = textMember(doc, "username");
    const int exp = intMember(doc, "exp", 0);
    // The default differs from recBindInfo's on purpose of meaning: here 0 is a real answer that
    // offers a switch, so a missing state must not read as 0.
    _bindState = intMember(doc, "state", -1);
    if (_bindState == 1) {
        clearTab();
        FacebookMgr* social = FacebookMgr::GetInstance();
        initHaveBlindWindow(username, social->getMyselfUserId(), social->IsLogin() ? "TXT_BASE_LOGOUT" : "TXT_BASE_LOGIN");
        initleftFaceBook();
        initrightNoticeBtn();
        if (CommonDialog* wait = getDialog()) {
            // The dialog stays open after success; its button, shown again, is what triggers the
            // restart.
            if (BaseButton* button = wait->getLeftButton()) button->setVisible(true);
            if (engine::Label* shown = wait->getTextLabel()) shown->setString(text("TXT_BINDING_FACEBOOK_OK_TIPS"));
        }
    } else if (_bindState == 2) {
        clearTab();
        closeDialog();
        if (_boundAtOpen == 1) scheduleOnce([](float dt) { closeWindow(dt); }, 0.3f, "closeWindow");
    } else if (_bindState == 0) {
        clearTab();
        initleftFaceBook();
        initrightNoticeBtn();
        initNormalWindow();
        // Must come before setDialog below, because closeDialog acts on the stored dialog and
        // would otherwise close the warning.
        closeDialog();
        ButtonType cancel;
        cancel.caption = text("TXT_BASE_CANCEL");
        cancel.setBtnColorBlue();
        ButtonType ok;
        ok.caption = text("TXT_BASE_OK");
        ok.buttonColor = kGreen;
        // In this answer the name is itself Base64-coded inside the JSON. The line reads like "Ann
        // (Lv12)" if the level word is "Lv" and the experience amounts to level 12; without an
        // account the level shows as 0.
        const std::string line = ZBase64::DecodeTextOrEmpty(username) + " (" + text("TXT_BASE_LEVEL") +
                                 std::to_string(myAccount != nullptr ? myAccount->getLevel(exp) : 0) + ")";
        CommonDialog* warning = CommonDialog::CreateWaringDlg(text("TXT_FACEBOOK_ACCOUNT"),
                                                              text("TXT_BINDING_FACEBOOK_HAS_BOUND_TIPS"), line,
                                                              text("TXT_BINDING_FACEBOOK_HAS_BOUND_TIPS1"), &cancel, &ok);
        if (warning == nullptr) return;
        if (engine::Label* l = warning->getTextLabel()) l->setColor(kDark);
        if (LabelEx* l = warning->getThirdLabel()) l->setColor(kDark);
        if (LabelEx* l = warning->getWarningLabel()) l->setColor(kTeal);
        setDialog(warning);
        std::weak_ptr<int> alive = _alive;
        warning->btnCallBack = [alive, this](const std::string& name, BaseButton*, TouchType) {
            if (alive.expired()) return;
            if (name == CommonDialog::kRightName) {
                goOtherAccount();
            } else {
                // Any button but the right one declines: the dialog closes and the unbound view
                // drawn above stays.
                closeDialog();
            }
        };
        warning->addAtSceneCenter(true, true);
    } else {
        toastKey("TXT_BIND_FAILED", kRed);
        closeDialog();
    }
}

// --- switching over -------------------------------------------------------------------------

void PetInfoAccount::showWarningButtons(bool shown) {
    // Swaps the dialog's buttons for a spinner and back, so that no second request can be started
    // while one is running. Does nothing once the dialog is gone, and repeated calls do not stack
    // spinners.
    CommonDialog* warning = getDialog();
    if (warning == nullptr) return;
    if (BaseButton* left = warning->getLeftButton()) left->setVisible(shown);
    if (BaseButton* right = warning->getRightButton()) right->setVisible(shown);
    engine::Node* content = warning->getContent();
    if (shown) {
        if (engine::Node* spinner = content->getChildByName(kSpinnerName)) spinner->removeFromParent();
    } else if (content->getChildByName(kSpinnerName) == nullptr) {
        // The spinner sits at the height of the hidden buttons, or at 0 if there is no right
        // button.
        const float y = warning->getRightButton() != nullptr ? warning->getRightButton()->getPositionY() : 0.f;
        if (LoadingSprite* spinner =
                LoadingSprite::createLoading(static_cast<int>(s(40)), engine::Vec2(content->getContentSize().width / 2, y))) {
            spinner->setName(kSpinnerName);
            content->addChild(spinner);
        }
    }
}

// Logs this device into the game account that the social account already belongs to. The dialog
// stays open with a spinner until recGoOtherAccount restarts the game or gives the buttons back.
void PetInfoAccount::goOtherAccount() {
    FacebookMgr* social = FacebookMgr::GetInstance();
    send("login",
         requestBody(true, {{"udid", ScDataManager::getInstance()->getUdid()},
                            {"chuid", social->getMyselfUserId()},
                            {"token", social->GetMyselfToken()}}),
         &PetInfoAccount::recGoOtherAccount);
    showWarningButtons(false);
}

void PetInfoAccount::recGoOtherAccount(const std::string& body) {
    rapidjson::Document doc;
    if (parseAnswer(body, doc) && intMember(doc, "state", -1) == 1) {
        reload();
        return;
    }
    // Any other answer, an empty one too, gives the player the buttons back.
    showWarningButtons(true);
}

// --- logging out ----------------------------------------------------------------------------

void PetInfoAccount::btnLogoutCallBack() {
    // The platform runs its own account switch here, so neither the dialog nor the service request
    // is used.
    if (storeChannel()) {
        JniToAndroid::call_switchAccount();
        return;
    }
    ButtonType cancel;
    cancel.caption = text("TXT_BASE_CANCEL");
    cancel.setBtnColorBlue();
    ButtonType out;
    out.kind = 2;
    out.caption = text("TXT_BASE_LOGOUT");
    out.buttonColor = kOrange;
    CommonDialog* warning = CommonDialog::CreateWaringDlg(text("TXT_FACEBOOK_ACCOUNT"), text("TXT_ACCOUNT_FACEBOOK_LOGOUT_TIPS"),
                                                          text("TXT_ACCOUNT_FACEBOOK_LOGOUT_CAUTION"), &cancel, &out, false);
    if (warning == nullptr) return;
    setDialog(warning);
    std::weak_ptr<int> alive = _alive;
    // The dialog itself is captured because it has to close even when the tab no longer exists; in
    // that case the logout button merely closes it as well.
    warning->btnCallBack = [alive, this, warning](const std::string& name, BaseButton*, TouchType) {
        if (!alive.expired() && name == CommonDialog::kRightName) {
            logoutSend();
        } else {
            warning->removeThisByTimer(0);
        }
    };
    warning->addAtSceneCenter(true, true);
}

void PetInfoAccount::logoutSend() {
    send("logout", requestBody(false, {{"udid", ScDataManager::getInstance()->getUdid()}}),
         &PetInfoAccount::onHttpRequestCompleted_logoutSend);
    showWarningButtons(false);
}

// The answer is not looked at: whatever the service says, even nothing, the local session ends and
// the game restarts.
void PetInfoAccount::onHttpRequestCompleted_logoutSend(const std::string&) {
    FacebookMgr::GetInstance()->Logout();
    reload();
}

// --- restarting -----------------------------------------------------------------------------

void PetInfoAccount::reload() {
    // Windows are closed first, then the scene is emptied, and the restart comes last. This tab
    // may lose its parent on the way, so callers should do nothing more with it after reload().
    WindowManager::getInstance()->closeAllWindow();
    if (engine::Scene* running = engine::Director::getInstance()->getRunningScene()) running->removeAllChildren();
    // The restart is a hook set elsewhere; while it is unset, the method ends with an emptied
    // scene.
    if (const auto& restart = seams().restartAtLogo) restart();
}

// The unused float matches the scheduler's callback, which passes the elapsed time.
void PetInfoAccount::closeWindow(float) { WindowManager::getInstance()->closeAllWindow(); }
