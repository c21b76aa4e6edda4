// VisitUI: building the owner's card and the visitor's buttons, their game-function gates, what each release does and the chat ticker.
#include "Features/Social/VisitUI.h"

#include "Features/Arena/TableWindow.h"
#include "Features/Profile/PetPartnerManeger.h"
#include "Features/Shop/VipUi.h"
#include "Features/Social/ActiveUserLayer.h"
#include "Features/Social/ChatClewFont.h"
#include "Features/Social/ChatData.h"
#include "Features/Social/ChatDataInfo.h"
#include "Features/Social/ChatLayer.h"
#include "Features/Social/FriendsKit.h"
#include "Features/Social/HelpFeedUI.h"
#include "Features/Social/SnsMainUI.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Foundation/ZBase64.h"
#include "Model/GameFunctionManager.h"
#include "Model/GuideScriptManager.h"
#include "Model/SayInfoManager.h"
#include "Model/ZQAccount.h"
#include "Net/DispatchMessageManager.h"
#include "UI/AirBubblesManager.h"
#include "UI/ButtonNormal.h"
#include "UI/ClewFont.h"
#include "UI/HeadSprite.h"
#include "UI/UiShorthands.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilGame.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Boxed.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"

#include <algorithm>

// Builds the display over a visited player's island and answers its buttons. initWithUI stores the
// visited account and the friend and kingdom flags first, because the owner's card and the button
// row are both built from them. Buttons tied to a game function pass through gate(), which hides
// them or gives them a release handler that checks the function again at press time. A button's
// colour doubles as state: kUnavailable marks feeding or a friend request as closed, and the touch
// handlers read it back. Going home is only announced by a notification; the display does not
// change the scene itself.
const engine::Color3B VisitUI::kUnavailable{183, 184, 174};

namespace {

// Layout, on the reference screen (scaled when used).
constexpr float kInset = 10.f;
constexpr float kHeadSide = 76.f;
constexpr float kAvatarSide = 64.f;
constexpr float kBadgeSide = 48.f;
constexpr float kGap = 6.f;
constexpr float kNameSize = 17.f;
constexpr float kVipW = 89.f;
constexpr float kVipH = 24.f;
constexpr float kVipDown = 30.f;
constexpr float kSignatureDown = 30.f;
constexpr float kTileSide = 96.f;
constexpr float kTileIconSide = 64.f;
constexpr float kTileIconY = 60.f;
constexpr float kCaptionY = 20.f;
constexpr float kCaptionSize = 20.f;
constexpr float kTravelW = 110.f;
constexpr float kTravelH = 64.f;
constexpr float kChatSide = 48.f;
constexpr float kSideW = 68.f;
constexpr float kSideH = 64.f;
// The four heights below measure to a button's top edge; placeSideButtons subtracts half a button
// more to get the centre. The two rows of a pair are 75 apart, so buttons 64 high keep a gap of
// 11.
constexpr float kRaisedFirst = 105.f;  // from the top, after the bubble tap
constexpr float kRaisedSecond = 180.f;
constexpr float kRestingFirst = 170.f;  // from the top, under the bubble
constexpr float kRestingSecond = 245.f;
constexpr float kSlideSeconds = 0.3f;
constexpr int kMarkZ = 5;
constexpr float kMarkSide = 16.f;
constexpr float kMarkInset = 2.f;
constexpr int kHelpFeedClosedStep = 1070070;

// Also the normal colour of the feed button, which noticationGuild puts back when feeding opens
// up.
const engine::Color3B kBlue{90, 170, 197};
const engine::Color3B kLevelBase{0, 168, 230};
const engine::Color3B kLevelFill{24, 227, 255};
const engine::Color3B kOrange{242, 146, 40};

constexpr const char* kTileFrame = "itembutton_small.png";
constexpr const char* kSideFrame = "button_style_revtrape_small.png";

engine::Size S(float w, float h) { return engine::Size(s(w), s(h)); }

// The listener is told the touch type, and only TouchReleased runs the action, so a touch that
// ends in another way does nothing.
void onRelease(ButtonNormal* button, std::function<void()> fn) {
    button->addTouchEndedListener([fn = std::move(fn)](engine::Ref*, TouchType t) {
        if (t == TouchReleased) fn();
    });
}

// Takes the result of a window factory directly: a null window is skipped, so the touch handlers
// need no check of their own.
void showCentred(BaseWindow* window) {
    if (window != nullptr) window->addAtSceneCenter(true, true);
}

// The colour is the only record of this state. Recolouring a feed or add-friend button therefore
// also changes what its press does.
bool isUnavailable(const ButtonNormal* button) { return button->getColor() == VisitUI::kUnavailable; }

void addNewMark(engine::Node* button) {
    // The tag keeps the mark single: a button that already carries one is left as it is.
    if (button->getChildByTag(VisitUI::kNewMarkTag) != nullptr) return;
    engine::Sprite* mark = engine::Sprite::createWithSpriteFrameName("icon_new_add_item.png");
    if (mark == nullptr) return;
    const engine::Size size = button->getContentSize();
    // Places the mark at the top right corner, 2 reference units in from both edges. On a side
    // button of 68 by 64 that is the point 66, 62.
    mark->setPosition(size.width - s(kMarkInset), size.height - s(kMarkInset));
    ScaleFactor::setScaleNumber(mark, s(kMarkSide));
    mark->setTag(VisitUI::kNewMarkTag);
    button->addChild(mark, kMarkZ);
}

// Prefers the id of the catalogue row and falls back to the id in the player's own record when the
// row is missing.
int gfidOf(const ZQUserGameFunction* function) {
    const ZQGameFunction* row = function->getGameFunction();
    return row != nullptr ? row->getGfid() : function->getGfid();
}

}  // namespace

VisitUI* VisitUI::createUI(ZQAccount* visited, bool visitedIsFriend, bool sameKingdom) {
    auto* ui = new VisitUI();
    // Until autorelease is called this function is the sole owner, so a failed init has to be
    // deleted here.
    if (!ui->initWithUI(visited, visitedIsFriend, sameKingdom)) {
        delete ui;
        return nullptr;
    }
    ui->autorelease();
    return ui;
}

VisitUI::~VisitUI() {
    // The centre holds this object as an observer, so it must be removed before the memory goes.
    // peekInstance may give null, in which case there is nothing to remove.
    if (auto* centre = engine::NotificationCenter::peekInstance()) centre->removeAllObservers(this);
    if (_signatureListener != nullptr) {
        // The touch callback captures this display, so the listener has to leave the dispatcher
        // first; the release then balances the retain in createSignature.
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(_signatureListener);
        _signatureListener->release();
    }
}

bool VisitUI::initWithUI(ZQAccount* visited, bool visitedIsFriend, bool sameKingdom) {
    // Both checks come before the observer is added, so a display that fails here has registered
    // nothing.
    if (visited == nullptr || !engine::Node::init()) return false;
    engine::NotificationCenter::getInstance()->addObserver(this, ENGINE_SEL_CALLFUNC_O(VisitUI::upUaDaSay),
                                                           ChatDataInfo::kNewLineNotification, nullptr);
    // Runs before createButton, which calls showScript for the social button, so the clearing
    // cannot follow that call.
    AirBubblesManager::getInstance()->clearData();
    _visited = visited;
    _visitedIsFriend = visitedIsFriend;
    // The caller's flag is widened by comparing guids. A guid of 0 never counts as a match, so two
    // players who both have 0 are not taken for members of the same kingdom.
    _sameKingdom = sameKingdom || (myAccount != nullptr && myAccount->getGuid() != 0 &&
                                   myAccount->getGuid() == visited->getGuid());
    createHeadPortrait();
    createButton();
    return true;
}

// --- the owner's card -------------------------------------------------------------------------

void VisitUI::createHeadPortrait() {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    _headCard = engine::Node::create();
    addChild(_headCard);

    const engine::Size head = S(kHeadSide, kHeadSide);
    // The card is laid out from constants, not from the nodes built, so a part that cannot be made
    // leaves the others in place. In reference units the head is centred 48 from the left and 48
    // from the top, the level badge at x 48 + 38 + 6 + 24 = 116, and the name starts at x 116 + 24
    // + 6 = 146.
    const engine::Vec2 headAt(s(kInset) + head.width / 2, window.height - s(kInset) - head.height / 2);
    _avatarButton = ButtonNormal::createWithFrameName(kTileFrame, head, kBlue, "", false);
    if (_avatarButton != nullptr) {
        _avatarButton->setName(kAvatarName);
        _avatarButton->setPosition(headAt);
        if (engine::Node* panel = UiUtil::createShadowBg(kBlue, head, 0, s(6), s(6), s(6), s(6), s(4), true)) {
            _avatarButton->addChild(panel);
        }
        _avatar = HeadSprite::createUid(std::to_string(_visited->getUid()), s(kAvatarSide));
        if (_avatar != nullptr) {
            _avatar->setPosition(head.width / 2, head.height / 2);
            _avatarButton->addChild(_avatar);
        }
        onRelease(_avatarButton, [this] { touHead(); });
        _headCard->addChild(_avatarButton);
    }

    const float badgeX = headAt.x + head.width / 2 + s(kGap) + s(kBadgeSide) / 2;
    if (engine::Node* level = UiUtil::createLevelNode(_visited->getExp(), true, kLevelBase, kLevelFill)) {
        // Makes the anchor count for positioning, so that badgeX and headAt.y are the centre of
        // the badge.
        level->ignoreAnchorPointForPosition(false);
        level->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        ScaleFactor::setScaleNumber(level, s(kBadgeSide), s(kBadgeSide));
        level->setPosition(badgeX, headAt.y);
        _headCard->addChild(level);
    }
    const float nameX = badgeX + s(kBadgeSide) / 2 + s(kGap);
    if (engine::Label* name = UiUtil::createTTF(_visited->getUsername(), static_cast<float>(UiUtil::getSystemSize(kNameSize)),
                                                engine::Color3B::WHITE)) {
        name->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        name->setPosition(nameX, headAt.y);
        _headCard->addChild(name);
    }
    const engine::Size vip = S(kVipW, kVipH);
    _vipButton = ButtonNormal::createWithFrameName("", vip, kBlue, "", false);
    if (_vipButton != nullptr) {
        _vipButton->setName(kVipName);
        // The name's left edge is also the left edge of this button: 146 + 89 / 2 puts its centre
        // at x 190.5, and it lies 30 below the name.
        _vipButton->setPosition(nameX + vip.width / 2, headAt.y - s(kVipDown));
        if (engine::Node* badge = UiUtil::createVipNode(_visited->getVip())) {
            badge->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            badge->setPosition(vip.width / 2, vip.height / 2);
            _vipButton->addChild(badge);
        }
        onRelease(_vipButton, [this] { touchVipButton(); });
        _headCard->addChild(_vipButton);
    }
    // Passes the bottom edge of the head, from which the signature's height is measured.
    createSignature(headAt.y - head.height / 2);
}

std::string VisitUI::signatureOf(const ZQAccount* visited) { return sayTextOf(visited, "USER_SAY_SIGNATURE"); }

std::string VisitUI::sayTextOf(const ZQAccount* visited, const std::string& globalKey) {
    if (visited == nullptr || visited->getPSayInfoManager() == nullptr) return {};
    const SayInfoManager* says = visited->getPSayInfoManager();
    // The lookup takes two steps: the global value gives a catalogue key, and the first saying
    // whose row has that key is used. Entries that are null or have no row are passed over.
    const std::string key = ScDataManager::getInstance()->getGlobalValueByKey(globalKey);
    for (const ZQUserSayInfo* say : says->getUserSayInfoVector()) {
        const ZQSayInfo* row = say != nullptr ? say->getSayInfo() : nullptr;
        if (row == nullptr || row->getUnkey() != key) continue;
        const ZQUserSayInfo* own = says->getUserSayInfoForSayid(row->getSayid());
        const std::string text = own != nullptr ? ZBase64::DecodeTextOrEmpty(own->getSay()) : std::string();
        // The own text wins only when it decodes to something; otherwise the catalogue default is
        // shown. The leading :: is needed because the local variable hides the function text().
        return text.empty() ? ::text(row->getSay()) : text;
    }
    return {};
}

void VisitUI::createSignature(float top) {
    _signature = UiUtil::createPetSayNode(signatureOf(_visited), true);
    // Without a bubble no listener is made either; _signatureListener stays null and the
    // destructor skips it.
    if (_signature == nullptr) return;
    _signature->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    _signature->setPosition(s(kInset), top - s(kSignatureDown));
    _headCard->addChild(_signature);

    _signatureListener = engine::EventListenerTouchOneByOne::create();
    // Our own reference keeps the pointer valid until the destructor, whatever the dispatcher does
    // with the listener before then.
    _signatureListener->retain();
    _signatureListener->setSwallowTouches(true);
    engine::Node* bubble = _signature;
    _signatureListener->onTouchBegan = [this, bubble](engine::Touch* touch, engine::Event*) {
        // Returning false leaves the touch to other listeners. That happens when the bubble or the
        // display is hidden, and when the point lies outside the bubble's own rectangle.
        if (!bubble->isVisible() || !isVisible()) return false;
        const engine::Vec2 p = bubble->convertTouchToNodeSpace(touch);
        const engine::Size size = bubble->getContentSize();
        if (!engine::Rect(0, 0, size.width, size.height).containsPoint(p)) return false;
        // The reaction comes on touch down, not on release. Returning true afterwards claims the
        // touch, and with swallowing on it goes no further.
        touchSignature();
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_signatureListener,
                                                                                                  _signature);
}

void VisitUI::touchSignature() {
    // Only the content goes. The node itself stays, because the touch listener takes its priority
    // from it and the callback holds a pointer to it.
    if (_signature != nullptr) _signature->removeAllChildrenWithCleanup(true);
    placeSideButtons(true, true);
}

// --- the buttons ------------------------------------------------------------------------------

ButtonNormal* VisitUI::makeTile(const std::string& icon, const std::string& caption, const engine::Vec2& centre) {
    const engine::Size size = S(kTileSide, kTileSide);
    ButtonNormal* button = ButtonNormal::createWithFrameName(kTileFrame, size, kBlue, icon, true);
    if (button == nullptr) return nullptr;
    button->setIconSize(S(kTileIconSide, kTileIconSide));
    button->setIconPoint(engine::Vec2(size.width / 2, s(kTileIconY)));
    if (engine::Label* label = UiUtil::createWithBMFont(text(caption), ResourceManager::getInstance()->getBMFontFileName(),
                                                        kCaptionSize, engine::Color3B::WHITE)) {
        label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        label->setPosition(size.width / 2, s(kCaptionY));
        button->addChild(label, 2);
    }
    button->setPosition(centre);
    addChild(button);
    return button;
}

bool VisitUI::gate(ButtonNormal* button, const std::string& key, void (VisitUI::*open)(), bool newMark) {
    ZQUserGameFunction* function = GameFunctionManager::gameFunction(key);
    // Relies on isFunctionVisible being false for a missing record, since the record is read right
    // after it. A hidden button gets no handler.
    if (!GameFunctionManager::isFunctionVisible(function)) {
        button->setVisible(false);
        return false;
    }
    // newMark decides only whether the mark is drawn; the release handler acknowledges a new
    // function either way.
    if (newMark && function->getNew() == 1) addNewMark(button);
    onRelease(button, [this, button, key, open] {
        // Looked up again: a login list may have replaced the record since the button was built.
        ZQUserGameFunction* now = GameFunctionManager::gameFunction(key);
        if (now == nullptr) return;
        // A function that is visible but has a state other than 0 is not opened. The player gets
        // the target text of its catalogue row instead, or nothing when the row is missing.
        if (now->getState() != 0) {
            const ZQGameFunction* row = now->getGameFunction();
            if (row != nullptr) toast(text(row->getTarget()), kOrange);
            return;
        }
        // Both values are taken before the window opens, so the record is not touched again after
        // open() has run.
        const bool acknowledge = now->getNew() == 1;
        const int gfid = gfidOf(now);
        (this->*open)();
        if (acknowledge) AirBubblesManager::getInstance()->runScript(AirGameFunction, gfid, button);
    });
    return true;
}

void VisitUI::createButton() {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const float tile = s(kTileSide);
    const float rowY = s(kInset) + tile / 2;
    // Slots count from the left edge. With a side of 96 and a gap of 6, slot 0 is centred at 58
    // and slot 1 at 160 in reference units.
    auto slotX = [&](int slot) { return s(kInset) + tile / 2 + slot * (tile + s(kGap)); };

    _homeButton = makeTile("icon_world.png", "TXT_BASE_HOME", engine::Vec2(window.width - s(kInset) - tile / 2, rowY));
    if (_homeButton != nullptr) {
        _homeButton->setName(kHomeName);
        onRelease(_homeButton, [this] { touchHome(); });
    }

    // Without a visible FUNCTION_SNS the travel button is not built at all and its pointer stays
    // null, unlike the ranking and social buttons below, which are built and then hidden.
    ZQUserGameFunction* sns = GameFunctionManager::gameFunction("FUNCTION_SNS");
    if (GameFunctionManager::isFunctionVisible(sns)) {
        _travelButton = ButtonNormal::create(DataDef::ButtonShapeRevTrape, S(kTravelW, kTravelH), kBlue,
                                             text("TXT_BASE_TRAVEL"), -1);
        if (_travelButton != nullptr) {
            _travelButton->setPosition(window.width - s(kInset) - tile / 2,
                                       rowY + tile / 2 + s(kGap) + s(kTravelH) / 2);
            onRelease(_travelButton, [this] { touchTrave(); });
            addChild(_travelButton);
        }
    }

    // A friend's island has no add-friend tile, so feeding takes slot 0; otherwise it moves to
    // slot 1 and leaves slot 0 for that tile.
    _feedButton = makeTile("icon_foods.png", "TXT_BASE_FEED", engine::Vec2(slotX(_visitedIsFriend ? 0 : 1), rowY));
    if (_feedButton != nullptr) {
        ButtonNormal* feed = _feedButton;
        onRelease(feed, [this, feed] { touchFedding(feed); });
        // The button is greyed but stays enabled, because its press must still reach touchFedding
        // to show why feeding is closed.
        if (!_visitedIsFriend && !_sameKingdom) {
            _feedButton->setColor(kUnavailable);
            _feedButton->setMainSpChange(true);
        }
    }

    if (!_visitedIsFriend &&
        GameFunctionManager::isFunctionVisible(GameFunctionManager::gameFunction("FUNCTION_ADD_FRIENDS"))) {
        _addFriendButton = makeTile("icon_add_friend.png", "TXT_BASE_FRIENDS", engine::Vec2(slotX(0), rowY));
        if (_addFriendButton != nullptr) {
            _addFriendButton->setName(kAddFriendsName);
            // Passes false, so this tile never gets the new mark.
            gate(_addFriendButton, "FUNCTION_ADD_FRIENDS", &VisitUI::addFriendPressed, false);
        }
    }

    _chatButton = ButtonNormal::createWithFrameName("icon_chat_room.png", S(kChatSide, kChatSide), kBlue, "", false);
    if (_chatButton != nullptr) {
        _chatButton->setName(kChatName);
        _chatButton->setPosition(window.width - s(kInset) - s(kChatSide) / 2, window.height - s(kInset) - s(kChatSide) / 2);
        onRelease(_chatButton, [this] { touchChat(); });
        addChild(_chatButton);
    }

    _rankButton = ButtonNormal::createWithFrameName(kSideFrame, S(kSideW, kSideH), kBlue, "icon_rank.png", true);
    if (_rankButton != nullptr) {
        addChild(_rankButton);
        gate(_rankButton, "FUNCTION_RANKING", &VisitUI::touchRanking, true);
    }
    _socialButton = ButtonNormal::createWithFrameName(kSideFrame, S(kSideW, kSideH), kBlue, "icon_sns.png", true);
    if (_socialButton != nullptr) {
        addChild(_socialButton);
        // The bubble is tied to the button only when gate() has left it visible.
        if (gate(_socialButton, "FUNCTION_SNS", &VisitUI::touchFriends, true)) {
            AirBubblesManager::getInstance()->showScript(AirShowFriends, _socialButton);
        }
    }
    // Has to follow both gate() calls, because the layout depends on whether the ranking button
    // was hidden.
    placeSideButtons(false, false);
}

void VisitUI::placeSideButtons(bool raised, bool animated) {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const float half = s(kSideH) / 2;
    const float x = s(kInset) + s(kSideW) / 2;
    const float first = window.height - s(raised ? kRaisedFirst : kRestingFirst) - half;
    const float second = window.height - s(raised ? kRaisedSecond : kRestingSecond) - half;
    // When the ranking button is missing or hidden, the social button takes the first height, so
    // no hole is left above it. At rest its centre is then 170 + 32 = 202 below the top edge
    // instead of 245 + 32 = 277.
    const bool rankShown = _rankButton != nullptr && _rankButton->isVisible();
    auto place = [&](ButtonNormal* button, float y) {
        if (button == nullptr) return;
        if (animated) {
            button->runAction(engine::MoveTo::create(kSlideSeconds, engine::Vec2(x, y)));
        } else {
            button->setPosition(x, y);
        }
    };
    place(_rankButton, first);
    place(_socialButton, rankShown ? second : first);
}

void VisitUI::setButtonTouch(bool on) {
    // Pointers are null for buttons that could not be made. The add-friend and travel buttons are
    // not in the list and keep their own flags.
    for (ButtonNormal* b : {_socialButton, _rankButton, _feedButton, _vipButton, _avatarButton, _chatButton, _homeButton}) {
        if (b != nullptr) b->setEnabled(on);
    }
}

void VisitUI::setNoviceButtonVisit() {
    // The home button is in neither list, so the way back stays open during the tutorial. A later
    // setButtonTouch(true) enables the VIP and avatar buttons again, but does not show the hidden
    // ones.
    for (ButtonNormal* b : {_feedButton, _addFriendButton, _rankButton, _socialButton, _chatButton}) {
        if (b != nullptr) b->setVisible(false);
    }
    for (ButtonNormal* b : {_vipButton, _avatarButton}) {
        if (b != nullptr) b->setEnabled(false);
    }
}

// --- what the buttons do ----------------------------------------------------------------------

void VisitUI::touHead() { showCentred(PetPartnerManeger::createInfo(_visited)); }

void VisitUI::touchVipButton() { showCentred(VipUi::createVipUi(_visited->getVip(), 0, 0)); }

void VisitUI::touchChat() { showCentred(ChatLayer::createChat()); }

void VisitUI::touchTrave() { showCentred(ActiveUserLayer::createActiveUserLayer()); }

void VisitUI::touchRanking() { showCentred(TableWindow::create()); }

void VisitUI::touchFriends() { showCentred(SnsMainUI::createWindow(0)); }

void VisitUI::addFriendPressed() { touchAddFriends(_addFriendButton); }

void VisitUI::touchAddFriends(ButtonNormal* button) {
    if (button == nullptr || isUnavailable(button)) return;
    // The colour changes only when sendFriendRequest reports success, so a failed attempt can be
    // repeated. After a success the check above ignores further presses.
    if (friends::sendFriendRequest(_visited->getUid())) button->setColor(kUnavailable);
}

void VisitUI::touchFedding(ButtonNormal* button) {
    if (button == nullptr) return;
    if (isUnavailable(button)) {
        toast(text("TXT_HELP_FEED_PET_PREMISE_TIPS"), kOrange);
        return;
    }
    // 2 stands for a friend in the same kingdom, 1 for the same kingdom only, 0 for the rest. A
    // visitor who is neither was stopped above by the button's colour, so 0 is in practice a
    // friend from elsewhere.
    const int relation = _visitedIsFriend && _sameKingdom ? 2 : _sameKingdom ? 1 : 0;
    HelpFeedUI* window = HelpFeedUI::createHelpUI(_visited, relation);
    if (window == nullptr) return;
    // Set before the window is shown. The callback is static and works through myAccount, so it
    // does not need this display to exist when the window closes.
    window->closeCallBack = &VisitUI::windowClose;
    showCentred(window);
}

void VisitUI::windowClose(BaseWindow* /*window*/) {
    GuideScriptManager* guide = myAccount != nullptr ? myAccount->getPGuideScriptManager() : nullptr;
    // The step is run only while a guide script is active; closing the window outside the tutorial
    // has no effect here.
    if (guide != nullptr && guide->isRunScript()) guide->runScript(kHelpFeedClosedStep);
}

void VisitUI::touchHome() {
    // The connection's timers and this display's own callbacks are stopped before the
    // announcement. The notification goes last, and nothing after it touches the display.
    DispatchMessageManager::getInstance()->stopHeartTest();
    DispatchMessageManager::getInstance()->stopListenerTouch();
    unscheduleUpdate();
    unscheduleAllCallbacks();
    engine::NotificationCenter::getInstance()->postNotification("Visit_go_Home");
}

void VisitUI::upUaDaSay(engine::Ref* line) {
    // The notification carries a plain Ref, so anything that is not a ChatData, null included, is
    // ignored.
    auto* chat = dynamic_cast<ChatData*>(line);
    if (chat == nullptr) return;
    ChatClewFont::getInstance()->createChatFont(chat->getUsername() + ":", chat->getChattext(), this, true);
}

void VisitUI::noticationGuild(engine::Bool* same) {
    // The flag only ever goes from false to true here. The next press on feed then passes relation
    // 1 for a stranger and 2 for a friend.
    if (same == nullptr || !same->getValue()) return;
    _sameKingdom = true;
    if (_feedButton != nullptr) {
        _feedButton->setColor(kBlue);
        _feedButton->setMainSpChange(false);
    }
}
