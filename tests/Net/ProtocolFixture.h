// The protocol logic's test fixture: small tables and globals, a fresh player account, a listening instance, frames fed straight to it, and the fake game server on demand.
#pragma once

#include "Foundation/ScDataManager.h"
#include "Model/AccountHooks.h"
#include "Model/AccountManager.h"
#include "Model/BuildingManager.h"
#include "Model/FriendManager.h"
#include "Model/GuildInfoManager.h"
#include "Model/MessageManager.h"
#include "Model/ZQUserCount.h"
#include "Model/PetsManager.h"
#include "Model/TimeManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQUserBuilding.h"
#include "Net/CMessage.h"
#include "Net/ConnectionFixture.h"
#include "Net/DispatchMessageManager.h"
#include "Net/OperationSceneServerLogic.h"

#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"

#include "support/fakes/FakeServer.h"
#include "support/fakes/Frame.h"
#include "support/scripts/GameScripts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using OSL = OperationSceneServerLogic;

namespace protocol_test {

// The other fixture header defines the same name in the same namespace with the value 4242, so a
// source file can include only one of the two.
constexpr int kUid = 555;

/** One observed post: the name and its boxed integer or flag (1/0), or kNoArg. */
struct Note {
    // A post whose object is neither an integer nor a flag keeps this value, so a posted integer
    // of -999999 would look like a post without one.
    static constexpr int kNoArg = -999999;
    // Neither constructor is explicit, so an expected list can mix plain names with {name, value}
    // pairs.
    Note(const char* n) : name(n) {}
    Note(const char* n, int a) : name(n), arg(a) {}
    std::string name;
    int arg = kNoArg;
    // Both members count: a post without a value differs from the same name posted with 0.
    bool operator==(const Note&) const = default;
};

// Lets a failed comparison print readable posts: "X" without a value, "X(3)" with the value 3.
inline std::ostream& operator<<(std::ostream& os, const Note& n) {
    os << n.name;
    if (n.arg != Note::kNoArg) os << "(" << n.arg << ")";
    return os;
}

/** Records the posts of the names it listens to, in order. */
class Notes {
public:
    // Makes one listener per name, because the callback receives only the posted object and could
    // not tell which name it came under.
    explicit Notes(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            auto l = std::make_unique<Listener>(name, _notes);
            // The centre is given a raw pointer. Holding each listener in a unique_ptr keeps that
            // address valid when the vector grows.
            engine::NotificationCenter::getInstance()->addObserver(l.get(), ENGINE_SEL_CALLFUNC_O(Listener::onNote), name,
                                                                   nullptr);
            _listeners.push_back(std::move(l));
        }
    }
    // Unregisters before the members are destroyed, so the centre is not left with pointers to
    // freed listeners. Without a centre there is nothing to undo.
    ~Notes() {
        if (auto* centre = engine::NotificationCenter::peekInstance()) {
            for (auto& l : _listeners) centre->removeAllObservers(l.get());
        }
    }
    // The listeners write through a reference to this object's own _notes, so the object must stay
    // where it was built.
    Notes(const Notes&) = delete;
    Notes& operator=(const Notes&) = delete;
    // Leaves the record empty, so the next call returns only what was posted in between.
    std::vector<Note> take() { return std::exchange(_notes, {}); }

private:
    class Listener : public engine::Ref {
    public:
        Listener(std::string name, std::vector<Note>& out) : _name(std::move(name)), _out(out) {}
        void onNote(engine::Ref* obj) {
            Note n(_name.c_str());
            // A null object fails both casts and keeps kNoArg. An integer 7 is recorded as 7 and a
            // true flag as 1, so a true flag and an integer 1 compare equal.
            if (auto* i = dynamic_cast<engine::Integer*>(obj)) n.arg = i->getValue();
            if (auto* b = dynamic_cast<engine::Bool*>(obj)) n.arg = b->getValue() ? 1 : 0;
            _out.push_back(n);
        }

    private:
        std::string _name;
        std::vector<Note>& _out;
    };
    // Declared before the listeners that refer to it, so it is destroyed after them.
    std::vector<Note> _notes;
    std::vector<std::unique_ptr<Listener>> _listeners;
};

// Keeps the ids of the messages the connection dispatched.
class Answers : public DispatchMessageListener {
public:
    // A set keeps whether an id arrived, not how often or in which order.
    void dispatchMsg(CMessage* m) override { ids.insert(m->getMsgId()); }
    std::set<int> ids;
};

// Offers two ways to drive the logic. feed() passes a frame straight to _logic with no connection,
// while startServer() connects to a fake game server whose answers arrive through the dispatcher.
// Either way the handlers work on the account made by newAccount(), and snapshot() taken before
// and after shows whether they changed it. Tests may call loadGlobals() again to swap the globals,
// and any refuse() calls come before startServer().
class ProtocolTest : public net_test::ConnectionTest {
protected:
    void SetUp() override {
        ConnectionTest::SetUp();
        globals = steadyNetworkGlobals();
        fixtures().json("res/sc/building.sc", R"({"s_building":{"building":[
            {"buildingid":1,"btid":2029,"level":1},{"buildingid":2,"btid":2033,"level":1,"ripetime":900}]}})");
        fixtures().json("res/sc/buildingType.sc", R"({"s_buildingType":{"buildingType":[{"btid":2029},{"btid":2033}]}})");
        // Item 3005 is the one named by the invite code reward in baseGlobals() and by the second
        // invite gift below.
        fixtures().json("res/sc/itemInfo.sc", R"({"s_itemInfo":{"itemInfo":[{"iiid":3005,"itid":3006}]}})");
        fixtures().json("res/sc/itemType.sc", R"({"s_itemType":{"itemType":[{"itid":3006,"preitid":0}]}})");
        fixtures().json("res/sc/gameFunction.sc", R"({"s_gameFunction":{"gameFunction":[
            {"gfid":6004,"state":0,"unkey":"FUNCTION_A","target":"","show":0,"viptips":""},
            {"gfid":6005,"state":0,"unkey":"FUNCTION_B","target":"","show":0,"viptips":""}]}})");
        fixtures().json("res/sc/giftInvite.sc", R"({"s_giftInvite":{"giftInvite":[
            {"giid":1,"invite":1,"get1type":1000,"get1id":1002,"get1value":40},
            {"giid":2,"invite":5,"get1type":3000,"get1id":3005,"get1value":3}]}})");
        // Comes after the table files are written, because it discards the data keeper and loads a
        // new one. The account and the logic are then made on top of the loaded data.
        loadGlobals(baseGlobals());
        newAccount();
        _logic = std::make_unique<OperationSceneServerLogic>();
    }

    void TearDown() override {
        _logic.reset();
        // The dispatcher holds a pointer to a member of this fixture, so it is taken out before
        // the fixture goes away. The dispatcher may not exist if the test never connected.
        if (DispatchMessageManager* c = DispatchMessageManager::peekInstance()) c->removeDispatchListener(&_answers);
        // An empty reporter keeps one test's hook from being called in the next.
        AccountHooks::setNewuserReporter({});
        AccountManager::clearAccountManager();
        TimeManager::clearTimeManager();
        ConnectionTest::TearDown();
        // The scripts were built on a reference to the server, so they go first.
        _game.reset();
        _server.reset();
        ScDataManager::destroy();
    }

    /** The members of "s_globals" every test starts from (without the leading brace). */
    static std::string baseGlobals(bool createPay = true, bool waterPay = true, bool gifts = true) {
        // The fixed part ends without a comma and each optional member brings its own in front, so
        // any combination of the flags joins into valid JSON.
        std::string s = R"("GLOBAL_FRIEND_SEND_CHICKEN_COOLDOWN":3600,"GLOBAL_FRIEND_SEND_HEARTS_COOLDOWN":3600,)"
                        R"("GLOBAL_INPUT_INVITE_CODE_REWARD":"[\"1000,1002,50\",\"3000,3005,2\"]")";
        // A flag set to false leaves the key out altogether, which lets a test cover a missing
        // setting or append its own value for that key.
        if (gifts) s += R"(,"GLOBAL_GIFT_CHICKEN_REWARDS":"[\"1004,10\"]","GLOBAL_GIFT_HEARTS_REWARDS":"[\"1004,7\"]")";
        if (createPay) s += R"(,"GLOBAL_CREATE_KINGDOM_PAY":"[1001,200]")";
        if (waterPay) s += R"(,"GLOBAL_HELP_WATER_FIELD_PAY":"[\"1002,30\"]")";
        return s;
    }
    /** Replaces the data keeper's globals by these members (a key stands once). */
    void loadGlobals(const std::string& members) {
        // To change a setting, leave it out and append it: baseGlobals(false) plus
        // ,"GLOBAL_CREATE_KINGDOM_PAY":"[1001,5]" gives a price of 5 without a duplicate key.
        ScDataManager::destroy();
        fixtures().json("res/sc/globals.sc", "{\"s_globals\":{" + members + "}}");
        ScDataManager::getInstance()->loadLoadingSC();
    }
    /** A fresh player account (uid 555, "Player", 1000 gems); its queued notices are run off. */
    void newAccount() {
        AccountManager::clearAccountManager();
        AccountManager::getInstance();
        myAccount->setUid(kUid);
        myAccount->setUsername("Player");
        myAccount->setGems(1000);
        myAccount->getUserCount()->setNewBubbleData("{}");
        // Without this step a recorder created by the test could pick up posts caused by the setup
        // above.
        frames().step();
    }
    static int serverNow() { return TimeManager::getInstance()->getCurrentTime(); }

    static ZQFriend* makeFriend(int fuid, int chickentime, int heartstime, int newflag) {
        auto* f = new ZQFriend();
        f->setFuid(fuid);
        f->setChickentime(chickentime);
        f->setHeartstime(heartstime);
        f->setNewflag(newflag);
        return f;
    }
    static void addFriend(int fuid, int chickentime, int heartstime, int newflag) {
        myAccount->getPFriendManager()->addFriendForFriend(makeFriend(fuid, chickentime, heartstime, newflag));
    }
    static void addApply(int fuid, int newflag) {
        ZQFriend* f = makeFriend(fuid, 0, 0, newflag);
        // State 1 marks the entry as an application, and it goes into the separate list that
        // snapshot() prints with an 'a'.
        f->setState(1);
        myAccount->getPFriendManager()->addFriendApplyForFriend(f);
    }
    static ZQMyPetBreedInfo* givePet(int upid) {
        auto* pet = new ZQMyPetBreedInfo();
        pet->setUpid(upid);
        // One value for each of the three help slots that snapshot() reads by index.
        pet->setHelps({0, 0, 0});
        myAccount->getPetsManager()->addMyPetBreedInfoForPet(pet);
        // Gives up the reference from new, so the returned pointer is good only while the pets
        // manager holds the pet.
        pet->release();
        return pet;
    }
    static ZQUserBuilding* giveBuilding(int bdid) {
        ZQUserBuilding* b = myAccount->getPBuildManager()->createUserBuildById(bdid, 1);
        b->setHelps({0, 0, 0});
        return b;
    }
    static void giveHeartTree(int bdid) {
        myAccount->setHeartTreeBuilding(myAccount->getPBuildManager()->createUserBuildById(bdid, 2));
    }

    /** Hands one frame [id][body] to the listening instance, as the connection would. */
    void feed(int id, const std::vector<uint8_t>& body) {
        // The handler runs inside this call, but posts it queues may need frames().step(). The
        // dispatcher is bypassed, so answered() does not see frames fed this way.
        const std::vector<uint8_t> bytes = engine::test::Frame{static_cast<uint32_t>(id), body}.encode();
        CMessage m(0);
        m.SetMsg(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
        _logic->dispatchMsg(&m);
    }

    /** Requests of this id are answered with the one word `code` after the leading word. Before startServer. */
    void refuse(int id, int code = 5) { _values.refused[static_cast<uint32_t>(id)] = code; }
    /** The fake game server, the connection to it and the instance listening on it. */
    void startServer() {
        // A second call keeps the running server and connection.
        if (_server) return;
        _server = std::make_unique<engine::test::FakeServer>(engine::test::Kind::Game);
        _game = std::make_unique<engine::test::scripts::GameScripts>(*_server, _values);
        DispatchMessageManager* c = DispatchMessageManager::getInstance();
        // Both listeners are set up before the connection starts, so the first answer cannot slip
        // past them.
        c->addDispatchListener(&_answers);
        _logic->startReceiveData();
        c->startConnect("127.0.0.1", _server->port());
        // A failed assertion leaves only this function, so the calling test goes on unless it
        // checks for a fatal failure.
        ASSERT_TRUE(until([&] { return c->isConnect(); }));
    }
    // Valid only after startServer(), since the pointer is empty until then.
    engine::test::FakeServer& server() { return *_server; }
    bool answered(int id) const { return _answers.ids.count(id) > 0; }

    /** The analytics bridge messages so far, as compact JSON. */
    static std::vector<std::string> analyticsEvents() { return flurryParams(); }

    /** The model state every handler may touch, as one text. */
    static std::string snapshot() {
        // Equal texts prove only that the values written here are equal. A handler that touches
        // another field needs that field added, or its change goes unnoticed.
        std::ostringstream s;
        ZQAccount* a = myAccount;
        s << a->getUsername() << '|' << a->getGuid() << '|' << a->getInuid() << '|' << a->getGcoin() << '|'
          << a->getGems() << '|' << a->getHeart() << '|' << a->getChicken() << '|' << a->getNewuser() << '|';
        for (ZQFriend* f : a->getPFriendManager()->getFriendVector()) s << 'f' << f->getFuid() << ':' << f->getNewflag();
        for (ZQFriend* f : a->getPFriendManager()->getFriendApplyVector()) s << 'a' << f->getFuid();
        s << '|' << a->getPMessageManager()->getMessageNotReadCount() << '|'
          << a->getUserCount()->getNewBubbleData("guestbook") << '|';
        ZQGuildInfo* g = a->getPGuildInfoManager()->getGuildInfo();
        // No guild prints as -1 and an empty name.
        s << (g ? g->getGuid() : -1) << (g ? g->getName() : "") << '|';
        // Entries follow the order of the vector, so a reordering shows too. Pet 7 with 120
        // experience and no helps adds 7:120:0:0:0.
        for (ZQMyPetBreedInfo* p : a->getPetsManager()->myPetBreedInfoAllVector) {
            s << p->getUpid() << ':' << p->getExp() << ':' << p->getHelpForValue(0) << ':' << p->getHelpForValue(1) << ':'
              << p->getHelpForValue(2);
        }
        for (ZQUserBuilding* b : a->getPBuildManager()->getAllUserBuilds()) {
            s << b->getBdid() << ':' << b->getHelpForValue(0) << ':' << b->getHelpForValue(1) << ':' << b->getHelpForValue(2);
        }
        return s.str();
    }

private:
    // Filled by refuse() and handed to the scripts when startServer() builds them.
    engine::test::scripts::GameValues _values;
    std::unique_ptr<engine::test::FakeServer> _server;
    std::unique_ptr<engine::test::scripts::GameScripts> _game;
    std::unique_ptr<OperationSceneServerLogic> _logic;
    Answers _answers;
};

}  // namespace protocol_test
