// PetActivityInfo: the layout, the goal rows, the claims and purchases, the countdown and the scroll arbitration.
#include "Features/Shop/PetActivityInfo.h"

#include <cmath>
#include <new>
#include <string>

#include "Net/IOSPayManager.h"
#include "Features/Shop/ActivityRewards.h"
#include "Features/Shop/GetActivityReward.h"
#include "Features/Shop/RecordListLayer.h"
#include "Features/Shop/ShopLayer.h"
#include "Foundation/NetGlobals.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiShorthands.h"
#include "UI/UiUtil.h"
#include "Model/ActivityManager.h"
#include "Model/GoodsManager.h"
#include "Model/ModelShorthands.h"
#include "Model/ZQAccount.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/ButtonNormal.h"
#include "UI/LoadTouchDevour.h"
#include "UI/PromptBox.h"
#include "UI/UiUtil.h"
#include "UI/WindowManager.h"
#include "engine/base/Boxed.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"

namespace {

// Builds the detail window of one activity: a vertical list of goal rows under the activity's
// text, each complete row with a sideways strip of rewards and a button that follows the goal's
// state. A tap on that button claims, buys or leads to the shop; claims and purchases put up a
// wait overlay, and their answers return as notifications whose handlers take it down. Buttons and
// icons carry the goal's id as their tag, so each handler looks the goal up afresh instead of
// keeping a pointer. While a finger drags, the list and the strips switch each other off, and the
// lift switches both on again.
const engine::Color3B kPanel{241, 206, 141};
const engine::Color3B kDark{51, 51, 51};
const engine::Color3B kGrey{102, 102, 102};
const engine::Color3B kBlueText{61, 146, 173};
const engine::Color3B kRed{173, 51, 51};
const engine::Color3B kGreen{126, 210, 34};
const engine::Color3B kBlue{90, 170, 197};
const engine::Color3B kFormerPrice{153, 153, 153};
const engine::Color3B kFailed{255, 0, 0};
// Layout numbers here are unscaled; s() is applied where they are used, so scaling them here would
// apply it twice.
constexpr float kRowHeight = 134.f;
constexpr float kRowGap = 20.f;
// Must stay kIconSide plus kIconGap, 80 + 15 = 95: the icons advance by this step, while the
// strip's width is worked out from the other two.
constexpr float kIconStep = 95.f;
constexpr float kIconSide = 80.f;
constexpr float kIconGap = 15.f;
constexpr float kDragStep = 5.f;
constexpr int kShopClass = 1501;

// Null without an account, so the helpers below test the manager before using it.
ActivityManager* activities() { return myAccount != nullptr ? myAccount->getPActivityManager() : nullptr; }
GoodsManager* goodsManager() { return myAccount != nullptr ? myAccount->getPGoodsManager() : nullptr; }

engine::Label* bm(const std::string& t, float size, const engine::Color3B& colour) {
    return UiUtil::createWithBMFont(t, size, colour);
}
engine::Label* ttf(const std::string& t, int size, const engine::Color3B& colour, float wrap = 0) {
    return UiUtil::createTTF(t, UiUtil::getSystemSize(size), colour, engine::Size(wrap > 0 ? s(wrap) : 0, 0));
}

// Works on its own copy and replaces the first mark only: "Pack <$1>" with "3" becomes "Pack 3",
// and a title without the mark comes back unchanged.
std::string replaceMark(std::string title, const std::string& with) {
    const std::string mark = "<$1>";
    if (const size_t at = title.find(mark); at != std::string::npos) title.replace(at, mark.size(), with);
    return title;
}

// With no account or no count for the activity the sum reads as 0, so the label still shows an
// amount.
std::string sumText(int actid) {
    ActivityManager* manager = activities();
    const ZQUserActivityCount* count = manager != nullptr ? manager->getUserActivityCountGoalsgetForActid(actid) : nullptr;
    return std::to_string(count != nullptr ? count->getChargesum() : 0) + text("TXT_BASE_USDOLLAR");
}

// Null when the account or the goal is not there; callers must expect that, because the id comes
// from a tag set when the row was built.
ZQUserActivityGoals* goalOf(int agid) {
    ActivityManager* manager = activities();
    return manager != nullptr ? manager->getUserActivityGoalsgetForAgid(agid) : nullptr;
}

const ZQUserGoods* storeGoods(const ZQActivityGoals* row) {
    GoodsManager* goods = goodsManager();
    return goods != nullptr && row != nullptr ? goods->getGoodsInfoProhibitForGoodsid(row->getGoodsid()) : nullptr;
}

}  // namespace

PetActivityInfo* PetActivityInfo::createObject(ZQActivity* activity) {
    if (activity == nullptr) return nullptr;
    auto* window = new (std::nothrow) PetActivityInfo();
    if (window == nullptr) return nullptr;
    if (!window->initwithobject(activity)) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

PetActivityInfo::~PetActivityInfo() {
    // The observers are added once in initwithobject, not on each enter, so they are removed here
    // rather than in onExit.
    engine::NotificationCenter::getInstance()->removeObserver(this, "ACTIVITY_GOALS_RECEIVE");
    engine::NotificationCenter::getInstance()->removeObserver(this, "ACTIVITY_IAP");
    unschedule(ENGINE_SEL_SCHEDULE(PetActivityInfo::timeUpdate));
    activity_rewards::removeTooltip(_tooltip);
    if (_activity != nullptr) _activity->release();
}

bool PetActivityInfo::initwithobject(ZQActivity* activity) {
    _activity = activity;
    // Taken before anything can fail: a failed init still ends in the destructor, which gives this
    // reference back.
    _activity->retain();
    engine::Node* panel = activity_lists::layoutDetail(this, kName);
    if (panel == nullptr) return false;
    createScrollview();
    if (_mainView == nullptr) return false;
    panel->addChild(_mainView, 12);
    createTiled();
    createTime();
    // createTime has already refreshed the label once. For an activity that is over, this timer
    // still starts, and its first tick stops it again.
    schedule(ENGINE_SEL_SCHEDULE(PetActivityInfo::timeUpdate), 1.0f);
    auto* centre = engine::NotificationCenter::getInstance();
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(PetActivityInfo::activityReceive), "ACTIVITY_GOALS_RECEIVE", nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(PetActivityInfo::activityIap), "ACTIVITY_IAP", nullptr);
    return true;
}

void PetActivityInfo::onEnter() {
    BaseWindow::onEnter();
    if (_releaseWatch != nullptr) return;
    // Ahead of the views, which may swallow their touches, and taking none itself: every lift
    // frees both kinds of view again.
    _releaseWatch = engine::EventListenerTouchOneByOne::create();
    _releaseWatch->setSwallowTouches(false);
    // Accepting every press is what brings the ended and cancelled callbacks; returning false
    // would leave the views frozen after a drag.
    _releaseWatch->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    _releaseWatch->onTouchEnded = [this](engine::Touch*, engine::Event*) { enableAll(); };
    _releaseWatch->onTouchCancelled = [this](engine::Touch*, engine::Event*) { enableAll(); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(_releaseWatch, -1);
}

void PetActivityInfo::onExit() {
    // A window that goes while it waits takes its overlay with it.
    endWait();
    // The listener is not tied to the node, so it goes before the window can.
    if (_releaseWatch != nullptr) engine::Director::getInstance()->getEventDispatcher()->removeEventListener(_releaseWatch);
    _releaseWatch = nullptr;
    BaseWindow::onExit();
}

void PetActivityInfo::createScrollview() {
    engine::Node* node = createContent();
    if (node == nullptr) return;
    const engine::Size view(s(618), s(385));
    _mainView = ScrollViewPet::create(view, node);
    if (_mainView == nullptr) return;
    _mainView->setDelegate(this);
    _mainView->setPosition(s(14), 0);
    _mainView->setTag(kMainViewTag);
    _mainView->setDirection(ScrollViewPet::kDirectionVertical);
    // Lines the content's top up with the view's top, since y grows upward. Unscaled, content 700
    // high in the 385 view starts at offset -315, showing the text first and the rows below it.
    _mainView->setContentOffset(engine::Vec2(0, view.height - node->getContentSize().height));
}

engine::Node* PetActivityInfo::createContent() {
    auto* node = engine::Node::create();
    engine::Node* rows = createItemButton();
    // Everything is stacked upward from y 0: rows, then the recharge line, then the text.
    // Unscaled, two rows (288), the 38 high line and a text of 40 give a height of 366, with the
    // text starting at 326.
    const float rowsHeight = rows->getContentSize().height;
    rows->setPosition(0, 0);
    node->addChild(rows);
    float height = rowsHeight;
    if (_activity->getHassumcharge() > 0) {
        engine::Label* caption = bm(text("TXT_ACITVITY_TOTAL_RECHARGE"), 18, engine::Color3B::WHITE);
        caption->setAnchorPoint(engine::Vec2(0, 0.5f));
        caption->setPosition(s(2), rowsHeight + s(20));
        node->addChild(caption);
        // _total stays null for activities without a recharge sum, which is why activityIap tests
        // it before writing.
        _total = bm(sumText(_activity->getActid()), 18, kBlueText);
        _total->setAnchorPoint(engine::Vec2(0, 0.5f));
        _total->setPosition(caption->getPositionX() + caption->getBoundingBox().size.width + s(5), caption->getPositionY());
        node->addChild(_total);
        height += s(38);
    }
    engine::Label* body = ttf(text(_activity->getContent()), 18, kGrey, 588);
    body->setAnchorPoint(engine::Vec2::ZERO);
    // Measured after wrapping at 588, so a longer text makes the content taller instead of running
    // into the rows.
    const float bodyHeight = body->getBoundingBox().size.height;
    height += bodyHeight;
    body->setPosition(s(4), height - bodyHeight);
    node->addChild(body);
    node->setContentSize(engine::Size(s(600), height));
    return node;
}

engine::Node* PetActivityInfo::createItemButton() {
    auto* rows = engine::Node::create();
    const std::vector<ZQUserActivityGoals*> goals = _activity->getUserActivityGoalsVector();
    const float n = static_cast<float>(goals.size());
    // The empty case is separate because n - 1 would make the height negative, -20. Three rows
    // give 3 * 134 + 2 * 20 = 442 before scaling.
    const float height = goals.empty() ? 0 : s(n * kRowHeight + (n - 1) * kRowGap);
    rows->setContentSize(engine::Size(s(604), height));
    int running = 0;
    for (size_t k = 0; k < goals.size(); ++k) {
        const ZQUserActivityGoals* goal = goals[k];
        const ZQActivityGoals* row = goal != nullptr ? goal->getActivityGoals() : nullptr;
        // A skipped goal still uses up its place, because the panels are positioned by k; the gap
        // stays empty.
        if (row == nullptr) continue;
        engine::Node* panel = UiUtil::createShadowBg(kPanel, engine::Size(s(604), s(kRowHeight)), 0, 6, 6, 6, 6, 4, true);
        if (panel == nullptr) continue;
        panel->setName("mybg");
        // The first goal goes on top. With two rows, 288 high unscaled, the panels sit at y 154
        // and y 0.
        panel->setPosition(0, height - s(kRowHeight) - static_cast<float>(k) * s(kRowHeight + kRowGap));
        rows->addChild(panel);
        const std::optional<activity_rewards::List> rewards = activity_rewards::parse(row->getGoalsgets());
        // Counts the rows whose rewards could be parsed, whatever their type, and numbers the type
        // 1 titles. If the second of three rows does not parse, the third is numbered 2.
        if (rewards) ++running;
        std::string title = text(row->getTitle());
        if (row->getType() == 0) title = replaceMark(title, std::to_string(row->getRequirecharge()) + text("TXT_BASE_USDOLLAR"));
        if (row->getType() == 1 && rewards) title = replaceMark(title, std::to_string(running));
        engine::Label* titleLabel = UiUtil::createWithBMFont(title, 18, kGrey, engine::TextHAlignment::LEFT,
                                                             static_cast<int>(s(600)));
        titleLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
        titleLabel->setPosition(s(14), s(kRowHeight) - s(24));
        titleLabel->setName("title");
        panel->addChild(titleLabel);
        // A row with unreadable rewards keeps its title but gets no strip and no button, so it can
        // be neither claimed nor bought.
        if (!rewards) continue;

        const float m = static_cast<float>(rewards->size());
        auto* strip = engine::Node::create();
        // Three icons give 3 * 80 + 2 * 15 = 270 unscaled; an empty list would come out at -15,
        // hence the separate zero.
        strip->setContentSize(engine::Size(rewards->empty() ? 0 : s(m * kIconSide + (m - 1) * kIconGap), s(kIconSide)));
        float x = s(40);
        for (size_t i = 0; i < rewards->size(); ++i) {
            if (!(*rewards)[i]) continue;
            // Passes the position in the parsed list, not the count of icons shown, because
            // touchEquButtonBangen parses the list again and indexes it with the icon's button
            // index.
            BaseButton* icon = activity_rewards::createIcon(*(*rewards)[i], goal->getAgid(), static_cast<int>(i));
            if (icon == nullptr) continue;
            // Pet icons get no press handlers here, so this window shows no tooltip for them.
            if ((*rewards)[i]->type != activity_rewards::kPet) {
                icon->addProBoxBangen([this](engine::Ref* sender, TouchType) { touchEquButtonBangen(sender); });
                icon->addProBoxCallBack([this](engine::Ref* sender, TouchType) { touchEquButtonEnd(sender); });
            }
            icon->setPosition(x, s(40));
            strip->addChild(icon);
            // Reached only when an icon was placed, so skipped rewards leave no hole between the
            // others.
            x += s(kIconStep);
        }
        ScrollViewPet* view = ScrollViewPet::create(engine::Size(s(396), s(kIconSide)), strip);
        if (view != nullptr) {
            view->setPosition(s(14), s(14));
            view->setDelegate(this);
            // The tag is how scrollViewDidScroll tells a strip from the main list, as both report
            // to the same delegate.
            view->setTag(kStripTag);
            view->setDirection(ScrollViewPet::kDirectionHorizontal);
            view->setContentOffset(engine::Vec2::ZERO);
            panel->addChild(view);
            // Only views that exist are stored, so the loops over _strips need no null test.
            _strips.push_back(view);
        }

        ButtonNormal* button = ButtonNormal::create(DataDef::ButtonShape(0), engine::Size(s(138), s(47)), kBlue, "", -1);
        if (button == nullptr) continue;
        // The goal's id, read back by btnClickCallBack on a tap and by activityIap when it
        // restyles the rows.
        button->setTag(goal->getAgid());
        button->addTouchEndedListener([this](engine::Ref* sender, TouchType) { btnClickCallBack(sender); });
        // The button's centre, shared with the completed label that replaces it. At 138 by 47
        // unscaled that is x = 604 - 34 - 69 = 501 and y = 34 + 23.5 = 57.5.
        const engine::Vec2 at(s(604) - s(34) - button->getContentSize().width / 2, s(34) + button->getContentSize().height / 2);
        button->setPosition(at);
        panel->addChild(button);
        engine::Label* done = bm(text("TXT_BASE_COMPLETED"), 18, kDark);
        done->setPosition(at);
        panel->addChild(done);
        // Both lists must grow together: styleButton finds a button's completed label by using the
        // same index.
        _buttons.push_back(button);
        _completed.push_back(done);

        const ZQUserGoods* goods = row->getType() == 1 ? storeGoods(row) : nullptr;
        const ZQGoodsInfo* info = goods != nullptr ? goods->getGoodsInfo() : nullptr;
        const IOSProduct* product =
            info != nullptr ? IOSPayManager::getInstace()->getIOSProductForProductId(info->getProductid()) : nullptr;
        // Without a store product the row keeps its button but shows no prices.
        if (product != nullptr) {
            auto* group = engine::Node::create();
            // The old price is stored as a percentage of the current one: a price of 5 with 200
            // gives 10.
            const std::string former = IOSPayManager::getInstace()->getIpaOldPrice(
                product->productId, product->price * static_cast<float>(info->getOldprice()) / 100.f);
            engine::Label* old = ttf(former, 18, kFormerPrice);
            old->setAnchorPoint(engine::Vec2(0, 0.5f));
            old->setName("formerPrice");
            engine::Label* price = ttf(product->priceText, 18, kBlueText);
            price->setAnchorPoint(engine::Vec2(0, 0.5f));
            price->setName("price");
            const float oldW = old->getBoundingBox().size.width;
            // The two prices are centred over the button as one block. With widths of 60 and 50
            // and the gap of 10, the block is 120 wide: the old price starts 60 left of the
            // centre, the current one 10 right of it.
            const float width = oldW + s(10) + price->getBoundingBox().size.width;
            old->setPosition(at.x - width / 2, at.y + s(39));
            price->setPosition(old->getPositionX() + oldW + s(10), old->getPositionY());
            group->addChild(old);
            group->addChild(price);
            if (engine::LayerColor* line = UiUtil::createLine(kGrey, engine::Size(oldW + s(2), s(2)))) {
                line->setAnchorPoint(engine::Vec2(0, 0.5f));
                line->setPosition(old->getPosition());
                line->setName("strike");
                group->addChild(line);
            }
            panel->addChild(group);
            // Only priced rows get an entry, so getPriceGroup returns null for the rest.
            _priceGroups[button] = group;
        }
        // Must come after the button, its completed label and its price group are recorded,
        // because styleButton looks all three up; called earlier, it would leave the label or the
        // prices showing in the wrong state.
        styleButton(button, goal);
    }
    return rows;
}

// State 0 offers the shop or the purchase, state 2 swaps button and prices for the completed
// label, and any other state offers the claim. It can be called again at any time, as each call
// sets text, colour and visibility anew.
void PetActivityInfo::styleButton(ButtonNormal* button, const ZQUserActivityGoals* goal) const {
    if (button == nullptr || goal == nullptr) return;
    const ZQActivityGoals* row = goal->getActivityGoals();
    const int state = goal->getState();
    if (state == 0) {
        button->setText(text(row != nullptr && row->getType() == 0 ? "TXT_SHOW_ME" : "TXT_BASE_BUY"));
        button->setColor(kBlue);
    } else {
        button->setText(text("TXT_BASE_RECEIVE1"));
        button->setColor(kGreen);
    }
    button->setVisible(state != 2);
    for (size_t i = 0; i < _buttons.size(); ++i) {
        if (_buttons[i] == button && i < _completed.size()) _completed[i]->setVisible(state == 2);
    }
    if (engine::Node* group = getPriceGroup(button)) group->setVisible(state != 2);
}

engine::Node* PetActivityInfo::getPriceGroup(const ButtonNormal* button) const {
    const auto it = _priceGroups.find(button);
    return it != _priceGroups.end() ? it->second : nullptr;
}

void PetActivityInfo::createTiled() {
    const engine::Size c = content->getContentSize();
    engine::Label* title = ttf(text(_activity->getTitle()), 24, kDark, 630);
    title->setAnchorPoint(engine::Vec2(0, 1));
    title->setPosition(s(12), c.height - s(12));
    title->setName("title");
    content->addChild(title);
}

std::string PetActivityInfo::endText() const {
    return text("TXT_BASE_END_TIME") + ": " +
           (_activity->getIsfirstbuy() == 1 ? text("TXT_BASE_FOREVER")
                                            : UiUtil::timeStringFromSecond(_activity->getEndtime() - now(), 1));
}

void PetActivityInfo::createTime() {
    _timeLabel = bm(endText(), 18, kGrey);
    _timeLabel->setName("timeLb");
    _timeLabel->setLineHeight(s(11));
    _timeLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
    _timeLabel->setPosition(s(12), s(430));
    content->addChild(_timeLabel);
    // Refreshes at once, so an activity already over shows its ending text from the start instead
    // of after the first second.
    timeUpdate(0);
}

void PetActivityInfo::timeUpdate(float /*dt*/) {
    if (_timeLabel == nullptr) return;
    // Less than one second left counts as over: 1 still shows the countdown, 0 switches to the red
    // text. The timer then stops, so the label stays that way.
    if (_activity->getEndtime() - now() < 1) {
        _timeLabel->setString(text("TXT_ANNOUNCE_ENDS_TIPS"));
        _timeLabel->setColor(kRed);
        unschedule(ENGINE_SEL_SCHEDULE(PetActivityInfo::timeUpdate));
        return;
    }
    _timeLabel->setString(endText());
}

void PetActivityInfo::btnClickCallBack(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    const ZQUserActivityGoals* goal = button != nullptr ? goalOf(button->getTag()) : nullptr;
    const ZQActivityGoals* row = goal != nullptr ? goal->getActivityGoals() : nullptr;
    if (row == nullptr) return;
    if (goal->getState() == 1) {
        // Goes up before the request, so that an answer, however quick, finds the overlay already
        // there to take down.
        showWait();
        OperationSceneServerLogic::requesActivityGoalsint(goal->getAgid());
        // The claim awaits no reply of its own: a silent server must not keep the overlay for good.
        scheduleOnce(ENGINE_SEL_SCHEDULE(PetActivityInfo::claimTimedOut),
                     NetGlobals::number("GLOBAL_NETWORK_MESSAGE2_TIMEOUT"));
        return;
    }
    // Past this point the goal is in state 0; a completed goal, or one in an unknown state, does
    // nothing.
    if (goal->getState() != 0) return;
    if (row->getType() != 0) {
        const ZQUserGoods* goods = storeGoods(row);
        const ZQGoodsInfo* info = goods != nullptr ? goods->getGoodsInfo() : nullptr;
        // Leaves before the overlay goes up, because with no purchase started nothing would come
        // to remove it.
        if (info == nullptr) return;
        // Every end of the purchase posts "ACTIVITY_IAP", which takes the overlay away.
        showWait();
        IOSPayManager::getInstace()->payItems(info->getProductid(), 1);
        return;
    }
    if (_activity->getIsfirstbuy() == 1) {
        WindowManager::getInstance()->removeAllCloseListener();
        // This window may be among those closed, so the code after this must not use its members;
        // opening the shop needs none.
        WindowManager::getInstance()->closeAllWindow();
    }
    if (ShopLayer* shop = ShopLayer::createShopLayer(0, kShopClass, 0, false)) shop->addAtSceneCenter(true, true);
}

void PetActivityInfo::showWait() {
    LoadTouchDevour::getInstace()->showLoad(text("TXT_SENDING_DATA_WAIT_TIPS"));
    // Remembers that this window put the overlay up, so endWait does not remove one shown by
    // somebody else.
    _waiting = true;
}

// Can be called whether or not a wait is on: both notifications, the timeout and onExit all end
// here. Stopping the timer first keeps an answered claim from being reported as failed later.
void PetActivityInfo::endWait() {
    unschedule(ENGINE_SEL_SCHEDULE(PetActivityInfo::claimTimedOut));
    if (_waiting) LoadTouchDevour::getInstace()->deleteLoad();
    _waiting = false;
}

void PetActivityInfo::claimTimedOut(float /*dt*/) {
    if (!_waiting) return;
    endWait();
    // A late answer still opens the chest and restyles the rows.
    toast(text("TXT_GET_DATA_FAILED"), kFailed);
}

void PetActivityInfo::activityReceive(engine::Ref* argument) {
    // Comes before the argument is checked, so an answer without a goal id still frees the screen.
    endWait();
    auto* agid = dynamic_cast<engine::Integer*>(argument);
    if (agid == nullptr) return;
    if (GetActivityReward* chest = GetActivityReward::createGetActivityReward(agid->getValue())) addChild(chest, 100);
}

void PetActivityInfo::activityIap(engine::Ref* /*argument*/) {
    endWait();
    GoodsManager* goods = goodsManager();
    const ZQUserGoods* sale = goods != nullptr ? goods->getUserGoodsForRandom() : nullptr;
    const ZQGoodsInfo* info = sale != nullptr ? sale->getGoodsInfo() : nullptr;
    // The recharge sum is rewritten only when the goods on sale lead to a product the store knows;
    // the rows below are restyled either way.
    if (_total != nullptr && info != nullptr &&
        IOSPayManager::getInstace()->getIOSProductForProductId(info->getProductid()) != nullptr) {
        _total->setString(sumText(_activity->getActid()));
    }
    // The goals are looked up again for their present state. One that is gone gives null, and
    // styleButton then leaves that button as it was.
    for (ButtonNormal* button : _buttons) styleButton(button, goalOf(button->getTag()));
}

void PetActivityInfo::scrollViewDidScroll(ScrollViewPet* view) {
    if (view == nullptr) return;
    activity_rewards::removeTooltip(_tooltip);
    const engine::Vec2 offset = view->getContentOffset();
    const auto seen = _lastOffsets.find(view);
    // The first call for a view has nothing to compare with and counts as no movement. Later ones
    // give the change since the last call: from y -315 to -307 is a step of 8.
    const engine::Vec2 step = seen != _lastOffsets.end() ? offset - seen->second : engine::Vec2::ZERO;
    // Stored before the dragging test, so glides are recorded too; otherwise the next drag's first
    // step would include the whole glide and could freeze the other views at once.
    _lastOffsets[view] = offset;
    // Only the finger's steps count; a glide after the lift frees nothing and freezes nothing.
    if (!view->isDragging()) return;
    if (view->getTag() == kStripTag) {
        // A sideways step above 5, scaled, stops the main list, so the rows do not slide while a
        // strip is being dragged. Steps between 0 and 5 change nothing.
        if (std::fabs(step.x) > s(kDragStep) && _mainView != nullptr) _mainView->setMEnabled(false);
        if (step.x == 0) {
            for (ScrollViewPet* strip : _strips) strip->setMEnabled(true);
        }
    } else if (view->getTag() == kMainViewTag) {
        if (std::fabs(step.y) > s(kDragStep)) {
            // The reverse case: once the list moves up or down, no strip may follow the finger
            // until enableAll or a still moment inside a strip.
            for (ScrollViewPet* strip : _strips) strip->setMEnabled(false);
        }
        if (step.y == 0) view->setMEnabled(true);
    }
}

void PetActivityInfo::enableAll() {
    for (ScrollViewPet* strip : _strips) strip->setMEnabled(true);
    if (_mainView != nullptr) _mainView->setMEnabled(true);
}

void PetActivityInfo::touchEquButtonBangen(engine::Ref* sender) {
    auto* icon = dynamic_cast<BaseButton*>(sender);
    const ZQUserActivityGoals* goal = icon != nullptr ? goalOf(icon->getTag()) : nullptr;
    const ZQActivityGoals* row = goal != nullptr ? goal->getActivityGoals() : nullptr;
    // One tooltip at a time: a second icon pressed while one is open is ignored.
    if (row == nullptr || _tooltip != nullptr) return;
    const std::optional<activity_rewards::List> rewards = activity_rewards::parse(row->getGoalsgets());
    const int index = icon->getButtonIndex();
    // The list is parsed anew on each press, so the index is checked against its present length,
    // and an entry that could not be read shows nothing.
    if (!rewards || index < 0 || static_cast<size_t>(index) >= rewards->size() || !(*rewards)[index]) return;
    std::string title;
    std::string body;
    if (!activity_rewards::tooltipText(*(*rewards)[index], title, body)) return;
    _tooltip = activity_rewards::showTooltip(icon, title, body);
}

void PetActivityInfo::touchEquButtonEnd(engine::Ref* /*sender*/) {
    activity_rewards::removeTooltip(_tooltip);
    // Lifting off an icon frees the list and the strips just as the release listener does, so
    // neither stays frozen after the tap.
    enableAll();
}
