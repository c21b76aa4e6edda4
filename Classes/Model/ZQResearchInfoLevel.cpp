// Research records: catalogue rows copied from their tables, and the start tests of the player's research.
#include "Model/ZQResearchInfoLevel.h"

#include <cstdint>

#include "Model/ItemManager.h"
#include "Model/ResearchManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQBuilding.h"
#include "Model/ZQUserBuilding.h"

// The strings are copied into the record, so it does not depend on the table row once it is built.
ZQResearchType::ZQResearchType(const GameData::s_researchType::MResearchType& row)
    : _rtid(row.rtid), _prertid(row.prertid), _sort(row.sort), _name(row.name), _intro(row.intro) {}

ZQResearchInfo::ZQResearchInfo(const GameData::s_researchInfo::MResearchInfo& row)
    : _riid(row.riid),
      _rtid(row.rtid),
      _sort(row.sort),
      _name(row.name),
      _icon(row.icon),
      _upgrade(row.upgrade),
      _intro(row.intro) {}

ZQResearchLevel::ZQResearchLevel(const GameData::s_researchLevel::MResearchLevel& row)
    : _rlid(row.rlid),
      _riid(row.riid),
      _level(row.level),
      _academylevel(row.academylevel),
      _userlevel(row.userlevel),
      _stuff1id(row.stuff1id),
      _stuff1value(row.stuff1value),
      _stuff2id(row.stuff2id),
      _stuff2value(row.stuff2value),
      _stuff3id(row.stuff3id),
      _stuff3value(row.stuff3value),
      _paymode(row.paymode),
      _price(row.price),
      _get1type(row.get1type),
      _get1id(row.get1id),
      _get1value(row.get1value),
      _researchtime(row.researchtime) {}

bool ZQResearchInfoLevel::isAcademyResources() {
    const ZQResearchLevel* row = _researchLevel;
    if (!myAccount || !row) return false;
    // Table prices times a server count may pass the int range.
    const int64_t cost = static_cast<int64_t>(row->getPrice()) * _academyNum;
    // Holding the exact cost is enough: price 300 with academyNum 4 needs 1200, and a balance of
    // 1200 passes.
    return myAccount->getResourceValue(row->getPaymode()) >= cost;
}

bool ZQResearchInfoLevel::isAcademyResourcesStuff() {
    // This test must come first: its success also proves that myAccount and _researchLevel are
    // set, and the lines below use both without testing them again.
    if (!isAcademyResources()) return false;
    const ZQResearchLevel* row = _researchLevel;
    ItemManager* items = myAccount->getItemManager();
    const std::pair<int, int> stuff[] = {{row->getStuff1id(), row->getStuff1value()},
                                         {row->getStuff2id(), row->getStuff2value()},
                                         {row->getStuff3id(), row->getStuff3value()}};
    for (auto [iiid, amount] : stuff) {
        // An unused slot is skipped before the lookup, so its id need not name an item.
        if (amount <= 0) continue;
        const ZQUserItem* held = items ? items->getUserItemForItemVector(iiid) : nullptr;
        if (!held || held->getValue() < amount) return false;
    }
    return true;
}

bool ZQResearchInfoLevel::isAcademyUserLevel() {
    if (!myAccount || !_researchLevel) return false;
    return myAccount->getLevel() >= _researchLevel->getUserlevel();
}

bool ZQResearchInfoLevel::isAcademyMaxAcademyLevel() {
    ZQUserBuilding* academy = myAccount ? myAccount->getPAcademyBuilding() : nullptr;
    // Tested ahead of the level row, so a player without an academy passes even when no level row
    // is linked.
    if (!academy) return true;
    if (!_researchLevel) return false;
    const ZQBuilding* row = academy->getBuilding();
    // An academy with no catalogue row counts as level 0 and passes only where `academylevel` is 0
    // or less.
    const int level = row ? row->getLevel() : 0;
    return level >= _researchLevel->getAcademylevel();
}

// Recomputed on each call, so a value given to setIsAcademy lasts only until the next one. A
// missing account still yields false, because the user level test fails first.
bool ZQResearchInfoLevel::getIsAcademy() {
    _isAcademy = isAcademyUserLevel() && isAcademyMaxAcademyLevel();
    return _isAcademy;
}

ZQResearchLevel* ZQResearchInfoLevel::getNextResearchLevel() {
    if (!_researchInfo || _researchInfo->getUpgrade() != 1) return _researchLevel;
    ResearchManager* manager = myAccount ? myAccount->getPResearchManager() : nullptr;
    if (!manager) return nullptr;
    // A completed level whose row is not linked gives null instead of starting again from the
    // first row.
    if (_rlid != 0) {
        if (!_researchLevel) return nullptr;
        return ResearchManager::getZQResearchLevelForNextLevel(manager->getResearchLevelVector(), _riid,
                                                               _researchLevel->getLevel());
    }
    const std::vector<ZQResearchLevel*> rows = manager->getZQResearchLevelForRiid(_riid);
    // front() on an empty vector is undefined, hence the test. The vector is local, but its rows
    // belong to the manager, so the returned pointer outlives it.
    return rows.empty() ? nullptr : rows.front();
}
