// ChatLayer: channels, the private addressee, sending, row touches with the player menu, and the keyboard.
#include "Features/Social/ChatLayer.h"

#include <algorithm>

#include "App/Bridges/AdvertManager.h"
#include "App/Bridges/JniToAndroid.h"
#include "Features/Profile/PetPartnerManeger.h"
#include "Features/Social/ChatCell.h"
#include "Features/Social/ChatData.h"
#include "Features/Social/ChatLayerLayout.h"
#include "Features/Social/FriendsKit.h"
#include "Features/Social/PlayerGuestbook.h"
#include "Foundation/GameDataSocial.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Message/MessageCodec.h"
#include "Model/TimeManager.h"
#include "Net/CMessage.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonType.h"
#include "UI/ButtonWithRes.h"
#include "UI/CommonDialog.h"
#include "UI/WindowManager.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include "user_guestbook.pb.h"

using namespace chat_layer;

// --- channels ---------------------------------------------------------------------------------

void ChatLayer::channelButtonPressed() {
    // Closing a menu sets this flag through menuListCloseDelegate, so the press that follows is
    // used up here instead of opening the menu again at once.
    if (_menuJustClosed) {
        _menuJustClosed = false;
        return;
    }
    if (_channelMenu != nullptr) return;
    openChannelMenu();
}

// Builds _channelRooms and the menu titles in the same order, because menuListIndex turns the
// tapped item back into a room by its position alone. With a separate language room the items are
// 0 language, 1 default, 2 kingdom, 3 private; without one the default room is item 0 and private
// is item 2.
void ChatLayer::openChannelMenu() {
    ScDataManager* keeper = ScDataManager::getInstance();
    const int fallback = global(kDefaultRoomKey);
    _channelRooms.clear();
    const int language = languageRoom();
    // The language room gets its own item only when it has a row and differs from the default
    // room, which would otherwise be listed twice.
    if (language > 0 && language != fallback && keeper->getChatRoomByRmid(language) != nullptr) {
        _channelRooms.push_back(language);
    }
    for (const char* key : {kDefaultRoomKey, kKingdomRoomKey, kPrivateRoomKey}) _channelRooms.push_back(global(key));
    std::vector<std::string> titles;
    for (int rmid : _channelRooms) {
        // A room without a row still gets an empty title; skipping it would shift the later items
        // against _channelRooms.
        const GameData::Chatroom* row = keeper->getChatRoomByRmid(rmid);
        titles.push_back(row != nullptr ? text(row->name) : std::string());
    }
    MenuList* menu = MenuList::createMenuList(titles);
    if (menu == nullptr) return;
    const int last = keeper->getChatlastrmid();
    for (std::size_t i = 0; i < _channelRooms.size(); ++i) {
        if (_channelRooms[i] == last) menu->swithIdx(static_cast<int>(i));
    }
    menu->setPosition(s(kChannelMenuAt.x), s(kChannelMenuAt.y));
    menu->setMenuListDelegate(this);
    content->addChild(menu, kMenuZ);
    _channelMenu = menu;
    // The ads stay hidden while the menu is up; menuListCloseDelegate lets them back.
    AdvertManager::getInstance()->hideAds(AdvertChat, true);
}

// Serves both menus and tells them apart by pointer. A list that is neither of the two, or an item
// outside _channelRooms, is ignored.
void ChatLayer::menuListIndex(MenuList* list) {
    if (list == nullptr) return;
    const int item = list->getMenuCurrIndex();
    if (list == _playerMenu) {
        playerChoice(item, _menuUid);
        return;
    }
    if (list != _channelMenu || item < 0 || static_cast<std::size_t>(item) >= _channelRooms.size()) return;
    const int chosen = _channelRooms[static_cast<std::size_t>(item)];
    const int rmid = knownRoom(chosen);
    // Choosing the room the model is already in ends here, so its rows are not thrown away and
    // loaded again.
    if (rmid == ChatDataInfo::getInstance()->getRmid()) return;
    removeFailure();
    // The test uses the id taken from the menu, not the one knownRoom returned, so a choice of the
    // kingdom room is recognised even if knownRoom put another room in its place.
    if (chosen == global(kKingdomRoomKey) && !inKingdom()) {
        toast(text("TXT_CHAT_KINGDOM_ROOM_TIPS1"), kOrange);
        return;
    }
    changeChnnel(rmid);
}

void ChatLayer::changeChnnel(int rmid) {
    // A retry still counting down would enter the old room over this one.
    unschedule(kRetryKey);
    // Forgets a pull that began in the old room, so its release cannot count towards loading older
    // lines in the new one.
    removePullLabel();
    _touchBeganInside = false;
    _pullArmed = false;
    if (_list != nullptr) _list->setVisible(false);
    const GameData::Chatroom* row = room(rmid);
    if (_inputBox != nullptr) {
        // A room without a row gets length 0, in line with sendButtonPressed, which then takes the
        // limit as 0 too.
        _inputBox->setMaxLength(row != nullptr ? row->charlimit : 0);
        _inputBox->setText("");
        _inputBox->setEnabled(false);
    }
    if (_nameBg != nullptr) {
        _nameBg->removeFromParent();
        _nameBg = nullptr;
        resetInputBox();
        // In the private room the addressee is kept: the box makes room for the tag again and gets
        // its single space back. In another room the box stays empty, so the next deleteName tick
        // drops the addressee if the name has at least kNameDropBytes bytes.
        if (rmid == global(kPrivateRoomKey) && _nameTag != nullptr && _inputBox != nullptr) {
            const float width = _nameTag->getContentSize().width;
            _inputBox->setPositionX(s(kBoxAt.x) + width + s(kNameTagGap));
            _inputBox->setContentSize(engine::Size(s(kBoxSize.width) - width - s(kNameTagNarrow), _inputBox->getContentSize().height));
            _inputBox->setText(" ");
        }
    }
    // The rows are emptied while the new room is entered, so the list has to reload after this
    // call; until then it would still count on the old lines.
    enterRoom(rmid);
    if (_list != nullptr) _list->reloadData();
    createUpLabel(rmid);
}

// --- the private addressee --------------------------------------------------------------------

void ChatLayer::resetInputBox() {
    if (_inputBox == nullptr) return;
    // Undoes both the shift beside a name tag and any growth in height, so callers can place the
    // box from its plain layout values.
    _inputBox->setPosition(s(kBoxAt.x), s(kBoxAt.y));
    _inputBox->setContentSize(ScaleFactor::getIphoneIpadSize(kBoxSize));
}

void ChatLayer::nameTapped(engine::Label* name) {
    if (name == nullptr || _inputBox == nullptr) return;
    ChatCell* row = nullptr;
    // The label carries only the name; the uid belongs to the row, so the parents are climbed
    // until a ChatCell turns up. Without one nothing is changed.
    for (engine::Node* node = name->getParent(); node != nullptr && row == nullptr; node = node->getParent()) {
        row = dynamic_cast<ChatCell*>(node);
    }
    if (row == nullptr) return;
    resetInputBox();
    // The same tap can also reach the list as a row touch. tableCellTouched swallows one touch
    // while this is off and switches it on again, so no player menu opens over the chosen name.
    _cellTouchesOn = false;
    if (_nameTag != nullptr) _nameTag->removeFromParent();
    if (_nameBg != nullptr) _nameBg->removeFromParent();
    _targetName = name->getString();
    _targetUid = row->getUid();
    // The space stands for the name: erasing it leaves the box empty, which is how deleteName
    // learns that the addressee is to go.
    _inputBox->setText(" ");

    _nameBg = UiUtil::getScale9SpriteForFrameName(kBoxFrame);
    // A plain node takes the place of a missing frame, so the calls below and layoutForGrowth have
    // something to work on.
    if (_nameBg == nullptr) _nameBg = engine::Node::create();
    _nameBg->setAnchorPoint(engine::Vec2::ZERO);
    _nameBg->setContentSize(ScaleFactor::getIphoneIpadSize(kBoxSize));
    _nameBg->setPosition(s(kBoxAt.x), s(kBoxAt.y));
    content->addChild(_nameBg, kListZ);
    _nameTag = UiUtil::createBMFontLabelBg(_targetName, ResourceManager::getInstance()->getBMFontFileName(), kSmallFont, kWhite,
                                           kBlue, true);
    _nameTag->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    _nameTag->setPosition(s(kNameTagX), s(kNameTagY));
    content->addChild(_nameTag, kListZ + 2);
    const float width = _nameTag->getContentSize().width;
    // The box starts behind the tag and loses its width: a tag 60 wide moves the left edge by 60
    // plus the gap and takes 60 plus s(kNameTagNarrow) off the width.
    _inputBox->setPositionX(s(kBoxAt.x) + width + s(kNameTagGap));
    _inputBox->setContentSize(engine::Size(s(kBoxSize.width) - width - s(kNameTagNarrow), s(kBoxSize.height)));
    // Tapping a second name replaces the addressee while the first watch still runs, so the watch
    // is started only once; dropAddressee ends it and clears the flag.
    if (!_watchingName) {
        _watchingName = true;
        schedule([this](float dt) { deleteName(dt); }, "chatDeleteName");
    }
}

void ChatLayer::deleteName(float) {
    // Polled by the scheduler rather than driven by the edit callback, so text emptied by code, as
    // in sendLine or changeChnnel, drops the name as well. One space is enough to keep it.
    if (_targetName.size() < kNameDropBytes || _inputBox == nullptr || !_inputBox->getText().empty()) return;
    dropAddressee();
}

// Clears tag, background, name, uid and watch together: sendLine addresses by name and uid, while
// the text width depends on the tag, so a partial reset would make them disagree.
void ChatLayer::dropAddressee() {
    resetInputBox();
    if (_nameTag != nullptr) _nameTag->removeFromParent();
    if (_nameBg != nullptr) _nameBg->removeFromParent();
    _nameTag = nullptr;
    _nameBg = nullptr;
    _targetName.clear();
    _targetUid = 0;
    _watchingName = false;
    unschedule("chatDeleteName");
}

// --- sending ----------------------------------------------------------------------------------

void ChatLayer::sendButtonPressed() {
    // The checks run in a fixed order and only the first that fails shows its message. A refused
    // line stays in the box for the player to correct.
    if (_inputBox == nullptr) return;
    const ZQUserGameFunction* say = userFunction(kSayFunction);
    if (isLocked(say)) {
        if (isShown(say)) toast(text(say->getGameFunction()->getTarget()), kOrange);
        return;
    }
    ChatDataInfo* model = ChatDataInfo::getInstance();
    const int rmid = model->getRmid();
    const GameData::Chatroom* row = room(rmid);
    const int limit = row != nullptr ? row->charlimit : 0;
    const int interval = row != nullptr ? row->interval : 0;
    // The size is in bytes, not characters: under a limit of 60, twenty three-byte characters pass
    // and twenty-one, at 63 bytes, are refused. A limit of 0 refuses every line that is not empty.
    const std::string line = _inputBox->getText();
    if (myAccount != nullptr && myAccount->getState() == kMutedState) {
        toast(text("TXT_USER_HAS_MUTED"), kRed);
    } else if (rmid == global(kPrivateRoomKey) && _targetName.empty()) {
        toast(text("TXT_CHATROOM_PRIVATE_NEED_TARGET_TIPS"), kRed);
    } else if (line.size() > static_cast<std::size_t>(std::max(limit, 0))) {
        toast(UiUtil::stringByReplacingOccurrencesOfString(text("TXT_CHAT_CHARACTER_MAX_TIPS"), "<$1>",
                                                           std::to_string(limit).c_str()),
              kRed);
    } else if (line.size() < (_targetName.empty() ? 1u : 2u)) {
        // With an addressee the leading space counts as one byte, so two are needed: a lone space
        // is refused, while a space and one letter pass.
        toast(text("TXT_CHAT_CHARACTER_MIN_TIPS"), kRed);
    } else if (!_sendingAllowed) {
        // The message names the room's whole interval, not the seconds still left.
        toast(UiUtil::stringByReplacingOccurrencesOfString(text("TXT_CHATROOM_MESSAGEWARNING_INTERVAL"), "<$1>",
                                                           std::to_string(interval).c_str()),
              kOrange);
    } else {
        const std::string code = myAccount != nullptr ? myAccount->getIncode() : std::string();
        // An empty code would be found in every text.
        if (!code.empty() && lowered(line).find(lowered(code)) != std::string::npos) {
            // Both sides are lowered, so a code "AB12" is also found in "try ab12". Returning here
            // leaves the line unsent and the interval unstarted.
            showInviteDialog(code);
            return;
        }
        // An interval of 10 refuses further lines for ten seconds after this one; 0 starts no wait
        // at all.
        if (interval > 0) {
            _sendingAllowed = false;
            scheduleOnce([this](float) { _sendingAllowed = true; }, static_cast<float>(interval), "chatInterval");
        }
        sendLine(line);
    }
}

// Shows the line locally first, then sends it. The caller has already checked length, room and
// interval, and that the input box exists.
void ChatLayer::sendLine(const std::string& line) {
    // The reference from createOwned passes to _rows with the push_back below, so it is neither
    // retained again nor released here.
    ChatData* echo = ChatData::createOwned();
    echo->setUid(myAccount != nullptr ? myAccount->getUid() : 0);
    echo->setUserexp(myAccount != nullptr ? myAccount->getExp() : 0);
    echo->setViplevel(myAccount != nullptr ? myAccount->getVip() : 0);
    echo->setSendtime(TimeManager::getInstance()->getCurrentTime());
    echo->setChattext(line);
    // Stays 0 for a public line. Only a name of at least kPrivateNameBytes bytes makes the line
    // private, and the echo and the message must agree on that.
    int sendto = 0;
    if (_targetName.size() >= kPrivateNameBytes) {
        sendto = _targetUid;
        echo->setSendto(_targetUid);
        echo->setSendtoname(_targetName);
        echo->setState(static_cast<int>(ChatLineState::OwnPrivate));
    } else {
        echo->setUsername(myAccount != nullptr ? myAccount->getUsername() : std::string());
        echo->setState(static_cast<int>(ChatLineState::OwnPublic));
    }
    _rows.push_back(echo);

    GUEST::mSendUserChat chat;
    chat.set_lrmid(ScDataManager::getInstance()->getChatlastrmid());
    chat.set_lsendto(sendto);
    chat.set_chartext(line);
    const std::string body = MessageCodec::encode(chat);
    auto* frame = new CMessage(kSendId);
    // The body goes in behind its own length, so the size has to be added first.
    frame->Add(static_cast<int>(body.size()));
    frame->AddEx(body.data(), static_cast<int>(body.size()));
    ChatDataInfo::getInstance()->sendMeassage(frame);

    // The layout shrinks back before the list reloads, so scrollToBottom works with the final view
    // height.
    layoutForGrowth(0.f);
    // Emptying the box also lets the next deleteName tick drop a private addressee.
    _inputBox->setText("");
    if (_list != nullptr) {
        _list->reloadData();
        scrollToBottom();
    }
    startTimeRefresh();
}

void ChatLayer::showInviteDialog(const std::string& code) {
    ButtonType invite;
    invite.caption = text("TXT_BASE_INVITE");
    invite.buttonColor = kGreen;
    CommonDialog* dialog = CommonDialog::Create(DataDef::DialogTitleAndClose, text("TXT_INVITE_REWARDS"),
                                                text("TXT_DON_NOT_SEND_INVITECODE"), 1, &invite, nullptr);
    if (dialog == nullptr) return;
    // The code is captured by value because the button is pressed long after this call, when the
    // caller's string is gone.
    dialog->btnCallBack = [code](const std::string&, BaseButton*, TouchType) {
        const std::string share = UiUtil::getKeyForNumber("TXT_SNS_SHARE_TEXT", ScDataManager::getInstance()->getChid());
        JniToAndroid::call_share(UiUtil::stringByReplacingOccurrencesOfString(share, "<$1>", code.c_str()).c_str());
    };
    dialog->addAtSceneCenter(true, true);
}

// --- rows touched, the player menu ------------------------------------------------------------

void ChatLayer::tableCellTouched(TableViewPet*, engine::TableViewCell* cell) {
    // Uses up a single touch, such as the one that came with a tapped name, and takes the next one
    // normally.
    if (!_cellTouchesOn) {
        _cellTouchesOn = true;
        return;
    }
    if (cell == nullptr) return;
    const ssize_t index = cell->getIdx();
    auto* row = dynamic_cast<ChatCell*>(cell->getChildByTag(kRowTag));
    // The index is checked against _rows because the cell may be older than the present lines.
    if (row == nullptr || index < 0 || static_cast<std::size_t>(index) >= _rows.size()) return;
    if (!_menuJustClosed) {
        // The old row gets its colour back before the new one is marked, so one row at a time is
        // highlighted. rowAt gives null for a row out of view, which then needs nothing.
        if (ChatCell* old = rowAt(_selectedRow)) old->restoreColor();
        row->changeColor();
        _selectedRow = static_cast<int>(index);
    }
    const int sender = _rows[static_cast<std::size_t>(index)]->getUid();
    const int own = myAccount != nullptr ? myAccount->getUid() : 0;
    // A touch on the player's own line only highlights it; visiting or befriending oneself is not
    // offered.
    if (row->getNameLabel() != nullptr && sender != own) createTouchCellIdx(row, sender);
}

void ChatLayer::createTouchCellIdx(ChatCell* row, int sender) {
    // The touch that closed a menu must not open the next one, so it only clears the flag.
    if (_menuJustClosed) {
        _menuJustClosed = false;
        return;
    }
    if (_playerMenu != nullptr) return;
    const bool friendSender = isFriend(sender);
    MenuList* menu = MenuList::createMenuList(
        {text("TXT_VISIT_ISLAND"), text("TXT_BASE_DETAIL"), text(friendSender ? "TXT_BASE_GUESTBOOK" : "TXT_ADD_TO_FRIEND")});
    if (menu == nullptr) return;
    menu->setVisitFuid(sender);
    const ZQUserGameFunction* visit = userFunction(kVisitFunction);
    // Item 0 is the visit and item 2 the friend request; the colour marks them as locked but
    // leaves them selectable. Item 2 keeps its colour for a friend, where it means the guestbook.
    if (isLocked(visit) && isShown(visit)) menu->setLabelColor(0, kUnavailable);
    const ZQUserGameFunction* befriending = userFunction(kFriendFunction);
    if (!friendSender && isLocked(befriending) && isShown(befriending)) menu->setLabelColor(2, kUnavailable);

    engine::Label* name = row->getNameLabel();
    const engine::Rect box = name->getBoundingBox();
    // The bounding box is in the space of the label's parent, so the point goes through the parent
    // to world space and from there into content, where the menu is added.
    const engine::Vec2 right = content->convertToNodeSpace(
        name->getParent()->convertToWorldSpace(engine::Vec2(box.getMaxX(), box.getMidY())));
    // The menu hangs far below the name if that keeps it at 0 or above, otherwise only a little.
    // With a far drop of 200, a name at 300 puts it at 100, while a name at 150 uses the near
    // drop.
    menu->setPosition(right.x, right.y - (right.y >= s(kMenuFarDrop) ? s(kMenuFarDrop) : s(kMenuNearDrop)));
    menu->setMenuListDelegate(this);
    content->addChild(menu, kMenuZ);
    _playerMenu = menu;
    // Kept for menuListIndex, which receives only the menu and needs to know whom the choice
    // concerns.
    _menuUid = sender;
    _visitChosen = false;
}

void ChatLayer::playerChoice(int item, int uid) {
    switch (item) {
        case 0:
            // Makes menuListClose return early, so the row of the visited player keeps its
            // highlight.
            _visitChosen = true;
            // Detached, the menu stays until a touch outside takes it away; it is no longer ours.
            if (_playerMenu != nullptr) _playerMenu->setMenuListDelegate(nullptr);
            _playerMenu = nullptr;
            engine::NotificationCenter::getInstance()->postNotification(MenuList::kVisitNotification,
                                                                        engine::Integer::create(uid));
            break;
        case 1:
            showCentred(PetPartnerManeger::createInfo(uid));
            break;
        case 2:
            // Friendship is looked up again at the tap, so the action follows the present state
            // even if it changed while the menu was open.
            if (isFriend(uid)) {
                showCentred(PlayerGuestbook::createPlayerUser(uid));
            } else {
                befriend(uid);
            }
            break;
        default:
            break;
    }
}

void ChatLayer::befriend(int uid) {
    friends::befriend(uid);
}

void ChatLayer::closePlayerMenu() {
    // Removing it while this window is its delegate tells menuListCloseDelegate.
    if (_playerMenu != nullptr) _playerMenu->removeFromParent();
}

void ChatLayer::menuListCloseDelegate() {
    _channelMenu = nullptr;
    _playerMenu = nullptr;
    // Taken back by the next channelButtonPressed or createTouchCellIdx, whichever the closing
    // touch reaches.
    _menuJustClosed = true;
    AdvertManager::getInstance()->hideAds(AdvertChat, false);
}

void ChatLayer::menuListClose() {
    if (_visitChosen) return;
    _channelMenu = nullptr;
    _playerMenu = nullptr;
    if (ChatCell* row = rowAt(_selectedRow)) row->restoreColor();
}

// --- the keyboard and the growing box ---------------------------------------------------------

bool ChatLayer::guestDialogOpen() const { return WindowManager::getInstance()->getWindowByTag(kGuestDialogTag) != nullptr; }

void ChatLayer::editBoxEditingDidBegin(engine::EditBox* box) {
    AdvertManager::getInstance()->hideAds(AdvertChat, true);
    if (guestDialogOpen()) return;
    const float keyboard = box != nullptr ? box->getKeyboardHight() : 0.f;
    // Counted from the home position, not the current one, so a second begin without an end does
    // not lift the window twice. A height of 0 leaves it where it is.
    if (keyboard > 0.f) setPosition(_homePosition.x, _homePosition.y + keyboard);
    _cellTouchesOn = false;
    _shield.raise();
}

void ChatLayer::editBoxEditingDidEnd(engine::EditBox*) {
    AdvertManager::getInstance()->hideAds(AdvertChat, false);
    if (guestDialogOpen()) return;
    setPosition(_homePosition);
    // Row touches return only after a delay, so the tap that ended the edit does not also select a
    // row.
    scheduleOnce([this](float) { _cellTouchesOn = true; }, kTouchesBackDelay, "chatTouchesBack");
    _shield.lower();
    placeBanner();
}

void ChatLayer::editBoxTextChanged(engine::EditBox* box, const std::string& typed) {
    if (box == nullptr) return;
    // A name tag takes its width from the text line, so the same text wraps earlier; the floor of
    // 1 below keeps the measured width positive under a very long name.
    const float lineWidth = _nameTag != nullptr ? s(kBoxLineWidthWithName) - _nameTag->getContentSize().width : s(kBoxLineWidth);
    const float height = std::max(
        UiUtil::getTTFFontSize(typed, UiUtil::getSystemSize(kBoxFont), static_cast<int>(std::max(lineWidth, 1.f))).height,
        s(kBoxSize.height));
    // The box never gets lower than its base height: with a base of 40, text measured at 100 gives
    // a growth of 60, and text measured at 30 gives 0.
    box->setContentSize(engine::Size(box->getContentSize().width, height));
    layoutForGrowth(height - s(kBoxSize.height));
}

void ChatLayer::layoutForGrowth(float growth) {
    // The list, panel and name background are set from the total growth, but the buttons move by
    // the difference. Going from 0 to 60 and then to 20 moves them by 60 and then by -40, so
    // _growth must always hold the last value applied.
    const float change = growth - _growth;
    _growth = growth;
    const float banner = AdvertManager::getInstance()->getAdverHeight(AdvertChat);
    if (_list != nullptr) {
        // Height lost here is added to the position below, so the sum of the two, the list's top
        // edge, stays put while the bottom edge makes room for box and banner.
        _list->setViewSize(engine::Size(_list->getViewSize().width, s(kListHeight) - growth - 2 * banner));
        _list->setPositionY(s(kListY) + growth + 2 * banner);
    }
    if (_panel != nullptr) {
        _panel->setContentSize(engine::Size(_panel->getContentSize().width, s(kPanelHeight) + growth));
    }
    if (_channelButton != nullptr) _channelButton->setPositionY(_channelButton->getPositionY() + change);
    if (_sendButton != nullptr) _sendButton->setPositionY(_sendButton->getPositionY() + change);
    if (_nameBg != nullptr) _nameBg->setContentSize(engine::Size(_nameBg->getContentSize().width, s(kBoxSize.height) + growth));
    // Needed when sendLine resets the layout, since there the box itself may still be tall;
    // editBoxTextChanged has already sized it.
    if (growth == 0.f && _inputBox != nullptr) {
        _inputBox->setContentSize(engine::Size(_inputBox->getContentSize().width, s(kBoxSize.height)));
    }
}
