// demo::DemoServer: the login, game, chat and HTTP servers of the demo account, on loopback, serving a generated data folder.
#pragma once

#include "demo/KeptAccounts.h"
#include "serving/FakeServer.h"
#include "serving/GameScripts.h"
#include "serving/LoopbackHttpServer.h"

#include "user_function.pb.h"
#include "user_guild.pb.h"
#include "user_loading.pb.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace demo {

/** The demo server's fixed default ports; the base configuration the generator writes names kLoginPort. */
constexpr uint16_t kLoginPort = 9001;
constexpr uint16_t kGamePort = 9002;
constexpr uint16_t kChatPort = 9003;
constexpr uint16_t kHttpPort = 9004;

struct DemoPorts {
    uint16_t login = kLoginPort;
    uint16_t game = kGamePort;
    uint16_t chat = kChatPort;
    uint16_t http = kHttpPort;
};

/** How long and how many clients the demo server keeps; tests drive them short. */
struct DemoLimits {
    /** A client holding half a frame this long is dropped. */
    std::chrono::milliseconds stalled{10000};
    /** A client that completed no frame this long (since its connect or its last frame) is dropped. */
    std::chrono::milliseconds idle{120000};
    /** One HTTP connection's time from its accept to the last byte of its answer. */
    std::chrono::milliseconds httpRequest{30000};
    /** One HTTP connection's time from its accept to the end of its request's headers. */
    std::chrono::milliseconds httpHead{5000};
    /** Open connections per frame port. */
    std::size_t connections = 1024;
    /** How often a request repeated on a timer (the heartbeat, the chat poll) gets a line, with its count. */
    std::chrono::milliseconds repeatLines{60000};
};

/**
 * The data folder (written by the resource generator) holds "packs/" — the content packs and
 * their fingerprints — which is all the server reads: the packs are served over HTTP at
 * "/packs/<name>", a store receipt POSTed to DemoData::kVerifyPath is answered with
 * storeVerification(), and nothing else is. A missing or unreadable fingerprint makes the
 * constructor throw, as does a port in use. Every connection and request goes to `log` as one
 * line, from the servers' threads: a request as "<kind> connection <n> request <id> body <length>"
 * (for the island's building, research, breeding and fusion requests, the shop's purchase and order
 * claim and the gem tree's, whose bodies are numbers only, also " words" and the body's numbers),
 * then ": <name>, answer <id>" (engine::test::requestName; "answers ..." for several, "no answer");
 * an HTTP request as "http <method> <target> body <length>, answer <status>", the target escaped
 * and cut. At most a burst and then a few lines a second per connection (the lines left out are
 * counted in the next one); the heartbeat and the chat poll, which repeat every few seconds, get
 * their first line and then one a minute with their count. Session, token and device ids never
 * show. The chat server's polls bring nothing until a line has been said (783619); from then on
 * the friend's new line.
 *
 * While it runs the server keeps, per account, what its answers told the client (KeptAccounts),
 * and acts only for the account logged in on the game connection a request comes on.
 */
class DemoServer {
public:
    using Log = std::function<void(const std::string&)>;
    /** Runs once every port listens and before the data folder is read (the ports resolved). */
    using Prepare = std::function<void(const DemoPorts&)>;

    DemoServer(const std::string& dataDir, DemoPorts ports, Log log, Prepare prepare = {});
    ~DemoServer();
    DemoServer(const DemoServer&) = delete;
    DemoServer& operator=(const DemoServer&) = delete;

    /** The ports bound (the ephemeral ones resolved). */
    DemoPorts ports() const;
    /** Applies to every port from now on (the constructor applies the defaults). */
    void limit(const DemoLimits& limits);

    engine::test::FakeServer& login() { return *_login; }
    engine::test::FakeServer& game() { return *_game; }
    engine::test::FakeServer& chat() { return *_chat; }
    engine::test::LoopbackHttpServer& http() { return *_http; }

    /** The demo account's user id and name. */
    static constexpr int kUid = 1001;
    static constexpr const char* kName = "Demo Keeper";

private:
    struct Pack {
        std::string url;
        std::string hash;
        int version = 0;
    };
    Pack readPack(const std::string& name) const;
    void serveFolder();
    void wire(engine::test::FakeServer& server, const char* kind);
    void serveAccounts();
    void servePlacements();

    std::string _dataDir;
    Log _log;
    std::unique_ptr<engine::test::LoopbackHttpServer> _http;
    std::unique_ptr<engine::test::FakeServer> _chat;
    std::unique_ptr<engine::test::FakeServer> _game;
    std::unique_ptr<engine::test::FakeServer> _login;
    std::unique_ptr<engine::test::scripts::ChatScripts> _chatScripts;
    std::unique_ptr<engine::test::scripts::GameScripts> _gameScripts;
    std::unique_ptr<engine::test::scripts::LoginScripts> _loginScripts;
    Pack _tables;
    Pack _language;
    Pack _scenes;
    // The tutorial accounts by user id; read by the servers' threads, never changed after the constructor.
    std::map<int, engine::test::scripts::GameValues> _tutorialAccounts;
    // Set by the join of the open kingdom; read by the later answers about it (the game server's thread only writes it).
    std::atomic<bool> _joinedOpenKingdom{false};
    void serveKingdoms();
    void serveArena();
    void serveGemTree();
    void serveStore();
    void serveResearch();
    void serveBreeding();
    // What each account kept and which account each game connection logged in to, and the next
    // server id a building gets (the game server's thread only).
    KeptAccounts _kept;
    int _nextBdid = 0;
    std::atomic<long long> _repeatLineMs{60000};
};

/** The ids of the demo account that the generated data tables carry rows for. */
struct DemoData {
    static constexpr int kIsland = 1;
    static constexpr int kAcademyBdid = 11;  // academy 1001, whose next level 1002 builds in 5 s
    static constexpr int kFactoryBdid = 12;  // food factory 2001, cancollect 50
    static constexpr int kFactoryStock = 120;
    static constexpr int kPetHouseBdid = 13;  // pet house 3601, room for seven
    static constexpr int kTamedUpid = 24;     // the pet a tame brings
    static constexpr int kTeam[3] = {21, 22, 23};  // pets 1001-1003, walking in the town
    static constexpr int kBattleItem = 3150;
    static constexpr int kQuest = 1001;
    static constexpr int kFightEvent = 4001;  // event type 6509, a fight
    static constexpr int kUserEvent = 41;
    static constexpr int kEnemyPet = 1004;
    // The kingdom chapter under the world map's cloud, its one quest and that quest's fight.
    static constexpr int kKingdomChapter = 30001;
    static constexpr int kKingdomQuest = 2001;
    static constexpr int kKingdomFightEvent = 4002;  // event type 6509 at 50 %, paying gold coins
    static constexpr int kKingdomUserEvent = 42;
    static constexpr int kKingdomRewardCoins = 50;
    static constexpr int kKingdomFunction = 6007;  // "FUNCTION_KINGDOM": the map button
    static constexpr int kKingdomTask = 102;       // the daily kingdom adventure, target 1
    // The battle's game functions: item, auto fight, speed x2, speed x3.
    static constexpr int kBattleFunctions[4] = {6003, 6004, 6005, 6006};
    // The academy's one research, idle and not researched yet: its first level costs coins and runs 60 s.
    static constexpr int kResearchType = 8001;
    static constexpr int kResearch = 8106;
    static constexpr int kResearchFirstLevel = 81061;
    static constexpr int kResearchPrice = 100;  // gold coins
    static constexpr int kResearchSeconds = 60;
    // Its second level, free, runs 120 s; it has no third.
    static constexpr int kResearchSecondLevel = 81062;
    static constexpr int kResearchSecondSeconds = 120;
    // The love house 2202 and the fusion house 2302 (both level 2, as high as the pets' star), standing in the first view.
    static constexpr int kLoveHouseBdid = 14;
    static constexpr int kFusionHouseBdid = 15;
    // Outside the team: a fusion main pet (form 1001, qualities 1 and 2) and a vice pet of its breed (form 1002,
    // qualities 1 and 3); breed 10 fuses with one of the item held.
    static constexpr int kFusionMain = 25;
    static constexpr int kFusionVice = 26;
    static constexpr int kFusionItem = 3300;
    static constexpr int kFusionItemCount = 1;
    // Breeding: team pet 21 (form 1001) with its own partner 22 (form 1002), for 10 coins and 3 s; a friend
    // offers a pet of the partner's form, and the hatch brings a new pet of form 1001.
    static constexpr int kLovePet = 21;
    static constexpr int kLovePartner = 22;
    static constexpr int kPartnerForm = 1002;
    static constexpr int kLovePrice = 10;  // gold coins
    static constexpr int kLoveSeconds = 3;
    static constexpr int kLoveCooldown = 60;  // seconds before a pet that bred may breed again
    static constexpr const char* kLoveRate = "[30,40,30]";
    // A breeding with one's own partner is free up to this tutorial stage.
    static constexpr int kLastFreeLoveStage = 109;
    static constexpr int kLoveFriend = 71;
    static constexpr const char* kLoveFriendName = "Rowan Reed";
    static constexpr int kHatchedUpid = 27;
    static constexpr int kHatchedForm = 1001;
    // The social functions, open and seen: the display's friends button, visits, feeding a friend's pet, chat.
    static constexpr int kSnsFunction = 6010;
    static constexpr int kVisitFunction = 6011;
    static constexpr int kHelpFeedFunction = 6012;
    static constexpr int kChatFunction = 6013;
    // The second demo account, the demo account's one friend: its island holds a field no one has
    // watered yet and an academy; its team holds a pet below its top level and one at it.
    static constexpr int kFriendUid = 1002;
    static constexpr const char* kFriendName = "Ash Willow";
    static constexpr const char* kFriendSignature = "Mind the reeds";
    static constexpr const char* kFriendFeedingLine = "Thank you for feeding";
    static constexpr int kFriendFieldBdid = 61;
    static constexpr int kFriendField = 2901;  // type 2029
    static constexpr int kFriendAcademyBdid = 62;
    static constexpr int kFriendYoungPet = 63;  // form 1001 at level 1 of 2
    static constexpr int kFriendGrownPet = 64;  // form 1002 at its top level
    static constexpr int kSignatureSay = 2;     // the keys of "USER_SAY_SIGNATURE" and "USER_SAY_FEEDING_MY_PET"
    static constexpr int kFeedingSay = 3;
    // The chat: the language's room, the friend's lines the room holds (msgids 1-3), the line pushed
    // after a line is sent (4) and the one the next poll brings (5).
    static constexpr int kChatRoom = 1;
    static constexpr const char* kChatLines[3] = {"Good morning", "Anyone for a battle?", "The reeds grew tall"};
    static constexpr const char* kPushedLine = "Welcome back";
    static constexpr const char* kTickerLine = "My field needs water";
    // The two kingdoms of the list: one open to all with room, one closed; each with a king and a duke.
    static constexpr int kOpenKingdom = 501;
    static constexpr const char* kOpenKingdomName = "Oak Hollow";
    static constexpr int kClosedKingdom = 502;
    static constexpr const char* kClosedKingdomName = "Stone Gate";
    static constexpr int kKingdomMembers = 2;
    // The chapter whose unlockable state opens the kingdom island (20000) to a player without a kingdom.
    static constexpr int kKingdomsChapter = 30012;
    // The arena (type 2026) on the island and its functions; the account ranks 40 today, 42 yesterday,
    // and fights three opponents ranked above it.
    static constexpr int kArenaBdid = 16;
    static constexpr int kArenaFunction = 6008;       // "FUNCTION_ARENA"
    static constexpr int kArenaDailyFunction = 6009;  // "FUNCTION_ARENA_DALIY_NUMBER"
    static constexpr int kArenaRank = 40;
    static constexpr int kArenaYesterdayRank = 42;
    static constexpr int kOpponents[3] = {801, 802, 803};  // ranked 37, 38 and 39
    // The gem tree (type 2034, yield 25 every 3600 s), ripe since before the login; its friends' gifts hold 7 gems.
    static constexpr int kGemTreeBdid = 17;
    static constexpr int kGemTree = 3401;
    static constexpr int kGemTreeGifts = 7;
    // The shop: the store goods of class 1501 (100 gems for real money, its store product), the
    // order the verification names, and the energy goods of class 1502 (10 energy for 30 gems).
    static constexpr int kStoreGoods = 1511;
    static constexpr const char* kStoreProduct = "demo.gems.100";
    static constexpr int kStoreGems = 100;
    static constexpr int kStoreOrder = 7001;
    static constexpr const char* kVerifyPath = "/store/verify";
    static constexpr int kEnergyGoods = 1521;
    static constexpr int kEnergyPrice = 30;
    static constexpr int kEnergyAmount = 10;
};

/** The verification answer for the store goods: Base64 of {"state":1,"goodsid":G,"poid":P}. */
std::string storeVerification();

/** The demo account as the game server sends it at login, with the bodies of its other answers. */
engine::test::scripts::GameValues demoAccount();
/** The quest's events: one fight against the enemy pet. */
FUNCTION::mUserEvent demoEvents();
/** The kingdom quest's events: one fight against the enemy pet, paying gold coins. */
FUNCTION::mUserEvent kingdomEvents();
/** The events of a tutorial island's quest (TutorialData::kFirstQuest or kSecondQuest): one fight, against the
 *  enemy pet on the first island and two of the second island's weak wild pets on the second. */
FUNCTION::mUserEvent tutorialEvents(int qiid);
/** The events of a quest the demo or a tutorial account holds; an empty list for any other quest. */
FUNCTION::mUserEvent questEvents(int qiid);
/** The friends' offers for breeding: one friend's rested pet of the partner's form. */
FUNCTION::mUserPetLoveList loveOffers();
/** The second demo account's island as a visit sends it: 391704 to 391711. */
std::vector<engine::test::scripts::ListMessage> friendIsland();
/** The demo account's friend list: the second demo account. */
FUNCTION::mUserFriends demoFriends();
/** The chat server's first answers: the room's three lines, and polls answered with no line. */
engine::test::scripts::ChatValues demoChat();
/** The room's push when a line is said: the friend's greeting. */
std::vector<uint8_t> pushedLines();
/** What a poll brings once a line has been said in the room: the friend's new line. */
std::vector<uint8_t> tickerLines();
/** The pets a hatch brings: one of the offspring form. */
LOADING::mUserPets hatchedPets();
/** The kingdom list (either kind holds both kingdoms). */
GUILD::mGuildInfoList kingdomList();
/** The details of a kingdom, counting the demo player when `joined`; guid 0 for an unknown kingdom. */
GUILD::mViewGuildInfo kingdomDetails(int guid, bool joined);
/** The members of a kingdom, the demo player among them (a civilian) when `joined`; empty for an unknown kingdom. */
GUILD::mGuildMemberList kingdomMembers(int guid, bool joined);
/** The arena's opponents: three players ranked above the demo account. */
GUILD::mArenaRankList arenaOpponents();
/** An opponent's team: pets of the demo species at level 1, which the demo team outmatches. */
GUILD::mArenaUserInfo arenaTeam(int auid);
/** The rank an arena result gives: the opponent's after a win (result 1), else the account's own. */
int arenaRankAfter(int auid, int result);

/** The tutorial accounts (state 9), each served to the login whose device id names it. */
struct TutorialData {
    /** A: a new player at stage 0, with no pets and no role yet. */
    static constexpr const char* kFreshDevice = "demo-tutorial-fresh";
    static constexpr int kFreshUid = 1101;
    /** The pet the first-pet choice brings. */
    static constexpr int kStarterUpid = 51;
    /** B: at stage 4, with a starting pet below its form's top level, food, and the evolve items. */
    static constexpr const char* kPetsDevice = "demo-tutorial-pets";
    static constexpr int kPetsUid = 1102;
    static constexpr int kEvolvingSpecies = 1011;  // top level 2, next form 1012
    static constexpr int kEvolveItem = 3201;
    static constexpr int kEvolveCount = 2;
    /** C: at stage 13, past the rename, with the academy and its free research not started, a building card in the
     *  pocket and a field still to be dug. Its logins after its first visit (coming home) find it at stage 101, past
     *  the tutorial. */
    static constexpr const char* kAcademyDevice = "demo-tutorial-academy";
    static constexpr int kAcademyUid = 1103;
    /** The role and the starting pet's species of the accounts past the choices. */
    static constexpr int kRole = 5001;
    static constexpr int kStarterSpecies = 1001;
    /** The tutorial's islands beyond the clouds, each with one quest of one fight against a tameable pet. */
    static constexpr int kFirstIsland = 102;
    static constexpr int kSecondIsland = 103;
    static constexpr int kFirstQuest = 1002;
    static constexpr int kSecondQuest = 1003;
    static constexpr int kFirstFightEvent = 4003;
    static constexpr int kSecondFightEvent = 4004;
    static constexpr int kFirstUserEvent = 43;
    static constexpr int kSecondUserEvent = 44;
    static constexpr int kSecondEnemyPet = 1005;  // the second island's weak wild pet
    /** The pet a player's second tame brings (the first brings DemoData::kTamedUpid). */
    static constexpr int kSecondTamedUpid = 52;
    /** The research the tutorial starts and finishes at no cost ("GLOBAL_GUIDE_RESEARCH_FREE_ID"), and its first level. */
    static constexpr int kFreeResearch = 8102;
    static constexpr int kFreeResearchFirstLevel = 81021;
    static constexpr int kFreeResearchSeconds = 60;
    /** "FUNCTION_ACADEMY": the display's academy button. */
    static constexpr int kAcademyFunction = 6020;
    /** The building items the tutorial hands from the pocket to the town: A's at stage 3, B's at stage 12, C's at
     *  stage 15, with the building C's puts down. */
    static constexpr int kFirstBuildingItem = 3116;
    static constexpr int kSecondBuildingItem = 3101;
    static constexpr int kThirdBuildingItem = 3109;
    static constexpr int kThirdItemsBuilding = 3901;
    /** The field of type 2029 on the island, never dug. */
    static constexpr int kFieldBdid = 71;
    static constexpr int kFieldBuilding = 2901;
    /** The first server id the demo server gives a building put down from the pocket. */
    static constexpr int kFirstPlacedBdid = 500;
    /** "GLOBAL_GUIDE_RECEIVE_TASK_ID": the daily feed of one's own pets, done once already today. */
    static constexpr int kGuideTask = 103;
    /** "GLOBAL_NEWUSER_VISIT_UID": the first visit goes to the second demo account. */
    static constexpr int kVisitUid = 1002;
    /** The shop building (type 2024) on the island once the tutorial is over, and "FUNCTION_SHOP". */
    static constexpr int kShopBdid = 72;
    static constexpr int kShopBuilding = 2401;
    static constexpr int kShopFunction = 6001;
    /** "FUNCTION_NPC_SHOW_JAMES": open after the tutorial, it lets the shop's guide start. */
    static constexpr int kShopGuideFunction = 6030;
    /** "GLOBAL_GUIDE_BYE_HEART_GOODSID": a goods of the first-free list ("GLOBAL_GOODS_FIRST_FREE_ID"), in its class. */
    static constexpr int kFreeGoods = 101;
    static constexpr int kFreeGoodsClass = 1502;
};

/** Account A as the game server sends it at login. */
engine::test::scripts::GameValues freshTutorialAccount();
/** Account B as the game server sends it at login. */
engine::test::scripts::GameValues petsTutorialAccount();
/** Account C as the game server sends it at its first login. */
engine::test::scripts::GameValues academyTutorialAccount();
/** Account C at its next login, past the tutorial (state 1, stage 101), with the buildings `placed` put down on its island. */
engine::test::scripts::GameValues academyAccountAfterTutorial(const std::vector<LOADING::mUserBuilding::userBuilding>& placed);
/** The user id the login answers a device id with: a tutorial account's, else the demo account's. */
int uidForDevice(const std::string& udid);

}  // namespace demo
