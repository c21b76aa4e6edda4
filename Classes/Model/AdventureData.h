// AdventureData and AdventureData_IsLand: the two adventure-settings singletons: the adventure type and the battle settings.
#pragma once

#include <string>

/** The text of `key` (a localized text, else the global value) read as a decimal integer, clamped to int; 0 when it holds none. */
int adventureTextInt(const std::string& key);
/** The default battle speed: "GLOBAL_DEFAULT_BATTLE_SPEED" through the text lookup, read anew each time. */
int defaultBattleSpeed();

/**
 * The adventure settings of the world map: the adventure type (0 island, 1 world map) and the
 * battle settings, which are kept only while the type is 1 (otherwise the setters do nothing
 * and the getters give the defaults). Main thread only.
 */
class AdventureData {
public:
    /** The singleton, made on first use and kept for the run. */
    static AdventureData* getInstance();
    void setAdventrueType(int type) { _type = type; }
    int getAdventrueType() const { return _type; }
    void setIsTamePet(bool on);
    bool getIsTamePet() const;
    void setIsAutoFire(bool on);
    bool getIsAutoFire() const;
    void setFightSpeed(int speed);
    int getFightSpeed() const;

private:
    AdventureData();
    int _type = 0;
    bool _isTamePet = true;
    bool _isAutoFire = false;
    int _fightSpeed = 0;
};

/**
 * The island adventure's settings, plain values. Setting the type (every adventure start)
 * restores the battle settings' defaults. Main thread only.
 */
class AdventureData_IsLand {
public:
    /** The singleton, made on first use and kept for the run. */
    static AdventureData_IsLand* getInstance();
    void setAdventrueType(int type);
    int getAdventrueType() const { return _type; }
    void setIsTamePet(bool on) { _isTamePet = on; }
    bool getIsTamePet() const { return _isTamePet; }
    void setIsAutoFire(bool on) { _isAutoFire = on; }
    bool getIsAutoFire() const { return _isAutoFire; }
    void setFightSpeed(int speed) { _fightSpeed = speed; }
    int getFightSpeed() const { return _fightSpeed; }

private:
    AdventureData_IsLand();
    int _type = 0;
    bool _isTamePet = true;
    bool _isAutoFire = false;
    int _fightSpeed = 0;
};
