// ChatLayer: the window's life, rooms, rows, older and pushed lines, channels, the addressee, menus, sending and the keyboard.
#include "Features/Social/ChatLayer.h"

#include <algorithm>
#include <cctype>
#include <new>

#include "App/AdvertManager.h"
#include "App/JniToAndroid.h"
#include "Features/Profile/PetPartnerManeger.h"
#include "Features/Social/ChatCell.h"
#include "Features/Social/ChatData.h"
#include "Features/Social/PlayerGuestbook.h"
#include "Foundation/GameDataSocial.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/UiUtil.h"
#include "Message/MessageCodec.h"
#include "Model/AccountManager.h"
#include "Model/FriendManager.h"
#include "Model/GameFunctionManager.h"
#include "Model/GuildInfoManager.h"
#include "Model/TimeManager.h"
#include "Model/ZQAccount.h"
#include "Net/ButtonType.h"
#include "Net/CMessage.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonWithRes.h"
#include "UI/ClewFont.h"
#include "UI/CommonDialog.h"
#include "UI/LoadingSprite.h"
#include "UI/WindowManager.h"
#include "engine/base/Boxed.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"

#include "user_guestbook.pb.h"

namespace {

float s(float v) { return ScaleFactor::getIphoneIpadValue(v); }

// Layout numbers, in reference-screen units.
constexpr float kEnteringSpinnerAbove = 20.f;
constexpr int kEnteringSpinnerSize = 48;
constexpr float kEnteringLabelBelow = 30.f;
constexpr float kHeaderX = 13.f;
constexpr float kHeaderBelowTop = 36.f;
constexpr float kTipGap = 20.f;
constexpr float kPanelNarrower = 24.f;
constexpr float kPanelHeight = 76.f;
const engine::Size kChannelButtonSize(50.f, 48.f);
const engine::Vec2 kChannelButtonAt(30.f, 10.f);
constexpr float kIconSide = 24.f;
const engine::Size kBoxSize(600.f, 44.f);
const engine::Vec2 kBoxAt(86.f, 14.f);
const engine::Size kSendButtonSize(138.f, 47.f);
constexpr float kSendButtonRight = 62.f;
constexpr float kSendButtonY = 14.f;
constexpr int kBoxFont = 30;
constexpr int kBoxTextFont = 22;
constexpr float kBoxLineWidth = 790.f;
constexpr float kBoxLineWidthWithName = 770.f;
constexpr float kListWidth = 895.f;
constexpr float kListHeight = 466.f;
constexpr float kListY = 80.f;
constexpr int kListZ = 2;
constexpr float kHeaderSpinnerX = 447.f;
constexpr float kHeaderSpinnerY = 36.f;
constexpr int kHeaderSpinnerSize = 40;
constexpr float kTestAreaBottom = 76.f;
constexpr float kPullThreshold = 100.f;
constexpr float kPullLabelAbove = 30.f;
const engine::Vec2 kChannelMenuAt(30.f, 64.f);
constexpr int kMenuZ = 20;
constexpr float kMenuFarDrop = 200.f;
constexpr float kMenuNearDrop = 22.f;
constexpr float kNameTagX = 92.f;
constexpr float kNameTagY = 36.f;
constexpr float kNameTagGap = 4.f;
constexpr float kNameTagNarrow = 2.f;
constexpr std::size_t kNameDropBytes = 3;
constexpr std::size_t kPrivateNameBytes = 2;
constexpr float kFailAbove = 60.f;
constexpr float kRetryDelay = 3.f;
constexpr float kTouchesBackDelay = 1.f;
constexpr float kRefreshSeconds = 1.f;
constexpr int kMutedState = 3;
constexpr float kSmallFont = 17.f;
constexpr float kHeaderFont = 20.f;

constexpr engine::Color3B kWhite(255, 255, 255);
constexpr engine::Color3B kGreyText(102, 102, 102);
constexpr engine::Color3B kPanelColour(241, 206, 141);
constexpr engine::Color3B kBlue(90, 170, 197);
constexpr engine::Color3B kGreen(126, 210, 34);
constexpr engine::Color3B kBoxText(51, 51, 51);
constexpr engine::Color3B kUnavailable(183, 184, 174);
constexpr engine::Color3B kCover(120, 120, 120);
constexpr engine::Color3B kOrange(242, 146, 40);
constexpr engine::Color3B kRed(255, 0, 0);
constexpr engine::Color3B kRequestSent(170, 249, 255);
constexpr engine::Color3B kFailColour(173, 51, 51);
constexpr const char* kChannelIcon = "icon_ranking_global.png";
constexpr const char* kBoxFrame = "9sprites_editbox01_background.png";
constexpr const char* kSystemFontName = "Arial-BoldMT";
constexpr const char* kSayFunction = "FUNCTION_CHAT_SAY";
constexpr const char* kVisitFunction = "FUNCTION_VISIT_TOWN";
constexpr const char* kFriendFunction = "FUNCTION_ADD_FRIENDS";
constexpr const char* kDefaultRoomKey = "GLOBAL_CHAT_ROOM_DEFAULT_RMID";
constexpr const char* kKingdomRoomKey = "GLOBAL_CHAT_ROOM_KINGDOM_RMID";
constexpr const char* kPrivateRoomKey = "GLOBAL_CHAT_ROOM_PRIVATE_RMID";

std::string text(const std::string& key) { return ResourceManager::getInstance()->getLocalizedStringWithKey(key); }
int global(const char* key) { return ScDataManager::getGlobalValueByKeyForInt(key); }

engine::Label* bmLabel(const std::string& value, float size, const engine::Color3B& colour) {
    return UiUtil::createWithBMFont(value, size, colour);
}

void toast(const std::string& value, const engine::Color3B& colour) {
    ClewFont::getInstance()->addClewFont(value, colour);
}

ZQUserGameFunction* userFunction(const char* key) {
    GameFunctionManager* functions = myAccount != nullptr ? myAccount->getPGameFunctionManager() : nullptr;
    return functions != nullptr ? functions->getUserGameFunctionForUnkey(key) : nullptr;
}

bool isShown(const ZQUserGameFunction* function) {
    return function != nullptr && function->getGameFunction() != nullptr && function->getGameFunction()->getShow() == 1;
}

bool isLocked(const ZQUserGameFunction* function) { return function == nullptr || function->getState() != 0; }

bool isFriend(int uid) {
    FriendManager* friends = myAccount != nullptr ? myAccount->getPFriendManager() : nullptr;
    return friends != nullptr && friends->isFriend(uid);
}

bool inKingdom() {
    GuildInfoManager* guild = myAccount != nullptr ? myAccount->getPGuildInfoManager() : nullptr;
    return guild != nullptr && guild->isJoinGuild();
}

/** The room, when it is one with a chat-room row; else the default room. */
int knownRoom(int rmid) {
    if (rmid > 0 && ScDataManager::getInstance()->getChatRoomByRmid(rmid) != nullptr) return rmid;
    return global(kDefaultRoomKey);
}

int languageRoom() {
    ScDataManager* keeper = ScDataManager::getInstance();
    return keeper->getLanguageRmidByLgkey(keeper->getSettingScLanguageKey());
}

std::string lowered(std::string value) {
    for (char& c : value) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return value;
}

/** Puts `front` before the rows, in its order. */
void prepend(std::vector<ChatData*>& rows, const std::vector<ChatData*>& front) {
    std::vector<ChatData*> joined;
    joined.reserve(front.size() + rows.size());
    for (ChatData* line : front) joined.push_back(line);
    for (ChatData* line : rows) joined.push_back(line);
    rows.swap(joined);
}

void showCentred(BaseWindow* window) {
    if (window != nullptr) window->addAtSceneCenter(true, true);
}

}  // namespace

// --- life -------------------------------------------------------------------------------------

ChatLayer* ChatLayer::createChat() {
    auto* window = new (std::nothrow) ChatLayer();
    if (window == nullptr) return nullptr;
    if (!window->initWithChat()) {
        delete window;
        return nullptr;
    }
    window->autorelease();
    return window;
}

bool ChatLayer::initWithChat() {
    if (!initWindow(DataDef::bigNormalWindow, true) || content == nullptr) return false;
    delegate = this;
    setTag(kWindowTag);
    setName(kName);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    // The listener lives and dies with the content, a child of this window.
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        touchBegan(touch->getLocation());
        return true;
    };
    listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { touchEnded(); };
    listener->onTouchCancelled = listener->onTouchEnded;
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, content);
    return true;
}

ChatLayer::~ChatLayer() {
    AdvertManager::getInstance()->hideAds(AdvertChat, true);
    if (ChatDataInfo* model = ChatDataInfo::peekInstance()) {
        if (model->getMessageDelegate() == this) model->setMessageDelegate(nullptr);
    }
    unscheduleAllCallbacks();
    if (_channelMenu != nullptr) _channelMenu->setMenuListDelegate(nullptr);
    if (_playerMenu != nullptr) _playerMenu->setMenuListDelegate(nullptr);
    if (_inputBox != nullptr) _inputBox->setDelegate(nullptr);
    clearRows();
}

bool ChatLayer::isOpen() const {
    return !getIsClosing() && WindowManager::getInstance()->getWindowByTag(kWindowTag) == this;
}

void ChatLayer::windowMoveOver() {
    _homePosition = getPosition();
    ChatDataInfo::getInstance()->setMessageDelegate(this);
    enterRoom(openingRoom());
}

void ChatLayer::windowClose(BaseWindow*) {
    // The window's nodes go with the close: nothing timed may reach them afterwards.
    unscheduleAllCallbacks();
    AdvertManager::getInstance()->hideAds(AdvertChat, true);
    if (ChatDataInfo* model = ChatDataInfo::peekInstance()) model->dissData();
}

int ChatLayer::openingRoom() {
    int rmid = ScDataManager::getInstance()->getChatlastrmid();
    if (rmid <= 0 || (rmid == global(kKingdomRoomKey) && !inKingdom())) rmid = languageRoom();
    return knownRoom(rmid);
}

const GameData::Chatroom* ChatLayer::room(int rmid) const {
    ScDataManager* keeper = ScDataManager::getInstance();
    const GameData::Chatroom* row = keeper->getChatRoomByRmid(rmid);
    return row != nullptr ? row : keeper->getChatRoomByRmid(global(kDefaultRoomKey));
}

std::string ChatLayer::roomName(int rmid) const {
    const GameData::Chatroom* row = room(rmid);
    return row != nullptr ? text(row->name) : std::string();
}

void ChatLayer::enterRoom(int rmid) {
    showEntering(rmid);
    clearRows();
    ChatDataInfo::getInstance()->changeChatRoom(rmid);
}

// --- entering, first lines, failure -----------------------------------------------------------

void ChatLayer::showEntering(int rmid) {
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
    if (_inputBox != nullptr) _inputBox->setEnabled(true);
    gateSending();
    startTimeRefresh();
}

void ChatLayer::contentChatServerFailure(ChatDataInfo* model) { changeChatRoomFailure(model); }

void ChatLayer::changeChatRoomFailure(ChatDataInfo*) {
    removeEntering();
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

void ChatLayer::retryPressed() {
    removeFailure();
    int rmid = ChatDataInfo::getInstance()->getRmid();
    if (rmid <= 0) rmid = languageRoom();
    rmid = knownRoom(rmid);
    showEntering(rmid);
    if (_list != nullptr) _list->setVisible(false);
    clearRows();
    if (_list != nullptr) _list->reloadData();
    scheduleOnce([rmid](float) { ChatDataInfo::getInstance()->changeChatRoom(rmid); }, kRetryDelay, "chatRetry");
}

// --- header line, input row, list -------------------------------------------------------------

void ChatLayer::createUpLabel(int rmid) {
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
    if (_inputBox->getTouchListener() != nullptr) _inputBox->getTouchListener()->setSwallowTouches(false);
    const GameData::Chatroom* row = room(ChatDataInfo::getInstance()->getRmid());
    _inputBox->setMaxLength(row != nullptr ? row->charlimit : 0);
    _inputBox->setDelegate(this);
    content->addChild(_inputBox, kListZ + 1);

    _sendButton = ButtonNormal::create(DataDef::ButtonShapeRevTrape, ScaleFactor::getIphoneIpadSize(kSendButtonSize), kBlue,
                                       text("TXT_BASE_SEND"), -1);
    if (_sendButton != nullptr) {
        _sendButton->setAnchorPoint(engine::Vec2(1.f, 0.f));
        _sendButton->setPosition(c.width - s(kSendButtonRight), s(kSendButtonY));
        _sendButton->addTouchListener([this](engine::Ref*, TouchType type) {
            if (type == TouchReleased) sendButtonPressed();
        });
        content->addChild(_sendButton, kListZ + 1);
    }
    gateSending();
}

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
    if (_inputCover != nullptr) return;
    _inputCover = engine::LayerColor::create(engine::Color4B(kCover.r, kCover.g, kCover.b, 255),
                                             _inputBox->getContentSize().width, _inputBox->getContentSize().height);
    _inputCover->setPosition(_inputBox->getPosition());
    content->addChild(_inputCover, kListZ + 2);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    engine::LayerColor* cover = _inputCover;
    // The listener lives and dies with the cover; it reads the function again at each tap.
    listener->onTouchBegan = [cover](engine::Touch* touch, engine::Event*) {
        if (!UiUtil::hasVisibleParents(cover) || cover->getParent() == nullptr) return false;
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
    const engine::Size size(s(kListWidth), s(kListHeight) - 2 * banner);
    _list = TableViewPet::create(this, size, ScrollViewPet::kDirectionVertical);
    if (_list == nullptr) return;
    _list->setVerticalFillOrder(TableViewPet::kFillTopDown);
    _list->setTableDelegate(this);
    _list->setPosition(0.f, s(kListY) + 2 * banner);
    content->addChild(_list, kListZ);
    _list->reloadData();
    scrollToBottom();
    placeBanner();
    AdvertManager::getInstance()->hideAds(AdvertChat, false);
}

void ChatLayer::placeBanner() {
    if (_list == nullptr) return;
    const engine::Vec2 edge = content->convertToWorldSpace(_list->getPosition());
    AdvertManager::getInstance()->setAdverPoint(AdvertChat, edge.x, edge.y);
}

void ChatLayer::scrollToBottom() {
    if (_list == nullptr) return;
    const float view = _list->getViewSize().height;
    const float height = _list->getContentSize().height;
    // Shorter rows than the view stay at its top.
    _list->setContentOffset(engine::Vec2(0.f, height < view ? view - height : 0.f));
}

void ChatLayer::startTimeRefresh() {
    if (_refreshing || _rows.empty()) return;
    _refreshing = true;
    schedule([this](float) { refreshTimes(); }, kRefreshSeconds, "chatTimes");
}

void ChatLayer::refreshTimes() {
    if (_list == nullptr) return;
    for (engine::TableViewCell* cell : _list->getCellsUsed()) {
        if (auto* row = dynamic_cast<ChatCell*>(cell->getChildByTag(kRowTag))) row->updataTimeLabel();
    }
}

// --- rows -------------------------------------------------------------------------------------

void ChatLayer::setRows(const std::vector<ChatData*>& lines) {
    for (ChatData* line : lines) line->retain();
    clearRows();
    _rows = lines;
}

void ChatLayer::clearRows() {
    std::vector<ChatData*> gone;
    gone.swap(_rows);
    for (ChatData* line : gone) line->release();
    _headerRow = false;
    _selectedRow = -1;
}

ssize_t ChatLayer::numberOfCellsInTableView(TableViewPet*) { return static_cast<ssize_t>(_rows.size()); }

engine::Size ChatLayer::tableCellSizeForIndex(TableViewPet*, ssize_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= _rows.size()) return engine::Size(s(kListWidth), 0.f);
    return engine::Size(s(kListWidth), ChatCell::rowHeight(_rows[static_cast<std::size_t>(index)]->getChattext()));
}

engine::TableViewCell* ChatLayer::tableCellAtIndex(TableViewPet* table, ssize_t index) {
    engine::TableViewCell* cell = table != nullptr ? table->dequeueCell() : nullptr;
    if (cell != nullptr) {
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
    ChatCell* row = ChatCell::create(static_cast<int>(index) + _parityOffset - (_headerRow ? 1 : 0));
    if (row == nullptr) return cell;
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
        default:
            row->setUid(line->getUid());
            row->createSyatem(line->getSendtime(), line->getChattext());
            break;
    }
    // The row lives in this window's list, so the handler never outlives the window.
    row->addTouchBeganListener([this](engine::Ref* sender, TouchType) { nameTapped(dynamic_cast<engine::Label*>(sender)); });
    cell->addChild(row, 0, kRowTag);
    if (_headerRow && index == 1) _savedRowColor = row->getRowColor();
    if (index == _selectedRow) row->changeColor();
    return cell;
}

ChatCell* ChatLayer::rowAt(ssize_t index) const {
    if (_list == nullptr) return nullptr;
    engine::TableViewCell* cell = _list->cellAtIndex(index);
    return cell != nullptr ? dynamic_cast<ChatCell*>(cell->getChildByTag(kRowTag)) : nullptr;
}

// --- pushed lines -----------------------------------------------------------------------------

void ChatLayer::addMeassageChat(ChatDataInfo* model) {
    if (model == nullptr || !isOpen() || _list == nullptr) return;
    float added = 0.f;
    for (ChatData* line : model->getAddMeassage()) {
        line->retain();
        _rows.push_back(line);
        added += ChatCell::rowHeight(line->getChattext());
    }
    const engine::Vec2 before = _list->getContentOffset();
    const float view = _list->getViewSize().height;
    _list->stopScroll();
    _list->reloadData();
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
    if (_touchInList && _pullArmed) startOlderLoad();
    _touchInList = false;
}

void ChatLayer::scrollViewDidScroll(ScrollViewPet* view) {
    _menuJustClosed = false;
    if (view == nullptr || view != _list) return;
    const float over = view->getContentOffset().y + view->getContentSize().height - view->getViewSize().height;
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
    prepend(_rows, {ChatData::createOwned()});
    _headerRow = true;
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
    _rows.front()->release();
    _rows.erase(_rows.begin());
    _headerRow = false;
    const std::vector<ChatData*> batch = model->getUpuaData();
    const int added = static_cast<int>(batch.size());
    // The placeholder went and the batch came, both above the selection.
    if (_selectedRow >= 0) _selectedRow += added - 1;
    // Each line goes on top in turn, so the batch's last line ends up first.
    std::vector<ChatData*> reversed(batch.rbegin(), batch.rend());
    for (ChatData* line : reversed) line->retain();
    prepend(_rows, reversed);
    const engine::Color3B stripe = added % 2 == 0 ? ChatCell::kEven : ChatCell::kOdd;
    _parityOffset = _savedRowColor == stripe ? 0 : -1;
    const engine::Vec2 before = _list->getContentOffset();
    _list->stopScroll();
    _list->reloadData();
    _list->setContentOffset(before);
}

// --- channels ---------------------------------------------------------------------------------

void ChatLayer::channelButtonPressed() {
    if (_menuJustClosed) {
        _menuJustClosed = false;
        return;
    }
    if (_channelMenu != nullptr) return;
    openChannelMenu();
}

void ChatLayer::openChannelMenu() {
    ScDataManager* keeper = ScDataManager::getInstance();
    const int fallback = global(kDefaultRoomKey);
    _channelRooms.clear();
    const int language = languageRoom();
    if (language > 0 && language != fallback && keeper->getChatRoomByRmid(language) != nullptr) {
        _channelRooms.push_back(language);
    }
    for (const char* key : {kDefaultRoomKey, kKingdomRoomKey, kPrivateRoomKey}) _channelRooms.push_back(global(key));
    std::vector<std::string> titles;
    for (int rmid : _channelRooms) {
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
    AdvertManager::getInstance()->hideAds(AdvertChat, true);
}

void ChatLayer::menuListIndex(MenuList* list) {
    if (list == nullptr) return;
    const int item = list->getMenuCurrIndex();
    if (list == _playerMenu) {
        playerChoice(item, _menuUid);
        return;
    }
    if (list != _channelMenu || item < 0 || static_cast<std::size_t>(item) >= _channelRooms.size()) return;
    const int rmid = _channelRooms[static_cast<std::size_t>(item)];
    if (rmid == ChatDataInfo::getInstance()->getRmid()) return;
    removeFailure();
    if (rmid == global(kKingdomRoomKey) && !inKingdom()) {
        toast(text("TXT_CHAT_KINGDOM_ROOM_TIPS1"), kOrange);
        return;
    }
    changeChnnel(rmid);
}

void ChatLayer::changeChnnel(int rmid) {
    removePullLabel();
    _touchBeganInside = false;
    _pullArmed = false;
    if (_list != nullptr) _list->setVisible(false);
    const GameData::Chatroom* row = room(rmid);
    if (_inputBox != nullptr) {
        _inputBox->setMaxLength(row != nullptr ? row->charlimit : 0);
        _inputBox->setText("");
        _inputBox->setEnabled(false);
    }
    if (_nameBg != nullptr) {
        _nameBg->removeFromParent();
        _nameBg = nullptr;
        resetInputBox();
        if (rmid == global(kPrivateRoomKey) && _nameTag != nullptr && _inputBox != nullptr) {
            const float width = _nameTag->getContentSize().width;
            _inputBox->setPositionX(s(kBoxAt.x) + width + s(kNameTagGap));
            _inputBox->setContentSize(engine::Size(s(kBoxSize.width) - width - s(kNameTagNarrow), _inputBox->getContentSize().height));
            _inputBox->setText(" ");
        }
    }
    enterRoom(rmid);
    if (_list != nullptr) _list->reloadData();
    createUpLabel(rmid);
}

// --- the private addressee --------------------------------------------------------------------

void ChatLayer::resetInputBox() {
    if (_inputBox == nullptr) return;
    _inputBox->setPosition(s(kBoxAt.x), s(kBoxAt.y));
    _inputBox->setContentSize(ScaleFactor::getIphoneIpadSize(kBoxSize));
}

void ChatLayer::nameTapped(engine::Label* name) {
    if (name == nullptr || _inputBox == nullptr) return;
    ChatCell* row = nullptr;
    for (engine::Node* node = name->getParent(); node != nullptr && row == nullptr; node = node->getParent()) {
        row = dynamic_cast<ChatCell*>(node);
    }
    if (row == nullptr) return;
    resetInputBox();
    _cellTouchesOn = false;
    if (_nameTag != nullptr) _nameTag->removeFromParent();
    if (_nameBg != nullptr) _nameBg->removeFromParent();
    _targetName = name->getString();
    _targetUid = row->getUid();
    _inputBox->setText(" ");

    _nameBg = UiUtil::getScale9SpriteForFrameName(kBoxFrame);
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
    _inputBox->setPositionX(s(kBoxAt.x) + width + s(kNameTagGap));
    _inputBox->setContentSize(engine::Size(s(kBoxSize.width) - width - s(kNameTagNarrow), s(kBoxSize.height)));
    if (!_watchingName) {
        _watchingName = true;
        schedule([this](float dt) { deleteName(dt); }, "chatDeleteName");
    }
}

void ChatLayer::deleteName(float) {
    if (_targetName.size() < kNameDropBytes || _inputBox == nullptr || !_inputBox->getText().empty()) return;
    dropAddressee();
}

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
        toast(text("TXT_CHAT_CHARACTER_MIN_TIPS"), kRed);
    } else if (!_sendingAllowed) {
        toast(UiUtil::stringByReplacingOccurrencesOfString(text("TXT_CHATROOM_MESSAGEWARNING_INTERVAL"), "<$1>",
                                                           std::to_string(interval).c_str()),
              kOrange);
    } else {
        const std::string code = myAccount != nullptr ? myAccount->getIncode() : std::string();
        // An empty code would be found in every text.
        if (!code.empty() && lowered(line).find(lowered(code)) != std::string::npos) {
            showInviteDialog(code);
            return;
        }
        if (interval > 0) {
            _sendingAllowed = false;
            scheduleOnce([this](float) { _sendingAllowed = true; }, static_cast<float>(interval), "chatInterval");
        }
        sendLine(line);
    }
}

void ChatLayer::sendLine(const std::string& line) {
    ChatData* echo = ChatData::createOwned();
    echo->setUid(myAccount != nullptr ? myAccount->getUid() : 0);
    echo->setUserexp(myAccount != nullptr ? myAccount->getExp() : 0);
    echo->setViplevel(myAccount != nullptr ? myAccount->getVip() : 0);
    echo->setSendtime(TimeManager::getInstance()->getCurrentTime());
    echo->setChattext(line);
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
    frame->Add(static_cast<int>(body.size()));
    frame->AddEx(body.data(), static_cast<int>(body.size()));
    ChatDataInfo::getInstance()->sendMeassage(frame);

    layoutForGrowth(0.f);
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
    dialog->btnCallBack = [code](const std::string&, BaseButton*, TouchType) {
        const std::string share = UiUtil::getKeyForNumber("TXT_SNS_SHARE_TEXT", ScDataManager::getInstance()->getChid());
        JniToAndroid::call_share(UiUtil::stringByReplacingOccurrencesOfString(share, "<$1>", code.c_str()).c_str());
    };
    dialog->addAtSceneCenter(true, true);
}

// --- rows touched, the player menu ------------------------------------------------------------

void ChatLayer::tableCellTouched(TableViewPet*, engine::TableViewCell* cell) {
    if (!_cellTouchesOn) {
        _cellTouchesOn = true;
        return;
    }
    if (cell == nullptr) return;
    const ssize_t index = cell->getIdx();
    auto* row = dynamic_cast<ChatCell*>(cell->getChildByTag(kRowTag));
    if (row == nullptr || index < 0 || static_cast<std::size_t>(index) >= _rows.size()) return;
    if (!_menuJustClosed) {
        if (ChatCell* old = rowAt(_selectedRow)) old->restoreColor();
        row->changeColor();
        _selectedRow = static_cast<int>(index);
    }
    const int sender = _rows[static_cast<std::size_t>(index)]->getUid();
    const int own = myAccount != nullptr ? myAccount->getUid() : 0;
    if (row->getNameLabel() != nullptr && sender != own) createTouchCellIdx(row, sender);
}

void ChatLayer::createTouchCellIdx(ChatCell* row, int sender) {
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
    if (isLocked(visit) && isShown(visit)) menu->setLabelColor(0, kUnavailable);
    const ZQUserGameFunction* befriending = userFunction(kFriendFunction);
    if (!friendSender && isLocked(befriending) && isShown(befriending)) menu->setLabelColor(2, kUnavailable);

    engine::Label* name = row->getNameLabel();
    const engine::Rect box = name->getBoundingBox();
    const engine::Vec2 right = content->convertToNodeSpace(
        name->getParent()->convertToWorldSpace(engine::Vec2(box.getMaxX(), box.getMidY())));
    menu->setPosition(right.x, right.y - (right.y >= s(kMenuFarDrop) ? s(kMenuFarDrop) : s(kMenuNearDrop)));
    menu->setMenuListDelegate(this);
    content->addChild(menu, kMenuZ);
    _playerMenu = menu;
    _menuUid = sender;
    _visitChosen = false;
}

void ChatLayer::playerChoice(int item, int uid) {
    switch (item) {
        case 0:
            _visitChosen = true;
            if (_playerMenu != nullptr) _playerMenu->setMenuListDelegate(nullptr);
            engine::NotificationCenter::getInstance()->postNotification(MenuList::kVisitNotification,
                                                                        engine::Integer::create(uid));
            break;
        case 1:
            showCentred(PetPartnerManeger::createInfo(uid));
            break;
        case 2:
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
    const ZQUserGameFunction* function = userFunction(kFriendFunction);
    if (isLocked(function)) {
        if (isShown(function)) toast(text(function->getGameFunction()->getTarget()), kOrange);
        return;
    }
    if (!UiUtil::isFriendsNumMax()) return;
    OperationSceneServerLogic::requestUserAddPlayerFriend(uid);
    toast(text("TXT_ADD_FRIEND_TIPS"), kRequestSent);
}

void ChatLayer::closePlayerMenu() {
    // Removing it while this window is its delegate tells menuListCloseDelegate.
    if (_playerMenu != nullptr) _playerMenu->removeFromParent();
}

void ChatLayer::menuListCloseDelegate() {
    _channelMenu = nullptr;
    _playerMenu = nullptr;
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
    if (keyboard > 0.f) setPosition(_homePosition.x, _homePosition.y + keyboard);
    _cellTouchesOn = false;
    _shield.raise();
}

void ChatLayer::editBoxEditingDidEnd(engine::EditBox*) {
    AdvertManager::getInstance()->hideAds(AdvertChat, false);
    if (guestDialogOpen()) return;
    setPosition(_homePosition);
    scheduleOnce([this](float) { _cellTouchesOn = true; }, kTouchesBackDelay, "chatTouchesBack");
    _shield.lower();
    placeBanner();
}

void ChatLayer::editBoxTextChanged(engine::EditBox* box, const std::string& typed) {
    if (box == nullptr) return;
    const float lineWidth = _nameTag != nullptr ? s(kBoxLineWidthWithName) - _nameTag->getContentSize().width : s(kBoxLineWidth);
    const float height = std::max(
        UiUtil::getTTFFontSize(typed, UiUtil::getSystemSize(kBoxFont), static_cast<int>(std::max(lineWidth, 1.f))).height,
        s(kBoxSize.height));
    box->setContentSize(engine::Size(box->getContentSize().width, height));
    layoutForGrowth(height - s(kBoxSize.height));
}

void ChatLayer::layoutForGrowth(float growth) {
    const float change = growth - _growth;
    _growth = growth;
    const float banner = AdvertManager::getInstance()->getAdverHeight(AdvertChat);
    if (_list != nullptr) {
        _list->setViewSize(engine::Size(_list->getViewSize().width, s(kListHeight) - growth - 2 * banner));
        _list->setPositionY(s(kListY) + growth + 2 * banner);
    }
    if (_panel != nullptr) {
        _panel->setContentSize(engine::Size(_panel->getContentSize().width, s(kPanelHeight) + growth));
    }
    if (_channelButton != nullptr) _channelButton->setPositionY(_channelButton->getPositionY() + change);
    if (_sendButton != nullptr) _sendButton->setPositionY(_sendButton->getPositionY() + change);
    if (_nameBg != nullptr) _nameBg->setContentSize(engine::Size(_nameBg->getContentSize().width, s(kBoxSize.height) + growth));
    if (growth == 0.f && _inputBox != nullptr) {
        _inputBox->setContentSize(engine::Size(_inputBox->getContentSize().width, s(kBoxSize.height)));
    }
}
