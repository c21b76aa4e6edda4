// InviteWindow and InviteCell: the window's layout, the code's check, send, answer and retry, the keyboard shield, the reward cells, tips and exchange.
#include "App/InviteWindow.h"

#include <climits>
#include <cmath>
#include <new>
#include <regex>

#include "App/Bridges/HelpshiftBridge.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "Foundation/StringHelper.h"
#include "UI/PromptBox.h"
#include "UI/UiUtil.h"
#include "Model/GiftInviteManager.h"
#include "Model/ItemManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQItemInfo.h"
#include "Model/ZQUserCount.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/ButtonNormal.h"
#include "UI/ButtonType.h"
#include "UI/ClewFont.h"
#include "UI/CommonDialog.h"
#include "UI/LoadingSprite.h"
#include "UI/PromptBox.h"
#include "UI/TouchShield.h"
#include "UI/UiShorthands.h"
#include "UI/UiUtil.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Boxed.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "engine/ui/TableViewCell.h"

namespace {

// Layout numbers, in reference-screen units.
constexpr float kSmallFont = 17.f;
constexpr float kLineFont = 20.f;
constexpr float kInvitedBelowTop = 83.f;
constexpr float kCountBelowTop = 107.f;
constexpr float kInputLabelY = 170.f;
constexpr float kInputLabelMargin = 10.f;
const engine::Size kInfoButton(44.f, 40.f);
constexpr float kInfoMargin = 12.f;
const engine::Size kSeparator(4.f, 273.5f);
constexpr float kSeparatorX = 60.f;
constexpr float kSeparatorY = 196.f;
constexpr float kRowBelowLabel = 12.f;
constexpr int kRowZ = 22;
const engine::Size kBox(230.f, 46.f);
constexpr int kBoxFont = 20;
constexpr int kBoxFontLater = 22;
constexpr int kBoxMaxLength = 6;
constexpr float kBoxButtonGap = 6.f;
const engine::Size kButton(138.f, 47.f);
constexpr int kSpinnerSize = 40;
const engine::Vec2 kSpinnerOffset(220.f, -20.f);
constexpr float kRetryY = 80.f;
const engine::Size kTable(621.f, 136.f);
const engine::Vec2 kTableAt(20.f, 210.f);
constexpr int kTableZ = 2;
const engine::Size kCellSize(164.f, 132.f);
constexpr float kCountGap = 2.f;
constexpr float kShieldDelay = 0.1f;  // seconds
constexpr float kTipX = 52.f;
constexpr float kTipY = 180.f;
const engine::Size kCell(142.f, 112.f);
constexpr float kIconFit = 48.f;
constexpr float kAmountGap = 2.f;
constexpr float kAmountFont = 22.f;
constexpr float kGroupX = 92.f;
constexpr float kGroupY = 110.f;
constexpr float kExchangeY = 30.f;
constexpr int kPriceZ = 100;
constexpr float kPressScale = 0.9f;
constexpr float kPressSeconds = 0.03f;
constexpr float kReleaseSeconds = 0.1f;
constexpr int kTipItem = 1000;
constexpr int kTipItemWithText = 3000;

const engine::Color3B kBlue(90, 170, 197);
const engine::Color3B kWaiting(183, 184, 174);
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kGrey(102, 102, 102);
const engine::Color3B kNone(173, 51, 51);
const engine::Color3B kBoxText(51, 51, 51);
const engine::Color3B kReceived(170, 249, 255);
const engine::Color3B kTooFew(242, 146, 40);
const engine::Color3B kPrice(153, 153, 153);
const engine::Color3B kOk(126, 210, 34);
constexpr const char* kBoxFrame = "9sprites_editbox01_background.png";
constexpr const char* kBoxFontName = "Arial-BoldMT";
constexpr const char* kSeparatorFrame = "separator_background01.png";
constexpr const char* kInfoFrame = "button_style_revtrape_small.png";
constexpr const char* kInfoIcon = "icon_info.png";
constexpr const char* kFaq = "41";

engine::Label* label(const std::string& value, float size, const engine::Color3B& colour) {
    return UiUtil::createWithBMFont(value, size, colour);
}

// The size as drawn in the parent, with the node's own scale applied. Labels and icons here may be
// scaled, so laying them out side by side by plain content size would leave gaps or overlaps.
engine::Size scaledSize(const engine::Node* n) {
    return engine::Size(n->getContentSize().width * n->getScaleX(), n->getContentSize().height * n->getScaleY());
}

ZQUserCount* counts() { return myAccount != nullptr ? myAccount->getUserCount() : nullptr; }

// Confirmed invitations minus those already spent: 5 confirmed and 3 spent leave 2. Without an
// account or its counts the result is 0.
int availableNow() {
    const ZQUserCount* c = counts();
    return c != nullptr ? c->getInuserok() - c->getInuseruse() : 0;
}

/** Six ASCII letters or digits; checked on the bytes, before anything else sees the code. */
bool isWellFormedCode(const std::string& code) {
    static const std::regex pattern("^[A-Za-z0-9]+$");
    // The length is tested first, so the pattern sees six bytes at most. "AB12C" fails on length,
    // and an accented letter fails the pattern because its UTF-8 bytes lie outside the ASCII
    // ranges.
    return code.size() == 6 && std::regex_match(code, pattern);
}

// The colour of a button doubles as its state: kWaiting means that a press must not send anything.
// touchReceive and touchChange both rely on this, so changing a button's colour for looks alone
// also changes what it does.
bool isWaitingColour(const engine::Color3B& c) { return c == kWaiting; }

// Null when there is no account, no item manager or no such item; callers test the result before
// using its texts.
const ZQItemInfo* itemOf(int iiid) {
    if (myAccount == nullptr || myAccount->getItemManager() == nullptr) return nullptr;
    return myAccount->getItemManager()->getItemInfoForIiid(iiid);
}

} // namespace

// --- a reward cell -------------------------------------------------------------------------

InviteCell* InviteCell::createCell(int index, ZQGiftInvite* reward, int available) {
    // Returns null when the reward is null, since initWithCell refuses it. A cell that fails to
    // set up gives back its creation reference here; a good one is autoreleased, so the caller has
    // to add it to a parent to keep it.
    auto* cell = new (std::nothrow) InviteCell();
    if (cell == nullptr) return nullptr;
    if (!cell->init() || !cell->initWithCell(index, reward, available)) {
        cell->release();
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

// The group, the button and the price label have to exist before fillGroup runs, because it fills
// the group and looks up the other two by tag. addtouch hangs its listener on the group and so
// comes after it as well.
bool InviteCell::initWithCell(int index, ZQGiftInvite* reward, int available) {
    if (reward == nullptr) return false;
    setContentSize(engine::Size(s(kCell.width), s(kCell.height)));
    _group = engine::Node::create();
    _group->setName(kGroupName);
    _group->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    addChild(_group);

    ButtonNormal* button = ButtonNormal::create(DataDef::ButtonShapeRevTrape, engine::Size(s(kButton.width), s(kButton.height)),
                                                kBlue, text("TXT_BASE_EXCHANGE"), -1);
    if (button != nullptr) {
        button->setPosition(s(kButton.width) / 2, s(kExchangeY) + s(kButton.height) / 2);
        button->setSwallowTouchbutton(false);
        button->addTouchListener([this](engine::Ref* sender, TouchType t) {
            if (t == TouchReleased) touchChange(sender);
        });
        addChild(button, 1, kButtonTag);
    }
    // Created empty; fillGroup writes the text, both now and when the cell is reused.
    engine::Label* price = label("", kLineFont, kPrice);
    price->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    price->setPosition(getContentSize().width / 2, 0.f);
    addChild(price, kPriceZ, kPriceTag);
    fillGroup(index, reward, available);
    addtouch();
    return true;
}

ButtonNormal* InviteCell::getButton() const { return dynamic_cast<ButtonNormal*>(getChildByTag(kButtonTag)); }

// Serves the first fill and the reuse of a cell alike. The icon and amount are rebuilt, while the
// button, price label and touch listener stay and are merely updated. The reward is not retained
// here: the window holds a reference to it for as long as it lives.
void InviteCell::fillGroup(int index, ZQGiftInvite* reward, int available) {
    _reward = reward;
    // The tag carries the row's index to toucheCellShowProbox, which looks the reward up by it, so
    // it must be renewed whenever the cell shows another row.
    _group->setTag(index);
    _group->removeAllChildren();
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(UiUtil::getResourceIconName(reward->getGet1id()));
    if (icon == nullptr) icon = engine::Sprite::create();  // a missing picture leaves a blank icon
    const engine::Size frame = icon->getContentSize();
    // The longer side is fitted to s(48) and the proportions are kept: if s(48) is 48, a 96 by 64
    // frame gets the factor 0.5 and is drawn 48 by 32. An empty frame skips this, which avoids a
    // division by zero.
    if (frame.width > 0 && frame.height > 0) icon->setScale(s(kIconFit) / std::max(frame.width, frame.height));
    const engine::Size iconSize = scaledSize(icon);
    icon->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    _group->addChild(icon, 0, kIconTag);
    engine::Label* amount = label(" x" + std::to_string(reward->getGet1value()), kAmountFont, kBlue);
    amount->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    _group->addChild(amount, 0, kAmountTag);
    const engine::Size amountSize = scaledSize(amount);
    // The taller of the two sets the group's height, and both are centred on half of it, so the
    // icon and its amount share one middle line whichever is larger.
    const float height = std::max(iconSize.height, amountSize.height);
    icon->setPosition(0.f, height / 2);
    amount->setPosition(iconSize.width + s(kAmountGap), height / 2);
    _group->setContentSize(engine::Size(iconSize.width + s(kAmountGap) + amountSize.width, height));
    _group->setPosition(s(kGroupX), s(kGroupY) + iconSize.height / 2);

    // This decides whether the exchange is open: with 2 invitations available a reward that costs
    // 3 gets the waiting colour, and one that costs 2 stays blue. The colour is not updated by
    // itself when the count changes; the table has to reload for that.
    if (ButtonNormal* button = getButton()) button->setColor(available >= reward->getInvite() ? kBlue : kWaiting);
    if (auto* price = dynamic_cast<engine::Label*>(getChildByTag(kPriceTag))) {
        price->setString(std::to_string(reward->getInvite()) + " " + text("TXT_BASE_PLAYER"));
    }
}

// With a null reward the cell keeps the content it had.
void InviteCell::updataInvite(int index, ZQGiftInvite* reward, int available) {
    if (reward == nullptr || _group == nullptr) return;
    fillGroup(index, reward, available);
}

void InviteCell::addtouch() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // The touch is not claimed, so the table beneath can still scroll when a drag starts on the
    // icon.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        // A listener still gets touches while its node or a parent is hidden, so visibility is
        // tested here.
        if (!UiUtil::hasVisibleParents(_group) || !_group->isVisible()) return false;
        const engine::Vec2 p = _group->convertToNodeSpace(touch->getLocation());
        const engine::Size g = _group->getContentSize();
        // The area is in the group's own coordinates, with the origin at its lower left corner.
        // For a group of 80 by 48 it runs from -20 to 60 across and from -24 to 72 upwards.
        const engine::Rect area(-g.width / 4, -g.height / 2, g.width, 2 * g.height);
        if (!area.containsPoint(p)) return false;
        _group->runAction(engine::ScaleTo::create(kPressSeconds, kPressScale));
        if (_began) _began(this, TouchBegan);
        return true;
    };
    // A move reports to the same handler as the release, so the tip closes as soon as the finger
    // drags, while the icon stays shrunk until the touch ends.
    listener->onTouchMoved = [this](engine::Touch*, engine::Event*) {
        if (_ended) _ended(this, TouchMoved);
    };
    listener->onTouchEnded = [this](engine::Touch*, engine::Event*) {
        _group->runAction(engine::ScaleTo::create(kReleaseSeconds, 1.f));
        if (_ended) _ended(this, TouchReleased);
    };
    // The listener is tied to the group and goes away with it, so the captured cell is not called
    // after its group is destroyed.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, _group);
}

void InviteCell::touchChange(engine::Ref* sender) {
    auto* button = dynamic_cast<ButtonNormal*>(sender);
    if (button == nullptr || _reward == nullptr) return;
    // The colour set by fillGroup is the test here; the counts are not read again.
    if (isWaitingColour(button->getColor())) {
        toastKey("TXT_INVITE_REWARDS_EXCHANGE_USER_NO", kTooFew);
        return;
    }
    std::string body = text("TXT_INVITE_REWARDS_EXCHANGE_CONTENT");
    // The placeholders take the price in invitations, the amount and the item's name, in that
    // order. A reward of 50 pieces for 3 invitations puts 3 in the first and 50 in the second.
    body = StringHelper::replaceAll(body, "<$1>", std::to_string(_reward->getInvite()));
    body = StringHelper::replaceAll(body, "<$2>", std::to_string(_reward->getGet1value()));
    if (const ZQItemInfo* item = itemOf(_reward->getGet1id())) body = StringHelper::replaceAll(body, "<$3>", text(item->getName()));
    ButtonType left;
    left.caption = text("TXT_BASE_CANCEL");
    left.buttonColor = kBlue;
    ButtonType right;
    right.caption = text("TXT_BASE_OK");
    right.buttonColor = kOk;
    CommonDialog* dialog =
        CommonDialog::CreateWaringDlg(text("TXT_INVITE_REWARDS_EXCHANGE_TITLE"), body, "", &left, &right, false);
    if (dialog == nullptr) return;
    // Only the id travels with the dialog: the cell may be recycled while it is open.
    const int giid = _reward->getGiid();
    dialog->btnCallBack = [dialog, giid](const std::string& name, BaseButton*, TouchType) {
        // Just the right-hand button redeems, but whichever button is pressed closes the dialog.
        // The toast does not wait for an answer from the server.
        if (name == CommonDialog::kRightName) {
            OperationSceneServerLogic::requestChangeInvite(giid);
            toastKey("TXT_YOU_HAVE_RECEIVED_REWARDS", kReceived);
            // Posted after the request, so that upuadaInser reads the counts as they stand once
            // that call has returned, then redraws the count line and the button colours.
            engine::NotificationCenter::getInstance()->postNotification(InviteWindow::kCountNotification);
        }
        // This comes last because the callback belongs to the dialog: once the dialog is gone, its
        // captured values must not be used.
        dialog->removeWindowFromParent();
    };
    dialog->addAtSceneCenter(true, true);
}

// --- the window ----------------------------------------------------------------------------

InviteWindow* InviteWindow::createIntite() {
    // A window whose setup fails is released at once, so the destructor also has to cope with one
    // that is only partly built.
    auto* window = new (std::nothrow) InviteWindow();
    if (window == nullptr) return nullptr;
    if (!window->initWithInvite()) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

// The window holds its own reference to an open tip and to each reward, and both are given back
// here. Observers and timers must go too, or the notification centre or the scheduler could call a
// window that no longer exists.
InviteWindow::~InviteWindow() {
    if (_promptBox != nullptr) {
        _promptBox->removeFromParent();
        _promptBox->release();
        _promptBox = nullptr;
    }
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    unscheduleAllCallbacks();
    for (ZQGiftInvite* reward : _rewards) reward->release();
}

bool InviteWindow::initWithInvite() {
    // initWindow has to succeed first, as everything below is placed in content and measured
    // against its size.
    if (!initWindow(DataDef::smallNormalWindow, text("TXT_INVITE_REWARDS").c_str(), true) || content == nullptr) {
        return false;
    }
    setTag(kWindowTag);
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    // The server's answer to a code comes back through this notification rather than as a result
    // of the send, so the window must be registered before a code can be sent.
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(InviteWindow::requestInvite), kAnswerNotification, nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(InviteWindow::upuadaInser), kCountNotification, nullptr);
    if (myAccount != nullptr && myAccount->getPGiftInviteManager() != nullptr) {
        _rewards = myAccount->getPGiftInviteManager()->getGiftInviteScVector();
        // The list holds raw pointers, so each reward is retained to stay valid even if the
        // manager drops it while the window is open. The destructor releases them.
        for (ZQGiftInvite* reward : _rewards) reward->retain();
    }
    const engine::Size c = content->getContentSize();

    engine::Label* invited = label(text("TXT_INVITE_REWARDS_SUCCESSFULLY_INVITED"), kSmallFont, engine::Color3B::WHITE);
    invited->setPosition(c.width / 2, c.height - s(kInvitedBelowTop));
    content->addChild(invited);
    // On this first call neither the count line nor the table exists yet, so nothing is removed or
    // reloaded.
    createTiledNode();

    engine::Label* inputLabel = UiUtil::createWithBMFont(text("TXT_INVITE_REWARDS_INPUT_INVITATION_CODE"), kSmallFont,
                                                         engine::Color3B::WHITE, engine::TextHAlignment::CENTER,
                                                         static_cast<int>(c.width - s(kInputLabelMargin)));
    inputLabel->setPosition(c.width / 2, s(kInputLabelY));
    content->addChild(inputLabel);

    if (ButtonNormal* info = ButtonNormal::createWithFrameName(kInfoFrame, engine::Size(s(kInfoButton.width), s(kInfoButton.height)),
                                                               kBlue, kInfoIcon, true)) {
        info->setName(kInfoName);
        info->setPosition(c.width - s(kInfoMargin) - s(kInfoButton.width) / 2, s(kInfoMargin) + s(kInfoButton.height) / 2);
        info->addTouchListener([](engine::Ref*, TouchType t) {
            if (t == TouchReleased) HelpshiftBridge::showSingleFAQ(kFaq);
        });
        content->addChild(info);
    }

    // The line is made of two halves that meet in the middle. In reference units each is 273.5
    // long: the second starts at 60 and ends at 333.5, where the first begins and runs on to 607.
    const engine::Vec2 separatorAt[] = {{s(kSeparatorX) + s(kSeparator.height), s(kSeparatorY)}, {s(kSeparatorX), s(kSeparatorY)}};
    for (int i = 0; i < 2; ++i) {
        engine::Sprite* line = engine::Sprite::createWithSpriteFrameName(kSeparatorFrame);
        if (line == nullptr) continue;
        const engine::Size frame = line->getContentSize();
        if (frame.width > 0 && frame.height > 0) {
            // The sprite is turned by a quarter below, so the x scale sets the thickness of the
            // line and the y scale its length.
            line->setScaleX(s(kSeparator.width) / frame.width);
            line->setScaleY(s(kSeparator.height) / frame.height);
        }
        line->setAnchorPoint(engine::Vec2(0.5f, 1.f));
        line->setRotation(-90.f);
        line->setFlippedX(true);
        // After the turn, the y flip mirrors the half along its length, which makes the two halves
        // symmetrical about the point where they meet.
        if (i == 1) line->setFlippedY(true);
        line->setPosition(separatorAt[i]);
        content->addChild(line);
    }

    // The upper edge of whatever stands below the label. In reference units, a label 20 high
    // centred at 170 gives 170 - 10 - 12 = 148. It is kept in a member because showReceived needs
    // the same place later, after the input row has gone.
    _rowTop = inputLabel->getPositionY() - scaledSize(inputLabel).height / 2 - s(kRowBelowLabel);
    // A positive id means that a code has already been redeemed, so the notice takes the place of
    // the input.
    if (myAccount != nullptr && myAccount->getInuid() > 0) {
        showReceived();
    } else {
        addInputRow(_rowTop);
    }

    // The window is the table's data source, and reloadData asks it for counts and cells at once.
    // The rewards must therefore be loaded before this point, and the delegate and fill order set
    // before the reload.
    _table = TableViewPet::create(this, engine::Size(s(kTable.width), s(kTable.height)), ScrollViewPet::kDirectionHorizontal);
    if (_table == nullptr) return false;
    _table->setTableDelegate(this);
    _table->setVerticalFillOrder(TableViewPet::kFillTopDown);
    _table->setPosition(s(kTableAt.x), s(kTableAt.y));
    content->addChild(_table, kTableZ);
    _table->reloadData();
    return true;
}

// If the box or the button can't be made, no row is added and _inputRow stays null; the window
// then opens without an input.
void InviteWindow::addInputRow(float top) {
    engine::EditBox* box = engine::EditBox::create(engine::Size(s(kBox.width), s(kBox.height)),
                                                   UiUtil::getScale9SpriteForFrameName(kBoxFrame));
    if (box == nullptr) return;
    box->setFontColor(kBoxText);
    box->setFont(kBoxFontName, static_cast<float>(UiUtil::getSystemSize(kBoxFont)));
    box->setFontSize(static_cast<float>(UiUtil::getSystemSize(kBoxFontLater)));
    box->setInputMode(engine::EditBox::InputMode::SINGLE_LINE);
    box->setMaxLength(kBoxMaxLength);
    box->setTag(kEditBoxTag);
    // As delegate the window receives each text change and copies it to _code. The send uses that
    // copy and does not ask the box.
    box->setDelegate(this);
    _receive = ButtonNormal::create(DataDef::ButtonShapeRevTrape, engine::Size(s(kButton.width), s(kButton.height)), kBlue,
                                    text("TXT_BASE_RECEIVE"), -1);
    if (_receive == nullptr) return;
    _receive->addTouchListener([this](engine::Ref* sender, TouchType t) {
        if (t == TouchReleased) touchReceive(sender);
    });
    // The row is as wide as the box, the gap and the button together: in reference units 230 + 6 +
    // 138 = 374. The button's centre then lies at 230 + 6 + 69 = 305.
    const engine::Size boxSize = box->getContentSize();
    _inputRow = engine::Node::create();
    _inputRow->setContentSize(engine::Size(boxSize.width + s(kBoxButtonGap) + s(kButton.width), boxSize.height));
    // Anchored at its upper edge, so the row hangs down from the given height, as the notice in
    // showReceived does.
    _inputRow->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    _inputRow->setPosition(content->getContentSize().width / 2, top);
    box->setPosition(boxSize.width / 2, boxSize.height / 2);
    _receive->setPosition(boxSize.width + s(kBoxButtonGap) + s(kButton.width) / 2, boxSize.height / 2);
    _inputRow->addChild(box);
    _inputRow->addChild(_receive);
    content->addChild(_inputRow, kRowZ);
}

void InviteWindow::showReceived() {
    engine::Label* received = label(text("TXT_INVITE_REWARDS_RECEIVED_AWARD"), kLineFont, kGrey);
    received->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    received->setPosition(content->getContentSize().width / 2, _rowTop);
    received->setName(kReceivedName);
    content->addChild(received);
}

// Builds the line of counts anew. With 5 invited, 3 confirmed and 1 spent, the first label shows 2
// available and the second mentions the 2 who have not yet reached the required level. With nobody
// pending the second label is left out.
void InviteWindow::createTiledNode() {
    const ZQUserCount* c = counts();
    const int ok = c != nullptr ? c->getInuserok() : 0;
    _available = availableNow();
    const int pending = c != nullptr ? c->getInuser() - ok : 0;
    if (_countLine != nullptr) {
        // A later call means that the counts may have changed. Reloading sends the cells through
        // tableCellAtIndex again, which recolours their buttons for the new number.
        if (_table != nullptr) _table->reloadData();
        _countLine->removeFromParent();
        _countLine = nullptr;
    }
    engine::Label* first = label(std::to_string(_available) + " " + text("TXT_BASE_PLAYER"), kLineFont,
                                 ok < 1 ? kNone : kBlue);
    first->setAnchorPoint(engine::Vec2(0.f, 1.f));
    _countLine = engine::Node::create();
    const engine::Size a = scaledSize(first);
    engine::Size size = a;
    if (pending >= 1) {
        const std::string required = StringHelper::replaceAll(text("TXT_INVITE_REWARDS_LEVEL_REQUIRED"), "<$1>", std::to_string(pending));
        engine::Label* second = label(" (" + required + ")", kLineFont, kGrey);
        second->setAnchorPoint(engine::Vec2(0.f, 1.f));
        const engine::Size b = scaledSize(second);
        // The line is as wide as both labels and the gap, so its middle anchor centres the pair as
        // a whole. Both labels hang from the upper edge of the taller one.
        size = engine::Size(a.width + s(kCountGap) + b.width, std::max(a.height, b.height));
        second->setPosition(a.width + s(kCountGap), size.height);
        second->setName("second");
        _countLine->addChild(second);
    }
    first->setPosition(0.f, size.height);
    first->setName("first");
    _countLine->addChild(first);
    _countLine->setContentSize(size);
    _countLine->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    const engine::Size cs = content->getContentSize();
    _countLine->setPosition(cs.width / 2, cs.height - s(kCountBelowTop));
    content->addChild(_countLine);
}

void InviteWindow::upuadaInser(engine::Ref*) { createTiledNode(); }

void InviteWindow::touchReceive(engine::Ref*) {
    // The waiting colour blocks a second send while the first one is still unanswered.
    if (_receive == nullptr || isWaitingColour(_receive->getColor())) return;
    if (!isWellFormedCode(_code)) {
        toastKey("TXT_INVITATION_CODE_ERROR_TIPS", kRed);
        return;
    }
    // The player's own code is caught here, before anything is sent.
    if (myAccount != nullptr && _code == myAccount->getIncode()) {
        toastKey("TXT_INVITATION_CODE_MYSELF_TIPS", kRed);
        return;
    }
    _receive->setColor(kWaiting);
    // Each send is watched afresh: after an error answer a new code must be able to time out.
    _answered = false;
    // An answer removes the spinner and clears the pointer, while a timeout merely hides it, so
    // either state can be met here.
    if (_spinner == nullptr) {
        // The offset counts from the row's anchor, the middle of its upper edge, and so puts the
        // spinner to the right of the row and a little lower.
        _spinner = LoadingSprite::createLoading(kSpinnerSize, _inputRow->getPosition() + engine::Vec2(s(kSpinnerOffset.x), s(kSpinnerOffset.y)));
        if (_spinner != nullptr) content->addChild(_spinner, kRowZ + 1);
    } else {
        _spinner->setVisible(true);
    }
    OperationSceneServerLogic::requestInvite(_code);
    // The timer repeats by nature; onceQequest takes itself off the schedule on its first run.
    schedule(ENGINE_SEL_SCHEDULE(InviteWindow::onceQequest), kAnswerSeconds);
}

// Handles the server's answer. A result of 0 means success; another number, a null or an object of
// another type counts as a failure.
void InviteWindow::requestInvite(engine::Ref* result) {
    _answered = true;
    if (_spinner != nullptr) {
        _spinner->removeFromParent();
        _spinner = nullptr;
    }
    const auto* boxed = dynamic_cast<engine::Integer*>(result);
    const int value = boxed != nullptr ? boxed->getValue() : -1;
    if (value != 0) {
        toastKey("TXT_INVITATION_CODE_ERROR_TIPS", kRed);
        // Blue opens the button again, so the player can correct the code, which is still in the
        // box.
        if (_receive != nullptr) _receive->setColor(kBlue);
        return;
    }
    toastKey("TXT_YOU_HAVE_RECEIVED_REWARDS", kReceived);
    // After a resend two answers may arrive. The row is gone by the second success, and stopping
    // here keeps the notice from being added twice.
    if (_inputRow == nullptr) return;
    _inputRow->removeFromParent();
    _inputRow = nullptr;
    // The button was a child of the row and goes with it. Both pointers are cleared because the
    // window holds no reference to either, and touchReceive tests this one.
    _receive = nullptr;
    showReceived();
}

// Runs when the waiting time is over. If no answer has come, the button keeps its waiting colour
// and the retry label becomes the way to send the code again.
void InviteWindow::onceQequest(float) {
    unschedule(ENGINE_SEL_SCHEDULE(InviteWindow::onceQequest));
    if (_answered) return;
    if (_spinner != nullptr) _spinner->setVisible(false);
    showRetry();
}

void InviteWindow::showRetry() {
    engine::Label* retry = label(text("TXT_GET_DATA_FAILED"), kLineFont, kNone);
    retry->setPosition(content->getContentSize().width / 2, s(kRetryY));
    retry->setName(kRetryName);
    content->addChild(retry, kRetryZ);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    // The label acts on the press itself. Returning false in every case means that no move or
    // release events follow for this touch.
    listener->onTouchBegan = [this, retry](engine::Touch* touch, engine::Event*) {
        if (!retry->isVisible()) return false;  // already used, leaving at the next frame
        // The bounding box is in the parent's coordinates, so the touch is converted to the
        // parent's space and not to the label's own.
        if (!retry->getBoundingBox().containsPoint(retry->getParent()->convertToNodeSpace(touch->getLocation()))) {
            return false;
        }
        // The resend carries no local reward: the first send already credited it.
        OperationSceneServerLogic::resendInvite(_code);
        if (_spinner != nullptr) _spinner->setVisible(true);
        // Hiding takes effect at once and blocks a second press, while the removal is left to an
        // action. The label and the listener that captures it thus stay alive until this callback
        // has returned.
        retry->setVisible(false);
        retry->runAction(engine::RemoveSelf::create(true));
        return false;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, retry);
}

// Until the first change the code is empty, which isWellFormedCode rejects.
void InviteWindow::editBoxTextChanged(engine::EditBox*, const std::string& value) { _code = value; }

void InviteWindow::editBoxEditingDidBegin(engine::EditBox* box) {
    const float k = box->getKeyboardHight();
    // Without a known keyboard height the window stays where it is, and no shield is raised.
    if (k <= 0) return;
    const engine::Size screen = engine::Director::getInstance()->getWinSize();
    // Lifts the window so that its lower edge rests on the keyboard: a keyboard 300 high and a
    // background 400 high put the centre at 500.
    setPosition(screen.width / 2, k + bgSize.height / 2);
    touch_shield::raise(kShieldTag);
}

void InviteWindow::editBoxEditingDidEnd(engine::EditBox* box) {
    const engine::Size screen = engine::Director::getInstance()->getWinSize();
    setPosition(screen.width / 2, screen.height / 2);
    // Clears the stored height, so that a later edit does not move the window by an outdated
    // value.
    box->setKeyboardHight(0);
    // On the shield itself, so it goes even when the window closes first.
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene != nullptr) touch_shield::lowerAfter(scene->getChildByTag(kShieldTag), kShieldDelay);
}

// The window's own list is counted, the same one that tableCellAtIndex and the tips index into.
ssize_t InviteWindow::numberOfCellsInTableView(TableViewPet*) { return static_cast<ssize_t>(_rewards.size()); }

engine::Size InviteWindow::tableCellSizeForIndex(TableViewPet*, ssize_t) {
    return engine::Size(s(kCellSize.width), s(kCellSize.height));
}

// The table recycles the plain outer cell, and the InviteCell inside travels with it and is found
// by its tag. The available number is read afresh for each cell, so a reload is enough to bring
// the buttons up to date.
engine::TableViewCell* InviteWindow::tableCellAtIndex(TableViewPet* table, ssize_t index) {
    ZQGiftInvite* reward = index >= 0 && static_cast<size_t>(index) < _rewards.size() ? _rewards[static_cast<size_t>(index)]
                                                                                       : nullptr;
    const int n = static_cast<int>(index);
    engine::TableViewCell* cell = table->dequeueCell();
    if (cell != nullptr) {
        if (auto* inner = dynamic_cast<InviteCell*>(cell->getChildByTag(kCellTag))) inner->updataInvite(n, reward, availableNow());
        return cell;
    }
    cell = engine::TableViewCell::create();
    // For an index outside the list the reward is null, createCell returns null and the outer cell
    // stays empty.
    if (InviteCell* inner = InviteCell::createCell(n, reward, availableNow())) {
        // The handlers are attached once, when the cell is made, and survive reuse. They receive
        // the cell itself, whose group tag tells which reward it shows at that moment.
        inner->addTouchBangenCell([this](engine::Ref* sender, TouchType) { toucheCellShowProbox(sender); });
        inner->addTouchEndCell([this](engine::Ref* sender, TouchType) { toucheCellDissProbox(sender); });
        cell->addChild(inner, 0, kCellTag);
    }
    return cell;
}

void InviteWindow::toucheCellShowProbox(engine::Ref* sender) {
    auto* cell = dynamic_cast<InviteCell*>(sender);
    // One tip at a time: while one is open, a touch on another cell changes nothing.
    if (_promptBox != nullptr || cell == nullptr || cell->getGroup() == nullptr || _table == nullptr) return;
    const engine::Node* group = cell->getGroup();
    const int index = group->getTag();
    if (index < 0 || static_cast<size_t>(index) >= _rewards.size()) return;
    const ZQGiftInvite* reward = _rewards[static_cast<size_t>(index)];
    const ZQItemInfo* item = itemOf(reward->getGet1id());
    if (item == nullptr) return;
    const engine::Size screen = engine::Director::getInstance()->getWinSize();
    const engine::Size c = content->getContentSize();
    const float cellX = cell->getParent() != nullptr ? cell->getParent()->getPositionX() : 0.f;
    // Turns the cell's place in the table into a screen position, starting from the left edge of
    // the centred window. The scroll offset is negative once scrolled, hence its absolute value is
    // subtracted. With a screen 1000 wide, content 600 wide, a cell at 328, an offset of -164 and
    // s(52) equal to 52, x is 200 + 328 + 52 - 164 = 416.
    const engine::Vec2 point((screen.width - c.width) / 2 + cellX + s(kTipX) - std::fabs(_table->getContentOffset().x),
                             (screen.height - c.height) / 2 + group->getPositionY() + s(kTipY) +
                                 group->getContentSize().height / 2);
    PromptBox* tip = nullptr;
    // The reward's type picks the texts: one kind shows the item's name alone, the other its
    // introduction together with the name. Other types get no tip.
    if (reward->getGet1type() == kTipItem) {
        tip = PromptBox::create(point, text(item->getName()), "");
    } else if (reward->getGet1type() == kTipItemWithText) {
        tip = PromptBox::create(point, text(item->getIntro()), text(item->getName()));
    }
    if (tip == nullptr) return;
    const float width = tip->getContentSize().width * tip->getScaleX();
    // A tip that would cross the right edge is turned to the left of the point: at x 900 and width
    // 200 on a screen 1000 wide it covers 700 to 900. If it would then cross the left edge, its
    // right side is set to its own width, so that it starts at 0.
    if (point.x + width > screen.width) {
        tip->setAnchorPoint(engine::Vec2(1.f, tip->getAnchorPoint().y));
        tip->setPosition(point);
        if (point.x - width < 0) tip->setPositionX(width);
    }
    // The window's own reference keeps the pointer valid even if the tip's parent drops it first;
    // toucheCellDissProbox or the destructor gives it back.
    tip->retain();
    _promptBox = tip;
}

// Called for moves as well as for the release, so it often finds no tip and returns. Clearing the
// pointer is what allows the next tip to open.
void InviteWindow::toucheCellDissProbox(engine::Ref*) {
    if (_promptBox == nullptr) return;
    _promptBox->removeFromParent();
    _promptBox->release();
    _promptBox = nullptr;
}
