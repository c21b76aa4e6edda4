// AdventureData and AdventureData_IsLand: the two adventure-settings singletons; so far only their adventure type.
#pragma once

/** The adventure settings of the world map: the adventure type (0 island, 1 world map). Main thread only. */
class AdventureData {
public:
    /** The singleton, made on first use and kept for the run. */
    static AdventureData* getInstance();
    void setAdventrueType(int type) { _type = type; }
    int getAdventrueType() const { return _type; }

private:
    AdventureData() = default;
    int _type = 0;
};

/**
 * The island adventure's settings. Setting the type resets the settings; it holds none besides
 * the type yet, so only the type changes. Main thread only.
 */
class AdventureData_IsLand {
public:
    /** The singleton, made on first use and kept for the run. */
    static AdventureData_IsLand* getInstance();
    void setAdventrueType(int type) { _type = type; }
    int getAdventrueType() const { return _type; }

private:
    AdventureData_IsLand() = default;
    int _type = 0;
};
