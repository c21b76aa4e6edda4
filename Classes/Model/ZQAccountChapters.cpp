// ZQAccount: the chapter list (records made from the chapter table, finishing, and the world map's queries).
#include <algorithm>

#include "Foundation/ScDataManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQUserChapter.h"

namespace {

// Island and kingdom rows share these keys.
template <class Row>
void fillFromRow(ZQUserChapter* chapter, const Row& row, bool island) {
    // The flag records which table matched, not a value in the row. getCurrentChapter,
    // getBigMapForCpid and completeChapter sort records by it, so a wrong argument here puts a
    // chapter in the wrong group.
    chapter->setIsland(island);
    chapter->setName(row.name);
    chapter->setGet1id(row.get1id);
    chapter->setGet2id(row.get2id);
    chapter->setGet3id(row.get3id);
    chapter->setGet1type(row.get1type);
    chapter->setGet2type(row.get2type);
    chapter->setGet3type(row.get3type);
    chapter->setGet1value(row.get1value);
    chapter->setGet2value(row.get2value);
    chapter->setGet3value(row.get3value);
    chapter->setType(row.type);
    chapter->setUnlockchapter(std::vector<int>(row.unlockchapter.begin(), row.unlockchapter.end()));
}

// Linear search; the first row with the id wins. The result points at the table's own row, so
// callers copy its values into a record at once and keep no pointer.
const GameData::Kingdom* kingdomRow(int cpid) {
    for (const auto& row : ScDataManager::getInstance()->getChapter().kingdom) {
        if (row.cpid == cpid) return &row;
    }
    return nullptr;
}

const GameData::Island* islandRow(int cpid) {
    for (const auto& row : ScDataManager::getInstance()->getChapter().island) {
        if (row.cpid == cpid) return &row;
    }
    return nullptr;
}

}  // namespace

// Does not look for an existing record: a second call with the same id appends a duplicate that
// getChapterByCpid never reaches but the list queries still count. finishChapter therefore
// searches first.
ZQUserChapter* ZQAccount::addChapter(int cpid, int state, int /*finishtime*/, int isNew) {
    auto* chapter = new ZQUserChapter();
    chapter->setCpid(cpid);
    chapter->setState(state);
    chapter->setFinishtime(0);
    chapter->setNew(isNew);
    // The island table is asked first, so an id present in both tables becomes an island chapter.
    if (const GameData::Island* island = islandRow(cpid)) {
        fillFromRow(chapter, *island, true);
    } else if (const GameData::Kingdom* kingdom = kingdomRow(cpid)) {
        fillFromRow(chapter, *kingdom, false);
    }
    _chapters.push_back(chapter);
    return chapter;
}

ZQUserChapter* ZQAccount::addKingdomChapter(int cpid, int state, int finishtime, int isNew) {
    auto* chapter = new ZQUserChapter();
    chapter->setCpid(cpid);
    chapter->setState(state);
    chapter->setFinishtime(finishtime);
    chapter->setNew(isNew);
    if (const GameData::Kingdom* kingdom = kingdomRow(cpid)) {
        fillFromRow(chapter, *kingdom, false);
        // Must follow the setters above, since it overrides the caller's values: a type 0 row
        // added with state 0 and new 0 ends as 1 and 1, so canExploreChapterByCpid accepts it at
        // once.
        if (kingdom->type == 0) {
            chapter->setState(1);
            chapter->setNew(1);
        }
    }
    _chapters.push_back(chapter);
    return chapter;
}

void ZQAccount::finishChapter(int cpid) {
    ZQUserChapter* chapter = getChapterByCpid(cpid);
    if (!chapter) return;
    // Only the mark changes, not the state: an open chapter goes from state 1, new 1 to state 1,
    // new 0, which canCompleteChapterByCpid accepts.
    chapter->setNew(0);
    // addChapter may grow the list, so the unlock ids are read from a copy first.
    for (int id : chapter->getUnlockchapter()) {
        ZQUserChapter* next = getChapterByCpid(id);
        // An id listed twice adds one record, because the second pass finds the one appended by
        // the first. The list holds pointers, so its growth does not move the records.
        if (!next) next = addChapter(id, 0, 0, 1);
        next->setState(0);
        next->setNew(1);
    }
}

ZQUserChapter* ZQAccount::getChapterByCpid(int cpid) const {
    for (ZQUserChapter* chapter : _chapters) {
        if (chapter->getCpid() == cpid) return chapter;
    }
    return nullptr;
}

int ZQAccount::getCurrentChapter() const {
    int current = 0;
    for (ZQUserChapter* c : _chapters) {
        // Picks by id, not by list position: matching islands 102, 105 and 103 give 105.
        if (c->getState() != 0 && c->getNew() == 0 && c->getIsland()) current = std::max(current, c->getCpid());
    }
    return current;
}

bool ZQAccount::canUnlockChapterByCpid(int cpid) const {
    const ZQUserChapter* c = getChapterByCpid(cpid);
    // The new mark is not checked here, while getUnlockChapter also requires it to be 1.
    return c && c->getState() == 0;
}

bool ZQAccount::canExploreChapterByCpid(int cpid) const {
    const ZQUserChapter* c = getChapterByCpid(cpid);
    // Limited to type 0, unlike getExploreChapter: an open, new chapter of type 1 is in that list
    // but gives false here.
    return c && c->getNew() == 1 && c->getState() > 0 && c->getType() == 0;
}

bool ZQAccount::canCompleteChapterByCpid(int cpid) const {
    const ZQUserChapter* c = getChapterByCpid(cpid);
    return c && c->getNew() == 0 && c->getState() > 0;
}

bool ZQAccount::isCompleteChapterByCpid(int cpid) const {
    const ZQUserChapter* c = getChapterByCpid(cpid);
    // A type 1 chapter counts as complete once it is open, whatever its new mark.
    return c && c->getState() > 0 && c->getType() == 1;
}

std::vector<int> ZQAccount::getUnlockChapter() const {
    std::vector<int> ids;
    for (ZQUserChapter* c : _chapters) {
        if (c->getState() == 0 && c->getNew() == 1) ids.push_back(c->getCpid());
    }
    return ids;
}

std::vector<int> ZQAccount::getExploreChapter() const {
    std::vector<int> ids;
    for (ZQUserChapter* c : _chapters) {
        if (c->getNew() == 1 && c->getState() > 0) ids.push_back(c->getCpid());
    }
    return ids;
}

std::vector<int> ZQAccount::getUnlockChapterByIsLand() const {
    std::vector<int> ids;
    const ScDataManager* data = ScDataManager::getInstance();
    for (ZQUserChapter* c : _chapters) {
        // Asks the data table whether the id is an island, rather than the record's own flag as
        // getCurrentChapter does.
        if (c->getState() > 0 && c->getNew() == 0 && data->getIsLandByCpid(c->getCpid())) ids.push_back(c->getCpid());
    }
    return ids;
}

std::vector<int> ZQAccount::getBigMapForCpid() const {
    std::vector<int> ids;
    for (ZQUserChapter* c : _chapters) {
        if (!c->getIsland()) ids.push_back(c->getCpid());
    }
    return ids;
}

int ZQAccount::completeChapter(bool island) const {
    constexpr int kUncountedIsland = 101;
    int count = 0;
    for (ZQUserChapter* c : _chapters) {
        if (c->getState() <= 0 || c->getIsland() != island) continue;
        // The new mark plays no part. With islands 101, 102 and 103 open, the island count is 2; a
        // kingdom chapter of type 0 is never counted.
        if (island ? c->getCpid() != kUncountedIsland : c->getType() == 1) ++count;
    }
    return count;
}
