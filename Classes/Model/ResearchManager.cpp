// ResearchManager: the research catalogue from its three tables, record look-ups and queues, opening a research, the due-research tick.
#include "Model/ResearchManager.h"

#include <algorithm>
#include <cstdint>

#include "Foundation/ScDataManager.h"
#include "Model/ModelNotify.h"
#include "Model/ModelShorthands.h"
#include "Model/NoviceScriptManager.h"
#include "Model/Seams.h"
#include "Model/TimeManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQOwnedList.h"

namespace {

// Loads the type, info and level tables into owned catalogue lists and keeps a separate list of
// the player's research records, which are linked to those rows. Loading does not fill the
// records: they arrive through setResearchInfoLevelVector or when a research is opened, where
// createResearchInfoLevel links a record by its riid and rlid. Look-ups scan the lists in order,
// and the queue queries filter records by state, some also by finish time. The tick passes due
// records to a request callback and leaves their fields alone.
constexpr int kLevelledResearch = 1;
constexpr int kAcademyRootType = 8001;
constexpr int kArenaResearch = 8108;
constexpr int kBadgeResearch = 3;

// Level numbers come from the table; level + 1 is compared in 64 bits so INT_MAX cannot overflow.
bool isLevelAfter(const ZQResearchLevel* row, int level) {
    return static_cast<int64_t>(row->getLevel()) == static_cast<int64_t>(level) + 1;
}

// A research under way: started and not yet finished at `now`.
bool isCurrent(const ZQResearchInfoLevel& r, int now) { return r.getState() != 0 && r.getFinishtime() >= now; }

}  // namespace

ResearchManager::ResearchManager() { initData(); }

ResearchManager::~ResearchManager() {
    // Records go before the catalogue rows, so the manager does not give up a row while its own
    // list still holds a record linked to it.
    owned_list::releaseAll(_records);
    owned_list::releaseAll(_infos);
    owned_list::releaseAll(_levels);
    owned_list::releaseAll(_types);
}

void ResearchManager::initData() {
    const ScDataManager* data = ScDataManager::getInstance();
    for (const auto& row : data->getResearchType().researchType) _types.push_back(new ZQResearchType(row));
    for (const auto& row : data->getResearchLevel().researchLevel) _levels.push_back(new ZQResearchLevel(row));
    for (const auto& row : data->getResearchInfo().researchInfo) _infos.push_back(new ZQResearchInfo(row));
}

void ResearchManager::setResearchLevelVector(std::vector<ZQResearchLevel*> levels) {
    // Relinking has to come before replace: it reads the rows the records hold now, which replace
    // may release, and it reads `levels`, which the next statement moves from.
    owned_list::relink(_records, &ZQResearchInfoLevel::getResearchLevel, &ZQResearchInfoLevel::setResearchLevel, levels,
                       &ZQResearchLevel::getRlid);
    owned_list::replace(_levels, std::move(levels));
}

void ResearchManager::setResearchInfoLevelVector(std::vector<ZQResearchInfoLevel*> records) {
    owned_list::replace(_records, std::move(records));
}

void ResearchManager::setResearchInfoVector(std::vector<ZQResearchInfo*> infos) {
    // Same order as for the levels, with riid as the key that pairs old and new rows.
    owned_list::relink(_records, &ZQResearchInfoLevel::getResearchInfo, &ZQResearchInfoLevel::setResearchInfo, infos,
                       &ZQResearchInfo::getRiid);
    owned_list::replace(_infos, std::move(infos));
}

// --- catalogue ----------------------------------------------------------------------------

ZQResearchType* ResearchManager::getZQResearchTypeForRtid(int rtid) const {
    for (ZQResearchType* t : _types) {
        if (t->getRtid() == rtid) return t;
    }
    return nullptr;
}

// Types whose prertid is 0 are the roots of the type tree.
std::vector<ZQResearchType*> ResearchManager::getAllZQResearchType() const { return getZQResearchType(0); }

// Gives the direct children of a type only; deeper types need a further call for each child.
std::vector<ZQResearchType*> ResearchManager::getZQResearchType(int rtid) const {
    std::vector<ZQResearchType*> out;
    for (ZQResearchType* t : _types) {
        if (t->getPrertid() == rtid) out.push_back(t);
    }
    return out;
}

std::vector<ZQResearchInfo*> ResearchManager::getZQResearchInfoForRtid(int rtid) const {
    std::vector<ZQResearchInfo*> out;
    for (ZQResearchInfo* info : _infos) {
        if (info->getRtid() == rtid) out.push_back(info);
    }
    return out;
}

ZQResearchInfo* ResearchManager::getZQResearchInfoForRiid(const std::vector<ZQResearchInfo*>& infos, int riid) {
    for (ZQResearchInfo* info : infos) {
        // The list comes from the caller, so null entries are tolerated here, unlike in the scans
        // of the manager's own lists.
        if (info && info->getRiid() == riid) return info;
    }
    return nullptr;
}

std::vector<ZQResearchLevel*> ResearchManager::getZQResearchLevelForRiid(int riid) const {
    std::vector<ZQResearchLevel*> out;
    for (ZQResearchLevel* row : _levels) {
        if (row->getRiid() == riid) out.push_back(row);
    }
    return out;
}

ZQResearchLevel* ResearchManager::getZQResearchLevelForRlid(const std::vector<ZQResearchLevel*>& levels, int rlid) {
    for (ZQResearchLevel* row : levels) {
        if (row && row->getRlid() == rlid) return row;
    }
    return nullptr;
}

ZQResearchLevel* ResearchManager::getZQResearchLevelForLevel(int riid, int rlid) const {
    for (ZQResearchLevel* row : _levels) {
        if (row->getRiid() == riid && row->getRlid() == rlid) return row;
    }
    return nullptr;
}

ZQResearchLevel* ResearchManager::getZQResearchLevelForNextLevel(const std::vector<ZQResearchLevel*>& levels, int riid,
                                                                 int level) {
    ZQResearchLevel* found = nullptr;
    for (ZQResearchLevel* row : levels) {
        // The scan goes on after a match, so among duplicate rows the last one wins. For level 3
        // it looks for a row at exactly level 4; a gap in the levels gives null.
        if (row && row->getRiid() == riid && isLevelAfter(row, level)) found = row;
    }
    return found;
}

ZQResearchLevel* ResearchManager::getZQResearchLevelForMaxLevel(int riid) const {
    ZQResearchLevel* top = nullptr;
    for (ZQResearchLevel* row : _levels) {
        // The strict comparison keeps the first row when two share the top level. A riid without
        // rows gives null.
        if (row->getRiid() == riid && (!top || row->getLevel() > top->getLevel())) top = row;
    }
    return top;
}

int ResearchManager::getResearchInfoLevelForUnlockCount(int riid, int academyLevel) const {
    return static_cast<int>(std::count_if(_levels.begin(), _levels.end(), [&](const ZQResearchLevel* row) {
        return row->getRiid() == riid && row->getAcademylevel() == academyLevel;
    }));
}

std::vector<ZQResearchLevel*> ResearchManager::getResearchInfoLevelForAcademylevel(int academyLevel) const {
    std::vector<ZQResearchLevel*> out;
    for (const ZQResearchType* type : getZQResearchType(kAcademyRootType)) {
        for (const ZQResearchInfo* info : getZQResearchInfoForRtid(type->getRtid())) {
            // A research the player has no record of is left out, whatever its level rows ask for.
            if (!getResearchInfoLevelForRiid(info->getRiid())) continue;
            for (ZQResearchLevel* row : getZQResearchLevelForRiid(info->getRiid())) {
                if (row->getAcademylevel() == academyLevel) {
                    out.push_back(row);
                    // One row per research is enough, so the first in table order stands for it
                    // even if several share this academy level.
                    break;
                }
            }
        }
    }
    return out;
}

// --- records ---------------------------------------------------------------------------------

ZQResearchInfoLevel* ResearchManager::getResearchInfoLevelForRiid(int riid) const {
    for (ZQResearchInfoLevel* r : _records) {
        if (r->getRiid() == riid) return r;
    }
    return nullptr;
}

ZQResearchInfoLevel* ResearchManager::getResearchInfoLevelForRlid(int rlid) const {
    for (ZQResearchInfoLevel* r : _records) {
        // Matches the linked row, not the record's own rlid. The two can differ: a record at rlid
        // 0 is linked to the first row of its research and is found here under that row's rlid.
        if (r->getResearchLevel() && r->getResearchLevel()->getRlid() == rlid) return r;
    }
    return nullptr;
}

bool ResearchManager::isResearchForRiid(int riid, int rlid) const {
    const ZQResearchInfoLevel* r = getResearchInfoLevelForRiid(riid);
    // Compares row ids, not levels, so it tells progress only as long as the rlids of a research
    // rise with its levels. A record at rlid 105 passes for 103 and fails for 106.
    return r && r->getRlid() >= rlid;
}

std::vector<ZQResearchInfoLevel*> ResearchManager::getZQResearchInfoLevel(int rtid, bool withChildren) const {
    std::vector<ZQResearchInfoLevel*> out;
    for (ZQResearchInfoLevel* r : _records) {
        const ZQResearchInfo* info = r->getResearchInfo();
        if (!info) continue;
        bool match = info->getRtid() == rtid;
        // Looks one step up the type tree. If type 20 has prertid 10, its records match rtid 10
        // only with `withChildren`; records of a type below 20 do not match 10 either way.
        if (!match && withChildren) {
            const ZQResearchType* type = getZQResearchTypeForRtid(info->getRtid());
            match = type && type->getPrertid() == rtid;
        }
        if (match) out.push_back(r);
    }
    return out;
}

std::vector<ZQResearchInfoLevel*> ResearchManager::getCurrentResearchInfoLevel() const {
    const int now = ::now();
    std::vector<ZQResearchInfoLevel*> out;
    for (ZQResearchInfoLevel* r : _records) {
        // A finish time equal to `now` still counts as current, while updateReserchManager already
        // treats it as due, so in that second a record is both.
        if (isCurrent(*r, now)) out.push_back(r);
    }
    return out;
}

ZQResearchInfoLevel* ResearchManager::getCurrentResearchInfoLevelTime() const {
    // Those of getCurrentResearchInfoLevel, walked in place: the academy asks every frame.
    const int now = ::now();
    ZQResearchInfoLevel* first = nullptr;
    for (ZQResearchInfoLevel* r : _records) {
        if (!isCurrent(*r, now)) continue;
        // On equal finish times the earlier record in the list is kept.
        if (!first || r->getFinishtime() < first->getFinishtime()) first = r;
    }
    return first;
}

ZQResearchInfoLevel* ResearchManager::getResearchTimeResearchInfoLevel() const {
    ZQResearchInfoLevel* first = nullptr;
    for (ZQResearchInfoLevel* r : _records) {
        // No clock is read here, so unlike getCurrentResearchInfoLevelTime this can return a
        // research whose finish time has passed. It also takes state 1 alone, not every nonzero
        // state.
        if (r->getState() == 1 && (!first || r->getFinishtime() < first->getFinishtime())) first = r;
    }
    return first;
}

bool ResearchManager::isArenaResearch() const {
    for (const ZQResearchInfoLevel* r : getCurrentResearchInfoLevel()) {
        if (r->getRiid() == kArenaResearch) return true;
    }
    return false;
}

int ResearchManager::getResearchSize() const {
    // Without an account there is no guide, and then every record at state 1 takes up a queue.
    const NoviceScriptManager* guide = myAccount ? myAccount->getPNoviceScriptManager() : nullptr;
    int used = 0;
    for (const ZQResearchInfoLevel* r : _records) {
        if (r->getState() != 1) continue;
        // The guide's exemption holds only for a record linked to a level 1 row. With three
        // records at state 1 and one of them exempt, the result is 2.
        const bool free = guide && guide->isFreeResearchQueue(r->getRiid(), r->getRlid()) && r->getResearchLevel() &&
                          r->getResearchLevel()->getLevel() == 1;
        if (!free) ++used;
    }
    return used;
}

ZQResearchInfoLevel* ResearchManager::getZQResearchInfoLevelForNextLevel(ZQResearchInfoLevel* record) const {
    if (!record) return nullptr;
    auto* copy = new ZQResearchInfoLevel();
    // The copy belongs to the autorelease pool, so a caller that keeps it beyond the current pool
    // must retain it. Changes to it do not reach the stored record.
    copy->autorelease();
    copy->setResearchInfo(record->getResearchInfo());
    copy->setResearchLevel(record->getResearchLevel());
    copy->setResearchType(record->getResearchType());
    copy->setId(record->getId());
    copy->setRiid(record->getRiid());
    copy->setRlid(record->getRlid());
    copy->setState(record->getState());
    copy->setNew(record->getNew());
    copy->setFinishtime(record->getFinishtime());
    copy->setAcademyNum(record->getAcademyNum());
    copy->setIsAcademyMaxLevel(record->getIsAcademyMaxLevel());
    copy->setIsAcademy(record->getIsAcademy());

    const ZQResearchInfo* info = record->getResearchInfo();
    const ZQResearchLevel* current = record->getResearchLevel();
    // A research without levels, or one not linked yet, has no next row to look for, so the plain
    // copy is returned.
    if (!info || info->getUpgrade() != kLevelledResearch || !current) return copy;
    for (ZQResearchLevel* row : _levels) {
        if (row->getRiid() != record->getRiid()) continue;
        // With nothing completed, the first row of a research at level 1 is the one to research.
        const bool next = record->getRlid() != 0 ? isLevelAfter(row, current->getLevel()) : current->getLevel() == 1;
        if (next) {
            // Row and rlid change together, because some look-ups read the id from the record and
            // others from its row. If no row qualifies, as at the top level, the copy keeps the
            // current ones.
            copy->setResearchLevel(row);
            copy->setRlid(row->getRlid());
            break;
        }
    }
    return copy;
}

void ResearchManager::sortResearch(std::vector<ZQResearchInfoLevel*>& records) {
    auto sortOf = [](const ZQResearchInfoLevel* r) { return r->getResearchInfo() ? r->getResearchInfo()->getSort() : 0; };
    std::sort(records.begin(), records.end(), [&](const ZQResearchInfoLevel* a, const ZQResearchInfoLevel* b) {
        // Higher sort values come first, and a record without info counts as 0. The riid settles
        // ties, since std::sort does not keep the order of equal elements.
        if (sortOf(a) != sortOf(b)) return sortOf(a) > sortOf(b);
        return a->getRiid() > b->getRiid();
    });
}

void ResearchManager::sortResearchLevelForLevel(std::vector<ZQResearchInfoLevel*>& records) {
    auto levelOf = [](const ZQResearchInfoLevel* r) { return r->getResearchLevel() ? r->getResearchLevel()->getLevel() : 0; };
    // Runs from low to high, the reverse of sortResearch. Records of equal level may end up in any
    // order among themselves.
    std::sort(records.begin(), records.end(),
              [&](const ZQResearchInfoLevel* a, const ZQResearchInfoLevel* b) { return levelOf(a) < levelOf(b); });
}

// --- changes ------------------------------------------------------------------------------------

ZQResearchInfoLevel* ResearchManager::createResearchInfoLevel(ZQResearchInfoLevel* record) const {
    if (!record) return nullptr;
    const int riid = record->getRiid();
    ZQResearchLevel* row = getZQResearchLevelForLevel(riid, record->getRlid());
    // An rlid that is 0 or unknown for this riid falls back to the first level row in table order.
    // Only the link uses that row; the record's rlid stays as it was.
    const bool fallback = !row || record->getRlid() == 0;
    if (fallback) {
        const std::vector<ZQResearchLevel*> rows = getZQResearchLevelForRiid(riid);
        // Nothing has been written to the record yet, so a failed call leaves it unchanged. On
        // success the same record is returned, not a new one.
        if (rows.empty()) return nullptr;
        row = rows.front();
    }
    ZQResearchInfo* info = infoForRiid(riid);
    record->setResearchInfo(info);
    record->setResearchType(info ? getZQResearchTypeForRtid(info->getRtid()) : nullptr);
    if (!info || info->getUpgrade() != kLevelledResearch) {
        record->setIsAcademyMaxLevel(false);
    } else if (!fallback) {
        // True when no row lies one level higher: with levels 1 to 5, a record linked to level 5
        // gets true and one at level 4 false. In the fallback case the flag keeps its earlier
        // value.
        record->setIsAcademyMaxLevel(getZQResearchLevelForNextLevel(_levels, riid, row->getLevel()) == nullptr);
    }
    record->setResearchLevel(row);
    return record;
}

void ResearchManager::setBreakUpResearchInfoLevelForRiid(int riid) {
    ZQResearchInfoLevel* held = getResearchInfoLevelForRiid(riid);
    // A record already held is reused with its rlid kept, so the level reached survives the reset
    // of state and times.
    ZQResearchInfoLevel* record = held ? held : new ZQResearchInfoLevel();
    record->setRiid(riid);
    record->setState(0);
    record->setNew(1);
    record->setFinishtime(0);
    record->setAcademyNum(1);
    const bool linked = createResearchInfoLevel(record) != nullptr;
    // A held record is already in the list; going on would add it twice and post a notification
    // for something that is not new.
    if (held) return;
    if (!linked) {
        // No list has taken the new record, so its creation reference must be dropped here.
        record->release();
        return;
    }
    // The list takes over the creation reference. Pushing before the post lets observers find the
    // record through the look-ups.
    _records.push_back(record);
    ModelNotify::postNowInt("airchangenum", kBadgeResearch);
}

ZQResearchInfoLevel* ResearchManager::removeGemTreeResearchInfoLevel() {
    const int riid = ScDataManager::getGlobalValueByKeyForInt("GLOBAL_GEMS_TREE_RIID");
    auto it = std::find_if(_records.begin(), _records.end(),
                           [riid](const ZQResearchInfoLevel* r) { return r->getRiid() == riid; });
    if (it == _records.end()) return nullptr;
    ZQResearchInfoLevel* taken = *it;
    // Erasing the pointer does not release the record, so the manager's reference passes to the
    // caller, who must release it.
    _records.erase(it);
    return taken;
}

void ResearchManager::updateReserchManager(int now) {
    // The request may post notifications whose observers change the list; walk a held copy.
    std::vector<ZQResearchInfoLevel*> snapshot = _records;
    // Copying the vector copies only pointers. The extra reference keeps each record alive if an
    // observer removes it from the list, and the last loop gives it back.
    for (ZQResearchInfoLevel* r : snapshot) r->retain();
    for (ZQResearchInfoLevel* r : snapshot) {
        // State and time are read when the record's turn comes, so changes made by an earlier
        // request count. The fields are not altered here: a record still due at the next call is
        // requested again.
        if (r->getState() != 0 && r->getFinishtime() <= now) requestFinishDue(r->getRiid());
    }
    for (ZQResearchInfoLevel* r : snapshot) r->release();
}

void ResearchManager::requestFinishDue(int riid) {
    // With no callback installed, a due research is passed over silently.
    if (const auto& request = seams().requestFinishResearch) request(riid);
}
