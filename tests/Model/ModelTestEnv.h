// Model test fixture: small data tables loaded into the keeper, clean singletons, and a log of posted notifications.
#pragma once

#include <algorithm>
#include <memory>
#include <ostream>
#include <utility>
#include <string>
#include <vector>

#include "Foundation/ScDataManager.h"
#include "Model/AccountHooks.h"
#include "Model/AccountManager.h"
#include "Model/TimeManager.h"
#include "engine/base/Boxed.h"
#include "engine/base/Clock.h"
#include "engine/notification/NotificationCenter.h"
#include "support/harness/EngineEnv.h"
#include "support/harness/FrameDriver.h"

namespace model_test {

/** One observed post: the name and its boxed integer, or kNoArg. */
struct Note {
    static constexpr int kNoArg = -999999;
    std::string name;
    int arg = kNoArg;
    bool operator==(const Note&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Note& n) {
    os << n.name;
    if (n.arg != Note::kNoArg) os << "(" << n.arg << ")";
    return os;
}

inline Note n(const char* name) { return {name, Note::kNoArg}; }
inline Note n(const char* name, int arg) { return {name, arg}; }

/** Records the posts of the names it listens to, in order. */
class NoteLog {
public:
    explicit NoteLog(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            auto listener = std::make_unique<Listener>(name, _notes);
            engine::NotificationCenter::getInstance()->addObserver(
                listener.get(), ENGINE_SEL_CALLFUNC_O(Listener::onNote), name, nullptr);
            _listeners.push_back(std::move(listener));
        }
    }
    ~NoteLog() {
        if (auto* centre = engine::NotificationCenter::peekInstance()) {
            for (auto& l : _listeners) centre->removeAllObservers(l.get());
        }
    }
    const std::vector<Note>& notes() const { return _notes; }
    /** The notes so far, forgotten afterwards. */
    std::vector<Note> take() { return std::exchange(_notes, {}); }
    int count(const Note& n) const { return static_cast<int>(std::count(_notes.begin(), _notes.end(), n)); }

private:
    class Listener : public engine::Ref {
    public:
        Listener(std::string name, std::vector<Note>& out) : _name(std::move(name)), _out(out) {}
        void onNote(engine::Ref* obj) {
            auto* boxed = dynamic_cast<engine::Integer*>(obj);
            _out.push_back({_name, boxed ? boxed->getValue() : Note::kNoArg});
        }

    private:
        std::string _name;
        std::vector<Note>& _out;
    };

    std::vector<Note> _notes;
    std::vector<std::unique_ptr<Listener>> _listeners;
};

/** Every name the account, its counters and the clock post. */
inline std::vector<std::string> accountNoteNames() {
    return {"update_vip",        "account_gcoin",   "account_food",          "account_food_time",
            "account_gems",      "account_heart",   "account_energy",        "account_shield",
            "account_userName",  "account_currentWorkqueue", "update_exp",   "airchangenum",
            "TASK_ALL_RECEIVE",  "NPC_RESEARCH_TIPS", "NPC_UPGRADE_BUILD_TIPS"};
}

/**
 * Loads a globals document (energy every 300 s, free energy every 3600 s), the level table
 * [0, 100, 300], three game functions and two items into the keeper; clears the model's
 * singletons around each test.
 */
class ModelEnv : public engine::test::EngineEnv {
protected:
    void SetUp() override {
        EngineEnv::SetUp();
        fixtures().json("res/sc/globals.sc",
                        R"({"s_globals":{"GLOBAL_CHICKEN_ADDMODE":300,"GLOBAL_DAILY_RECEIVE_CHICKEN":3600}})");
        fixtures().json("res/sc/userLevel.sc", R"({"s_userLevel":{"userLevel":[0,100,300],"maxLevel":3}})");
        fixtures().json("res/sc/gameFunction.sc", R"({"s_gameFunction":{"gameFunction":[
            {"gfid":6001,"state":0,"unkey":"FUNCTION_FUSION","target":"TXT_FUSION_TIP","show":1,"viptips":"TXT_V1"},
            {"gfid":6002,"state":0,"unkey":"FUNCTION_FUSION2","target":"TXT_FUSION2_TIP","show":0,"viptips":""},
            {"gfid":6003,"state":0,"unkey":"FUNCTION_ARENA","target":"TXT_ARENA_TIP","show":0,"viptips":""}]}})");
        fixtures().json("res/sc/itemInfo.sc", R"({"s_itemInfo":{"itemInfo":[{"iiid":3005,"itid":3006},{"iiid":3007,"itid":3999}]}})");
        fixtures().json("res/sc/itemType.sc", R"({"s_itemType":{"itemType":[{"itid":3006,"preitid":0}]}})");
        ScDataManager::getInstance()->loadLoadingSC();
        clearModel();
    }

    void TearDown() override {
        clearModel();
        ScDataManager::destroy();
        EngineEnv::TearDown();
    }

    static void clearModel() {
        TimeManager::clearTimeManager();
        AccountManager::clearAccountManager();
        AccountHooks::setNewuserReporter({});
        AccountHooks::setEventLogger({});
    }

    /** The player's account, made through the manager. */
    static ZQAccount* account() {
        AccountManager::getInstance();
        return myAccount;
    }

    static void drain() { engine::test::drainMainThreadQueue(); }
};

}  // namespace model_test
