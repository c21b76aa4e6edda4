// ArenaRewardLayer: the window's layout, its requests and replies, the reward tables and the list of places.
#include "Features/Arena/ArenaRewardLayer.h"

#include <algorithm>
#include <iterator>
#include <new>

#include <rapidjson/document.h>

#include "App/Bridges/HelpshiftBridge.h"
#include "Features/Arena/ArenaWidgets.h"
#include "Features/Arena/RewardCell.h"
#include "Features/Arena/RewardData.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Model/ZQAccount.h"
#include "Net/CMessage.h"
#include "UI/ButtonNormal.h"
#include "UI/LoadingSprite.h"
#include "UI/UiUtil.h"
#include "engine/actions/InstantActions.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"
#include "engine/ui/TableViewCell.h"

#include "user_function.pb.h"
#include "user_guild.pb.h"

namespace {

using arena::kBlue;
using arena::kGreen;

// Layout numbers, in reference-screen units.
const engine::Size kRow(488.f, 91.f);
// The cell is larger than the row drawn in it. With the inset of 4 the width fits exactly (4 +
// 488) and the height leaves 11 units above the row (106 - 4 - 91).
const engine::Size kCell(492.f, 106.f);
constexpr float kRowInset = 4.f;
const engine::Size kPeriodButton(138.f, 47.f);
constexpr float kButtonsLeft = 8.f;
constexpr float kButtonsBelowTop = 54.f;
constexpr float kButtonGap = 6.f;
const engine::Size kInfoButton(44.f, 40.f);
constexpr float kInfoAfterWeek = 54.f;
constexpr float kHeadingX = 8.f;
constexpr float kHeadingBelowTop = 26.f;
constexpr float kHeadingFont = 20.f;
constexpr float kSmallFont = 17.f;
constexpr int kSpinnerSize = 40;
constexpr float kWaitBelowSpinner = 40.f;
constexpr float kListX = 8.f;
constexpr float kListShorter = 112.f;
const engine::Vec2 kFailAt(338.f, 300.f);
constexpr float kFailFont = 20.f;
constexpr int kFailZ = 100;
constexpr int kRequirementsZ = 10;

const engine::Color3B kGreyText(102, 102, 102);
const engine::Color3B kRed(173, 51, 51);
constexpr const char* kInfoFrame = "button_style_revtrape_small.png";
constexpr const char* kInfoIcon = "icon_info.png";

/** What differs between the three rankings, by window type. */
struct Kind {
    // The message sent and the one expected back. finishMessage compares the received id with
    // reply before it reads anything from the frame.
    int request;
    int reply;
    const char* heading;
    const char* faq;
    // Keys of the reward tables among the global values. rewarResouer reads the weekly key for the
    // helper ranking alone; the other two types use dailyTable whatever the period.
    const char* dailyTable;
    const char* weeklyTable;
};
// Indexed directly by _type, so the rows must stay in the order of the type constants. The assert
// below checks their number, not their order.
constexpr Kind kKinds[] = {
    {327685, 392965, "TXT_ARENA_RANKING_REWARDS", "38", "GLOBAL_RANKING_ARENA_DAY_REWARDS",
     "GLOBAL_RANKING_ARENA_DAY_REWARDS"},
    {327440, 392720, "TXT_GOOD_HELP_RANKING_REWARDS", "35", "GLOBAL_RANKING_HELPER_DAY_REWARDS",
     "GLOBAL_RANKING_HELPER_WEEK_REWARDS"},
    {327689, 392969, "TXT_KINGDOMS_HELPER_RANKING_REWARDS", "39", "GLOBAL_RANKING_KINGDOMS_HELPER_REWARDS",
     "GLOBAL_RANKING_KINGDOMS_HELPER_REWARDS"},
};
static_assert(std::size(kKinds) == 3, "one row per reward type");

engine::Label* plainLabel(const std::string& value, float size, const engine::Color3B& colour) {
    return UiUtil::createWithBMFont(value, ResourceManager::getInstance()->getBMFontFileName(), size, colour);
}

}  // namespace

// --- reward tables ---------------------------------------------------------------------------

std::vector<RewardTier> ArenaRewardLayer::readRewardTiers(const std::string& table) {
    // Reads a JSON array of comma-separated number strings. The numbers of all strings go into one
    // flat list that is then cut into threes, so a tier may even span two strings. Text that does
    // not parse, or is no array, gives no tiers.
    std::vector<RewardTier> tiers;
    rapidjson::Document document;
    // The iterative flag keeps the parser from recursing, so deeply nested text does not use up
    // the call stack.
    document.Parse<rapidjson::kParseIterativeFlag>(table.data(), table.size());
    if (document.HasParseError()) {
        engine::logLine("json 出错");
        return tiers;
    }
    if (!document.IsArray()) return tiers;
    std::vector<int> numbers;
    for (const rapidjson::Value& element : document.GetArray()) {
        // Elements that are not strings are skipped and add no numbers, so they do not shift the
        // grouping into threes.
        if (!element.IsString()) continue;
        const std::string piece(element.GetString(), element.GetStringLength());
        std::size_t start = 0;
        while (true) {
            const std::size_t comma = piece.find(',', start);
            // Each piece between commas gives one number: "1,2,3" gives three, and a string
            // without a comma gives one. The piece after the last comma is read before the loop
            // ends.
            numbers.push_back(arena::readDecimal(piece.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    // Numbers left over after the last full three are dropped: seven numbers make two tiers.
    // Adding to i, rather than subtracting from the unsigned size, keeps an empty list from
    // wrapping round.
    for (std::size_t i = 0; i + 2 < numbers.size(); i += 3) tiers.push_back({numbers[i], numbers[i + 1], numbers[i + 2]});
    // makePlace takes the first tier that reaches a place, and the reply handlers take the last
    // tier's rank as the lowest rewarded place. Both need ascending ranks; tiers of equal rank
    // keep their table order.
    std::stable_sort(tiers.begin(), tiers.end(), [](const RewardTier& a, const RewardTier& b) { return a.rank < b.rank; });
    return tiers;
}

// Picks the table for the current type and period and parses it again at each call. The argument
// has no effect; _period has to be set before the call.
std::vector<RewardTier> ArenaRewardLayer::rewarResouer(int /*unused*/) const {
    const Kind& kind = kKinds[_type];
    const char* key = _period == 0 ? kind.dailyTable : kind.weeklyTable;
    if (_type != kHelper) key = kind.dailyTable;
    return readRewardTiers(ScDataManager::getInstance()->getGlobalValueByKey(key));
}

// --- making the window -----------------------------------------------------------------------

ArenaRewardLayer* ArenaRewardLayer::createArenaRewardLayer(int type) {
    // This range check is what makes the kKinds[_type] lookups elsewhere valid, as _type is set
    // from this value and not changed afterwards in this file.
    if (type < kArena || type > kKingdom) return nullptr;
    auto* window = new (std::nothrow) ArenaRewardLayer();
    if (window == nullptr) return nullptr;
    if (!window->initData(type)) {
        delete window;
        return nullptr;
    }
    window->autorelease();
    return window;
}

ArenaRewardLayer::~ArenaRewardLayer() {
    dropRequest();
    releasePlaces();
}

// _type is stored before createButton, which reads it for the heading and the layout. The kingdom
// ranking starts as weekly, the other two as daily.
bool ArenaRewardLayer::initData(int type) {
    if (!initWindow(DataDef::maxHeightDialog, true) || content == nullptr) return false;
    setName(kName);
    delegate = this;
    _type = type;
    _period = type == kKingdom ? 1 : 0;
    _rowSize = engine::Size(s(kRow.width), s(kRow.height));
    createButton();
    return true;
}

void ArenaRewardLayer::createButton() {
    const engine::Size c = content->getContentSize();
    const engine::Size button(s(kPeriodButton.width), s(kPeriodButton.height));
    const float y = c.height - s(kButtonsBelowTop) - button.height / 2;
    const engine::Vec2 dailyAt(s(kButtonsLeft) + button.width / 2, y);
    const engine::Vec2 weekAt(dailyAt.x + button.width + s(kButtonGap), y);
    // Worked out as if both buttons were shown. In reference units: daily centre 77, week centre
    // 221, so the info button goes to 221 + 69 + 54 = 344.
    float infoX = weekAt.x + button.width / 2 + s(kInfoAfterWeek);

    _dailyButton = ButtonNormal::create(DataDef::ButtonShapeParalle, button, kGreen, text("TXT_BASE_DAILY"), -1);
    _weekButton = ButtonNormal::create(DataDef::ButtonShapeParalle, button, kBlue, text("TXT_BASE_TIME_WEEK"), -1);
    _info = ButtonNormal::createWithFrameName(kInfoFrame, engine::Size(s(kInfoButton.width), s(kInfoButton.height)), kBlue,
                                              kInfoIcon, true);
    // If one button cannot be made, none is added and the heading is left out, yet initData still
    // succeeds. That is why the touch methods check the pointers.
    if (_dailyButton == nullptr || _weekButton == nullptr || _info == nullptr) return;
    _dailyButton->setPosition(dailyAt);
    _dailyButton->addTouchListener([this](engine::Ref*, TouchType t) {
        if (t == TouchReleased) dailyTouch();
    });
    content->addChild(_dailyButton);
    _weekButton->setPosition(weekAt);
    _weekButton->addTouchListener([this](engine::Ref*, TouchType t) {
        if (t == TouchReleased) weekTouch();
    });
    content->addChild(_weekButton);
    _info->addTouchListener([this](engine::Ref*, TouchType t) {
        if (t == TouchReleased) infoTouch();
    });
    content->addChild(_info);

    _heading = UiUtil::createWithBMFont(text(kKinds[_type].heading), kHeadingFont, engine::Color3B::WHITE);
    _heading->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    _heading->setPosition(s(kHeadingX), c.height - s(kHeadingBelowTop));
    content->addChild(_heading);

    // A ranking with one period hides the other button and moves the info button left by one
    // button width, from 344 to 206 units. The kingdom type also puts its week button in the daily
    // place.
    if (_type == kArena) {
        _weekButton->setVisible(false);
        infoX -= button.width;
    } else if (_type == kKingdom) {
        _dailyButton->setVisible(false);
        _weekButton->setPosition(dailyAt);
        _weekButton->setColor(kGreen);
        infoX -= button.width;
    }
    _info->setPosition(infoX, y);
}

// --- buttons ---------------------------------------------------------------------------------

void ArenaRewardLayer::infoTouch() { HelpshiftBridge::showSingleFAQ(kKinds[_type].faq); }

void ArenaRewardLayer::dailyTouch() {
    // The green colour is the record of which period is chosen, so a press on the chosen button
    // sends nothing. dealMeassageHelp reads the same colour, hence the recolouring before the
    // request.
    if (_dailyButton == nullptr || _weekButton == nullptr || _dailyButton->getColor() == kGreen) return;
    _dailyButton->setColor(kGreen);
    _weekButton->setColor(kBlue);
    _period = 0;
    requestData(0);
}

void ArenaRewardLayer::weekTouch() {
    if (_dailyButton == nullptr || _weekButton == nullptr || _weekButton->getColor() == kGreen) return;
    _weekButton->setColor(kGreen);
    _dailyButton->setColor(kBlue);
    _period = 1;
    requestData(1);
}

// --- requests --------------------------------------------------------------------------------

void ArenaRewardLayer::windowMoveOver() { requestData(0); }

// Clears the view for a new list: the old rows and the requirements text are hidden, not removed,
// and the reply handlers show them again as needed.
void ArenaRewardLayer::requestData(int period) {
    dropRequest();
    if (_table != nullptr) _table->setVisible(false);
    if (_requirements != nullptr) _requirements->setVisible(false);
    sendRequest(period);
    showWaiting();
}

// Builds and sends the frame for this type. A retry comes here directly, without requestData, so
// the previous request is dropped here as well.
void ArenaRewardLayer::sendRequest(int period) {
    dropRequest();
    const Kind& kind = kKinds[_type];
    // Kept for the retry text, which has to ask for the same period again.
    _requestedPeriod = period;
    auto* frame = new CMessage(kind.request);
    frame->Add(myAccount != nullptr ? myAccount->getUid() : 0);
    // Only the helper request carries a period. The order of the Add calls is the order of the
    // fields in the frame: user id first, then the period.
    if (_type == kHelper) frame->Add(period);
    if (_type == kArena) _period = 0;
    if (_type == kKingdom) _period = 1;
    // The reference from new is ours and is given up in dropRequest, or in finishMessage once an
    // answer has come.
    _request = new MessageRequest();
    _request->setSendMsgType(kind.request);
    _request->setReceiveMesType(kind.reply);
    _request->setDelegate(this);
    // A list dropped by a period switch is still answered, first: that answer is not this one's.
    _request->setInLine(true);
    _request->sendMessage(frame, true);
}

void ArenaRewardLayer::dropRequest() {
    if (_request == nullptr) return;
    // Cleared before the release, so a request still waiting for its answer cannot call back into
    // a window that has moved on or closed.
    _request->setDelegate(nullptr);
    _request->release();
    _request = nullptr;
}

void ArenaRewardLayer::showWaiting() {
    // After a failure the marks are merely hidden, so they are shown again here. After an answer
    // clearWaiting has removed them, and they are built anew.
    if (_spinner != nullptr) {
        _spinner->setVisible(true);
        if (_waitText != nullptr) _waitText->setVisible(true);
        return;
    }
    const engine::Size c = content->getContentSize();
    const engine::Vec2 centre(c.width / 2, c.height / 2);
    _spinner = LoadingSprite::createLoading(kSpinnerSize, centre);
    if (_spinner != nullptr) content->addChild(_spinner);
    _waitText = plainLabel(text("TXT_GET_DATA_WAIT_TIPS"), kSmallFont, engine::Color3B::WHITE);
    _waitText->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    _waitText->setPosition(centre.x, centre.y - s(kWaitBelowSpinner));
    content->addChild(_waitText);
}

void ArenaRewardLayer::clearWaiting() {
    if (_spinner != nullptr) _spinner->removeFromParent();
    if (_waitText != nullptr) _waitText->removeFromParent();
    _spinner = nullptr;
    _waitText = nullptr;
}

void ArenaRewardLayer::finishMessage(MessageRequest* request) {
    // An answer counts only if it comes from the request now pending. With the delegate cleared in
    // dropRequest, this keeps a dropped list from being drawn.
    if (request == nullptr || request != _request) return;
    const CMessage* received = request->getReceiveMes();
    if (received != nullptr && received->getMsgId() == kKinds[_type].reply) {
        CMessage reply(*received);
        // The reads follow the frame's order: one number passed over, then for the helper ranking
        // the period (0 means daily), then the rows. A read left out or added would shift the
        // rest.
        reply.GetLong();
        if (_type == kHelper) _replyDaily = reply.GetLong() == 0;
        // A block that does not fit the frame gives no rows; one that stops parsing, the rows before.
        if (_type == kArena) {
            GUILD::mArenaRankingRewards message;
            reply.GetProtoRows(message);
            dealMessageArena(message);
        } else if (_type == kHelper) {
            FUNCTION::mHelperRankingRewards message;
            reply.GetProtoRows(message);
            dealMeassageHelp(message);
        } else {
            GUILD::mGuildHelperRanking message;
            reply.GetProtoRows(message);
            dealMessageKingdom(message);
        }
    }
    // It is telling us from inside its own call: deleted once that call is over.
    _request = nullptr;
    request->setDelegate(nullptr);
    request->autorelease();
}

void ArenaRewardLayer::failMessage(MessageRequest* request) {
    if (request == nullptr || request->getReceiveMesType() != kKinds[kHelper].reply) return;
    if (_spinner != nullptr) _spinner->setVisible(false);
    if (_waitText != nullptr) _waitText->setVisible(false);
    if (_failText != nullptr) _failText->removeFromParent();
    // The failure text doubles as the retry button. The failed request stays in _request until the
    // touch, when sendRequest drops it and sends a new one.
    engine::Label* fail = plainLabel(text("TXT_GET_DATA_FAILED"), kFailFont, kRed);
    fail->setPosition(s(kFailAt.x), s(kFailAt.y));
    content->addChild(fail, kFailZ);
    _failText = fail;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // The listener neither swallows touches nor claims them: the callback returns false on each
    // path, so the touch stays available to what lies beneath the text.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this, fail](engine::Touch* touch, engine::Event*) {
        if (fail != _failText || !fail->isVisible()) return false;  // already used, leaving at the next frame
        // The label's box is in its parent's coordinates, so the touch point is converted to the
        // parent's space and not to the label's own.
        if (!fail->getBoundingBox().containsPoint(fail->getParent()->convertToNodeSpace(touch->getLocation()))) return false;
        // The request keeps no frame once sent, so the same one is built again.
        sendRequest(_requestedPeriod);
        showWaiting();
        // Clearing the pointer and hiding the label make a second touch fail the first test above.
        // The removal is left to an action, because this callback belongs to a listener tied to
        // the label.
        _failText = nullptr;
        fail->setVisible(false);
        fail->runAction(engine::RemoveSelf::create(true));
        return false;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, fail);
}

// --- replies ---------------------------------------------------------------------------------

void ArenaRewardLayer::dealMessage() {
    clearWaiting();
    if (_requirements != nullptr) return;
    _requirements = plainLabel(text("TXT_RANKING_REWARDS_REQUIREMENTS_TIPS"), kSmallFont, kGreyText);
    _requirements->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(_requirements, kRequirementsZ, kRequirementsTag);
}

// Makes one list entry with the reward its place earns. The entry is autoreleased, so a caller
// that wants to keep it has to hand it to setPlaces.
RewardData* ArenaRewardLayer::makePlace(const std::string& time, int ranking, int value, int receive,
                                        const std::vector<RewardTier>& tiers) {
    auto* place = new RewardData();
    place->autorelease();
    place->setTime(time);
    place->setRanking(ranking);
    place->setValue(value);
    place->setReceive(receive);
    // A place of 0 or below was never ranked: it takes no tier, the first one least of all.
    const auto reaches = [ranking](const RewardTier& t) { return t.rank >= ranking; };
    // The first tier whose rank is not above the place's reach wins. With tiers ending at 1, 10
    // and 50, place 7 gets the tier of 10 and place 51 gets no reward.
    const auto tier = ranking > 0 ? std::find_if(tiers.begin(), tiers.end(), reaches) : tiers.end();
    if (tier != tiers.end()) {
        auto* reward = new ResourceData(tier->type, tier->amount, tier->rank);
        place->setResourceVector({reward});
        // Gives up the reference from new, so from here on the reward lives by the one the place
        // holds.
        reward->release();
    }
    return place;
}

// Each list owns one reference per entry, and this is where those references change hands. The new
// entries are retained before the old ones are released, because the same objects may be in both:
// _shown shares its entries with the daily or weekly list.
void ArenaRewardLayer::setPlaces(std::vector<RewardData*>& list, std::vector<RewardData*> places) {
    for (RewardData* p : places) p->retain();
    for (RewardData* p : list) p->release();
    list = std::move(places);
}

// Leaves the lists empty, so the destructor may call it again after windowClose without releasing
// anything twice.
void ArenaRewardLayer::releasePlaces() {
    setPlaces(_shown, {});
    setPlaces(_dailyPlaces, {});
    setPlaces(_weeklyPlaces, {});
}

// _period is set before rewarResouer and showList, since the rows are built with it. This ranking
// has no value to show, so 0 is passed in its place.
void ArenaRewardLayer::dealMessageArena(const GUILD::mArenaRankingRewards& message) {
    _period = 0;
    dealMessage();
    _requirements->setVisible(message.rewardslist_size() == 0);
    const std::vector<RewardTier> tiers = rewarResouer(0);
    // Tiers are sorted by rank, so the last one holds the lowest place still rewarded; 0 stands
    // for an empty table. The rows receive this number with their place.
    _lastRewardedRank = tiers.empty() ? 0 : tiers.back().rank;
    std::vector<RewardData*> places;
    for (const auto& row : message.rewardslist()) places.push_back(makePlace(row.timestr(), row.rsort(), 0, row.receive(), tiers));
    setPlaces(_shown, std::move(places));
    showList();
}

void ArenaRewardLayer::dealMeassageHelp(const FUNCTION::mHelperRankingRewards& message) {
    dealMessage();
    const std::vector<RewardTier> tiers = rewarResouer(0);
    _lastRewardedRank = tiers.empty() ? 0 : tiers.back().rank;
    std::vector<RewardData*> places;
    for (const auto& row : message.rewardslist()) {
        places.push_back(makePlace(row.timestr(), row.rsort(), row.rvalue(), row.receive(), tiers));
    }
    // The reply is filed under the period it names itself, while the list shown follows the green
    // button. _shown gets its own references to the same entries.
    setPlaces(_replyDaily ? _dailyPlaces : _weeklyPlaces, std::move(places));
    const bool dailyChosen = _dailyButton != nullptr && _dailyButton->getColor() == kGreen;
    setPlaces(_shown, dailyChosen ? _dailyPlaces : _weeklyPlaces);
    _requirements->setVisible(_shown.empty());
    showList();
}

void ArenaRewardLayer::dealMessageKingdom(const GUILD::mGuildHelperRanking& message) {
    _period = 1;
    dealMessage();
    _requirements->setVisible(message.rewardslist_size() == 0);
    const std::vector<RewardTier> tiers = rewarResouer(0);
    _lastRewardedRank = tiers.empty() ? 0 : tiers.back().rank;
    std::vector<RewardData*> places;
    for (const auto& row : message.rewardslist()) {
        // Here the place is usersort, and rsort is passed as the value. In the other two handlers
        // rsort is the place, so the arguments cannot be copied from one to another.
        places.push_back(makePlace(row.timestr(), row.usersort(), row.rsort(), row.receive(), tiers));
    }
    setPlaces(_shown, std::move(places));
    showList();
}

// --- the list --------------------------------------------------------------------------------

void ArenaRewardLayer::showList() {
    // The table is made with the first reply and reloaded after that. If it cannot be made, the
    // next reply tries again, as _table is still null.
    if (_table == nullptr) {
        const engine::Size c = content->getContentSize();
        _table = TableViewPet::create(this, engine::Size(c.width, c.height - s(kListShorter)), ScrollViewPet::kDirectionVertical);
        if (_table == nullptr) return;
        _table->setPosition(s(kListX), 0.f);
        _table->setVerticalFillOrder(TableViewPet::kFillTopDown);
        _table->setTableDelegate(this);
        content->addChild(_table);
    }
    _table->reloadData();
    _table->setVisible(true);
}

ssize_t ArenaRewardLayer::numberOfCellsInTableView(TableViewPet*) {
    ssize_t count = static_cast<ssize_t>(_shown.size());
    // The helper list is cut to the smaller of the two configured numbers: 10 entries with 7 and 4
    // show 4 rows. A negative setting counts as 0, so the count never falls below zero.
    if (_type == kHelper) {
        const int day = ScDataManager::getGlobalValueByKeyForInt("GLOBAL_RANKING_HELPER_DAY_SAVE_TIME");
        const int week = ScDataManager::getGlobalValueByKeyForInt("GLOBAL_RANKING_HELPER_WEEK_SAVE_TIME");
        count = std::min<ssize_t>(count, std::max(0, std::min(day, week)));
    }
    return count;
}

engine::Size ArenaRewardLayer::tableCellSizeForIndex(TableViewPet*, ssize_t) {
    return engine::Size(s(kCell.width), s(kCell.height));
}

engine::TableViewCell* ArenaRewardLayer::tableCellAtIndex(TableViewPet* table, ssize_t index) {
    // _shown can shrink without a reload, as when windowClose empties it, so an index from the
    // table is checked before use.
    if (index < 0 || static_cast<std::size_t>(index) >= _shown.size()) return nullptr;
    RewardData* place = _shown[static_cast<std::size_t>(index)];
    if (engine::TableViewCell* cell = table->dequeueCell()) {
        if (auto* row = dynamic_cast<RewardCell*>(cell->getChildByTag(kRowTag))) {
            // A reused row still holds another place. The period and the last rewarded rank are
            // passed again as well, since both may have changed since the row was made.
            row->updataRewardCell(place, _period, _lastRewardedRank);
            row->setRewardType(_type);
        }
        return cell;
    }
    engine::TableViewCell* cell = engine::TableViewCell::create();
    if (RewardCell* row = RewardCell::createRewardCell(place, _rowSize, _period, _lastRewardedRank, _type)) {
        row->setPosition(s(kRowInset), s(kRowInset));
        cell->addChild(row, 0, kRowTag);
    }
    return cell;
}

// --- closing ---------------------------------------------------------------------------------

void ArenaRewardLayer::windowClose(BaseWindow*) {
    // The request goes before the entries, so that no reply can fill the lists again once they are
    // released.
    dropRequest();
    releasePlaces();
}
