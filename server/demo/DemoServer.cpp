// The demo server: the packs of the data folder, the demo account, and one log line per connection and request.
#include "demo/DemoServer.h"

#include "demo/AccountLists.h"

#include "serving/LogText.h"
#include "serving/RequestNames.h"

#include "Message/MessageCodec.h"
#include "Foundation/ZBase64.h"
#include "Model/ResourceType.h"

#include "login_server.pb.h"
#include "user_function.pb.h"
#include "user_guestbook.pb.h"
#include "user_guild.pb.h"
#include "user_loading.pb.h"

#include <google/protobuf/message_lite.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <filesystem>
#include <stdexcept>
#include <tuple>

namespace demo {
namespace {

namespace fs = std::filesystem;
using engine::test::BodyReader;
using engine::test::BodyWriter;
using engine::test::FakeServer;
using engine::test::Frame;
using engine::test::Kind;
using engine::test::LoopbackHttpServer;
namespace scripts = engine::test::scripts;

std::string readFile(const fs::path& path) { return scripts::readFile(path.string()); }

// The "version" member of a fingerprint file; -1 when there is none.
int fingerprintVersion(const std::string& text) {
    const std::string key = "\"version\":";
    const std::size_t at = text.rfind(key);
    if (at == std::string::npos) return -1;
    try {
        return std::stoi(text.substr(at + key.size()));
    } catch (const std::exception&) {
        return -1;
    }
}

// The table version a CheckVersion request names; -1 when its body does not decode.
int requestedTablesVersion(const Frame& frame) {
    BodyReader in(frame.body);
    const auto block = in.block();
    LOGIN::CheckVersion request;
    if (!block || !MessageCodec::decode(block->data(), block->size(), request)) return -1;
    return request.scversion();
}

using lists::block;

std::vector<uint8_t> join(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

std::vector<uint8_t> word(uint32_t v) { return BodyWriter().u32(v).take(); }

std::string base64(const std::string& text) {
    return ZBase64().Encode(reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
}

// The island's building requests, the adventure and task requests, the tutorial's choices and stages, a goods
// bought and a visit's requests (the visit, a friend's pet fed, a friend's field watered), whose bodies are the user id and whole numbers only (ids of
// buildings, tiles, prices): the log shows them, as nothing in them is secret.
bool isNumbersOnly(uint32_t id) {
    static constexpr uint32_t kIds[] = {326673, 326674, 326675, 326677, 326680, 326681, 326682, 326685,
                                        326686, 326687, 326688, 326690, 326714, 327169, 327173, 327174,
                                        327175, 327177, 326657, 326658, 326692, 326696, 326702, 326689,
                                        326699, 326700, 326701, 326660, 326671, 326697, 327439, 327444,
                                        327432, 327435, 327443, 327429, 327681, 327686, 327181, 327682,
                                        // the shop's purchase with gems [uid, goods], a store order's claim [uid, order]
                                        326683, 326711,
                                        // the gem tree's count [uid, resource] and its collection [uid]
                                        326925, 326930,
                                        // a breeding with a friend's pet and one finished early
                                        326693, 326695};
    return std::find(std::begin(kIds), std::end(kIds), id) != std::end(kIds);
}

// The device id a UserLogin request names; "" when its body does not decode.
std::string requestedDevice(const Frame& frame) {
    BodyReader in(frame.body);
    const auto block = in.block();
    LOGIN::UserLogin request;
    if (!block || !MessageCodec::decode(block->data(), block->size(), request)) return {};
    return request.udid();
}

// The user id a game login request names; 0 when its body does not decode.
int requestedUid(const Frame& frame) {
    BodyReader in(frame.body);
    const auto block = in.block();
    LOGIN::LoginGateServer request;
    if (!block || !MessageCodec::decode(block->data(), block->size(), request)) return 0;
    return request.uid();
}

// "answer 391953", "answers 130566 130564", "answers 391688 ... 391684 (15)" or "no answer": what a request brought.
std::string answerText(const std::vector<uint32_t>& replies) {
    if (replies.empty()) return "no answer";
    if (replies.size() == 1) return "answer " + std::to_string(replies.front());
    if (replies.size() > 3) {
        return "answers " + std::to_string(replies.front()) + " ... " + std::to_string(replies.back()) + " (" +
               std::to_string(replies.size()) + ")";
    }
    std::string out = "answers";
    for (const uint32_t id : replies) out += " " + std::to_string(id);
    return out;
}

// " words a b c" of a body of whole 32-bit words; "" for any other body.
std::string bodyWords(const Frame& frame) {
    if (!isNumbersOnly(frame.id) || frame.body.size() % 4 != 0 || frame.body.size() > 64) return {};
    BodyReader in(frame.body);
    std::string out = " words";
    while (const auto v = in.i32()) out += " " + std::to_string(*v);
    return out;
}

}  // namespace

scripts::GameValues demoAccount() {
    scripts::GameValues v;
    LOADING::mUserInfo& u = v.userInfo;
    u.set_uid(DemoServer::kUid);
    const std::string name = DemoServer::kName;
    u.set_username(ZBase64().Encode(reinterpret_cast<const unsigned char*>(name.data()), static_cast<int>(name.size())));
    u.set_vip(0);
    u.set_ppid(1);  // the hero: people 1
    u.set_exp(120);
    u.set_gcoin(5000);
    u.set_food(3000);
    u.set_gems(50);
    u.set_heart(200);
    u.set_chicken(20);
    u.set_chickenmax(20);
    u.set_workqueue(2);
    u.set_researchqueue(1);
    u.set_state(1);
    u.set_newuser(116);  // past the after-tutorial guide: no guide step or exemption changes what runs send

    LOADING::mUserCount count;
    count.set_loginday(1);
    // Today's login reward is taken, so the town opens no reward window.
    count.set_logindaymonth(1);
    count.set_logindaymonthdata("[1]");
    count.set_chickentime(v.serverTime);
    // The day's counters run to the next midnight: with no end the game starts a new day on its first
    // tick and drops what was counted before it (a kingdom adventure started at once).
    count.set_dailytaskendtime(v.serverTime + 24 * 3600);
    // No arena battle today; the best rank is today's.
    count.set_dailyarena(0);
    count.set_arenabestrank(DemoData::kArenaRank);
    LOADING::mUserIsland islands;
    auto* island = islands.add_landlist();
    island->set_iid(DemoData::kIsland);
    island->set_type(0);
    LOADING::mUserBuilding buildings;
    auto addBuilding = [&](int bdid, int buildingid, int x, int y, int resources) {
        auto* b = buildings.add_buildlist();
        b->set_bdid(bdid);
        b->set_buildingid(buildingid);
        b->set_iid(DemoData::kIsland);
        b->set_x(x);
        b->set_y(y);
        b->set_state(0);  // standing; 1 would be an upgrade under way
        b->set_collecttime(v.serverTime - 3600);
        b->set_resources(resources);
        b->set_help("[]");
    };
    // All stand in the town's first view, around tile (42, 102), none under another's picture.
    addBuilding(DemoData::kAcademyBdid, 1001, 37, 98, 0);
    addBuilding(DemoData::kFactoryBdid, 2001, 45, 100, DemoData::kFactoryStock);
    addBuilding(DemoData::kPetHouseBdid, 3601, 41, 104, 0);
    addBuilding(DemoData::kLoveHouseBdid, 2202, 45, 104, 0);
    addBuilding(DemoData::kFusionHouseBdid, 2302, 49, 104, 0);
    addBuilding(DemoData::kArenaBdid, 2601, 49, 100, 0);
    // The gem tree ripened a minute before the login: its window offers the gems at once.
    addBuilding(DemoData::kGemTreeBdid, DemoData::kGemTree, 41, 100, 0);
    buildings.mutable_buildlist(buildings.buildlist_size() - 1)->set_ripetime(v.serverTime - 60);
    LOADING::mUserPets pets;
    for (int i = 0; i < 3; ++i) {
        auto* pet = pets.add_petlist();
        pet->set_upid(DemoData::kTeam[i]);
        pet->set_piid(1001 + i);
        pet->set_state(0);
        // Level 2 of the two-level forms: the team outmatches the level-1 enemies of the test battle.
        pet->set_exp(100);
        pet->set_quality("[1,1,1]");
        pet->set_masteryslots("[0,0,0]");
        pet->set_learnmastery("[]");
        pet->set_helps("[]");
    }
    for (const auto& [upid, piid, quality] : {std::tuple{DemoData::kFusionMain, 1001, "[1,2]"},
                                              std::tuple{DemoData::kFusionVice, 1002, "[1,3]"}}) {
        auto* pet = pets.add_petlist();
        pet->set_upid(upid);
        pet->set_piid(piid);
        pet->set_state(0);
        pet->set_exp(0);
        pet->set_quality(quality);
        pet->set_masteryslots("[0,0,0]");
        pet->set_learnmastery("[]");
        pet->set_helps("[]");
    }
    LOADING::mUserItem items;
    auto* item = items.add_itemlist();
    item->set_iiid(DemoData::kBattleItem);
    item->set_value(3);
    auto* fusionItem = items.add_itemlist();
    fusionItem->set_iiid(DemoData::kFusionItem);
    fusionItem->set_value(DemoData::kFusionItemCount);
    LOADING::mUserPartner partners;
    auto* team = partners.add_partnerlist();
    team->set_ubpid(31);
    team->set_type(0);  // the adventure team
    team->set_uid(DemoServer::kUid);
    team->set_pets("[" + std::to_string(DemoData::kTeam[0]) + "," + std::to_string(DemoData::kTeam[1]) + "," +
                   std::to_string(DemoData::kTeam[2]) + "]");
    team->set_item1(DemoData::kBattleItem);
    auto* arenaTeam = partners.add_partnerlist();
    arenaTeam->set_ubpid(32);
    arenaTeam->set_type(1);  // the arena team: the same pets
    arenaTeam->set_uid(DemoServer::kUid);
    arenaTeam->set_pets(team->pets());
    FUNCTION::mUserChapter chapters;
    auto* chapter = chapters.add_chapterlist();
    chapter->set_cpid(101);
    chapter->set_state(1);  // unlocked: its island is not under a cloud
    FUNCTION::mUserQuest quests;
    auto* quest = quests.add_questlist();
    quest->set_qiid(DemoData::kQuest);
    quest->set_cpid(101);
    quest->set_state(0);
    quest->set_progress(50);
    // The tutorial's islands, long opened here: no cloud covers them on the demo island.
    for (int cpid : {TutorialData::kFirstIsland, TutorialData::kSecondIsland}) {
        auto* opened = chapters.add_chapterlist();
        opened->set_cpid(cpid);
        opened->set_state(1);
    }
    // The kingdom chapter under its cloud (state 0) and its one quest, not started.
    auto* kingdom = chapters.add_chapterlist();
    kingdom->set_cpid(DemoData::kKingdomChapter);
    kingdom->set_state(0);
    auto* kingdomQuest = quests.add_questlist();
    kingdomQuest->set_qiid(DemoData::kKingdomQuest);
    kingdomQuest->set_cpid(DemoData::kKingdomChapter);
    kingdomQuest->set_state(0);
    kingdomQuest->set_progress(0);
    // The kingdoms' chapter, unlockable (state 0): the kingdom island opens the kingdom windows.
    auto* kingdoms = chapters.add_chapterlist();
    kingdoms->set_cpid(DemoData::kKingdomsChapter);
    kingdoms->set_state(0);
    LOADING::mUserTask tasks;
    auto* task = tasks.add_tasklist();
    task->set_tkid(DemoData::kKingdomTask);
    task->set_state(0);
    task->set_newflag(0);
    FUNCTION::mUserFunction functions;
    for (int gfid : {6001, 6002}) {
        auto* f = functions.add_funclist();
        f->set_gfid(gfid);
        f->set_state(1);
    }
    // Open (state 0), seen (new flag 0): the world map, the battle item, auto fight and both faster speeds.
    auto* kingdomFunction = functions.add_funclist();
    kingdomFunction->set_gfid(DemoData::kKingdomFunction);
    kingdomFunction->set_state(0);
    kingdomFunction->set_newflag(0);
    for (int gfid : DemoData::kBattleFunctions) {
        auto* f = functions.add_funclist();
        f->set_gfid(gfid);
        f->set_state(0);
    }
    // The social functions and the arena: open, shown and seen, so no guide starts; the arena's daily
    // number comes from the VIP setting.
    for (int gfid : {DemoData::kSnsFunction, DemoData::kVisitFunction, DemoData::kHelpFeedFunction, DemoData::kChatFunction,
                     DemoData::kArenaFunction, DemoData::kArenaDailyFunction}) {
        auto* f = functions.add_funclist();
        f->set_gfid(gfid);
        f->set_state(0);
        f->set_newflag(0);
    }
    LOADING::mUserResearch research;
    auto* record = research.add_researchlist();
    record->set_riid(DemoData::kResearch);
    record->set_rlid(0);
    record->set_state(0);
    record->set_newflag(0);
    record->set_finishtime(0);
    record->set_number(1);
    v.lists = {
        {391689, block(count)},
        {391690, join({block(islands), block(buildings)})},
        {391691, block(pets)},
        {391692, block(research)},
        {391693, block(items)},
        {391694, block(partners)},
        {391696, block(tasks)},
        {391697, block(chapters)},
        {391698, block(quests)},
        {391699, block(demoEvents())},
        {391700, block(functions)},
        // The friend list comes with the login, so a visit asks for the island at once.
        {392195, join({word(0), block(demoFriends())})},
        {392967, join({word(DemoData::kArenaRank), word(DemoData::kArenaYesterdayRank)})},
    };
    v.visitLists = friendIsland();

    // The next quest's events (a tame's answer comes from the server's own script, by the species asked for).
    // The island quest's start as the server answers it (the server's own script picks the list by the quest named).
    v.bodies[327169] = block(demoEvents());
    return v;
}

FUNCTION::mUserEvent questEvents(int qiid) {
    if (qiid == DemoData::kQuest) return demoEvents();
    if (qiid == DemoData::kKingdomQuest) return kingdomEvents();
    if (qiid == TutorialData::kFirstQuest) return tutorialEvents(TutorialData::kFirstQuest);
    if (qiid == TutorialData::kSecondQuest) return tutorialEvents(TutorialData::kSecondQuest);
    return {};
}

namespace {

// A list of one fight of the quest, in state 0, against the enemy of that text.
FUNCTION::mUserEvent oneFight(int ueid, int eiid, int qiid, const std::string& enemy) {
    FUNCTION::mUserEvent events;
    auto* e = events.add_eventlist();
    e->set_ueid(ueid);
    e->set_eiid(eiid);
    e->set_qiid(qiid);
    e->set_state(0);
    e->set_enemy(enemy);
    e->set_piid(DemoData::kEnemyPet);
    return events;
}

}  // namespace

FUNCTION::mUserPetLoveList loveOffers() {
    FUNCTION::mUserPetLoveList list;
    FUNCTION::mUserPetLove* form = list.add_lovelist();
    form->set_piid(DemoData::kPartnerForm);
    FUNCTION::mUserPetLove::PetUserList* user = form->add_userlist();
    user->set_fuid(DemoData::kLoveFriend);
    const std::string name = DemoData::kLoveFriendName;
    user->set_username(ZBase64().Encode(reinterpret_cast<const unsigned char*>(name.data()), static_cast<int>(name.size())));
    user->set_userexp(100);
    user->set_lovetime(1);  // long past: the friend's pet has rested
    return list;
}

FUNCTION::mUserFriends demoFriends() {
    FUNCTION::mUserFriends list;
    auto* row = list.add_friendslist();
    row->set_fuid(DemoData::kFriendUid);
    row->set_state(0);  // a friend, not an application
    row->set_newflag(0);
    row->set_addway(0);
    row->set_userexp(300);
    row->set_username(base64(DemoData::kFriendName));
    return list;
}

std::vector<scripts::ListMessage> friendIsland() {
    const int now = scripts::GameValues{}.serverTime;
    LOADING::mUserInfo info;
    info.set_uid(DemoData::kFriendUid);
    info.set_username(base64(DemoData::kFriendName));
    info.set_vip(0);
    info.set_ppid(1);
    info.set_exp(300);
    GUILD::mPlayerGuildType guild;
    guild.set_guid(0);
    LOADING::mUserCount count;
    count.set_loginday(1);
    count.set_dailytaskendtime(now + 24 * 3600);
    LOADING::mUserIsland islands;
    auto* island = islands.add_landlist();
    island->set_iid(DemoData::kIsland);
    island->set_type(0);
    LOADING::mUserBuilding buildings;
    for (const auto& [bdid, buildingid, x, y] : {std::tuple{DemoData::kFriendFieldBdid, DemoData::kFriendField, 45, 100},
                                                  std::tuple{DemoData::kFriendAcademyBdid, 1001, 37, 98}}) {
        auto* b = buildings.add_buildlist();
        b->set_bdid(bdid);
        b->set_buildingid(buildingid);
        b->set_iid(DemoData::kIsland);
        b->set_x(x);
        b->set_y(y);
        b->set_state(0);
        b->set_collecttime(now - 30);
        b->set_ripetime(now + 3600);
        b->set_resources(0);
        b->set_help("[0,0,0]");  // no one has watered the field
    }
    LOADING::mUserPets pets;
    for (const auto& [upid, piid, exp] : {std::tuple{DemoData::kFriendYoungPet, 1001, 0},
                                          std::tuple{DemoData::kFriendGrownPet, 1002, 100}}) {
        auto* pet = pets.add_petlist();
        pet->set_upid(upid);
        pet->set_piid(piid);
        pet->set_state(0);
        pet->set_exp(exp);
        pet->set_quality("[1,1,1]");
        pet->set_masteryslots("[0,0,0]");
        pet->set_learnmastery("[]");
        pet->set_helps("[]");
    }
    LOADING::mUserPartner partners;
    auto* team = partners.add_partnerlist();
    team->set_ubpid(32);
    team->set_type(0);
    team->set_uid(DemoData::kFriendUid);
    team->set_pets("[" + std::to_string(DemoData::kFriendYoungPet) + "," + std::to_string(DemoData::kFriendGrownPet) + ",0]");
    LOADING::mUserAchievement achievements;
    FUNCTION::mUserChapter chapters;
    auto* chapter = chapters.add_chapterlist();
    chapter->set_cpid(101);
    chapter->set_state(1);
    FUNCTION::mUserSay says;
    for (const auto& [sayid, text] : {std::pair{DemoData::kSignatureSay, DemoData::kFriendSignature},
                                      std::pair{DemoData::kFeedingSay, DemoData::kFriendFeedingLine}}) {
        auto* say = says.add_saylist();
        say->set_sayid(sayid);
        say->set_say(base64(text));
    }
    return {
        {391704, join({word(static_cast<uint32_t>(now)), block(info), block(guild)})},
        {391705, block(count)},
        {391706, join({block(islands), block(buildings)})},
        {391707, block(pets)},
        {391708, block(partners)},
        {391709, block(achievements)},
        {391710, block(chapters)},
        {391711, block(says)},
    };
}

namespace {

GUEST::mUserChat chatLines(int firstMsgid, std::initializer_list<const char*> texts) {
    GUEST::mUserChat chat;
    int msgid = firstMsgid;
    for (const char* text : texts) {
        auto* row = chat.add_chatslist();
        row->set_msgid(msgid++);
        row->set_uid(DemoData::kFriendUid);
        row->set_username(base64(DemoData::kFriendName));
        row->set_userexp(300);
        row->set_sendto(0);
        row->set_chattext(base64(text));
        row->set_sendtime(scripts::GameValues{}.serverTime);
    }
    return chat;
}

}  // namespace

scripts::ChatValues demoChat() {
    scripts::ChatValues v;
    v.fetchBody = block(chatLines(1, {DemoData::kChatLines[0], DemoData::kChatLines[1], DemoData::kChatLines[2]}));
    // Nothing new in the room until a line has been said there.
    v.sendBody = block(GUEST::mUserChat{});
    return v;
}

std::vector<uint8_t> pushedLines() { return block(chatLines(4, {DemoData::kPushedLine})); }

std::vector<uint8_t> tickerLines() { return block(chatLines(5, {DemoData::kTickerLine})); }

LOADING::mUserPets hatchedPets() {
    LOADING::mUserPets pets;
    auto* pet = pets.add_petlist();
    pet->set_upid(DemoData::kHatchedUpid);
    pet->set_piid(DemoData::kHatchedForm);
    pet->set_state(0);
    pet->set_quality("[1]");
    pet->set_masteryslots("[0,0,0]");
    pet->set_learnmastery("[]");
    pet->set_helps("[]");
    return pets;
}

FUNCTION::mUserEvent kingdomEvents() {
    // One enemy of the level-1 form, which the level-2 team outmatches.
    FUNCTION::mUserEvent events =
        oneFight(DemoData::kKingdomUserEvent, DemoData::kKingdomFightEvent, DemoData::kKingdomQuest,
                 R"([{"epid":1,"piid":)" + std::to_string(DemoData::kEnemyPet) + R"(,"level":1}])");
    auto* e = events.mutable_eventlist(0);
    e->set_get1type(RESOURCES_GCOIN);
    e->set_get1id(RESOURCES_GCOIN);
    e->set_get1value(DemoData::kKingdomRewardCoins);
    return events;
}

FUNCTION::mUserEvent tutorialEvents(int qiid) {
    // The first fight meets one enemy; the second two, the second of which the tutorial names after the victory.
    const bool first = qiid == TutorialData::kFirstQuest;
    const std::string enemy = std::to_string(DemoData::kEnemyPet);
    const std::string weak = std::to_string(TutorialData::kSecondEnemyPet);
    return oneFight(first ? TutorialData::kFirstUserEvent : TutorialData::kSecondUserEvent,
                    first ? TutorialData::kFirstFightEvent : TutorialData::kSecondFightEvent, qiid,
                    first ? R"([{"epid":1,"piid":)" + enemy + R"(,"level":1}])"
                          : R"([{"epid":1,"piid":)" + weak + R"(,"level":1},{"epid":2,"piid":)" + weak + R"(,"level":1}])");
}

FUNCTION::mUserEvent demoEvents() {
    return oneFight(DemoData::kUserEvent, DemoData::kFightEvent, DemoData::kQuest,
                    R"([{"piid":)" + std::to_string(DemoData::kEnemyPet) + R"(,"level":1}])");
}

namespace {

struct DemoKingdom {
    int guid;
    const char* name;
    int jointype;  // 0 open to all, 2 closed
    int symbol;
    int exp;
    const char* king;
    const char* duke;
};

// Level 2 of the guild-level table (room for 20); the demo account meets the required level 1.
constexpr DemoKingdom kKingdoms[] = {
    {DemoData::kOpenKingdom, DemoData::kOpenKingdomName, 0, 1, 150, "Alder King", "Birch Duke"},
    {DemoData::kClosedKingdom, DemoData::kClosedKingdomName, 2, 2, 150, "Flint King", "Slate Duke"},
};
constexpr int kKingdomMaxMembers = 20;
constexpr int kKingdomRequiredLevel = 1;

const DemoKingdom* findKingdom(int guid) {
    for (const DemoKingdom& k : kKingdoms) {
        if (k.guid == guid) return &k;
    }
    return nullptr;
}

int memberCount(const DemoKingdom& k, bool joined) {
    return DemoData::kKingdomMembers + (joined && k.guid == DemoData::kOpenKingdom ? 1 : 0);
}

}  // namespace

GUILD::mGuildInfoList kingdomList() {
    GUILD::mGuildInfoList list;
    for (const DemoKingdom& k : kKingdoms) {
        auto* e = list.add_guildlist();
        e->set_guid(k.guid);
        e->set_name(base64(k.name));
        e->set_jointype(k.jointype);
        e->set_exp(k.exp);
        e->set_required(kKingdomRequiredLevel);
        e->set_symbol(k.symbol);
        e->set_membernum(memberCount(k, false));
        e->set_maxmember(kKingdomMaxMembers);
        e->set_description(base64("Welcome"));
    }
    return list;
}

GUILD::mViewGuildInfo kingdomDetails(int guid, bool joined) {
    GUILD::mViewGuildInfo view;
    const DemoKingdom* k = findKingdom(guid);
    view.set_guid(k != nullptr ? k->guid : 0);
    if (k == nullptr) return view;
    view.set_name(base64(k->name));
    view.set_jointype(k->jointype);
    view.set_exp(k->exp);
    view.set_required(kKingdomRequiredLevel);
    view.set_symbol(k->symbol);
    view.set_membernum(memberCount(*k, joined));
    view.set_maxmember(kKingdomMaxMembers);
    view.set_gpower(1200);
    view.set_helppoint(10);
    view.set_activity(40);
    view.set_description(base64("Welcome"));
    view.set_announcement(base64("Hello"));
    return view;
}

GUILD::mGuildMemberList kingdomMembers(int guid, bool joined) {
    GUILD::mGuildMemberList list;
    const DemoKingdom* k = findKingdom(guid);
    if (k == nullptr) return list;
    auto add = [&](int uid, const std::string& name, int usertype, int exp) {
        auto* m = list.add_memberlist();
        m->set_uid(uid);
        m->set_username(base64(name));
        m->set_usertype(usertype);  // 1 king, 2 duke, 0 civilian
        m->set_userexp(exp);
        m->set_imageid(1);
    };
    add(k->guid * 10 + 1, k->king, 1, 300);
    add(k->guid * 10 + 2, k->duke, 2, 200);
    if (joined && k->guid == DemoData::kOpenKingdom) add(DemoServer::kUid, DemoServer::kName, 0, 120);
    return list;
}

GUILD::mArenaRankList arenaOpponents() {
    GUILD::mArenaRankList list;
    static constexpr const char* kNames[3] = {"Ivy Stone", "Moss Field", "Fern Hill"};
    for (int i = 0; i < 3; ++i) {
        auto* u = list.add_userlist();
        u->set_auid(DemoData::kOpponents[i]);
        u->set_username(base64(kNames[i]));
        u->set_imageid(1);
        u->set_userexp(100);
        u->set_userrank(DemoData::kArenaRank - 3 + i);
    }
    return list;
}

GUILD::mArenaUserInfo arenaTeam(int auid) {
    GUILD::mArenaUserInfo info;
    info.set_uid(auid);
    info.set_partnerpet("[]");
    // Two pets: enough for a team, few enough that the battle ends well before the arena's time limit.
    for (int i = 0; i < 2; ++i) {
        auto* pet = info.add_petslist();
        pet->set_upid(900 + i);
        pet->set_piid(1001 + i);
        pet->set_state(0);
        pet->set_exp(0);  // level 1: the level-2 demo team outmatches it
        pet->set_quality("[1,1,1]");
        pet->set_masteryslots("[0,0,0]");
        pet->set_learnmastery("[]");
    }
    return info;
}

int arenaRankAfter(int auid, int result) {
    for (int i = 0; i < 3; ++i) {
        if (DemoData::kOpponents[i] == auid && result == 1) return DemoData::kArenaRank - 3 + i;
    }
    return DemoData::kArenaRank;
}

DemoServer::DemoServer(const std::string& dataDir, DemoPorts ports, Log log, Prepare prepare)
    : _dataDir(dataDir), _log(std::move(log)) {
    _tutorialAccounts[TutorialData::kFreshUid] = freshTutorialAccount();
    _tutorialAccounts[TutorialData::kPetsUid] = petsTutorialAccount();
    _tutorialAccounts[TutorialData::kAcademyUid] = academyTutorialAccount();
    _nextBdid = TutorialData::kFirstPlacedBdid;
    // Every port is bound before anything is read, so a data folder can be written for them.
    _http = std::make_unique<LoopbackHttpServer>(LoopbackHttpServer::FixedPort{ports.http});
    // As a content server does: the game's download threads keep their libcurl handle, whose
    // connection then carries the next pack without a new connect and accept.
    _http->keepConnections(true);
    _chat = std::make_unique<FakeServer>(Kind::Chat, ports.chat);
    _game = std::make_unique<FakeServer>(Kind::Game, ports.game);
    _login = std::make_unique<FakeServer>(Kind::Login, ports.login);
    if (prepare) prepare(this->ports());
    _tables = readPack("tables");
    _language = readPack("en");
    _scenes = readPack("scene");
    serveFolder();
    _http->onRequest([this](const LoopbackHttpServer::Request& r, int status) {
        // Method and target are the client's bytes: escaped and cut, never written as they came. A body no
        // route takes is dropped unread into the record: its length is the one the request declared.
        const std::size_t declared = std::strtoull(r.header("Content-Length").c_str(), nullptr, 10);
        _log("http " + engine::test::printable(r.method, 16) + " " +
             engine::test::printable(r.target.substr(0, r.target.find('?'))) + " body " +
             std::to_string(r.body.empty() ? declared : r.body.size()) +
             (status > 0 ? ", answer " + std::to_string(status) : ", no answer"));
    });
    wire(*_chat, "chat");
    wire(*_game, "game");
    wire(*_login, "login");
    limit(DemoLimits{});

    _chatScripts = std::make_unique<scripts::ChatScripts>(*_chat, demoChat());
    _chatScripts->setSayPush(pushedLines());
    _gameScripts = std::make_unique<scripts::GameScripts>(*_game, demoAccount());
    scripts::LoginValues v;
    v.uid = kUid;
    v.session = "demo-session";
    v.gamePort = _game->port();
    v.chatPort = _chat->port();
    v.versionStatus = 2;
    v.versionHash = _tables.hash;
    v.versionUrl = _tables.url;
    v.languageVersion = _language.version;
    v.languageHash = _language.hash;
    v.languageUrl = _language.url;
    v.sceneVersion = _scenes.version;
    v.sceneHash = _scenes.hash;
    v.newuser = 116;
    _loginScripts = std::make_unique<scripts::LoginScripts>(*_login, v);
    // Taken without an answer: collecting, finishing a build, an adventure's end, a battle's result, a cloud's gift.
    for (uint32_t id : {326685u, 326677u, 327173u, 327175u, 327177u}) _game->on(id, [](const Frame&, FakeServer::Conn&) {});
    // Taken without an answer too: a fusion, the tutorial's role choice, a feed and an evolution.
    for (uint32_t id : {326689u, 326700u, 326660u, 326671u}) _game->on(id, [](const Frame&, FakeServer::Conn&) {});
    // Taken without an answer too: a friend's field watered. The server keeps nothing of a visit's help:
    // the next login sends the account as it was.
    _game->on(327444, [](const Frame&, FakeServer::Conn&) {});
    serveAccounts();
    servePlacements();
    serveResearch();
    serveBreeding();
    // A quest's start [uid, quest, ...] gets that quest's events; a short body or a quest the account
    // does not hold gets an empty list.
    _game->on(327169, [this](const Frame& frame, FakeServer::Conn& conn) {
        BodyReader in(frame.body);
        const auto uid = in.i32();
        const auto qiid = in.i32();
        _game->reply(conn, 392449, block(uid && qiid ? questEvents(*qiid) : FUNCTION::mUserEvent{}));
    });
    serveKingdoms();
    serveArena();
    serveGemTree();
    serveStore();
}

void DemoServer::serveGemTree() {
    // The friends' gifts [uid, resource]: their count after the answer's leading word. A collection [uid] is
    // taken without an answer: the game credits the tree's yield and the gifts itself.
    _game->on(326925, [this](const Frame&, FakeServer::Conn& conn) {
        _game->reply(conn, 392205, BodyWriter().i32(DemoData::kGemTreeGifts).take());
    });
    _game->on(326930, [](const Frame&, FakeServer::Conn&) {});
}

std::string storeVerification() {
    return base64(R"({"state":1,"goodsid":)" + std::to_string(DemoData::kStoreGoods) + R"(,"poid":)" +
                  std::to_string(DemoData::kStoreOrder) + "}");
}

void DemoServer::serveStore() {
    // The receipt is opaque: every POST to the verification path verifies the store goods with the one
    // demo order. Any other path answers 404, which the game takes as a verification to retry.
    _http->serve(DemoData::kVerifyPath, 200, storeVerification());
    // The claim [uid, order] of the demo order credits the store goods (result 0) once per account, to the
    // account logged in on the connection; a repeated claim, an order the verification never named, or a
    // claim for another account is refused (1). A purchase with gems [uid, goods] gets the default answer,
    // which the game does not wait for.
    _game->on(326711, [this](const Frame& frame, FakeServer::Conn& conn) {
        BodyReader in(frame.body);
        KeptAccount* kept = _kept.actingFor(conn.index(), in.i32());
        const bool credited = kept != nullptr && kept->claimOrder(in.i32().value_or(0));
        _game->reply(conn, 391989,
                     BodyWriter().i32(credited ? 0 : 1).i32(credited ? DemoData::kStoreGoods : 0).take());
    });
}

void DemoServer::serveArena() {
    // The opponents [uid], an attack [uid, auid, 0], a battle's start [uid, auid] (taken without an answer)
    // and its result [uid, auid, result]: the rank that result gives.
    _game->on(327681, [this](const Frame&, FakeServer::Conn& conn) {
        _game->reply(conn, 392961, join({BodyWriter().i32(DemoData::kArenaRank).take(), block(arenaOpponents())}));
    });
    _game->on(327686, [this](const Frame& frame, FakeServer::Conn& conn) {
        BodyReader in(frame.body);
        in.i32();
        _game->reply(conn, 392966, block(arenaTeam(in.i32().value_or(0))));
    });
    _game->on(327181, [](const Frame&, FakeServer::Conn&) {});
    _game->on(327682, [this](const Frame& frame, FakeServer::Conn& conn) {
        BodyReader in(frame.body);
        in.i32();
        const int auid = in.i32().value_or(0);
        const int result = in.i32().value_or(0);
        _game->reply(conn, 392962, BodyWriter().i32(0).i32(arenaRankAfter(auid, result)).take());
    });
}

void DemoServer::serveKingdoms() {
    // The list [uid, kind] names the kind it answers; details and members [uid, guid, ...] the kingdom asked.
    _game->on(327432, [this](const Frame& frame, FakeServer::Conn& conn) {
        BodyReader in(frame.body);
        in.i32();
        const int kind = in.i32().value_or(0);
        _game->reply(conn, 392712, join({BodyWriter().i32(kind).take(), block(kingdomList())}));
    });
    auto askedGuid = [](const Frame& frame) {
        BodyReader in(frame.body);
        in.i32();
        return in.i32().value_or(0);
    };
    _game->on(327435, [this, askedGuid](const Frame& frame, FakeServer::Conn& conn) {
        _game->reply(conn, 392715, block(kingdomDetails(askedGuid(frame), _joinedOpenKingdom)));
    });
    _game->on(327443, [this, askedGuid](const Frame& frame, FakeServer::Conn& conn) {
        _game->reply(conn, 392723, block(kingdomMembers(askedGuid(frame), _joinedOpenKingdom)));
    });
    // Joining: the open kingdom takes the player at once (0), asked on a connection logged in to that player;
    // the closed one refuses (1), as does the open one for a connection that is not.
    _game->on(327429, [this, askedGuid](const Frame& frame, FakeServer::Conn& conn) {
        const bool open = askedGuid(frame) == DemoData::kOpenKingdom &&
                          _kept.actingFor(conn.index(), BodyReader(frame.body).i32()) != nullptr;
        if (open) _joinedOpenKingdom = true;
        _game->reply(conn, 392709, BodyWriter().i32(open ? 0 : 1).take());
    });
}

int uidForDevice(const std::string& udid) {
    if (udid == TutorialData::kFreshDevice) return TutorialData::kFreshUid;
    if (udid == TutorialData::kPetsDevice) return TutorialData::kPetsUid;
    if (udid == TutorialData::kAcademyDevice) return TutorialData::kAcademyUid;
    return DemoServer::kUid;
}

namespace {

using lists::editList;
using lists::replaceList;

// Changes the island's building list of v's lists in place.
template <class Edit>
void editBuildings(scripts::GameValues& v, Edit edit) {
    for (scripts::ListMessage& list : v.lists) {
        if (list.first != 391690) continue;
        BodyReader in(list.second);
        const auto islandBytes = in.block();
        const auto buildingBytes = in.block();
        LOADING::mUserIsland islands;
        LOADING::mUserBuilding buildings;
        if (islandBytes) MessageCodec::decode(islandBytes->data(), islandBytes->size(), islands);
        if (buildingBytes) MessageCodec::decode(buildingBytes->data(), buildingBytes->size(), buildings);
        edit(buildings);
        list.second = join({block(islands), block(buildings)});
    }
}

// The demo account's island, lists and answers held by a player in the tutorial at `stage`, with
// the team of `pets` (user pet ids, 0 for an empty place).
scripts::GameValues tutorialAccount(int uid, int stage, const std::string& pets) {
    scripts::GameValues v = demoAccount();
    LOADING::mUserInfo& u = v.userInfo;
    u.set_uid(uid);
    const std::string name = "New Keeper";
    u.set_username(ZBase64().Encode(reinterpret_cast<const unsigned char*>(name.data()), static_cast<int>(name.size())));
    u.set_exp(0);
    u.set_state(9);
    u.set_newuser(stage);
    LOADING::mUserPartner partners;
    auto* team = partners.add_partnerlist();
    team->set_ubpid(31);
    team->set_type(0);
    team->set_uid(uid);
    team->set_pets(pets);
    for (scripts::ListMessage& list : v.lists) {
        if (list.first == 391694) list.second = block(partners);
    }
    // A new player has no gem tree yet: it comes with the first purchase.
    editBuildings(v, [](LOADING::mUserBuilding& buildings) {
        auto* list = buildings.mutable_buildlist();
        for (int i = list->size() - 1; i >= 0; --i) {
            if (list->Get(i).bdid() == DemoData::kGemTreeBdid) list->DeleteSubrange(i, 1);
        }
    });
    return v;
}

// The starting pet of a species at a level-1 experience, marked as the first choice's (way 1).
void addStarter(LOADING::mUserPets& pets, int species) {
    auto* pet = pets.add_petlist();
    pet->set_upid(TutorialData::kStarterUpid);
    pet->set_piid(species);
    pet->set_getway(1);
    pet->set_state(0);
    pet->set_exp(0);
    pet->set_quality("[1,1,1]");
    pet->set_masteryslots("[0,0,0]");
    pet->set_learnmastery("[]");
    pet->set_helps("[]");
}

// Adds `count` of item `iiid` to the account's items.
void addItem(scripts::GameValues& v, int iiid, int count) {
    editList<LOADING::mUserItem>(v, 391693, [&](LOADING::mUserItem& items) {
        auto* item = items.add_itemlist();
        item->set_iiid(iiid);
        item->set_value(count);
    });
}

// The account's game functions with one more, open and seen.
void openFunction(scripts::GameValues& v, int gfid) {
    editList<FUNCTION::mUserFunction>(v, 391700, [&](FUNCTION::mUserFunction& functions) {
        auto* f = functions.add_funclist();
        f->set_gfid(gfid);
        f->set_state(0);
        f->set_newflag(0);
    });
}

// A player past the choices, resuming at `stage`: the role, and the starting pet of that species alone in the team.
scripts::GameValues resumingAccount(int uid, int stage, int species) {
    scripts::GameValues v = tutorialAccount(uid, stage, "[" + std::to_string(TutorialData::kStarterUpid) + ",0,0]");
    v.userInfo.set_ppid(TutorialData::kRole);
    LOADING::mUserPets pets;
    addStarter(pets, species);
    replaceList(v, 391691, block(pets));
    return v;
}

}  // namespace

scripts::GameValues freshTutorialAccount() {
    // No role, no pet, no team yet; the building the pocket hands to the town at stage 3.
    scripts::GameValues v = tutorialAccount(TutorialData::kFreshUid, 0, "[0,0,0]");
    v.userInfo.set_ppid(0);
    replaceList(v, 391691, block(LOADING::mUserPets{}));
    addItem(v, TutorialData::kFirstBuildingItem, 1);
    return v;
}

scripts::GameValues petsTutorialAccount() {
    // Past the pocket: the role, the starting pet of a form that evolves, its evolve items.
    scripts::GameValues v = resumingAccount(TutorialData::kPetsUid, 4, TutorialData::kEvolvingSpecies);
    LOADING::mUserItem items;
    auto* item = items.add_itemlist();
    item->set_iiid(TutorialData::kEvolveItem);
    item->set_value(TutorialData::kEvolveCount);
    replaceList(v, 391693, block(items));
    // The building the pocket hands to the town at stage 12.
    addItem(v, TutorialData::kSecondBuildingItem, 1);
    // Chapter 101 open; the first island's cloud can be opened (new, state 0), the second is still closed.
    FUNCTION::mUserChapter chapters;
    auto* home = chapters.add_chapterlist();
    home->set_cpid(101);
    home->set_state(1);
    auto* next = chapters.add_chapterlist();
    next->set_cpid(TutorialData::kFirstIsland);
    next->set_state(0);
    next->set_newflag(1);
    replaceList(v, 391697, block(chapters));
    FUNCTION::mUserQuest quests;
    for (const auto& [qiid, cpid] : {std::pair{TutorialData::kFirstQuest, TutorialData::kFirstIsland},
                                     std::pair{TutorialData::kSecondQuest, TutorialData::kSecondIsland}}) {
        auto* quest = quests.add_questlist();
        quest->set_qiid(qiid);
        quest->set_cpid(cpid);
        quest->set_state(0);
        quest->set_progress(0);
    }
    replaceList(v, 391698, block(quests));
    replaceList(v, 391699, block(FUNCTION::mUserEvent{}));
    return v;
}

namespace {

// The account's island buildings with `extra` standing among them.
void addBuildings(scripts::GameValues& v, const std::vector<LOADING::mUserBuilding::userBuilding>& extra) {
    editBuildings(v, [&](LOADING::mUserBuilding& buildings) {
        for (const auto& b : extra) *buildings.add_buildlist() = b;
    });
}

LOADING::mUserBuilding::userBuilding standing(int bdid, int buildingid, int x, int y) {
    LOADING::mUserBuilding::userBuilding b;
    b.set_bdid(bdid);
    b.set_buildingid(buildingid);
    b.set_iid(DemoData::kIsland);
    b.set_x(x);
    b.set_y(y);
    b.set_state(0);
    b.set_ripetime(0);  // a field never dug
    b.set_help("[]");
    return b;
}

}  // namespace

scripts::GameValues academyTutorialAccount() {
    // Past both battles and the rename: the role, the starting pet in the team, the academy standing with its free
    // research not started; for the stretch after it the building card in the pocket, a field to dig and today's feed
    // of its own pets done (the guide's task ready to collect).
    scripts::GameValues v = resumingAccount(TutorialData::kAcademyUid, 13, TutorialData::kStarterSpecies);
    LOADING::mUserResearch research;
    auto* row = research.add_researchlist();
    row->set_riid(TutorialData::kFreeResearch);
    row->set_rlid(0);
    row->set_state(0);
    row->set_newflag(0);
    row->set_finishtime(0);
    row->set_number(1);
    replaceList(v, 391692, block(research));
    openFunction(v, TutorialData::kAcademyFunction);
    LOADING::mUserItem items;
    auto* card = items.add_itemlist();
    card->set_iiid(TutorialData::kThirdBuildingItem);
    card->set_value(1);
    replaceList(v, 391693, block(items));
    addBuildings(v, {standing(TutorialData::kFieldBdid, TutorialData::kFieldBuilding, 53, 100)});
    LOADING::mUserTask tasks;
    auto* task = tasks.add_tasklist();
    task->set_tkid(TutorialData::kGuideTask);
    task->set_state(0);
    task->set_newflag(0);
    replaceList(v, 391696, block(tasks));
    // The demo account's day, with the guide's task (feeding one's own pets) already done once today.
    editList<LOADING::mUserCount>(v, 391689, [](LOADING::mUserCount& count) { count.set_dailyfeedmypets(1); });
    return v;
}

scripts::GameValues academyAccountAfterTutorial(const std::vector<LOADING::mUserBuilding::userBuilding>& placed) {
    // The free research at its first level, the card spent, the task collected; the shop open and standing, the
    // chapters seen.
    scripts::GameValues v = academyTutorialAccount();
    v.userInfo.set_state(1);
    v.userInfo.set_newuser(101);
    editList<LOADING::mUserResearch>(v, 391692, [](LOADING::mUserResearch& research) {
        for (auto& r : *research.mutable_researchlist()) {
            if (r.riid() == TutorialData::kFreeResearch) r.set_rlid(TutorialData::kFreeResearchFirstLevel);
        }
    });
    replaceList(v, 391693, block(LOADING::mUserItem{}));
    LOADING::mUserTask tasks;
    auto* task = tasks.add_tasklist();
    task->set_tkid(TutorialData::kGuideTask);
    task->set_state(2);
    task->set_newflag(0);
    replaceList(v, 391696, block(tasks));
    std::vector<LOADING::mUserBuilding::userBuilding> extra = placed;
    extra.push_back(standing(TutorialData::kShopBdid, TutorialData::kShopBuilding, 41, 100));
    addBuildings(v, extra);
    openFunction(v, TutorialData::kShopGuideFunction);
    editList<FUNCTION::mUserFunction>(v, 391700, [](FUNCTION::mUserFunction& functions) {
        for (auto& f : *functions.mutable_funclist()) {
            if (f.gfid() == TutorialData::kShopFunction) {
                f.set_state(0);
                f.set_newflag(0);
            }
        }
    });
    editList<FUNCTION::mUserChapter>(v, 391697, [](FUNCTION::mUserChapter& chapters) {
        for (auto& c : *chapters.mutable_chapterlist()) c.set_newflag(0);
    });
    return v;
}

void DemoServer::serveAccounts() {
    // The game login sends the account its request names; the demo account for any other. What the
    // account kept is laid over it, and the connection acts for that account from now on.
    // The academy account's logins after its first visit (the one that ends the tutorial) find it past the tutorial.
    _game->on(scripts::GameScripts::kLogin, [this](const Frame& frame, FakeServer::Conn& conn) {
        const auto tutorial = _tutorialAccounts.find(requestedUid(frame));
        const int uid = tutorial != _tutorialAccounts.end() ? tutorial->first : kUid;
        KeptAccount& kept = _kept.logIn(conn.index(), uid, [this](std::size_t index) {
            const FakeServer::Conn* open = _game->find(index);
            return open != nullptr && open->isOpen();
        });
        const scripts::GameValues base = uid == TutorialData::kAcademyUid && kept.visited ? academyAccountAfterTutorial(kept.placed)
                                         : tutorial != _tutorialAccounts.end()              ? tutorial->second
                                                                                             : _gameScripts->values();
        kept.stage = base.userInfo.newuser();
        scripts::GameScripts::sendLogin(*_game, conn, KeptAccounts::withKept(base, kept, KeptAccount::Clock::now()));
    });
    // A tutorial stage [uid, stage]: taken without an answer; it decides whether a breeding is free.
    _game->on(326699, [this](const Frame& frame, FakeServer::Conn& conn) {
        BodyReader in(frame.body);
        KeptAccount* kept = _kept.actingFor(conn.index(), in.i32());
        if (const auto stage = in.i32(); kept != nullptr && stage) kept->stage = *stage;
    });
    // A tame [uid, event, species, hearts] brings a pet of that species: a player's first is
    // DemoData::kTamedUpid, later ones count on from TutorialData::kSecondTamedUpid (counted for the
    // account logged in on the connection only).
    _game->on(327176, [this](const Frame& frame, FakeServer::Conn& conn) {
        BodyReader in(frame.body);
        KeptAccount* kept = _kept.actingFor(conn.index(), in.i32());
        in.i32();
        const auto species = in.i32();
        const int n = kept != nullptr ? kept->tames++ : 0;
        LOADING::mUserPets tamed;
        auto* pet = tamed.add_petlist();
        pet->set_upid(n == 0 ? DemoData::kTamedUpid : TutorialData::kSecondTamedUpid + n - 1);
        pet->set_piid(species.value_or(DemoData::kEnemyPet));
        pet->set_state(0);
        // Filled like the team's rows: the new pet's card shows its quality badge.
        pet->set_quality("[1,1,1]");
        pet->set_masteryslots("[0,0,0]");
        pet->set_learnmastery("[]");
        // After the lead: a word the client does not use, the count of tamed pets, then their block.
        _game->reply(conn, 392456, join({word(0), word(1), block(tamed)}));
    });
    // The first-pet choice [uid, species] brings a level-1 pet of that species.
    _game->on(326701, [this](const Frame& frame, FakeServer::Conn& conn) {
        BodyReader in(frame.body);
        in.i32();
        const auto species = in.i32();
        LOADING::mUserPets pets;
        if (species) addStarter(pets, *species);
        _game->reply(conn, 391979, block(pets));
    });
    // A rename [uid, base64 name] is taken as asked: 0, the user id and the name back. A body without
    // a name is refused as the length rule (1), so the dialog never stays waiting.
    _game->on(326684, [this](const Frame& frame, FakeServer::Conn& conn) {
        BodyReader in(frame.body);
        const auto uid = in.i32();
        const auto name = in.text();
        if (!uid || !name || name->empty()) {
            _game->reply(conn, 391963, BodyWriter().i32(1).take());
            return;
        }
        _game->reply(conn, 391963, BodyWriter().i32(0).i32(*uid).text(*name).take());
    });
}

// The building a pocket card puts down; 0 for a card the server knows nothing of.
int placedBuildingOf(int iiid) { return iiid == TutorialData::kThirdBuildingItem ? TutorialData::kThirdItemsBuilding : 0; }

void DemoServer::servePlacements() {
    // A building put down from the pocket [uid, item, bdid, x, y] gets a new server id: [bdid, new id]. The
    // server keeps it for the account's next login. A short body, one from a connection not logged in to
    // that account, or one past the account's bound is refused with the lead alone, so the building keeps
    // the id it has.
    _game->on(326673, [this](const Frame& frame, FakeServer::Conn& conn) {
        BodyReader in(frame.body);
        KeptAccount* kept = _kept.actingFor(conn.index(), in.i32());
        const auto iiid = in.i32();
        const auto bdid = in.i32();
        const auto x = in.i32();
        const auto y = in.i32();
        if (kept == nullptr || !iiid || !bdid || !x || !y || kept->placements >= KeptAccount::kMaxPlacements) {
            _game->reply(conn, 391952);
            return;
        }
        ++kept->placements;
        const int id = _nextBdid++;
        if (const int building = placedBuildingOf(*iiid)) {
            LOADING::mUserBuilding::userBuilding placed;
            placed.set_bdid(id);
            placed.set_buildingid(building);
            placed.set_iid(DemoData::kIsland);
            placed.set_x(*x);
            placed.set_y(*y);
            placed.set_state(0);
            placed.set_help("[]");
            kept->placed.push_back(placed);
        }
        _game->reply(conn, 391952, BodyWriter().i32(*bdid).i32(id).take());
    });
}

void DemoServer::serveResearch() {
    // A research's start [uid, riid, count] and finish [uid, riid, early, gems] are taken without an answer;
    // the account keeps them, with the price and the gems, for its next login. A finish with nothing under
    // way changes nothing.
    _game->on(326657, [this](const Frame& frame, FakeServer::Conn& conn) {
        BodyReader in(frame.body);
        KeptAccount* kept = _kept.actingFor(conn.index(), in.i32());
        const auto riid = in.i32();
        const auto count = in.i32();
        if (kept != nullptr && riid) kept->startResearch(*riid, count.value_or(1), KeptAccount::Clock::now());
    });
    _game->on(326658, [this](const Frame& frame, FakeServer::Conn& conn) {
        BodyReader in(frame.body);
        KeptAccount* kept = _kept.actingFor(conn.index(), in.i32());
        const auto riid = in.i32();
        in.i32();
        const auto gems = in.i32();
        if (kept != nullptr && riid) kept->finishResearch(*riid, gems.value_or(0));
    });
}

void DemoServer::serveBreeding() {
    using Clock = KeptAccount::Clock;
    // The friends' offers [uid, pet].
    _game->on(326692, [this](const Frame&, FakeServer::Conn& conn) { _game->reply(conn, 391971, block(loveOffers())); });
    // A breeding with the player's own partner [uid, pet, partner] is taken without an answer, one with a
    // friend's pet [uid, pet, form, friend] gets the default answer; the account keeps either.
    _game->on(326702, [this](const Frame& frame, FakeServer::Conn& conn) {
        BodyReader in(frame.body);
        KeptAccount* kept = _kept.actingFor(conn.index(), in.i32());
        const auto upid = in.i32();
        const auto partner = in.i32();
        if (kept == nullptr || !upid || !partner) return;
        KeptAccount::Breeding b;
        b.upid = *upid;
        b.partner = *partner;
        b.targetuid = *upid;  // as the game itself records a breeding with its own pet
        b.targetpiid = DemoData::kPartnerForm;
        kept->startBreeding(b, kept->stage <= DemoData::kLastFreeLoveStage, Clock::now());
    });
    _game->on(326693, [this](const Frame& frame, FakeServer::Conn& conn) {
        BodyReader in(frame.body);
        KeptAccount* kept = _kept.actingFor(conn.index(), in.i32());
        const auto upid = in.i32();
        const auto form = in.i32();
        const auto friendUid = in.i32();
        if (kept != nullptr && upid && form && friendUid) {
            KeptAccount::Breeding b;
            b.upid = *upid;
            b.targetuid = *friendUid;
            b.targetpiid = *form;
            kept->startBreeding(b, false, Clock::now());
        }
        _game->reply(conn, FakeServer::replyIdFor(frame.id), word(0));
    });
    // A breeding finished early [uid, pet, own]: the default answer.
    _game->on(326695, [this](const Frame& frame, FakeServer::Conn& conn) {
        BodyReader in(frame.body);
        KeptAccount* kept = _kept.actingFor(conn.index(), in.i32());
        const auto upid = in.i32();
        const auto own = in.i32();
        if (kept != nullptr && upid) kept->finishBreedingEarly(*upid, own.value_or(0) != 0, Clock::now());
        _game->reply(conn, FakeServer::replyIdFor(frame.id), word(0));
    });
    // A hatch's claim [uid, pet]: the answer names the parent asked for and brings the hatched pet, once per
    // breeding the account has under way; any other claim brings none.
    _game->on(326696, [this](const Frame& frame, FakeServer::Conn& conn) {
        BodyReader in(frame.body);
        KeptAccount* kept = _kept.actingFor(conn.index(), in.i32());
        const auto parent = in.i32();
        LOADING::mUserPets pets;
        if (kept != nullptr && parent) {
            if (const auto hatched = kept->claimHatch(*parent, Clock::now())) *pets.add_petlist() = *hatched;
        }
        _game->reply(conn, 391975, join({BodyWriter().i32(parent.value_or(0)).take(), block(pets)}));
    });
}

DemoServer::~DemoServer() {
    // The servers' threads run the scripts, which answer through these pointers: each server is
    // destroyed, joining its thread, before its pointer is cleared (reset clears it first). The
    // login server's scripts read the chat server, so it goes before it.
    for (std::unique_ptr<FakeServer>* server : {&_login, &_game, &_chat}) {
        delete server->get();
        static_cast<void>(server->release());
    }
    _http.reset();
}

DemoPorts DemoServer::ports() const { return {_login->port(), _game->port(), _chat->port(), _http->port()}; }

void DemoServer::limit(const DemoLimits& limits) {
    for (FakeServer* server : {_chat.get(), _game.get(), _login.get()}) {
        server->dropStalledAfter(limits.stalled);
        server->dropIdleAfter(limits.idle);
        server->setMaxConnections(limits.connections);
    }
    _http->setRequestDeadline(limits.httpRequest);
    _http->setHeadDeadline(limits.httpHead);
    _repeatLineMs = limits.repeatLines.count();
}

DemoServer::Pack DemoServer::readPack(const std::string& name) const {
    const fs::path fingerprint = fs::path(_dataDir) / "packs" / (name + ".fingerprint.sc");
    const std::string text = readFile(fingerprint);
    Pack pack;
    pack.version = fingerprintVersion(text);
    if (text.empty() || pack.version < 0) throw std::runtime_error("no readable fingerprint at " + fingerprint.string());
    pack.hash = scripts::LoginScripts::fingerprintHash(text);
    pack.url = _http->url("/packs/" + name + ".7z");
    return pack;
}

void DemoServer::serveFolder() {
    // Only the regular files found here get a route: any other target, "../" or absolute, is a 404.
    const fs::path packs = fs::path(_dataDir) / "packs";
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(packs, ec)) {
        if (!entry.is_regular_file() || entry.is_symlink()) continue;
        const std::string name = entry.path().filename().string();
        if (name.size() > 3 && name.compare(name.size() - 3, 3, ".7z") == 0) {
            _http->serve("/packs/" + name, 200, readFile(entry.path()));
        }
    }
}

void DemoServer::wire(FakeServer& server, const char* kind) {
    const bool isLogin = &server == _login.get();
    const bool isChat = &server == _chat.get();
    const bool isGame = &server == _game.get();
    server.observe(
        [this, kind](const FakeServer::Conn& conn) { _log(std::string(kind) + " connection " + std::to_string(conn.index())); },
        [this, isLogin, isChat, isGame](const FakeServer::Conn& conn, const Frame& frame) {
            if (isChat && frame.id == scripts::ChatScripts::kSay && _chatScripts) {
                // Once a line is said, the room's polls bring the friend's new line.
                scripts::ChatValues v = _chatScripts->values();
                v.sendBody = tickerLines();
                _chatScripts->set(v);
            }
            if (isGame && frame.id == scripts::GameScripts::kVisit) {
                // A visit [uid, partner, kind]: the tutorial's last step, for a tutorial account.
                BodyReader in(frame.body);
                if (KeptAccount* kept = _kept.actingFor(conn.index(), in.i32())) kept->visited = true;
            }
            if (isLogin && frame.id == 65282) {
                // The login answers with the account of the device; the script then reads these values.
                scripts::LoginValues v = _loginScripts->values();
                v.uid = uidForDevice(requestedDevice(frame));
                const auto tutorial = _tutorialAccounts.find(v.uid);
                v.newuser = tutorial != _tutorialAccounts.end() ? tutorial->second.userInfo.newuser() : 116;
                _loginScripts->set(v);
            }
            if (isLogin && frame.id == 65281) {
                // Tables at the served version compare hashes (3); any other version downloads (2).
                scripts::LoginValues v = _loginScripts->values();
                v.versionStatus = requestedTablesVersion(frame) == _tables.version ? 3 : 2;
                _loginScripts->set(v);
            }
        },
        [this, kind](const FakeServer::Conn& conn, const Frame& frame, const std::vector<uint32_t>& replies) {
            const std::string head = std::string(kind) + " connection " + std::to_string(conn.index()) + " request " +
                                     std::to_string(frame.id);
            const std::string_view name = engine::test::requestName(frame.id);
            const std::string named = name.empty() ? "unnamed request" : std::string(name);
            // The polls and heartbeats repeat every few seconds: their first line, then one a minute with a count.
            if (engine::test::isRepeatingRequest(frame.id)) {
                const auto folded = conn.foldRepeat(frame.id, std::chrono::milliseconds(_repeatLineMs.load()));
                if (!folded) return;
                if (folded->count == 1 && folded->over.count() == 0) {
                    _log(head + " body " + std::to_string(frame.body.size()) + ": " + named + ", " + answerText(replies) +
                         " (its repeats: one line a minute)");
                } else {
                    _log(head + ": " + named + " " + std::to_string(folded->count) + " times in " +
                         std::to_string(folded->over.count()) + " s, " + answerText(replies));
                }
                return;
            }
            if (!conn.mayLog()) return;
            const size_t left = conn.suppressedLogs();
            _log(head + " body " + std::to_string(frame.body.size()) + bodyWords(frame) + ": " + named + ", " +
                 answerText(replies) + (left > 0 ? " (" + std::to_string(left) + " lines left out)" : ""));
        });
}

}  // namespace demo
