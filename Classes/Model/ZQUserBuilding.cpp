// ZQUserBuilding: production with its caps, farm states, pet lists and the help record; the catalogue rows' copies.
#include "Model/ZQUserBuilding.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "Foundation/ScDataManager.h"
#include "Foundation/UiUtilText.h"
#include "Model/ModelShorthands.h"
#include "Model/TimeManager.h"

namespace {

// GLOBAL_PROCESSING_MULTIPLE is a percentage; the formulas use it as a float factor. Every
// factory asks for it every frame, so it is kept until the globals change.
float processingMultiple() {
    static const ScDataManager::CachedGlobalInt multiple("GLOBAL_PROCESSING_MULTIPLE");
    return static_cast<float>(multiple.get() / 100.0);
}

// Cuts toward zero like an int conversion, but stays defined for values past the int range.
int truncToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

int clampToInt(int64_t v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// A factory's stock after `elapsed` seconds, stopping at `cap` when the cap is positive.
int factoryStock(int cap, int stored, int rate, float m, int elapsed) {
    if (cap > 0) {
        // The remaining capacity times 3600 passes 32 bits above a capacity of 596 523.
        const int64_t room = (static_cast<int64_t>(cap) - stored) * 3600;
        const float fillSeconds = std::trunc(static_cast<float>(room) / (static_cast<float>(rate) * m));
        if (static_cast<double>(elapsed) >= static_cast<double>(fillSeconds)) return cap;
    }
    return truncToInt(static_cast<float>(elapsed) / 3600 * static_cast<float>(rate) * m + static_cast<float>(stored));
}

}  // namespace

ZQBuilding::ZQBuilding(const GameData::s_building::Building& row)
    : _buildingid(row.buildingid), _btid(row.btid), _ppid(row.ppid), _level(row.level), _exp(row.exp),
      _paymode(row.paymode), _price(row.price), _buildtime(row.buildtime), _lattice(row.lattice),
      _width(row.width), _height(row.height), _maxgcoin(row.maxgcoin), _maxfood(row.maxfood),
      _cancollect(row.cancollect), _yield(row.yield), _academylevel(row.academylevel),
      _ripetime(row.ripetime), _pets(row.pets), _sell(row.sell), _rsbase(row.rsbase), _turf(row.turf),
      _sound{row.sound.pickup, row.sound.place} {}

ZQBuildingType::ZQBuildingType(const GameData::s_buildingType::BuildingType& row)
    : _btid(row.btid), _prebtid(row.prebtid), _name(row.name), _upgradeintro(row.upgradeintro),
      _intro(row.intro) {}

int ZQUserBuilding::getBtid() const { return _building ? _building->getBtid() : 0; }

bool ZQUserBuilding::isFactory() const {
    const int btid = getBtid();
    return btid == BuildingTypeId::kCoinFactory || btid == BuildingTypeId::kFoodFactory;
}

bool ZQUserBuilding::isFarmBuild() const {
    const int btid = getBtid();
    return btid >= BuildingTypeId::kFarmFirst && btid <= BuildingTypeId::kFarmLast;
}

bool ZQUserBuilding::isNeedDig() const { return _ripetime < 1; }

bool ZQUserBuilding::isNeedGain() const {
    return !isNeedDig() && static_cast<int64_t>(_ripetime) - now() <= 0;
}

int ZQUserBuilding::ripeNeedGems() const {
    if (isNeedDig()) return 0;
    const int64_t left = static_cast<int64_t>(_ripetime) - now();
    if (left <= 0) return 0;
    return UiUtilText::getGemsForTime(clampToInt(left));
}

float ZQUserBuilding::getProductSpeed() const { return static_cast<float>(_productPet) * processingMultiple(); }

int ZQUserBuilding::computeResource() const {
    const float m = processingMultiple();
    if (_productPet < 1 || _collecttime < 1 || !(m > 0.f)) return _resources;
    const int64_t elapsed64 = static_cast<int64_t>(now()) - _collecttime;
    if (elapsed64 < 1) return 0;
    const int elapsed = clampToInt(elapsed64);

    const int btid = getBtid();
    if (btid == BuildingTypeId::kCoinFactory) {
        return factoryStock(_building->getMaxgcoin(), _resources, _productPet, m, elapsed);
    }
    if (btid == BuildingTypeId::kFoodFactory) {
        return factoryStock(_building->getMaxfood(), _resources, _productPet, m, elapsed);
    }
    const float made = static_cast<float>(static_cast<int64_t>(_productPet) * elapsed) * m;
    return clampToInt(static_cast<int64_t>(_resources) + truncToInt(static_cast<double>(made) / 3600.0));
}

bool ZQUserBuilding::isFullForResource() const {
    const int btid = getBtid();
    int cap = 0;
    if (btid == BuildingTypeId::kCoinFactory) cap = _building->getMaxgcoin();
    else if (btid == BuildingTypeId::kFoodFactory) cap = _building->getMaxfood();
    // A cap of 0 or less is no cap, so such a factory is never full.
    return cap > 0 && computeResource() >= cap;
}

void ZQUserBuilding::collectResource() {
    _collecttime = now();
    _resources = 0;
}

void ZQUserBuilding::restoreProduct() {
    const int now = ::now();
    // computeResource reads 0 within the second of collecttime; banking that would wipe the
    // amount banked by a restore earlier in the same second.
    if (static_cast<int64_t>(now) - _collecttime >= 1) _resources = computeResource();
    _collecttime = now;
}

void ZQUserBuilding::clearData() {
    _workPets.clear();
    _homePets.clear();
    _productPet = 0;
}

void ZQUserBuilding::setHelpForValue(int type, int value) {
    if (type >= 0 && static_cast<size_t>(type) < _helps.size()) _helps[static_cast<size_t>(type)] = value;
}

int ZQUserBuilding::getHelpForValue(int type) const {
    if (type >= 0 && static_cast<size_t>(type) < _helps.size()) return _helps[static_cast<size_t>(type)];
    return 0;
}

BuildBdidType* BuildBdidType::create(int timeBdid, int bdid) {
    auto* pair = new BuildBdidType();
    pair->setTimeBdid(timeBdid);
    pair->setBdid(bdid);
    pair->autorelease();
    return pair;
}
