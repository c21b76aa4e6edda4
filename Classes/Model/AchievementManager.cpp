// AchievementManager: the catalogue copied from the data keeper, progress by count type, stars, stages and claims.
#include "Model/AchievementManager.h"

#include <algorithm>
#include <charconv>

#include "Foundation/ScDataManager.h"
#include "Model/BuildingManager.h"
#include "Model/ZQUserBuilding.h"
#include "Model/ResearchManager.h"
#include "Model/ZQResearchInfoLevel.h"
#include "Model/ResourceType.h"
#include "Model/ZQAccount.h"
#include "Model/ZQOwnedList.h"
#include "Model/ZQUserCount.h"

namespace {

// A building type or research id written in decimal; -1 when the whole text is not one, so
// that it matches nothing.
int decimalId(const std::string& text) {
    int id = -1;
    const char* end = text.data() + text.size();
    // from_chars stops at the first character that is no digit, so "12a" gives 12 with ptr short
    // of end, and the check below turns that into -1. Empty text and a number too large for int
    // fail through ec.
    const auto [ptr, ec] = std::from_chars(text.data(), end, id);
    return ec == std::errc() && ptr == end ? id : -1;
}

// Every missing link (no manager, no building of the type, no table row) ends in level 0, so an
// unknown btid such as -1 simply counts as no progress.
int buildingLevel(const ZQAccount& account, int btid) {
    const BuildingManager* buildings = account.getPBuildManager();
    const ZQUserBuilding* top = buildings ? buildings->getMaxLevelUserBuildForBtid(btid) : nullptr;
    const ZQBuilding* row = top ? top->getBuilding() : nullptr;
    return row ? row->getLevel() : 0;
}

int researchLevel(const ZQAccount& account, int riid) {
    const ResearchManager* research = account.getPResearchManager();
    const ZQResearchInfoLevel* record = research ? research->getResearchInfoLevelForRiid(riid) : nullptr;
    // rlid 0: the research is open but no level has been completed yet.
    if (!record || record->getRlid() == 0) return 0;
    const ZQResearchLevel* level = record->getResearchLevel();
    return level ? level->getLevel() : 0;
}

}  // namespace

// --- the user record -------------------------------------------------------------------------

int ZQUserAchievement::getTarget() const {
    // For such a record the claimed flags themselves are the progress, so neither the row nor
    // myAccount is touched: flags 1, 1, 0 give 2.
    if (_isShowOther) return (_receive1 > 0) + (_receive2 > 0) + (_receive3 > 0);
    if (!_achievement || !myAccount) return 0;
    const ZQAccount& account = *myAccount;
    const std::string value = _achievement->getCountvalue();
    switch (_achievement->getCounttype()) {
        case ZQAchievement::kCountCounter:
            // The counter kind uses the text itself as the key, while the building and research
            // kinds read it as a decimal id. The two chapter kinds ignore it.
            return account.getUserCount() ? account.getUserCount()->getCountvalue(value) : 0;
        case ZQAchievement::kCountBuildingLevel: return buildingLevel(account, decimalId(value));
        case ZQAchievement::kCountIslands: return account.completeChapter(true);
        case ZQAchievement::kCountKingdoms: return account.completeChapter(false);
        case ZQAchievement::kCountResearchLevel: return researchLevel(account, decimalId(value));
        default: return 0;
    }
}

// Adds up three independent comparisons, each true at equality: with targets 10, 20 and 30,
// progress 20 gives 2. Claimed flags play no part here.
int ZQUserAchievement::getStarCount() const {
    if (!_achievement) return 0;
    const int p = getTarget();
    return (p >= _achievement->getTarget1()) + (p >= _achievement->getTarget2()) + (p >= _achievement->getTarget3());
}

// Needs a star that is both reached and unclaimed. With targets 10, 20 and 30 and progress 25,
// flags 1, 0, 0 give true because of the second star; once that is claimed the answer is false, as
// 30 is not reached.
bool ZQUserAchievement::isReceive() const {
    if (!_achievement) return false;
    const int p = getTarget();
    return (p >= _achievement->getTarget1() && _receive1 == 0) || (p >= _achievement->getTarget2() && _receive2 == 0) ||
           (p >= _achievement->getTarget3() && _receive3 == 0);
}

// The first flag still at 0 picks the star, so stars are claimed strictly in order. With targets
// 10, 20 and 30, progress 25 and no flags set, the first call pays reward1, the second pays
// reward2 and the third does nothing.
void ZQUserAchievement::setReceive() {
    if (!_achievement) return;
    const int p = getTarget();
    int* flag = nullptr;
    int target = 0;
    int reward = 0;
    if (_receive1 == 0) {
        flag = &_receive1;
        target = _achievement->getTarget1();
        reward = _achievement->getReward1();
    } else if (_receive2 == 0) {
        flag = &_receive2;
        target = _achievement->getTarget2();
        reward = _achievement->getReward2();
    } else if (_receive3 == 0) {
        flag = &_receive3;
        target = _achievement->getTarget3();
        reward = _achievement->getReward3();
    }
    // A null flag means all three stars are claimed already; otherwise the chosen star has to be
    // reached before anything is changed.
    if (!flag || p < target) return;
    *flag = 1;
    // The flag is set before the gems are added, so code reached from this call already sees the
    // star as claimed.
    if (myAccount) myAccount->setChangeResourceValue(RESOURCES_GEMS, reward);
}

int ZQUserAchievement::getShowIndex() const {
    if (_isShowOther) return (_receive1 > 0) + (_receive2 > 0) + (_receive3 > 0);
    if (!_achievement) return 0;
    const int p = getTarget();
    // Index of the first unclaimed star, held at 2 once the first two are claimed, so a finished
    // achievement keeps showing its last stage.
    const int claimed = _receive1 == 0 ? 0 : (_receive2 == 0 ? 1 : 2);
    int stage = 0;
    // Later checks overwrite earlier ones. With targets 10, 20 and 30 and flags 1, 0, 0, progress
    // 5 gives 0, while 15 and 25 both give 1; with flags 1, 1, 0, progress 25 gives 2.
    if (p >= _achievement->getTarget1()) stage = _receive1 != 0 ? 1 : 0;
    if (p >= _achievement->getTarget2()) stage = claimed;
    if (p >= _achievement->getTarget3()) stage = claimed;
    return stage;
}

// --- the manager -----------------------------------------------------------------------------

AchievementManager::AchievementManager() { initData(); }

AchievementManager::~AchievementManager() {
    // The records point at the rows: drop them first.
    owned_list::releaseAll(_user);
    owned_list::releaseAll(_catalogue);
}

// One pass makes each row together with its user record and links them at once; the sort below
// relies on that link, since it dereferences the row without a check.
void AchievementManager::initData() {
    for (const auto& row : ScDataManager::getInstance()->getAchievement().achievement) {
        auto* info = new ZQAchievement();
        info->setAcid(row.acid);
        info->setSort(row.sort);
        info->setName(row.name);
        info->setIntro(row.intro);
        info->setCounttype(row.counttype);
        info->setCountvalue(row.countvalue);
        info->setTarget1(row.target1);
        info->setTarget2(row.target2);
        info->setTarget3(row.target3);
        info->setReward1(row.reward1);
        info->setReward2(row.reward2);
        info->setReward3(row.reward3);
        _catalogue.push_back(info);

        auto* user = new ZQUserAchievement();
        user->setAchievement(info);
        _user.push_back(user);
    }
    // Only the user records are reordered; the catalogue keeps table order. The sort is stable, so
    // rows with sort 5, 9, 5 come out as 9, then the two fives in table order.
    std::stable_sort(_user.begin(), _user.end(), [](const ZQUserAchievement* a, const ZQUserAchievement* b) {
        return a->getAchievement()->getSort() > b->getAchievement()->getSort();
    });
}

void AchievementManager::setAchievementVector(std::vector<ZQUserAchievement*> records) {
    owned_list::replace(_user, std::move(records));
}

// Relinking has to come before the replacement at the end: the old rows are still read here for
// their acid, and replacing the catalogue may free them.
void AchievementManager::setAchievementScVector(std::vector<ZQAchievement*> rows) {
    for (ZQUserAchievement* user : _user) {
        if (!user) continue;
        const ZQAchievement* old = user->getAchievement();
        ZQAchievement* match = nullptr;
        if (old) {
            for (ZQAchievement* row : rows) {
                // Rows are matched by acid, not by address, and the first match wins if an acid
                // occurs twice.
                if (row && row->getAcid() == old->getAcid()) {
                    match = row;
                    break;
                }
            }
        }
        // A record whose acid is gone, or that had no row, gets null here; its progress then reads
        // 0 unless isShowOther is set.
        user->setAchievement(match);
    }
    owned_list::replace(_catalogue, std::move(rows));
}

// Only the claim flags are reset; row links, isShowOther and the order of the records stay as they
// are.
void AchievementManager::initAchievement() {
    for (ZQUserAchievement* user : _user) {
        if (!user) continue;
        user->setReceive1(0);
        user->setReceive2(0);
        user->setReceive3(0);
    }
}

ZQUserAchievement* AchievementManager::getUserAchievementForAcid(int acid) const {
    for (ZQUserAchievement* user : _user) {
        // Records can lose their row in setAchievementScVector, so the link is checked before the
        // acid is read.
        const ZQAchievement* row = user ? user->getAchievement() : nullptr;
        if (row && row->getAcid() == acid) return user;
    }
    return nullptr;
}

// Stops at the first record with something to claim. Progress is measured anew for the records
// visited, so the answer follows the account without any refresh call.
bool AchievementManager::isReceive() const {
    return std::any_of(_user.begin(), _user.end(), [](const ZQUserAchievement* u) { return u && u->isReceive(); });
}
