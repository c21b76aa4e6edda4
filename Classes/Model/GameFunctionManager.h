// GameFunctionManager: the game-function catalogue and one account's unlock state of each function.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Ref.h"

/** A row of the game-function table ("res/sc/gameFunction.sc"), copied key by key. */
class ZQGameFunction : public engine::Ref {
public:
    ZQGameFunction() = default;
    ~ZQGameFunction() override = default;

    virtual int getGfid() const { return _gfid; }
    virtual void setGfid(int v) { _gfid = v; }
    virtual int getState() const { return _state; }
    virtual void setState(int v) { _state = v; }
    /** The function's key, a "FUNCTION_*" name. */
    virtual std::string getUnkey() const { return _unkey; }
    virtual void setUnkey(std::string v) { _unkey = std::move(v); }
    /** Whether the key is `key`, without a copy of it: the town looks keys up every frame. */
    bool hasUnkey(std::string_view key) const { return _unkey == key; }
    /** Text key of the hint shown when a locked entry is touched. */
    virtual std::string getTarget() const { return _target; }
    virtual void setTarget(std::string v) { _target = std::move(v); }
    /** 1: the entry is shown while locked. */
    virtual int getShow() const { return _show; }
    virtual void setShow(int v) { _show = v; }
    virtual std::string getViptips() const { return _viptips; }
    virtual void setViptips(std::string v) { _viptips = std::move(v); }

private:
    int _gfid = 0;
    int _state = 0;
    std::string _unkey;
    std::string _target;
    int _show = 0;
    std::string _viptips;
};

/** One account's state of one game function. */
class ZQUserGameFunction : public engine::Ref {
public:
    static constexpr int kOpen = 0;
    static constexpr int kLocked = -1;

    ZQUserGameFunction() = default;
    ~ZQUserGameFunction() override = default;

    virtual int getGfid() const { return _gfid; }
    virtual void setGfid(int v) { _gfid = v; }
    /** 0 open, -1 locked (a new record is locked). */
    virtual int getState() const { return _state; }
    virtual void setState(int v) { _state = v; }
    /** 1: newly opened, the entry carries the new badge. */
    virtual int getNew() const { return _new; }
    virtual void setNew(int v) { _new = v; }
    /** Its catalogue row, owned by the manager; null when the catalogue has no row of its gfid. */
    virtual ZQGameFunction* getGameFunction() const { return _gameFunction; }
    virtual void setGameFunction(ZQGameFunction* v) { _gameFunction = v; }

    /** The convention every screen follows: open when the state is 0. */
    bool isOpen() const { return _state == kOpen; }

private:
    int _gfid = 0;
    int _state = kLocked;
    int _new = 0;
    ZQGameFunction* _gameFunction = nullptr;
};

/**
 * The catalogue rows and one user record per row, both in table order, all owned. Built from
 * the data keeper's game-function table when made. Main thread only.
 */
class GameFunctionManager : public engine::Ref {
public:
    GameFunctionManager();
    ~GameFunctionManager() override;
    GameFunctionManager(const GameFunctionManager&) = delete;
    GameFunctionManager& operator=(const GameFunctionManager&) = delete;

    /** Copies of the lists; the records stay owned by the manager. */
    virtual std::vector<ZQGameFunction*> getGameFunctionScVector() const { return _catalogue; }
    /** Takes ownership of the given rows and releases the old ones; user records are linked
     *  again to the new row of their gfid (or to none). */
    virtual void setGameFunctionScVector(std::vector<ZQGameFunction*> rows);
    virtual std::vector<ZQUserGameFunction*> getUserGameFunctionVector() const { return _user; }
    /** Takes ownership of the given records; the records held before are released. */
    virtual void setUserGameFunctionVector(std::vector<ZQUserGameFunction*> records);

    /** Locks every function and clears every new flag (the login list then applies its rows). */
    void initGameFunction();
    /** The record whose catalogue row has that gfid; null when none. */
    ZQUserGameFunction* getUserGameFunctionForGfid(int gfid) const;
    /** The record whose catalogue row's key equals `key` exactly; null when none. */
    ZQUserGameFunction* getUserGameFunctionForUnkey(std::string_view key) const;
    /** Opens the function with the new badge (again, when it was open); nothing without a record. */
    void setBreakUpGameFunctionForGfid(int gfid);

    /** The visibility rule of a button gated by a game function: shown by its row, or unlocked. */
    static bool isFunctionVisible(const ZQUserGameFunction* function);
    /** The player's record of the function with that key, or null. */
    static ZQUserGameFunction* gameFunction(std::string_view key);

private:
    void init();

    std::vector<ZQGameFunction*> _catalogue;
    std::vector<ZQUserGameFunction*> _user;
};
