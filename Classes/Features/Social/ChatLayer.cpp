// ChatLayer: the window's life, entering a room, the header, input row and list, the rows, pushed lines and older lines.
#include "Features/Social/ChatLayer.h"

#include <algorithm>
#include <new>

#include "App/Bridges/AdvertManager.h"
#include "Features/Social/ChatCell.h"
#include "Features/Social/ChatData.h"
#include "Features/Social/ChatLayerLayout.h"
#include "Foundation/GameDataSocial.h"
#include "Foundation/ScaleFactor.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonWithRes.h"
#include "UI/LoadingSprite.h"
#include "UI/WindowManager.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"

using namespace chat_layer;

// --- life -------------------------------------------------------------------------------------

ChatLayer* ChatLayer::createChat() {
    // A second window would enter the room again and become the model's delegate, while the
    // open-check (the first listed window with tag 2001) keeps every answer from it: no window
    // would show lines. So a tap on a chat button while one slides in opens none.
    for (BaseWindow* open : WindowManager::getInstance()->getWindows()) {
        // A window that is already closing does not count, so a new one may open while the old one
        // is still on its way out.
        if (dynamic_cast<ChatLayer*>(open) != nullptr && !open->getIsClosing()) return nullptr;
    }
    auto* window = new (std::nothrow) ChatLayer();
    if (window == nullptr) return nullptr;
    if (!window->initWithChat()) {
        // The window is not yet autoreleased here, so it is deleted directly. The destructor
        // therefore also runs on a half-built window, which is why it checks its members for null.
        delete window;
        return nullptr;
    }
    window->autorelease();
    return window;
}

bool ChatLayer::initWithChat() {
    if (!initWindow(DataDef::bigNormalWindow, true) || content == nullptr) return false;
    delegate = this;
    // isOpen finds the window by this tag; without it every answer of the model would be ignored.
    setTag(kWindowTag);
    setName(kName);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Touches are watched but not swallowed, so the list, the buttons and the input box still get
    // them.
    listener->setSwallowTouches(false);
    // The listener lives and dies with the content, a child of this window.
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        touchBegan(touch->getLocation());
        // Claiming the touch is what makes the ended and cancelled callbacks arrive.
        return true;
    };
    listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { touchEnded(); };
    // A cancelled touch ends like a lifted one, so the touch state is reset and an armed pull
    // still starts its load.
    listener->onTouchCancelled = listener->onTouchEnded;
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, content);
    return true;
}

ChatLayer::~ChatLayer() {
    AdvertManager::getInstance()->hideAds(AdvertChat, true);
    if (ChatDataInfo* model = ChatDataInfo::peekInstance()) {
        // The delegate is cleared only when it is still this window, since a newer window may have
        // registered itself in the meantime.
        if (model->getMessageDelegate() == this) model->setMessageDelegate(nullptr);
    }
    unscheduleAllCallbacks();
    // A menu may outlive this window for a moment; without its delegate it cannot call back into
    // freed memory.
    if (_channelMenu != nullptr) _channelMenu->setMenuListDelegate(nullptr);
    if (_playerMenu != nullptr) _playerMenu->setMenuListDelegate(nullptr);
    // The menus tell this window when they go, so these are alive; the input box dies with the
    // window's nodes and never calls back.
    clearRows();
}

// The model's answers and pushes are tested with this before they touch any node, so a closing
// window ignores them.
bool ChatLayer::isOpen() const {
    return !getIsClosing() && WindowManager::getInstance()->getWindowByTag(kWindowTag) == this;
}

void ChatLayer::windowMoveOver() {
    _homePosition = getPosition();
    // The delegate has to be set before the room is entered, because the model fetches the first
    // lines only when it has one.
    ChatDataInfo::getInstance()->setMessageDelegate(this);
    enterRoom(openingRoom());
}

void ChatLayer::windowClose(BaseWindow*) {
    // The window's nodes go with the close: nothing timed may reach them afterwards.
    unscheduleAllCallbacks();
    AdvertManager::getInstance()->hideAds(AdvertChat, true);
    // This empties the model's lists and clears its delegate, but the model itself lives on. The
    // rows keep their own references until the destructor releases them.
    if (ChatDataInfo* model = ChatDataInfo::peekInstance()) model->dissData();
}

int ChatLayer::openingRoom() {
    int rmid = ScDataManager::getInstance()->getChatlastrmid();
    // The stored room is passed over when there is none (0 or less) or when it is the kingdom room
    // and the player is in no kingdom. The language's room then takes its place.
    if (rmid <= 0 || (rmid == global(kKingdomRoomKey) && !inKingdom())) rmid = languageRoom();
    return knownRoom(rmid);
}

// The result can still be null when the default room has no row either, so callers have to check
// it.
const GameData::Chatroom* ChatLayer::room(int rmid) const {
    ScDataManager* keeper = ScDataManager::getInstance();
    const GameData::Chatroom* row = keeper->getChatRoomByRmid(rmid);
    return row != nullptr ? row : keeper->getChatRoomByRmid(global(kDefaultRoomKey));
}

std::string ChatLayer::roomName(int rmid) const {
    const GameData::Chatroom* row = room(rmid);
    return row != nullptr ? text(row->name) : std::string();
}

// This only starts the change. The lines come later through message, or a failure through
// changeChatRoomFailure, and both take the entering notice away.
void ChatLayer::enterRoom(int rmid) {
    showEntering(rmid);
    clearRows();
    ChatDataInfo::getInstance()->changeChatRoom(rmid);
}

// --- entering, first lines, failure -----------------------------------------------------------

void ChatLayer::showEntering(int rmid) {
    // Any earlier notice is removed first, so entering twice in a row still shows one spinner and
    // one label.
    removeEntering();
    const engine::Size c = content->getContentSize();
    const engine::Vec2 centre(c.width / 2, c.height / 2);
    _spinner = LoadingSprite::createLoading(kEnteringSpinnerSize, centre + engine::Vec2(0.f, s(kEnteringSpinnerAbove)));
    if (_spinner != nullptr) content->addChild(_spinner, kMenuZ);
    _enteringLabel = bmLabel(text("TXT_CHAT_ENTER_CHATROOM") + ": " + roomName(rmid), kSmallFont, kWhite);
    _enteringLabel->setPosition(centre.x, centre.y - s(kEnteringLabelBelow));
    content->addChild(_enteringLabel, kMenuZ);
}

void ChatLayer::removeEntering() {
    if (_spinner != nullptr) _spinner->removeFromParent();
    if (_enteringLabel != nullptr) _enteringLabel->removeFromParent();
    // Removing the nodes may free them, so the pointers are cleared; a second call then does
    // nothing.
    _spinner = nullptr;
    _enteringLabel = nullptr;
}

void ChatLayer::message(ChatDataInfo* model) {
    if (model == nullptr || !isOpen()) return;
    removeEntering();
    setRows(model->getData());
    _headerRow = false;
    _parityOffset = 0;
    _selectedRow = -1;
    // The first answer builds the header, the input row and the list. Later answers find them in
    // place and only refill the list, which retryPressed may have hidden.
    if (_list == nullptr) {
        createUpLabel(model->getRmid());
        createButtonandBox();
        createTableview();
    } else {
        _list->setVisible(true);
        _list->reloadData();
        scrollToBottom();
        AdvertManager::getInstance()->hideAds(AdvertChat, false);
    }
    removeFailure();
    // The box is enabled first and gateSending runs after it, because gateSending disables the box
    // again when the function is locked.
    if (_inputBox != nullptr) _inputBox->setEnabled(true);
    gateSending();
    startTimeRefresh();
}

void ChatLayer::contentChatServerFailure(ChatDataInfo* model) { changeChatRoomFailure(model); }

void ChatLayer::changeChatRoomFailure(ChatDataInfo*) {
    removeEntering();
    // A failure can be reported several times, for any chat request that fails, so an existing
    // label means the notice is already up.
    if (_failLabel != nullptr) return;
    const engine::Size c = content->getContentSize();
    _failLabel = bmLabel(text("TXT_GET_DATA_FAILED"), kHeaderFont, kFailColour);
    _failLabel->setPosition(c.width / 2, c.height / 2 + s(kFailAbove));
    content->addChild(_failLabel, kMenuZ);
    _retryButton = ButtonNormal::create(DataDef::ButtonShapeRevTrape, ScDataManager::getInstance()->getButtonSize_166X64(),
                                        kBlue, text("TXT_BASE_TRY_AGAIN"), -1);
    if (_retryButton == nullptr) return;
    _retryButton->setPosition(c.width / 2, c.height / 2);
    // The button is a child of this window: its listener never outlives it.
    _retryButton->addTouchListener([this](engine::Ref*, TouchType type) {
        if (type == TouchReleased) retryPressed();
    });
    content->addChild(_retryButton, kMenuZ);
}

void ChatLayer::removeFailure() {
    if (_failLabel != nullptr) _failLabel->removeFromParent();
    if (_retryButton != nullptr) _retryButton->removeFromParent();
    _failLabel = nullptr;
    _retryButton = nullptr;
}

// The room comes from the model and not from the stored setting, so the retry goes to the room
// last asked for. A room of 0 or less falls back to the language's room.
void ChatLayer::retryPressed() {
    removeFailure();
    int rmid = ChatDataInfo::getInstance()->getRmid();
    if (rmid <= 0) rmid = languageRoom();
    rmid = knownRoom(rmid);
    showEntering(rmid);
    if (_list != nullptr) _list->setVisible(false);
    clearRows();
    // The reload follows clearRows at once, so the table keeps no cells for lines that were just
    // released.
    if (_list != nullptr) _list->reloadData();
    // The callback captures the room number alone and looks up the model when it fires. Closing
    // the window unschedules it, so a retry still waiting never enters a room for a closed window.
    scheduleOnce([rmid](float) { ChatDataInfo::getInstance()->changeChatRoom(rmid); }, kRetryDelay, kRetryKey);
}

// --- header line, input row, list -------------------------------------------------------------

void ChatLayer::createUpLabel(int rmid) {
    // The first call creates both labels and later calls only change their texts. Only the private
    // room has a tip; elsewhere the tip label is there but empty.
    const std::string channel = text("TXT_BASE_CHANNEL") + ": " + roomName(rmid);
    const std::string tip = rmid == global(kPrivateRoomKey) ? text("TXT_CHAT_SEND_TO_ME_TIPS") : "";
    if (_channelLabel == nullptr) {
        _channelLabel = bmLabel(channel, kHeaderFont, kWhite);
        _channelLabel->setAnchorPoint(engine::Vec2::ZERO);
        _channelLabel->setPosition(s(kHeaderX), content->getContentSize().height - s(kHeaderBelowTop));
        content->addChild(_channelLabel, kListZ);
        _tipLabel = bmLabel(tip, kHeaderFont, kGreyText);
        _tipLabel->setAnchorPoint(engine::Vec2::ZERO);
        content->addChild(_tipLabel, kListZ);
    } else {
        _channelLabel->setString(channel);
        _tipLabel->setString(tip);
    }
    // The tip is placed after the channel text is set, because its position depends on that text's
    // width. With the channel label at 20, a width of 100 and a scaled gap of 10, the tip starts
    // at 130.
    _tipLabel->setPosition(_channelLabel->getPositionX() + _channelLabel->getBoundingBox().size.width + s(kTipGap),
                           _channelLabel->getPositionY());
}

void ChatLayer::createButtonandBox() {
    const engine::Size c = content->getContentSize();
    const engine::Size panelSize(c.width - s(kPanelNarrower), s(kPanelHeight));
    _panel = UiUtil::createShadowBg(kPanelColour, panelSize, 0, 0.f, 0.f, 0.f, 0.f, s(4.f), false);
    if (_panel != nullptr) {
        _panel->setPosition((c.width - panelSize.width) / 2, 0.f);
        content->addChild(_panel, kListZ);
    }

    _channelButton = ButtonWithResCenter::create(DataDef::ButtonShapeRevTrape, ScaleFactor::getIphoneIpadSize(kChannelButtonSize),
                                                 kBlue, "", kChannelIcon);
    if (_channelButton != nullptr) {
        if (_channelButton->getIcon() != nullptr) {
            const engine::Size icon = _channelButton->getIcon()->getContentSize();
            // An icon without a size would mean a division by zero. Each axis is scaled on its
            // own, so the icon always fills a square: for a scaled side of 32, a 64 by 32 icon
            // gets the factors 0.5 and 1.
            if (icon.width > 0 && icon.height > 0) {
                _channelButton->getIcon()->setScale(s(kIconSide) / icon.width, s(kIconSide) / icon.height);
            }
        }
        _channelButton->setAnchorPoint(engine::Vec2::ZERO);
        _channelButton->setPosition(s(kChannelButtonAt.x), s(kChannelButtonAt.y));
        _channelButton->addTouchListener([this](engine::Ref*, TouchType type) {
            if (type == TouchReleased) channelButtonPressed();
        });
        content->addChild(_channelButton, kListZ + 1);
    }

    _inputBox = engine::EditBox::create(ScaleFactor::getIphoneIpadSize(kBoxSize), UiUtil::getScale9SpriteForFrameName(kBoxFrame));
    _inputBox->setAnchorPoint(engine::Vec2::ZERO);
    _inputBox->setPosition(s(kBoxAt.x), s(kBoxAt.y));
    _inputBox->setFont(kSystemFontName, static_cast<float>(UiUtil::getSystemSize(kBoxFont)));
    _inputBox->setFontSize(static_cast<float>(UiUtil::getSystemSize(kBoxTextFont)));
    _inputBox->setFontColor(kBoxText);
    _inputBox->setInputMode(engine::EditBox::InputMode::SINGLE_LINE);
    _inputBox->setReturnType(engine::EditBox::KeyboardReturnType::DONE);
    _inputBox->setTag(kInputTag);
    // The box lets touches through, so the window's own listener also sees those that start on it.
    if (_inputBox->getTouchListener() != nullptr) _inputBox->getTouchListener()->setSwallowTouches(false);
    const GameData::Chatroom* row = room(ChatDataInfo::getInstance()->getRmid());
    // The length limit belongs to the room's row; it is 0 when neither the room nor the default
    // room has one.
    _inputBox->setMaxLength(row != nullptr ? row->charlimit : 0);
    _inputBox->setDelegate(this);
    content->addChild(_inputBox, kListZ + 1);

    _sendButton = ButtonNormal::create(DataDef::ButtonShapeRevTrape, ScaleFactor::getIphoneIpadSize(kSendButtonSize), kBlue,
                                       text("TXT_BASE_SEND"), -1);
    if (_sendButton != nullptr) {
        // With the anchor at the lower right corner, the margin to the window's edge stays the
        // same whatever the button's width.
        _sendButton->setAnchorPoint(engine::Vec2(1.f, 0.f));
        _sendButton->setPosition(c.width - s(kSendButtonRight), s(kSendButtonY));
        _sendButton->addTouchListener([this](engine::Ref*, TouchType type) {
            if (type == TouchReleased) sendButtonPressed();
        });
        content->addChild(_sendButton, kListZ + 1);
    }
    // This has to come after both the button and the box are made, since gateSending returns at
    // once when either is missing.
    gateSending();
}

// An unlocked function gives a blue button and no cover. A locked one that is shown gives a button
// in the unavailable colour, a disabled box and a cover that explains the lock on a tap. A locked
// one that is not shown just hides the button. It can be called repeatedly, and message does so
// for each answer.
void ChatLayer::gateSending() {
    if (_sendButton == nullptr || _inputBox == nullptr) return;
    const ZQUserGameFunction* say = userFunction(kSayFunction);
    const bool locked = isLocked(say);
    _sendButton->setVisible(!locked || isShown(say));
    if (!locked) {
        _sendButton->setColor(kBlue);
        if (_inputCover != nullptr) _inputCover->removeFromParent();
        _inputCover = nullptr;
        return;
    }
    if (!isShown(say)) return;
    _sendButton->setColor(kUnavailable);
    _inputBox->setEnabled(false);
    // One cover is enough; a second call while the function is still locked must not stack another
    // on top.
    if (_inputCover != nullptr) return;
    _inputCover = engine::LayerColor::create(engine::Color4B(kCover.r, kCover.g, kCover.b, 255),
                                             _inputBox->getContentSize().width, _inputBox->getContentSize().height);
    _inputCover->setPosition(_inputBox->getPosition());
    content->addChild(_inputCover, kListZ + 2);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // The cover lies above the box and swallows its taps, so they bring up the hint and do not
    // reach the box.
    listener->setSwallowTouches(true);
    engine::LayerColor* cover = _inputCover;
    // The listener lives and dies with the cover; it reads the function again at each tap.
    listener->onTouchBegan = [cover](engine::Touch* touch, engine::Event*) {
        if (!UiUtil::hasVisibleParents(cover) || cover->getParent() == nullptr) return false;
        // The bounding box is in the parent's coordinates, so the touch is converted to that space
        // first. Returning false lets a touch outside the cover travel on.
        if (!cover->getBoundingBox().containsPoint(cover->getParent()->convertToNodeSpace(touch->getLocation()))) {
            return false;
        }
        const ZQUserGameFunction* function = userFunction(kSayFunction);
        if (isShown(function)) toast(text(function->getGameFunction()->getTarget()), kOrange);
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, _inputCover);
}

void ChatLayer::createTableview() {
    const float banner = AdvertManager::getInstance()->getAdverHeight(AdvertChat);
    // Twice the banner height is taken off the list's height and added to its bottom, so the top
    // edge does not move. With a scaled bottom of 100, a height of 500 and a banner of 40, the
    // list is 420 high at 180, and its top stays at 600.
    const engine::Size size(s(kListWidth), s(kListHeight) - 2 * banner);
    _list = TableViewPet::create(this, size, ScrollViewPet::kDirectionVertical);
    if (_list == nullptr) return;
    _list->setVerticalFillOrder(TableViewPet::kFillTopDown);
    _list->setTableDelegate(this);
    _list->setPosition(0.f, s(kListY) + 2 * banner);
    content->addChild(_list, kListZ);
    // The reload comes before the scroll, because scrollToBottom needs the content height that the
    // reload works out.
    _list->reloadData();
    scrollToBottom();
    placeBanner();
    AdvertManager::getInstance()->hideAds(AdvertChat, false);
}

void ChatLayer::placeBanner() {
    if (_list == nullptr) return;
    // The banner is placed in world coordinates, taken from the list's own position, so the list
    // must already be in place.
    const engine::Vec2 edge = content->convertToWorldSpace(_list->getPosition());
    AdvertManager::getInstance()->setAdverPoint(AdvertChat, edge.x, edge.y);
}

void ChatLayer::scrollToBottom() {
    if (_list == nullptr) return;
    const float view = _list->getViewSize().height;
    // Offset 0 shows the lower end of the content, where the newest line is. With a view of 400,
    // content of 900 gives offset 0, while content of 300 gives 100, which pushes the few rows up
    // to the top.
    const float height = _list->getContentSize().height;
    // Shorter rows than the view stay at its top.
    _list->setContentOffset(engine::Vec2(0.f, height < view ? view - height : 0.f));
}

void ChatLayer::startTimeRefresh() {
    // The flag keeps a second timer from being added at each answer or push. An empty room starts
    // none; its first pushed line does.
    if (_refreshing || _rows.empty()) return;
    _refreshing = true;
    schedule([this](float) { refreshTimes(); }, kRefreshSeconds, "chatTimes");
}

void ChatLayer::refreshTimes() {
    if (_list == nullptr) return;
    // Only cells in use are refreshed. The spinner row has no child with the row tag, so the cast
    // gives null and it is skipped.
    for (engine::TableViewCell* cell : _list->getCellsUsed()) {
        if (auto* row = dynamic_cast<ChatCell*>(cell->getChildByTag(kRowTag))) row->updataTimeLabel();
    }
}

// --- rows -------------------------------------------------------------------------------------

void ChatLayer::setRows(const std::vector<ChatData*>& lines) {
    // The new lines are retained before the old rows are released, because the same line may be in
    // both.
    for (ChatData* line : lines) line->retain();
    clearRows();
    _rows = lines;
}

void ChatLayer::clearRows() {
    std::vector<ChatData*> gone;
    gone.swap(_rows);
    for (ChatData* line : gone) line->release();
    // The placeholder flag and the selection refer to positions in the rows, so they mean nothing
    // once the rows are gone.
    _headerRow = false;
    _selectedRow = -1;
}

ssize_t ChatLayer::numberOfCellsInTableView(TableViewPet*) { return static_cast<ssize_t>(_rows.size()); }

engine::Size ChatLayer::tableCellSizeForIndex(TableViewPet*, ssize_t index) {
    // An index outside the rows gets no height. The placeholder is an ordinary line with empty
    // text, so it needs no case of its own here.
    if (index < 0 || static_cast<std::size_t>(index) >= _rows.size()) return engine::Size(s(kListWidth), 0.f);
    return engine::Size(s(kListWidth), ChatCell::rowHeight(_rows[static_cast<std::size_t>(index)]->getChattext()));
}

engine::TableViewCell* ChatLayer::tableCellAtIndex(TableViewPet* table, ssize_t index) {
    engine::TableViewCell* cell = table != nullptr ? table->dequeueCell() : nullptr;
    if (cell != nullptr) {
        // A reused cell still carries the row it showed before; without this the new row would be
        // drawn over the old one.
        cell->removeAllChildren();
    } else {
        cell = engine::TableViewCell::create();
    }
    if (index < 0 || static_cast<std::size_t>(index) >= _rows.size()) return cell;
    if (_headerRow && index == 0) {
        if (LoadingSprite* spinner =
                LoadingSprite::createLoading(kHeaderSpinnerSize, engine::Vec2(s(kHeaderSpinnerX), s(kHeaderSpinnerY)))) {
            cell->addChild(spinner, 0, kSpinnerTag);
        }
        return cell;
    }
    const ChatData* line = _rows[static_cast<std::size_t>(index)];
    // The placeholder is left out of the striping. A line at index 3 moves to index 4 when the
    // placeholder appears, and 4 - 1 gives 3 again, so its stripe does not change.
    ChatCell* row = ChatCell::create(static_cast<int>(index) + _parityOffset - (_headerRow ? 1 : 0));
    if (row == nullptr) return cell;
    // The row gets the uid of the other side for private lines: the addressee for one the player
    // sent, the sender for one received.
    switch (static_cast<ChatLineState>(line->getState())) {
        case ChatLineState::OwnPrivate:
            row->setUid(line->getSendto());
            row->createYouSend(line->getUserexp(), line->getSendtoname(), line->getViplevel(), line->getSendtime(),
                               line->getChattext(), line->getUid());
            break;
        case ChatLineState::PrivateToMe:
            row->setUid(line->getUid());
            row->createSendMe(line->getUserexp(), line->getUsername(), line->getViplevel(), line->getSendtime(),
                              line->getChattext(), line->getUid());
            break;
        case ChatLineState::OwnPublic:
            row->setUid(line->getUid());
            row->createYouSay(line->getUserexp(), line->getViplevel(), line->getSendtime(), line->getChattext(),
                              line->getUid());
            break;
        case ChatLineState::OtherPublic:
            row->setUid(line->getUid());
            row->createCellNode(line->getUserexp(), line->getUsername(), line->getViplevel(), line->getSendtime(),
                                line->getChattext(), line->getUid());
            break;
        // This takes system lines and also any stored state number outside the enum.
        default:
            row->setUid(line->getUid());
            row->createSyatem(line->getSendtime(), line->getChattext());
            break;
    }
    // The row lives in this window's list, so the handler never outlives the window.
    row->addTouchBeganListener([this](engine::Ref* sender, TouchType) { nameTapped(dynamic_cast<engine::Label*>(sender)); });
    cell->addChild(row, 0, kRowTag);
    // While the placeholder is on top, the colour of the first real row is remembered;
    // updataMeassage needs it to keep the stripes in step.
    if (_headerRow && index == 1) _savedRowColor = row->getRowColor();
    // Cells are rebuilt on each reload, so the selected row has to get its highlight again.
    if (index == _selectedRow) row->changeColor();
    return cell;
}

// The result is null without a list, for an index that has no cell at the moment, and for the
// spinner row, so callers must check it.
ChatCell* ChatLayer::rowAt(ssize_t index) const {
    if (_list == nullptr) return nullptr;
    engine::TableViewCell* cell = _list->cellAtIndex(index);
    return cell != nullptr ? dynamic_cast<ChatCell*>(cell->getChildByTag(kRowTag)) : nullptr;
}

// --- pushed lines -----------------------------------------------------------------------------

void ChatLayer::addMeassageChat(ChatDataInfo* model) {
    // Until the first answer has built the list, pushed lines are not taken and stay with the
    // model.
    if (model == nullptr || !isOpen() || _list == nullptr) return;
    float added = 0.f;
    for (ChatData* line : model->getAddMeassage()) {
        // The window takes a reference of its own here, because cleanAddMeassage below releases
        // the model's.
        line->retain();
        _rows.push_back(line);
        added += ChatCell::rowHeight(line->getChattext());
    }
    const engine::Vec2 before = _list->getContentOffset();
    const float view = _list->getViewSize().height;
    _list->stopScroll();
    _list->reloadData();
    // The offset falls below 0 as the player scrolls up. More than one view up, the place being
    // read is kept: with a view of 400, an offset of -500 and 60 of new rows below, the offset
    // becomes -560. Nearer to the end, the list jumps to the newest line.
    if (-before.y > view) {
        _list->setContentOffset(engine::Vec2(before.x, before.y - added));
    } else {
        scrollToBottom();
    }
    model->cleanAddMeassage();
    startTimeRefresh();
}

// --- older lines ------------------------------------------------------------------------------

void ChatLayer::touchBegan(const engine::Vec2& location) {
    engine::Rect area = getBoundingBox();
    // Only the lower edge of the test area is moved, its height stays. The area is in the parent's
    // coordinates, hence the conversion of the touch below.
    area.origin.y = s(kTestAreaBottom);
    const engine::Vec2 local = getParent() != nullptr ? getParent()->convertToNodeSpace(location) : location;
    if (area.containsPoint(local)) {
        _touchInList = true;
        _touchBeganInside = true;
    } else {
        // A load in flight keeps its placeholder row: the loading state is the answer's to end.
        closePlayerMenu();
    }
    removePullLabel();
}

void ChatLayer::touchEnded() {
    // The load starts when the finger lifts, and only if that touch began in the list area and the
    // pull went far enough.
    if (_touchInList && _pullArmed) startOlderLoad();
    _touchInList = false;
}

void ChatLayer::scrollViewDidScroll(ScrollViewPet* view) {
    _menuJustClosed = false;
    if (view == nullptr || view != _list) return;
    // This is how far the offset lies above its value at the top end, so it turns negative when
    // the list is pulled down past its first row. With a view of 400 and content of 900 the top
    // end is at -500; dragged to -560, the result is -60.
    const float over = view->getContentOffset().y + view->getContentSize().height - view->getViewSize().height;
    // An existing label means the pull is already armed, and a placeholder means a load is under
    // way; either way nothing new is armed.
    if (over >= -s(kPullThreshold) || _pullLabel != nullptr || _headerRow || !_touchBeganInside) return;
    _pullArmed = true;
    _pullLabel = bmLabel(text("TXT_REFRESH_NEW_DATA_NOTE"), kSmallFont, kGreyText);
    _pullLabel->setPosition(content->getContentSize().width / 2, content->getContentSize().height + s(kPullLabelAbove));
    content->addChild(_pullLabel, kMenuZ);
}

void ChatLayer::removePullLabel() {
    if (_pullLabel != nullptr) _pullLabel->removeFromParent();
    _pullLabel = nullptr;
}

void ChatLayer::startOlderLoad() {
    _pullArmed = false;
    removePullLabel();
    if (_headerRow || _list == nullptr) return;
    // The placeholder's single reference passes to the rows, and it is released either by
    // updataMeassage or by clearRows.
    prepend(_rows, {ChatData::createOwned()});
    _headerRow = true;
    // The placeholder pushes every row down by one, so the selection moves along with its line.
    if (_selectedRow >= 0) ++_selectedRow;
    _list->reloadData();
    const int n = static_cast<int>(_rows.size());
    const int newest = _rows.back()->getMsgid();
    const int first = newest + 1 - n;
    ChatDataInfo::getInstance()->obtainNewMessage(std::max(first, 0), std::max(first - ChatDataInfo::kNewestCount, 0), true);
}

void ChatLayer::updataMeassage(ChatDataInfo* model) {
    // Without a placeholder no load of this window is waiting: a late answer is not applied.
    if (model == nullptr || !isOpen() || _list == nullptr || !_headerRow || _rows.empty()) return;
    // The placeholder is released and removed before the batch goes in, so the first entry is a
    // real line again.
    _rows.front()->release();
    _rows.erase(_rows.begin());
    _headerRow = false;
    const std::vector<ChatData*> batch = model->getUpuaData();
    // For example, a selection at row 4 and a batch of 20 lines give row 23: one up for the
    // placeholder, twenty down for the batch.
    const int added = static_cast<int>(batch.size());
    // The placeholder went and the batch came, both above the selection.
    if (_selectedRow >= 0) _selectedRow += added - 1;
    // Each line goes on top in turn, so the batch's last line ends up first.
    std::vector<ChatData*> reversed(batch.rbegin(), batch.rend());
    // The batch still belongs to the model, which releases it at its next answer, so the rows need
    // references of their own.
    for (ChatData* line : reversed) line->retain();
    prepend(_rows, reversed);
    // The former top line now sits at index `added`, and this is the stripe it would get without
    // an offset. If that differs from its remembered colour, an offset of -1 flips all stripes:
    // after 20 new lines an odd row at index 20 counts as 19 and stays odd.
    const engine::Color3B stripe = added % 2 == 0 ? ChatCell::kEven : ChatCell::kOdd;
    _parityOffset = _savedRowColor == stripe ? 0 : -1;
    // The offset is measured from the lower end, so rows added on top do not change it. Setting
    // the same value again after the reload keeps the lines on screen where they were.
    const engine::Vec2 before = _list->getContentOffset();
    _list->stopScroll();
    _list->reloadData();
    _list->setContentOffset(before);
}
