// UserLists: the user-list bodies of the game server applied to an account.
#include "Net/UserListDecoders.h"

#include "App/Bridges/AdvertManager.h"
#include "Net/IOSPayManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/ZBase64.h"
#include "Message/MessageCodec.h"
#include "Model/AchievementManager.h"
#include "Model/ActivityManager.h"
#include "Model/AnnounceManager.h"
#include "Model/BuildingManager.h"
#include "Model/FriendManager.h"
#include "Model/GameFunctionManager.h"
#include "Model/GoodsManager.h"
#include "Model/GuildInfoManager.h"
#include "Model/ItemManager.h"
#include "Model/PetsManager.h"
#include "Model/QuestManager.h"
#include "Model/ResearchManager.h"
#include "Model/SayInfoManager.h"
#include "Model/TaskManager.h"
#include "Model/TimeManager.h"
#include "Model/UserEventManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQGuildInfo.h"
#include "Model/ZQUserActivityCount.h"
#include "Model/ZQUserActivityGoals.h"
#include "Model/ZQUserBuilding.h"
#include "Model/ZQUserCount.h"
#include "Model/ZQUserGoods.h"
#include "Net/CMessage.h"
#include "UI/UiUtil.h"

#include "user_function.pb.h"
#include "user_guestbook.pb.h"
#include "user_guild.pb.h"
#include "user_loading.pb.h"

#include <google/protobuf/arena.h>
#include <rapidjson/document.h>

#include <cstdint>
#include <vector>

namespace UserLists {

namespace {

// The building applyIslandsAndBuildings adds itself when its caller asks for it. It gets this id
// instead of one from a server row.
constexpr int kFixedBuildingBdid = -1000;
constexpr int kFixedBuildingId = 2183;
// Goods with a longer catalogue cooldown are one-off offers, gone once their end has passed.
constexpr int kOneOffCooldown = 864000;

// The bodies of one message lie back to back, so the decoders must call this in the order they
// were sent. On false the caller leaves alone whatever it would have filled from that body.
bool readBody(CMessage& m, google::protobuf::MessageLite& body) { return m.GetProtoRows(body); }

/**
 * A list body of thousands of rows, parsed into an arena: its rows and short texts are then a
 * few blocks given back at once instead of an allocation each.
 */
template <class Body>
class ArenaBody {
public:
    // The message is created inside the arena, so nothing deletes it: it goes when the arena does.
    // A reference got through operator* therefore ends with this object, and whatever has to last
    // longer must be copied out.
    ArenaBody() : _arena(options()), _body(google::protobuf::Arena::CreateMessage<Body>(&_arena)) {}
    bool read(CMessage& m) { return readBody(m, *_body); }
    const Body& operator*() const { return *_body; }

private:
    // Static because it runs in the constructor's initialiser list, before any member exists.
    // Blocks start at 16 KiB and grow to at most 256 KiB, so a short list stays cheap and a long
    // one needs few blocks.
    static google::protobuf::ArenaOptions options() {
        google::protobuf::ArenaOptions o;
        o.start_block_size = 16 * 1024;
        o.max_block_size = 256 * 1024;
        return o;
    }
    // Must stay declared above _body: members are built in this order, and _body is created from
    // the arena.
    google::protobuf::Arena _arena;
    Body* _body;
};

std::string fromBase64(const std::string& text) { return ZBase64::DecodeText(text); }

// Makes the game clock follow the server by storing the difference to the device's clock. The old
// difference is zeroed first, or it would be counted into the new one: with the server at 1500 and
// the device at 1000 the result is 500, but a second call without the zeroing would read 1500 and
// store 0. The subtraction is done in 64 bits so that distant times cannot overflow it.
void setClock(int serverTime) {
    TimeManager* clock = TimeManager::getInstance();
    clock->setTimeValue(0);
    clock->setTimeValue(static_cast<int>(static_cast<int64_t>(serverTime) - clock->getCurrentTime()));
}

// The values both the player's and the visited player's info carry.
void applySharedInfo(ZQAccount& a, const LOADING::mUserInfo& info) {
    // The name travels as Base64 in this body, unlike the names in the visited player's friend
    // list (see makeFriend).
    a.setUsername(fromBase64(info.username()));
    a.setVip(info.vip());
    a.setPpid(info.ppid());
    a.setGender(info.gender());
    a.setPhoto(info.photo());
    a.setExp(info.exp());
    a.setGcoin(info.gcoin());
    a.setFood(info.food());
    a.setGems(info.gems());
    a.setHeart(info.heart());
    a.setChicken(info.chicken());
    // The energy just set is the server's figure, without the points earned since. Forgetting the
    // mark lets the next catchUpEnergy add them even when the count still carries the same start
    // time; with the old mark kept it would return early and those points would be missing.
    a.setEnergyCaughtUpFrom(std::nullopt);
    a.setMaxChicken(info.chickenmax());
    a.setShield(info.shield());
    a.setWorkqueue(info.workqueue());
    a.setResearchqueue(info.researchqueue());
    a.setIncode(info.incode());
    a.setInuid(info.inuid());
    a.setGuestbookadd(info.guestbookadd());
    a.setHaspaid(info.haspaid());
    a.setGuid(info.guid());
}

void applyCount(ZQUserCount& c, const LOADING::mUserCount& r) {
    c.setPaydollar(r.paydollar());
    c.setBuygems(r.buygems());
    c.setBuyheart(r.buyheart());
    c.setBuychicken(r.buychicken());
    c.setlogintotal(r.logintotal());
    c.setLoginday(r.loginday());
    c.setLoginconday(r.loginconday());
    c.setlogindaymonth(r.logindaymonth());
    // Arrives as the text of a JSON array and is stored as a list of numbers.
    c.setlogindaymonthdata(UiUtil::getJsonForArray(r.logindaymonthdata()));
    c.setLootgcoin(r.lootgcoin());
    c.setLootfood(r.lootfood());
    c.setPvpwin(r.pvpwin());
    c.setDefensewin(r.defensewin());
    c.setInuser(r.inuser());
    c.setInuserok(r.inuserok());
    c.setInuseruse(r.inuseruse());
    c.setbuylottery1(r.buylottery1());
    c.setbuylottery2(r.buylottery2());
    c.setbuylottery3(r.buylottery3());
    c.setCleanbarrier(r.cleanbarrier());
    c.setgetchicken(r.getchicken());
    c.setlogintime(r.logintime());
    // The moment catchUpEnergy counts from, so the count has to be applied before that is called.
    c.setchickentime(r.chickentime());
    c.setLotteryfreetime(r.lotteryfreetime());
    c.setLDailytaskendtime(r.dailytaskendtime());
    c.setLDailychickentime(r.dailychickentime());
    c.setLDailychickennum(r.dailychickennum());
    c.setLDailyislandadv(r.dailyislandadv());
    c.setLDailykingdomadv(r.dailykingdomadv());
    c.setLDailysendchicken(r.dailysendchicken());
    c.setLDailysendhearts(r.dailysendhearts());
    c.setLDailyfeedpets(r.dailyfeedpets());
    c.setLDailywaterfield(r.dailywaterfield());
    c.setLDailyfeedmypets(r.dailyfeedmypets());
    c.setLDailyarena(r.dailyarena());
    c.setLDailytaskreceived(r.dailytaskreceived());
    c.setArenalastbattletime(r.arenalastbattletime());
    c.setArenatodaytimes(r.arenatodaytimes());
    c.setTaskstorecomment(r.taskstorecomment());
    c.setDailybuychicken(r.dailybuychicken());
    c.setArenabestrank(r.arenabestrank());
    c.setNewBubbleData(r.newbubbledata());
    c.setLDailytillfield(r.dailytillfield());
    c.setLDailyresearch(r.dailyresearch());
    c.setLDailytamepets(r.dailytamepets());
    c.setPvelose(r.pvelose());
    c.setSeeAdvTimes(r.dailyseeadvtimes());
    c.setLDailytraveltime(r.dailytraveltime());
}

// Copies one server row into a record the manager has already created. The type read by getBtid
// below is not set here, so it has to be in the record beforehand.
void fillBuilding(ZQAccount& account, ZQUserBuilding& b, const LOADING::mUserBuilding_userBuilding& row) {
    b.setIid(row.iid());
    b.setState(row.state());
    b.setDestroy(row.destroy());
    b.setX(row.x());
    b.setY(row.y());
    b.setFinishtime(row.finishtime());
    b.setCollecttime(row.collecttime());
    b.setRipetime(row.ripetime());
    b.setResources(row.resources());
    std::vector<int> helps = UiUtil::getJsonForArray(row.help());
    // A text that yields no numbers becomes three zeros, so the record is not left with an empty
    // list. A list that is shorter or longer than three is passed on as it is.
    if (helps.empty()) helps = {0, 0, 0};
    b.setHelps(helps);
    // The account is handed the record itself for these three types, as a direct way to it. If
    // several rows share one of the types, the last row wins.
    switch (b.getBtid()) {
    case 2021: account.setPAcademyBuilding(&b); break;
    case 2034: account.setGemsTreeBuilding(&b); break;
    case 2033: account.setHeartTreeBuilding(&b); break;
    default: break;
    }
}

// Reads a number leniently: a missing member, a text such as "12", a fraction or a value beyond 32
// bits, such as 3000000000, all give 0. The value passed in must be a JSON object, which
// applyLoveQueue checks first.
int intMember(const rapidjson::Value& object, const char* name) {
    const auto it = object.FindMember(name);
    return it != object.MemberEnd() && it->value.IsInt() ? it->value.GetInt() : 0;
}

}  // namespace

// The server time comes first in the message, then the body. Both are read before anything is
// changed, so a short or unreadable message leaves clock and account as they were. The uid is the
// caller's, not the one in the body.
void applyUserInfo(ZQAccount& account, CMessage& m, int uid) {
    const int serverTime = m.GetLong();
    LOADING::mUserInfo info;
    if (m.hasReadPastEnd() || !readBody(m, info)) return;
    // Has to come before the two refilter calls, which cut their lists by this clock.
    setClock(serverTime);
    // Lists that depend on the clock were cut by the device's; cut them again by the server's.
    account.getPActivityManager()->refilterByServerTime();
    account.getPAnnounceManager()->refilterByServerTime();
    account.setUid(uid);
    account.setIsShowNotice(true);
    account.setIsShowBox(true);
    applySharedInfo(account, info);
    account.setState(info.state());
    account.setNewuser(info.newuser(), false, false);
    AdvertManager::getInstance()->initAd(false);
}

// Like applyUserInfo, but the uid comes from the body, and the state, the new-user flag and the
// notice flags are not touched. A guild body follows; if it cannot be read, the player's values
// stay applied and the guild record stays as it was.
void applyVisitUserInfo(ZQAccount& account, CMessage& m) {
    const int serverTime = m.GetLong();
    LOADING::mUserInfo info;
    if (m.hasReadPastEnd() || !readBody(m, info)) return;
    setClock(serverTime);
    account.setUid(info.uid());
    applySharedInfo(account, info);
    GUILD::mPlayerGuildType guild;
    if (!readBody(m, guild)) return;
    GuildInfoManager* guilds = account.getPGuildInfoManager();
    ZQGuildInfo* record = guilds->getGuildInfo();
    // An existing record is updated in place, so pointers to it stay good. A new one is given to
    // the manager first and filled through the same pointer afterwards.
    if (!record) {
        record = new ZQGuildInfo();
        guilds->setGuildInfo(record);
    }
    record->setGuid(guild.guid());
    record->setName(guild.gname());
    record->setUserType(guild.membertype());
    record->setSymbol(guild.gsymbol());
}

// Belongs after the user info, which sets the clock and the plain energy figure that the catch-up
// builds on. In the opposite order the info would overwrite the points added here.
void applyUserCount(ZQAccount& account, CMessage& m) {
    LOADING::mUserCount count;
    if (!readBody(m, count)) return;
    applyCount(*account.getUserCount(), count);
    catchUpEnergy(account);
}

// Adds the energy earned since the count's start time, one point per GLOBAL_CHICKEN_ADDMODE
// seconds, and sets the wait for the next. With 300 seconds a point, a start at 1000 and the clock
// at 1950, 950 seconds have passed: 3 points are added and 50 seconds are left over, so the next
// point is 250 seconds away.
void catchUpEnergy(ZQAccount& account) {
    const int perPoint = ScDataManager::getGlobalValueByKeyForInt("GLOBAL_CHICKEN_ADDMODE");
    // Also guards the division and the remainder below against a zero setting.
    if (perPoint <= 0) return;
    const int from = account.getUserCount()->getchickentime();
    // A count read again (a repeated answer) finds its catch-up already in the energy.
    if (account.getEnergyCaughtUpFrom() == from) return;
    account.setEnergyCaughtUpFrom(from);
    const int64_t now = TimeManager::getInstance()->getCurrentTime();
    // A start time ahead of the clock counts as no time passed: no points are added and the wait
    // is a full one.
    const int64_t elapsed = std::max<int64_t>(0, now - from);
    account.setChangeResourceValue(1005, static_cast<int>(elapsed / perPoint));
    // Lies between 1 and perPoint: when the time passed is an exact multiple, the wait is a whole
    // period, not 0.
    const int wait = perPoint - static_cast<int>(elapsed % perPoint);
    account.setTotalFoodTime(wait);
    account.setFoodTime(wait);
}

// Two bodies in a row, islands first. Without the islands nothing is done; if the buildings cannot
// be read, the islands stay added and the fixed building is still created when asked for.
void applyIslandsAndBuildings(ZQAccount& account, CMessage& m, bool fixedBuilding) {
    LOADING::mUserIsland islands;
    if (!readBody(m, islands)) return;
    for (const auto& row : islands.landlist()) account.addIslandInfo(row.iid(), row.type());
    ArenaBody<LOADING::mUserBuilding> body;
    BuildingManager* manager = account.getPBuildManager();
    if (body.read(m)) {
        const auto& rows = (*body).buildlist();
        // The ids are gathered so that the manager creates all the records in one call. Its answer
        // must hold one entry per id in the same order, since the loop below pairs rows and
        // records by index; a null entry means there is no record for that row, and it is skipped.
        std::vector<std::pair<int, int>> ids;
        ids.reserve(static_cast<std::size_t>(rows.size()));
        for (const auto& row : rows) ids.emplace_back(row.bdid(), row.buildingid());
        const std::vector<ZQUserBuilding*> records = manager->createUserBuildsById(ids);
        for (int i = 0; i < rows.size(); ++i) {
            if (ZQUserBuilding* b = records[static_cast<std::size_t>(i)]) fillBuilding(account, *b, rows.Get(i));
        }
    }
    if (!fixedBuilding) return;
    // Gets a position only: fillBuilding is not run for it, so its other values are those it was
    // created with.
    if (ZQUserBuilding* b = manager->createUserBuildById(kFixedBuildingBdid, kFixedBuildingId)) {
        b->setX(1);
        b->setY(1);
    }
}

void applyPets(ZQAccount& account, CMessage& m) {
    ArenaBody<LOADING::mUserPets> pets;
    if (!pets.read(m)) return;
    PetsManager* manager = account.getPetsManager();
    // Emptied only after the body was read, so an unreadable message keeps the old pets. Without
    // this step the rows would be added to those already there.
    manager->changeMyPetBreedInfoAllVector({});
    // The rows live in the arena, which goes when this function returns, so they can be used only
    // during this call.
    manager->addMyPetBreedInfoForUserPetsList(*pets);
}

void applyResearch(ZQAccount& account, CMessage& m) {
    LOADING::mUserResearch list;
    if (!readBody(m, list)) return;
    const int gemTreeRiid = ScDataManager::getGlobalValueByKeyForInt("GLOBAL_GEMS_TREE_RIID");
    ItemManager* items = account.getItemManager();
    // Judged by the items held at this moment, so the player's items must be applied before the
    // research. Without the item the gem tree's row is left out.
    const ZQUserItem* gemTreeItem =
        items->getUserItemForItemVector(ScDataManager::getGlobalValueByKeyForInt("GLOBAL_GEMS_TREE_ITEM_ID"));
    const bool showGemTree = gemTreeItem && items->isShowGemTree(gemTreeItem);
    ResearchManager* research = account.getPResearchManager();
    std::vector<ZQResearchInfoLevel*> records;
    for (const auto& row : list.researchlist()) {
        auto* record = new ZQResearchInfoLevel();
        record->setRiid(row.riid());
        record->setRlid(row.rlid());
        record->setState(row.state());
        record->setNew(row.newflag());
        record->setFinishtime(row.finishtime());
        record->setAcademyNum(row.number());
        // The manager is asked about the gem tree's record too, before the row is dropped for a
        // hidden tree.
        const bool kept = research->createResearchInfoLevel(record) && (row.riid() != gemTreeRiid || showGemTree);
        if (kept) {
            records.push_back(record);
        } else {
            // A refused record gives back the reference it got from new; a kept one is not
            // released here and goes to the manager with the vector.
            record->release();
        }
    }
    research->setResearchInfoLevelVector(std::move(records));
}

// Builds the new list completely before the manager's is replaced, so items the server no longer
// names disappear. An item the manager refuses is released at once.
void applyItems(ZQAccount& account, CMessage& m) {
    LOADING::mUserItem list;
    if (!readBody(m, list)) return;
    ItemManager* manager = account.getItemManager();
    std::vector<ZQUserItem*> entries;
    for (const auto& row : list.itemlist()) {
        auto* item = new ZQUserItem();
        item->setIiid(row.iiid());
        item->setValue(row.value());
        item->setNew(row.newflag());
        if (manager->createUserItem(item)) {
            entries.push_back(item);
        } else {
            item->release();
        }
    }
    manager->setUserItemVector(std::move(entries));
    IOSPayManager::getInstace();
}

void applyPartners(ZQAccount& account, CMessage& m) {
    LOADING::mUserPartner list;
    if (!readBody(m, list)) return;
    std::vector<ZQPetPartner*> teams;
    for (const auto& row : list.partnerlist()) {
        ZQPetPartner* team = ZQPetPartner::create();
        team->setUbpid(row.ubpid());
        team->setType(row.type());
        team->setUid(row.uid());
        team->setPets(UiUtil::getJsonForArray(row.pets()));
        team->setItem1(row.item1());
        team->setItem2(row.item2());
        team->setHelp(row.help());
        teams.push_back(team);
    }
    // Replaces the whole list: a body without rows leaves no teams.
    account.getPetsManager()->setMyPetPartnerList(std::move(teams));
}

// With `reset` the records start afresh and the rows are laid over them; without it, achievements
// the body does not name keep their values. The reset comes before the lookups so that no record
// is fetched ahead of it. Rows with an acid the manager has no record for are skipped.
void applyAchievements(ZQAccount& account, CMessage& m, bool reset) {
    LOADING::mUserAchievement list;
    if (!readBody(m, list)) return;
    AchievementManager* manager = account.getPAchievementManager();
    if (reset) manager->initAchievement();
    for (const auto& row : list.achievelist()) {
        ZQUserAchievement* record = manager->getUserAchievementForAcid(row.acid());
        if (!record) continue;
        record->setReceive1(row.receive1());
        record->setReceive2(row.receive2());
        record->setReceive3(row.receive3());
    }
}

// Takes the body as the full list: the tasks are always initialised first, so a task without a row
// is left as initTask made it.
void applyTasks(ZQAccount& account, CMessage& m) {
    LOADING::mUserTask list;
    if (!readBody(m, list)) return;
    TaskManager* manager = account.getPTaskManager();
    manager->initTask();
    for (const auto& row : list.tasklist()) {
        ZQUserTask* record = manager->getUserTaskForTkid(row.tkid());
        if (!record) continue;
        record->setState(row.state());
        record->setNew(row.newflag());
        record->setFinishtime(row.finishtime());
    }
}

void applyChapters(ZQAccount& account, CMessage& m, bool reset) {
    FUNCTION::mUserChapter list;
    if (!readBody(m, list)) return;
    // Without `reset` the rows are added to the chapters already held.
    if (reset) account.initChapters();
    for (const auto& row : list.chapterlist()) account.addChapter(row.cpid(), row.state(), row.finishtime(), row.newflag());
}

void applyQuests(ZQAccount& account, CMessage& m) {
    FUNCTION::mUserQuest list;
    if (!readBody(m, list)) return;
    account.getPQuestManager()->applyUserQuestList(list);
}

void applyEvents(ZQAccount& account, CMessage& m) {
    FUNCTION::mUserEvent list;
    if (!readBody(m, list)) return;
    account.getPuserEventManager()->initData(list, false);
}

void applyFunctions(ZQAccount& account, CMessage& m) {
    FUNCTION::mUserFunction list;
    if (!readBody(m, list)) return;
    GameFunctionManager* manager = account.getPGameFunctionManager();
    manager->initGameFunction();
    for (const auto& row : list.funclist()) {
        ZQUserGameFunction* record = manager->getUserGameFunctionForGfid(row.gfid());
        if (!record) continue;
        record->setGfid(row.gfid());
        record->setState(row.state());
        record->setNew(row.newflag());
    }
}

// Starts from fresh records and copies the server's values into those the manager knows. Ended
// offers are then weeded out by the game clock, so the server time has to be set before.
void applyGoods(ZQAccount& account, CMessage& m) {
    FUNCTION::mUserGoods list;
    if (!readBody(m, list)) return;
    GoodsManager* manager = account.getPGoodsManager();
    manager->initUserGoodsAllVector();
    const int now = TimeManager::getInstance()->getCurrentTime();
    for (const auto& row : list.goodslist()) {
        ZQUserGoods* goods = manager->getGoodsInfoProhibitForGoodsid(row.goodsid());
        if (!goods) continue;
        goods->setBuytimes(row.buytimes());
        goods->setNextreceive(row.nextreceive());
        goods->setCooldown(row.cooldown());
        goods->setCreattime(row.creattime());
        goods->setLasttime(row.lasttime());
        goods->setEndtime(row.endtime());
        const ZQGoodsInfo* info = goods->getGoodsInfo();
        // An end of 0 or below means no end, and the limit is compared with the catalogue's
        // cooldown, not the row's. A good with a catalogue cooldown of 864001 whose end has passed
        // is removed; one with exactly 864000 stays. The removal comes last in the loop because
        // `goods` must not be used after it, and it cannot upset the loop, which runs over the
        // server's rows.
        if (row.endtime() > 0 && row.endtime() < now && info && info->getCooldown() > kOneOffCooldown) {
            manager->removeGoodsForGoodId(row.goodsid());
        }
    }
}

// With `reset` the manager takes over the list as a whole. Otherwise only sayings it already has
// are updated, and rows unknown to it are skipped.
void applySays(ZQAccount& account, CMessage& m, bool reset) {
    FUNCTION::mUserSay list;
    if (!readBody(m, list)) return;
    SayInfoManager* manager = account.getPSayInfoManager();
    if (reset) {
        manager->applyUserSayList(list);
        return;
    }
    for (const auto& row : list.saylist()) {
        ZQUserSayInfo* record = manager->getUserSayInfoForSayid(row.sayid());
        if (!record) continue;
        record->setSay(row.say());
        record->setCreattime(row.creattime());
        record->setRefreshtime(row.refreshtime());
    }
}

// The body is a JSON text with the values under "love". All checks of its shape come before the
// first setter, so a broken text changes nothing; an object that merely lacks some members sets
// those to 0.
void applyLoveQueue(ZQAccount& account, CMessage& m) {
    m.GetLong();  // the outer count; the text carries its own
    std::string text;
    if (!m.GetStr(text)) return;
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) return;
    const auto love = doc.FindMember("love");
    if (love == doc.MemberEnd() || !love->value.IsObject()) return;
    const rapidjson::Value& row = love->value;
    PetsManager* pets = account.getPetsManager();
    pets->setUpid(intMember(row, "upid"));
    pets->setTargetuid(intMember(row, "targetuid"));
    pets->setTargetpiid(intMember(row, "targetpiid"));
    pets->setHatchpiid(intMember(row, "hatchpiid"));
    const auto rate = row.FindMember("rate");
    // The rates are a JSON array inside a string, such as "[10,20]". A real array in its place, or
    // no member at all, gives an empty list.
    pets->setRate(rate != row.MemberEnd() && rate->value.IsString() ? UiUtil::getJsonForArray(rate->value.GetString())
                                                                    : std::vector<int>{});
    pets->setFinishtime(intMember(row, "finishtime"));
}

void applyNewFlag(ZQAccount& account, CMessage& m) {
    GUEST::mUserNewFlag flags;
    if (!readBody(m, flags)) return;
    // Only ever raises the mark: a count of 0 does not clear one set earlier.
    if (flags.usermessage() > 0) account.setIsShowNewEmail(true);
}

void applyGuild(ZQAccount& account, CMessage& m) {
    // A count below 1 means no guild data follows, and the record held so far is left alone.
    if (m.GetLong() < 1) return;
    GUILD::mGuildInfoList list;
    if (!readBody(m, list)) return;
    // Stands behind the list in the message, so it can be read only after it.
    const int memberType = m.GetLong();
    if (list.guildlist_size() == 0) return;
    // Only the first row is used, whatever the count before the list said.
    const auto& row = list.guildlist(0);
    auto* info = new ZQGuildInfo();
    info->setGuid(row.guid());
    info->setName(row.name());
    info->setJointype(row.jointype());
    info->setExp(row.exp());
    info->setRequired(row.required());
    info->setSymbol(row.symbol());
    info->setMembernum(row.membernum());
    info->setMaxmember(row.maxmember());
    info->setDescription(row.description());
    info->setAnnouncement(row.announcement());
    info->setUserType(memberType);
    account.getPGuildInfoManager()->setGuildInfo(info);
}

void applyActivities(ZQAccount& account, CMessage& m) {
    GUEST::mUserActivityCount counts;
    if (!readBody(m, counts)) return;
    ActivityManager* manager = account.getPActivityManager();
    std::vector<ZQUserActivityCount*> list;
    for (const auto& row : counts.countlist()) {
        auto* count = new ZQUserActivityCount();
        count->setActid(row.actid());
        count->setChargesum(row.chargesum());
        list.push_back(count);
    }
    // The counts are in place before the goals are read, and stay if that second body fails.
    manager->setActivityCountVector(std::move(list));
    GUEST::mUserActivityGoals goals;
    if (readBody(m, goals)) {
        for (const auto& row : goals.goalslist()) {
            ZQUserActivityGoals* record = manager->getUserActivityGoalsgetForAgid(row.agid());
            if (!record) continue;
            record->setState(row.state());
            record->setFinishtime(row.finishtime());
        }
    }
    // Runs last so that it works on the new counts and goal states together, and also runs when
    // the goals could not be read.
    for (const ZQActivity* activity : manager->getActivityVector()) manager->updateActivityGoalsState(activity->getActid());
}

void applyArenaRank(ZQAccount& account, CMessage& m) {
    const int current = m.GetLong();
    const int yesterday = m.GetLong();
    // Checked after both reads and before either setter, so a message cut short between the two
    // ranks changes neither.
    if (m.hasReadPastEnd()) return;
    account.setUserCurrRank(current);
    account.setUserYesterdayRank(yesterday);
}

void applyVisitFriends(ZQAccount& account, CMessage& m) {
    m.GetLong();  // the add-friend energy, not the visited player's to keep
    FUNCTION::mUserFriends list;
    if (m.hasReadPastEnd() || !readBody(m, list)) return;
    std::vector<ZQFriend*> friends;
    for (const auto& row : list.friendslist()) friends.push_back(makeFriend(row, false));
    // Sorted while still a local list, so the manager receives it in its final order.
    FriendManager::sortFriendTime(friends);
    account.getPFriendManager()->setFriendVector(std::move(friends));
    account.setHasRecFriend(true);
}

// Returns a new object that the caller takes over. `base64Name` says how this sender writes names:
// pass true only where they come encoded, since a plain name would be garbled by the decoding.
ZQFriend* makeFriend(const FUNCTION::mUserFriends_userFriends& row, bool base64Name) {
    auto* f = new ZQFriend();
    f->setFuid(row.fuid());
    f->setState(row.state());
    f->setAddway(row.addway());
    f->setChickentime(row.chickentime());
    f->setChickenreceive(row.chickenreceive());
    f->setGemstime(row.gemstime());
    f->setGemsreceive(row.gemsreceive());
    f->setHeartstime(row.heartstime());
    f->setHeartsreceive(row.heartsreceive());
    f->setCreattime(row.creattime());
    f->setGender(row.gender());
    f->setImageid(row.imageid());
    f->setUserexp(row.userexp());
    f->setVipLevel(row.viplevel());
    f->setUsername(base64Name ? fromBase64(row.username()) : row.username());
    f->setNewflag(row.newflag());
    return f;
}

}  // namespace UserLists
