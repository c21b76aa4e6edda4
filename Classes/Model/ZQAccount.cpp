// ZQAccount: construction, resource operations, notifying setters, level, work queues and the one-second update.
#include "Model/ZQAccount.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "Foundation/ScDataManager.h"
#include "Model/AccountHooks.h"
#include "Model/AchievementManager.h"
#include "Model/ActivityManager.h"
#include "Model/AnnounceManager.h"
#include "Model/BuildingManager.h"
#include "Model/FriendManager.h"
#include "Model/GameFunctionManager.h"
#include "Model/GiftInviteManager.h"
#include "Model/GiftLoginManager.h"
#include "Model/GoodsManager.h"
#include "Model/GuideScriptManager.h"
#include "Model/GuildInfoManager.h"
#include "Model/HelpLogManager.h"
#include "Model/ItemManager.h"
#include "Model/MessageManager.h"
#include "Model/ModelNotify.h"
#include "Model/NoviceScriptManager.h"
#include "Model/PeopleInfoManager.h"
#include "Model/PetsManager.h"
#include "Model/QuestManager.h"
#include "Model/ResearchManager.h"
#include "Model/SayInfoManager.h"
#include "Model/ScriptManager.h"
#include "Model/StoryManager.h"
#include "Model/TaskManager.h"
#include "Model/TimeManager.h"
#include "Model/UserEventManager.h"
#include "Model/VipSettingManager.h"
#include "Model/ZQIslandInfo.h"
#include "Model/ZQUserChapter.h"
#include "Model/ZQUserCount.h"
#include "engine/base/Log.h"

// Keeps an account's balances, level, records and owned managers, and announces changes through
// ModelNotify. Gains and charges meet in setChangeResourceValue, which sends balance types to the
// setters here and item types to the item manager. Changes should go through the setters, because
// the notifications, the VIP list and the level check depend on them. updateAccount takes the
// current second, passes it to the managers that need it, then refills chicken and starts the
// daily reset when it is due. Manager slots can be replaced, even with null, so they are tested
// before the update uses them.
ZQAccount* myAccount = nullptr;
ZQAccount* visitAccount = nullptr;

namespace {

// The number posted with "airchangenum", both for a level gain and when the daily chicken wait
// ends.
constexpr int kBadgeDaily = 4;
constexpr int kSecondsPerDay = 86400;

// Values from the server, tables and prices are summed without a range limit; the sum is
// kept inside int so that it can never overflow.
int clampToInt(int64_t v) {
    // Both limits are tested before the cast, since narrowing an out-of-range value would change
    // it.
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// The slot takes over the caller's reference without retaining, so the caller must not release it
// afterwards. Setting the pointer already held returns early; releasing it first could destroy the
// very object being stored.
template <class T>
void replaceOwned(T*& slot, T* next) {
    if (slot == next) return;
    if (slot) slot->release();
    slot = next;
}

// After a manager is replaced: most hold nothing the account points at.
template <class T>
void afterReplace(ZQAccount*, T*) {}

// The three building pointers belong to the building manager: they are looked up again in the
// new one (null without it), so none is left pointing into the released manager.
void afterReplace(ZQAccount* account, BuildingManager* buildings) {
    account->setPAcademyBuilding(buildings ? buildings->getAllUserBuildForBtid(BuildingTypeId::kAcademy) : nullptr);
    account->setGemsTreeBuilding(buildings ? buildings->getAllUserBuildForBtid(BuildingTypeId::kGemTree) : nullptr);
    account->setHeartTreeBuilding(buildings ? buildings->getAllUserBuildForBtid(BuildingTypeId::kHeartTree) : nullptr);
}

// Nulling the slot after the release means later teardown steps that ask for this manager find
// null, not a dead pointer.
template <class T>
void releaseOwned(T*& slot) {
    if (slot) slot->release();
    slot = nullptr;
}

}  // namespace

// Each manager starts with the one reference that new gives it; the account holds that reference
// until a setter replaces the manager or the destructor releases it.
ZQAccount::ZQAccount() {
    _researchManager = new ResearchManager();
    _petsManager = new PetsManager();
    _itemManager = new ItemManager();
    _buildManager = new BuildingManager();
    _goodsManager = new GoodsManager();
    _userCount = new ZQUserCount();
    _peopleInfoManager = new PeopleInfoManager();
    _achievementManager = new AchievementManager();
    _sayInfoManager = new SayInfoManager();
    _taskManager = new TaskManager();
    _announceManager = new AnnounceManager();
    _gameFunctionManager = new GameFunctionManager();
    _storyManager = new StoryManager();
    _friendManager = new FriendManager();
    _messageManager = new MessageManager();
    _scriptManager = new ScriptManager();
    _questManager = new QuestManager();
    // Its constructor may register it with the game connection at once, but it ignores pushed
    // messages until myAccount is the account holding it.
    _userEventManager = new UserEventManager();
    _vipSettingManager = new VipSettingManager();
    _noviceScriptManager = new NoviceScriptManager();
    _guideScriptManager = new GuideScriptManager();
    _giftInviteManager = new GiftInviteManager();
    _giftLoginManager = new GiftLoginManager();
    _guildInfoManager = new GuildInfoManager();
    _helpLogManager = new HelpLogManager();
    _activityManager = new ActivityManager();

    // Seconds needed to refill one chicken: getAddChickenTime multiplies by it and updateEnergy
    // uses it as the next wait.
    _nextAddChicken = ScDataManager::getGlobalValueByKeyForInt("GLOBAL_CHICKEN_ADDMODE");
    _dailyReceiveChicken = ScDataManager::getGlobalValueByKeyForInt("GLOBAL_DAILY_RECEIVE_CHICKEN");

    const auto& levels = ScDataManager::getInstance()->getuserLevel();
    _maxLevel = levels.maxLevel;
    _userLevel.assign(levels.userLevel.begin(), levels.userLevel.end());
}

ZQAccount::~ZQAccount() {
    for (ZQIslandInfo* island : _islands) island->release();
    // Used here for its release of the chapter records, which the account owns.
    initChapters();
    // Reverse order of construction.
    releaseOwned(_activityManager);
    releaseOwned(_helpLogManager);
    releaseOwned(_guildInfoManager);
    releaseOwned(_giftLoginManager);
    releaseOwned(_giftInviteManager);
    releaseOwned(_guideScriptManager);
    releaseOwned(_noviceScriptManager);
    releaseOwned(_vipSettingManager);
    releaseOwned(_userEventManager);
    releaseOwned(_questManager);
    releaseOwned(_scriptManager);
    releaseOwned(_messageManager);
    releaseOwned(_friendManager);
    releaseOwned(_storyManager);
    releaseOwned(_gameFunctionManager);
    releaseOwned(_announceManager);
    releaseOwned(_taskManager);
    releaseOwned(_sayInfoManager);
    releaseOwned(_achievementManager);
    releaseOwned(_peopleInfoManager);
    releaseOwned(_userCount);
    releaseOwned(_goodsManager);
    releaseOwned(_buildManager);
    releaseOwned(_itemManager);
    releaseOwned(_petsManager);
    releaseOwned(_researchManager);
}

#define ZQ_ACCOUNT_V(Type, Name, member, init)                          \
    Type ZQAccount::get##Name() const { return _##member; }             \
    void ZQAccount::set##Name(Type value) { _##member = std::move(value); }
// afterReplace is chosen by the slot's type: a BuildingManager gets the overload that looks the
// building pointers up again, other types get the empty template. It runs after the swap, so it
// sees the new manager.
#define ZQ_ACCOUNT_M(Type, Name, member)                                \
    Type* ZQAccount::get##Name() const { return _##member; }            \
    void ZQAccount::set##Name(Type* value) {                            \
        replaceOwned(_##member, value);                                 \
        afterReplace(this, _##member);                                  \
    }
// These pointers are borrowed from the building manager, so setting one neither retains the new
// building nor releases the old one.
#define ZQ_ACCOUNT_B(Name, member)                                           \
    ZQUserBuilding* ZQAccount::get##Name() const { return _##member; }       \
    void ZQAccount::set##Name(ZQUserBuilding* value) { _##member = value; }
// Generates the getter alone, for fields that must not get a plain storing setter.
#define ZQ_ACCOUNT_R(Type, Name, member, init) \
    Type ZQAccount::get##Name() const { return _##member; }
ZQ_ACCOUNT_VIRTUAL_FIELDS(ZQ_ACCOUNT_V, ZQ_ACCOUNT_M, ZQ_ACCOUNT_B, ZQ_ACCOUNT_R)
#undef ZQ_ACCOUNT_V
#undef ZQ_ACCOUNT_M
#undef ZQ_ACCOUNT_B
#undef ZQ_ACCOUNT_R

// --- islands and chapters --------------------------------------------------------------

ZQIslandInfo* ZQAccount::getIslandInfo(int iid) const {
    for (ZQIslandInfo* island : _islands) {
        if (island->getIid() == iid) return island;
    }
    return nullptr;
}

// Keeps one record per iid: adding a held iid again only changes its type, so pointers from
// getIslandInfo stay valid.
void ZQAccount::addIslandInfo(int iid, int type) {
    ZQIslandInfo* island = getIslandInfo(iid);
    if (!island) {
        island = new ZQIslandInfo();
        _islands.push_back(island);
    }
    island->setIid(iid);
    island->setType(type);
}

void ZQAccount::initChapters() {
    for (ZQUserChapter* chapter : _chapters) chapter->release();
    _chapters.clear();
}

// --- resources -------------------------------------------------------------------------

int ZQAccount::getResourceValue(int type) const {
    // Covers the plain balances only; item types read as 0 here, and chargeAccepted asks the item
    // manager for them.
    switch (type) {
        case RESOURCES_GEMS: return _gems;
        case RESOURCES_GCOIN: return _gcoin;
        case RESOURCES_FOOD: return _food;
        case RESOURCES_HEART: return _heart;
        case RESOURCES_CHICKEN: return _chicken;
        case RESOURCES_EXP: return _exp;
        default: return 0;
    }
}

// Goes through the setters, not the fields, so that a change made by type number posts the same
// notifications and, for exp, refreshes the level.
void ZQAccount::setResourceValue(int type, int value) {
    switch (type) {
        case RESOURCES_GEMS: setGems(value); break;
        case RESOURCES_GCOIN: setGcoin(value); break;
        case RESOURCES_FOOD: setFood(value); break;
        case RESOURCES_HEART: setHeart(value); break;
        case RESOURCES_CHICKEN: setChicken(value); break;
        case RESOURCES_EXP: setExp(value); break;
        default: break;
    }
}

void ZQAccount::setChangeResourceValue(int type, int delta) {
    // The new balance is summed in 64 bits and limited to int, but not stopped at 0: 30 food with
    // a delta of -50 becomes -20. Callers that must not overdraw use chargeAccepted. A type in
    // neither range is ignored.
    if (type >= RESOURCES_GEMS && type <= RESOURCES_EXP) {
        setResourceValue(type, clampToInt(static_cast<int64_t>(getResourceValue(type)) + delta));
    } else if (type >= RESOURCES_ITEM_FIRST) {
        // Adding nothing must not make a pocket entry (with its new-item badge) for an item not held.
        if (!_itemManager || delta == 0) return;
        if (delta > 0) {
            _itemManager->addUserItem(type, delta);
        } else {
            // The delta keeps its minus sign: taking three reaches removeUserItem as -3.
            _itemManager->removeUserItem(type, delta);
        }
    }
}

// The sign of n is dropped, so 5 and -5 both add 5. Widening before llabs matters for the smallest
// int, whose magnitude 2147483648 does not fit an int and is clamped to 2147483647.
void ZQAccount::addResourceValue(int type, int n) {
    setChangeResourceValue(type, clampToInt(std::llabs(static_cast<int64_t>(n))));
}

// The counterpart of addResourceValue: either sign of n takes the amount away.
void ZQAccount::removeResourceValue(int type, int n) {
    setChangeResourceValue(type, clampToInt(-std::llabs(static_cast<int64_t>(n))));
}

// Takes no more than is held and returns what was really taken. Wanting 50 with 30 held logs the
// shortfall, takes 30 and returns 30. An unknown type or a missing item counts as 0 held.
int ZQAccount::chargeAccepted(int type, int n) {
    const int64_t wanted = std::llabs(static_cast<int64_t>(n));
    int64_t held = 0;
    if (type >= RESOURCES_GEMS && type <= RESOURCES_EXP) {
        held = getResourceValue(type);
    } else if (type >= RESOURCES_ITEM_FIRST && _itemManager) {
        const ZQUserItem* item = _itemManager->getUserItemForItemVector(type);
        held = item ? item->getValue() : 0;
    }
    // A balance already below zero counts as 0; otherwise the minimum would be negative and the
    // charge would turn into a gain.
    const int64_t taken = std::min(wanted, std::max<int64_t>(held, 0));
    if (taken < wanted) {
        engine::log("account: charge of %lld of %d beyond the %lld held taken to 0", static_cast<long long>(wanted),
                    type, static_cast<long long>(held));
    }
    // Skipping a zero charge matters for exp, because setExp posts "update_exp" even when the
    // value stays the same.
    if (taken > 0) setChangeResourceValue(type, clampToInt(-taken));
    return clampToInt(taken);
}

// --- notifying setters -------------------------------------------------------------------

void ZQAccount::setUsername(const std::string& name) {
    _username = name;
    ModelNotify::postQueued({"account_userName"});
}

// The order matters: updateVipSetting reads _vip, so the level is stored first, and the list is
// rebuilt before listeners are told.
void ZQAccount::setVip(int vip) {
    _vip = vip;
    updateVipSetting();
    ModelNotify::postQueued({"update_vip"});
}

void ZQAccount::updateVipSetting() {
    if (_vipSettingManager) _vipSettingManager->updateVipSettingForVip(_vip);
}

void ZQAccount::setGcoin(int v) {
    // An unchanged balance posts nothing. A real change of coins also posts the two NPC tip names,
    // which the other balances do not.
    if (v == _gcoin) return;
    _gcoin = v;
    ModelNotify::postQueued({"account_gcoin", "NPC_RESEARCH_TIPS", "NPC_UPGRADE_BUILD_TIPS"});
}

void ZQAccount::setFood(int v) {
    if (v == _food) return;
    _food = v;
    ModelNotify::postQueued({"account_food"});
}

void ZQAccount::setGems(int v) {
    if (v == _gems) return;
    _gems = v;
    ModelNotify::postQueued({"account_gems"});
}

void ZQAccount::setHeart(int v) {
    if (v == _heart) return;
    _heart = v;
    ModelNotify::postQueued({"account_heart"});
}

void ZQAccount::setChicken(int v) {
    if (v == _chicken) return;
    _chicken = v;
    // Only a value above the maximum clears the countdown: with a maximum of 30, 31 sets it to 0
    // while 30 leaves it as it was.
    if (_chicken > _maxChicken) setFoodTime(0);
    ModelNotify::postQueued({"account_energy"});
}

void ZQAccount::setMaxChicken(int v) {
    if (v == _maxChicken) return;
    _maxChicken = v;
    ModelNotify::postQueued({"account_energy"});
}

void ZQAccount::setShield(int v) {
    _shield = v;
    ModelNotify::postQueued({"account_shield"});
}

void ZQAccount::setFoodTime(int seconds) {
    _foodTime = seconds;
    ModelNotify::postQueued({"account_food_time"});
}

// Takes a span but stores a point in time: called at second 1000 with n = 300, it stores 1300, the
// deadline updateEnergy counts down to.
void ZQAccount::setTotalFoodTime(int n) {
    _totalFoodTime = clampToInt(static_cast<int64_t>(TimeManager::getInstance()->getCurrentTime()) + n);
}

int ZQAccount::getAddChickenTime() const {
    // Already full, or above the maximum after a gain, means no wait. Otherwise each missing
    // chicken costs a whole interval: 27 of 30 at 300 s each gives 900, without credit for the
    // part of the current interval already passed.
    if (_chicken >= _maxChicken) return 0;
    return clampToInt((static_cast<int64_t>(_maxChicken) - _chicken) * _nextAddChicken);
}

// --- experience and level ------------------------------------------------------------------

int ZQAccount::getLevel(int exp) const {
    // An entry must be exceeded, not just reached. With a table of 0, 100, 250, exp 100 gives
    // level 1 and exp 101 gives level 2. The last entry below exp decides, so the table has to
    // rise; an empty table gives level 1.
    int level = 1;
    for (std::size_t i = 0; i < _userLevel.size(); ++i) {
        if (_userLevel[i] < exp) level = static_cast<int>(i) + 1;
    }
    return level;
}

// Unlike the const overload, this also stores the result, so _level is refreshed only when this
// runs.
int ZQAccount::getLevel() {
    _level = getLevel(_exp);
    return _level;
}

// Despite the name, n is an index into the level table. Passing the current level gives the exp to
// exceed for the next one: in a table of 0, 100, 250, level 1 gives 100. Outside the table the
// answer is 0.
int ZQAccount::getLevelForExp(int n) const {
    if (n < 0 || static_cast<std::size_t>(n) >= _userLevel.size()) return 0;
    return _userLevel[static_cast<std::size_t>(n)];
}

void ZQAccount::setExp(int exp) {
    // Taken before _exp changes, because getLevel works from _exp. "update_exp" is posted at once
    // for any call, while the badge is queued only when the level rises; a jump of several levels
    // queues it once.
    const int before = getLevel();
    _exp = exp;
    const int after = getLevel();
    ModelNotify::postNow("update_exp");
    if (after > before) ModelNotify::postQueuedInt("airchangenum", kBadgeDaily);
}

// --- work queues -----------------------------------------------------------------------------

void ZQAccount::startUpgradeBuild() {
    // The count of busy queues stays between 0 and getWorkqueue() through this pair of methods.
    // The notification goes out even when the limit leaves the count unchanged.
    if (_currentWork < getWorkqueue()) ++_currentWork;
    changeCurrentWork();
}

void ZQAccount::sttopUpgradeBuild() {
    if (_currentWork > 0) --_currentWork;
    changeCurrentWork();
}

void ZQAccount::changeCurrentWork() { ModelNotify::postQueued({"account_currentWorkqueue"}); }

int ZQAccount::buyWorkerGems() const {
    static const char* const kPrices[] = {"GLOBAL_QUEUE_WORK_PRICE1", "GLOBAL_QUEUE_WORK_PRICE2",
                                          "GLOBAL_QUEUE_WORK_PRICE3", "GLOBAL_QUEUE_WORK_PRICE4",
                                          "GLOBAL_QUEUE_WORK_PRICE5"};
    const int owned = getWorkqueue();
    // The number of queues already owned picks the price of the next: with 2 owned, the third key
    // is read. From 5 on there is no price and the answer is 0, which here does not mean a free
    // queue.
    if (owned < 0 || owned >= static_cast<int>(std::size(kPrices))) return 0;
    return ScDataManager::getGlobalValueByKeyForInt(kPrices[owned]);
}

// --- tutorial stage --------------------------------------------------------------------------

void ZQAccount::setNewuser(int stage, bool send, bool log) {
    // The stage is stored on every call. Reporting needs send and stage 1 or 3; logging depends on
    // log alone.
    _newuser = stage;
    if (send && (stage == 1 || stage == 3)) AccountHooks::reportNewuser(stage);
    if (log) AccountHooks::logEvent("Newuser_" + std::to_string(stage));
}

// --- the one-second update -------------------------------------------------------------------

void ZQAccount::updateAccount(int now) {
    // The manager setters may have left a slot empty.
    if (_researchManager) _researchManager->updateReserchManager(now);
    if (_petsManager) _petsManager->updatePetsManager(now);
    if (_announceManager) _announceManager->updateAnnounce(now);
    if (_friendManager) _friendManager->updateFriend(now);

    // Placed before the _userCount test, so chicken still refills for an account without that
    // record.
    updateEnergy();

    if (!_userCount) return;
    // Using >= means a reset missed while no tick ran happens on the next one. dailyReset moves
    // the end time beyond now, which keeps the following ticks from resetting again.
    if (now >= _userCount->getLDailytaskendtime()) dailyReset(now);

    // Equality on whole seconds: a second the tick skips is not made up.
    if (static_cast<int64_t>(now) ==
        static_cast<int64_t>(_userCount->getLDailychickentime()) + _dailyReceiveChicken) {
        ModelNotify::postNowInt("airchangenum", kBadgeDaily);
    }
}

void ZQAccount::updateEnergy() {
    if (_chicken >= _maxChicken) return;
    setFoodTime(clampToInt(static_cast<int64_t>(_totalFoodTime) - TimeManager::getInstance()->getCurrentTime()));
    // The first pass below the maximum only refreshes the countdown; a refill is possible from the
    // second pass on.
    if (_chickenTickStarted && _foodTime <= 0) {
        // The new deadline counts from now, not from the old deadline. With 300 s per chicken and
        // a deadline 900 s past, one chicken is added and a full 300 s wait begins; the missed
        // intervals are not made up.
        setTotalFoodTime(_nextAddChicken);
        setChicken(_chicken + 1);
    }
    _chickenTickStarted = true;
}

namespace {

// The local midnight that starts the calendar day after the one holding `now`. Counting a
// calendar day (not 86400 s) keeps a 25-hour day from giving back the midnight just passed.
int nextLocalMidnight(int now) {
    const std::time_t t = now;
    std::tm local{};
    // The calendar day follows the device's time zone. If the conversion fails, the reset is put
    // 86400 s ahead.
    if (!localtime_r(&t, &local)) return clampToInt(static_cast<int64_t>(now) + kSecondsPerDay);
    // mktime carries an overflowing day into the next month, so 31 December becomes day 32 and
    // comes out as 1 January.
    local.tm_mday += 1;
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    // Lets mktime work out whether daylight saving applies at that midnight; today's flag could be
    // an hour off across a clock change.
    local.tm_isdst = -1;
    const std::time_t next = std::mktime(&local);
    // The result must lie after now, or updateAccount would find the end time already passed and
    // reset on each tick.
    if (next == static_cast<std::time_t>(-1) || next <= t) return clampToInt(static_cast<int64_t>(now) + kSecondsPerDay);
    return clampToInt(static_cast<int64_t>(next));
}

}  // namespace

// Relies on updateAccount having tested _userCount, since the record is used here without a check.
void ZQAccount::dailyReset(int now) {
    ZQUserCount* counts = _userCount;
    counts->setLDailytaskendtime(nextLocalMidnight(now));
    // Clearing the start time also affects the badge test that follows in updateAccount: it then
    // compares now with _dailyReceiveChicken alone.
    counts->setLDailychickentime(0);
    counts->setLDailychickennum(0);
    counts->setLDailyislandadv(0);
    counts->setLDailykingdomadv(0);
    counts->setLDailysendchicken(0);
    counts->setLDailysendhearts(0);
    counts->setLDailyfeedpets(0);
    counts->setLDailywaterfield(0);
    counts->setLDailyfeedmypets(0);
    counts->setLDailyarena(0);
    counts->setLDailytaskreceived(0);
    counts->setSeeAdvTimes(0);
    counts->setDailybuychicken(0);
    counts->setArenatodaytimes(0);
    if (_taskManager) _taskManager->setEVeryDayTaskIsAllUnfinished();
    // Posted last and at once, so listeners that read the counters or tasks in response see them
    // already reset.
    ModelNotify::postNow("TASK_ALL_RECEIVE");
}
