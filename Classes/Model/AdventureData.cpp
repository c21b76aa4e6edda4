// AdventureData and AdventureData_IsLand: the singletons and their battle settings.
#include "Model/AdventureData.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "Foundation/ResourceManager.h"

// Keeps the battle settings of two lazily made singletons, both starting from a default speed that
// is text parsed to an int. The world-map one gates its accessors on the type being 1, while the
// island one stores values plainly and resets them whenever its type is set. Callers therefore
// choose the type first and the settings after it.
int adventureTextInt(const std::string& key) {
    const std::string text = ResourceManager::getInstance()->getLocalizedStringWithKey(key);
    // strtol, not atoi: digits beyond the int range are clamped, never undefined.
    const long v = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(v, INT_MIN, INT_MAX));
}

int defaultBattleSpeed() { return adventureTextInt("GLOBAL_DEFAULT_BATTLE_SPEED"); }

AdventureData::AdventureData() : _fightSpeed(defaultBattleSpeed()) {}

// A value stored while the type was 1 survives a change of type: the default hides it, and it
// shows again once the type is back to 1.
void AdventureData::setIsTamePet(bool on) {
    if (_type == 1) _isTamePet = on;
}
bool AdventureData::getIsTamePet() const { return _type == 1 ? _isTamePet : true; }
void AdventureData::setIsAutoFire(bool on) {
    if (_type == 1) _isAutoFire = on;
}
bool AdventureData::getIsAutoFire() const { return _type == 1 ? _isAutoFire : false; }
void AdventureData::setFightSpeed(int speed) {
    if (_type == 1) _fightSpeed = speed;
}
int AdventureData::getFightSpeed() const { return _type == 1 ? _fightSpeed : defaultBattleSpeed(); }

AdventureData_IsLand::AdventureData_IsLand() : _fightSpeed(defaultBattleSpeed()) {}

void AdventureData_IsLand::setAdventrueType(int type) {
    _type = type;
    _isTamePet = true;
    _isAutoFire = false;
    _fightSpeed = defaultBattleSpeed();
}

AdventureData* AdventureData::getInstance() {
    static AdventureData* instance = new AdventureData();
    return instance;
}

AdventureData_IsLand* AdventureData_IsLand::getInstance() {
    static AdventureData_IsLand* instance = new AdventureData_IsLand();
    return instance;
}
