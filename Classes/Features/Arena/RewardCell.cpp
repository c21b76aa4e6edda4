// RewardCell: the row's parts, the period texts and taking a reward.
#include "Features/Arena/RewardCell.h"

#include <cstdio>
#include <ctime>
#include <map>
#include <new>

#include "Features/Arena/ArenaWidgets.h"
#include "Features/Arena/RewardData.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilGame.h"
#include "Model/TimeManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQUserCount.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/ButtonNormal.h"
#include "UI/ResAction.h"
#include "UI/UiUtil.h"
#include "UI/UiUtilGame.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/text/Label.h"

namespace {

using arena::kGreen;

// Layout numbers, in reference-screen units.
constexpr float kFont = 17.f;
// These offsets go through s() where they are used, while the cell size they are combined with is
// used as passed in.
constexpr float kTimeX = 20.f;
constexpr float kTimeBelowTop = 29.f;
constexpr float kRankGap = 4.f;
const engine::Size kButton(138.f, 47.f);
constexpr float kRightMargin = 24.f;
constexpr float kStatusY = 26.f;
constexpr float kIconsY = 32.f;
constexpr float kIconGap = 15.f;
constexpr float kShadowOffset = 4.f;
constexpr int kSecondsPerDay = 86400;

const engine::Color3B kOpen(249, 230, 194);
const engine::Color3B kBeyond(183, 184, 174);
const engine::Color3B kGreyText(102, 102, 102);
const engine::Color3B kRank(61, 146, 173);
const engine::Color3B kRed(173, 51, 51);

// Types run from 0 to kTypeCount - 1 and index kBadgeKeys directly, so a new type needs its badge
// key here.
constexpr int kTypeCount = 3;
constexpr const char* kBadgeKeys[kTypeCount] = {"ranka", "rankh", "rankk"};
constexpr int kKingdom = 2;

engine::Label* label(const std::string& value, const engine::Color3B& colour, const engine::Vec2& anchor) {
    engine::Label* l = UiUtil::createWithBMFont(value, ResourceManager::getInstance()->getBMFontFileName(), kFont, colour);
    l->setAnchorPoint(anchor);
    return l;
}

// The content size leaves out the node's own scale, so the two are multiplied to get the width
// that neighbours must clear.
float shownWidth(const engine::Node* n) { return n->getContentSize().width * n->getScaleX(); }

// Counts whole days from local midnight of the date to `now`, dropping the fraction. For
// "20240310" seen on 11 March at 15:00, 39 hours have passed, 140400 / 86400 gives 1, and the
// yesterday text is returned. On 13 March at noon the result is 3 followed by the days-ago text.
std::string dailyText(const std::string& time, int now) {
    std::tm date{};
    if (strptime(time.c_str(), "%Y%m%d", &date) == nullptr) {
        std::fputs("error\n", stderr);
        return "";
    }
    // A negative value makes mktime work out whether daylight saving applied on that date; the
    // zero left by the initialiser would claim standard time.
    date.tm_isdst = -1;
    const std::time_t start = std::mktime(&date);
    if (start == static_cast<std::time_t>(-1)) {
        std::fputs("error\n", stderr);
        return "";
    }
    const long long days = (static_cast<long long>(now) - static_cast<long long>(start)) / kSecondsPerDay;
    if (days == 1) return text("TXT_BASE_YESTERDAY");
    return std::to_string(days) + text("TXT_BASE_DAYS_AGO");
}

// Compares week numbers, not elapsed time. With "2024W10" seen in week 12 of 2024, the difference
// is 2 and the weeks-ago text follows the number; in week 11 it is 1 and gives the last-week text.
std::string weeklyText(const std::string& time, int now) {
    const std::size_t w = time.find('W');
    if (w == std::string::npos) return "";
    const std::time_t t = now;
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) return "";
    char current[32] = {};
    // %W counts weeks from the year's first Monday, with the days before it in week 00, so the
    // number in `time` is compared on that scale.
    if (std::strftime(current, sizeof current, "%Y,%W", &local) == 0) return "";
    const std::string currentText(current);
    const std::size_t comma = currentText.find(',');
    if (comma == std::string::npos) return "";
    const int yearNow = arena::readDecimal(currentText.substr(0, comma));
    const int weekNow = arena::readDecimal(currentText.substr(comma + 1));
    const int year = arena::readDecimal(time.substr(0, w));
    // The subtraction is done in long long because readDecimal can return values as low as
    // INT_MIN, which would overflow an int difference.
    const long long weeks = static_cast<long long>(weekNow) - arena::readDecimal(time.substr(w + 1));
    // Week numbers restart with the year, so a difference across two years means nothing and the
    // last-week text is used instead.
    if (year != yearNow || weeks == 1) return text("TXT_BASE_LAST_WEEK");
    return std::to_string(weeks) + text("TXT_BASE_WEEK_AGO");
}

}  // namespace

std::string RewardCell::periodText(int period, const std::string& time, int now) {
    return period == 0 ? dailyText(time, now) : weeklyText(time, now);
}

// A new cell starts with one reference. A refused init gives it back with release, which destroys
// the cell, while success hands it to the autorelease pool, so a caller that keeps the cell must
// retain it or add it to a parent.
RewardCell* RewardCell::createRewardCell(RewardData* place, const engine::Size& size, int period, int lastRewardedRank,
                                         int type) {
    auto* cell = new (std::nothrow) RewardCell();
    if (cell == nullptr) return nullptr;
    if (!cell->init() || !cell->initRewardCell(place, size, period, lastRewardedRank, type)) {
        cell->release();
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

// The place is still null when initRewardCell refused its arguments, hence the check.
RewardCell::~RewardCell() {
    if (_place != nullptr) _place->release();
}

// The type and size are stored before the first fill because the parts read them: the button, the
// labels and the background are placed from _size, and the status depends on _type.
bool RewardCell::initRewardCell(RewardData* place, const engine::Size& size, int period, int lastRewardedRank, int type) {
    if (place == nullptr || type < 0 || type >= kTypeCount) return false;
    setRewardType(type);
    _size = size;
    setContentSize(size);
    _lastRewardedRank = lastRewardedRank;
    _period = period;
    updataRewardCell(place, period, lastRewardedRank);
    return true;
}

// A type out of range is ignored and the old one kept, so _type can index kBadgeKeys without a
// check. The row is not redrawn here.
void RewardCell::setRewardType(int type) {
    if (type >= 0 && type < kTypeCount) _type = type;
}

// The new place is retained before the old one is released, since both can be the same object:
// receiveTouch passes _place itself. The order of the fill steps matters too. The background must
// exist before the button step colours it, and the time label must exist before the rank is placed
// beside it.
void RewardCell::updataRewardCell(RewardData* place, int period, int lastRewardedRank) {
    if (place == nullptr) return;
    place->retain();
    if (_place != nullptr) _place->release();
    _place = place;
    _period = period;
    _lastRewardedRank = lastRewardedRank;
    createUpdataBgNode();
    createUpdataTime();
    createUpdataRanking();
    createUpdataButton();
    createUpdataResource();
}

// The last rewarded rank itself still counts as rewarded: with 100 as the last, rank 100 is within
// and 101 is beyond.
bool RewardCell::beyondRewards() const { return _place->getRanking() > _lastRewardedRank; }

void RewardCell::setBackgroundColor(const engine::Color3B& color) {
    if (_background == nullptr) return;
    if (engine::Node* body = _background->getChildByTag(kBackgroundBodyTag)) body->setColor(color);
}

// Made once and then kept; later fills only recolour its tagged body through setBackgroundColor.
void RewardCell::createUpdataBgNode() {
    if (_background != nullptr) return;
    _background = UiUtil::createShadowBg(kOpen, _size, 0, 0.f, 0.f, 0.f, 0.f, s(kShadowOffset), false);
    if (_background != nullptr) addChild(_background);
}

void RewardCell::createUpdataTime() {
    const std::string value =
        periodText(_period, _place->getTime(), TimeManager::getInstance()->getCurrentTime()) + ", " + text("TXT_BASE_RANKING");
    if (_timeLabel == nullptr) {
        _timeLabel = label(value, kGreyText, engine::Vec2(0.f, 0.5f));
        _timeLabel->setPosition(s(kTimeX), _size.height - s(kTimeBelowTop));
        addChild(_timeLabel);
    } else {
        _timeLabel->setString(value);
    }
}

// A rank beyond the rewards is shown as a bound, not as its number: rank 250 with 100 as the last
// rewarded rank reads ">100" in red, while rank 42 reads "42".
void RewardCell::createUpdataRanking() {
    const bool beyond = beyondRewards();
    const std::string value = beyond ? ">" + std::to_string(_lastRewardedRank) : std::to_string(_place->getRanking());
    if (_rankLabel == nullptr) {
        _rankLabel = label(value, kRank, engine::Vec2(0.f, 0.5f));
        addChild(_rankLabel);
    } else {
        _rankLabel->setString(value);
    }
    _rankLabel->setColor(beyond ? kRed : kRank);
    // Placed again on every fill because the width of the time text changes with the period shown.
    _rankLabel->setPosition(_timeLabel->getPositionX() + shownWidth(_timeLabel) + s(kRankGap), _timeLabel->getPositionY());
}

// Chooses between the receive button and the status text, of which one is visible at a time. For
// type 0 with last rewarded rank 100 and nothing taken, rank 5 shows the button, and rank 150
// shows the requirements text on the grey background. A taken place within the rewards keeps the
// received text.
void RewardCell::createUpdataButton() {
    if (_button == nullptr) {
        _button = ButtonNormal::create(DataDef::ButtonShapeRevTrape, engine::Size(s(kButton.width), s(kButton.height)),
                                       kGreen, text("TXT_BASE_RECEIVE1"), -1);
        if (_button != nullptr) {
            _button->setPosition(_size.width - s(kRightMargin) - s(kButton.width) / 2, _size.height / 2);
            _button->setSwallowTouchbutton(false);
            // Acts on release only, so a press alone takes nothing. The lambda holds a bare
            // pointer to the cell, which is the button's parent.
            _button->addTouchListener([this](engine::Ref*, TouchType t) {
                if (t == TouchReleased) receiveTouch();
            });
            addChild(_button);
        }
    }
    const bool beyond = beyondRewards();
    std::string status = text("TXT_YOU_HAVE_RECEIVED_REWARDS");
    setBackgroundColor(kOpen);
    if (beyond) {
        status = text("TXT_RANKING_REWARDS_REQUIREMENTS_TIPS");
        setBackgroundColor(kBeyond);
    }
    const bool taken = _place->getReceive() != 0;
    bool showButton = !taken;
    // Tested first because a rank of 0 is not greater than the last rewarded rank and would
    // otherwise pass as within the rewards.
    if (_place->getRanking() <= 0) {
        // Unranked: nothing to take.
        status = text("TXT_RANKING_REWARDS_REQUIREMENTS_TIPS");
        setBackgroundColor(kBeyond);
        showButton = false;
    } else if (_type == kKingdom) {
        // For kingdoms the global limit decides whether the button is hidden; being beyond the
        // last rewarded rank only changes the background and the prepared status. With a limit of
        // 50, rank 60 gets the limit text with "<$1>" replaced by 50.
        const int limit = ScDataManager::getGlobalValueByKeyForInt("GLOBAL_RANKING_KINGDOMS_HELPER_REWARDS_LIMIT");
        if (_place->getRanking() > limit) {
            status = UiUtil::stringByReplacingOccurrencesOfString(text("TXT_KINGDOMS_HELP_RANKING_RECEIVE_LIMIT"), "<$1>",
                                                                  std::to_string(limit).c_str());
            showButton = false;
        }
    } else if (beyond) {
        showButton = false;
    }
    if (_statusLabel == nullptr) {
        _statusLabel = label(status, kGreyText, engine::Vec2(1.f, 0.5f));
        _statusLabel->setPosition(_size.width - s(kRightMargin), s(kStatusY));
        addChild(_statusLabel);
    } else {
        _statusLabel->setString(status);
    }
    if (_button != nullptr) _button->setVisible(showButton);
    _statusLabel->setVisible(!showButton);
}

// The icons are rebuilt from nothing on each fill, as the next place may have other tiers. A taken
// place leaves _resourceNode null.
void RewardCell::createUpdataResource() {
    if (_resourceNode != nullptr) {
        _resourceNode->removeFromParent();
        _resourceNode = nullptr;
    }
    if (_place->getReceive() != 0) return;
    _resourceNode = engine::Node::create();
    addChild(_resourceNode);
    float x = s(kTimeX);
    for (const ResourceData* tier : _place->getResourceVector()) {
        engine::Node* amount = UiUtil::createGemsLable(UiUtil::getResourceIconName(tier->gettype()), tier->getNumber(), false);
        if (amount == nullptr) continue;
        amount->setPosition(x, s(kIconsY));
        _resourceNode->addChild(amount);
        // Each amount starts where the previous one ended plus the gap; an amount that could not
        // be made takes no space.
        x += shownWidth(amount) + s(kIconGap);
    }
}

// Credits the account first, then starts the animation, sends the request, lowers the badge, marks
// the place as taken and refreshes the row. The credit does not wait for the server's answer.
void RewardCell::receiveTouch() {
    // The button shows only for an open reward; a second release must not pay or count twice.
    if (_place == nullptr || _place->getReceive() != 0) return;
    std::map<int, int> amounts;
    for (const ResourceData* tier : _place->getResourceVector()) {
        if (myAccount != nullptr) myAccount->addResourceValue(tier->gettype(), tier->getNumber());
        amounts[tier->gettype()] = tier->getNumber();
    }
    if (!amounts.empty() && _button != nullptr && _button->getParent() != nullptr) {
        // Top centre of the button in its parent's space: the part of the scaled height above the
        // anchor is added, so a height of 40 with anchor 0.5 adds 20. The animation is given this
        // point in world space.
        const engine::Vec2 topCentre(_button->getPositionX(),
                                     _button->getPositionY() + _button->getContentSize().height * _button->getScaleY() *
                                                                   (1.f - _button->getAnchorPoint().y));
        ResAction::createAction(amounts, _button->getParent()->convertToWorldSpace(topCentre));
    }
    const std::string& time = _place->getTime();
    // Types 0 and 2 have requests of their own that need only the period's key; the remaining type
    // also sends which kind of period it is.
    if (_type == 0) {
        OperationSceneServerLogic::requestGetArana(time);
    } else if (_type == kKingdom) {
        OperationSceneServerLogic::requestGetKingDom(time);
    } else {
        OperationSceneServerLogic::requestGetRunking(_period, time);
    }
    if (myAccount != nullptr && myAccount->getUserCount() != nullptr) {
        ZQUserCount* counts = myAccount->getUserCount();
        // The count is clamped at zero: 3 becomes 2, and 0 gives -1, which is stored as 0.
        const long long left = static_cast<long long>(counts->getNewBubbleData(kBadgeKeys[_type])) - 1;
        counts->setNewBubbleData(kBadgeKeys[_type], left < 0 ? 0 : static_cast<int>(left));
    }
    // Must come before the refresh, which reads this flag to hide the button and drop the icons,
    // and it makes the guard at the top refuse a further release.
    _place->setReceive(1);
    createUpdataButton();
    updataRewardCell(_place, _period, _lastRewardedRank);
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    // Posted last, so observers that read the place or the badge count see the values after the
    // taking.
    centre->postNotification(kUpdateNotification);
    centre->postNotification(kCountNotification);
}
