// ZQAccount: one island owner's state (identity, resources, queues, flags, counters, every feature manager).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "Model/ResourceType.h"

class AchievementManager;
class ActivityManager;
class AnnounceManager;
class BuildingManager;
class CMessage;
class FriendManager;
class GameFunctionManager;
class GiftInviteManager;
class GiftLoginManager;
class GoodsManager;
class GuideScriptManager;
class GuildInfoManager;
class HelpLogManager;
class ItemManager;
class MessageManager;
class NoviceScriptManager;
class PeopleInfoManager;
class PetsManager;
class QuestManager;
class ResearchManager;
class SayInfoManager;
class ScriptManager;
class StoryManager;
class TaskManager;
class UserEventManager;
class VipSettingManager;
class ZQIslandInfo;
class ZQUserBuilding;
class ZQUserChapter;
class ZQUserCount;
class ZQUserTask;

// The account's virtual accessors, in order: V a value stored silently (getters of texts,
// points and lists return copies), M an owned manager or record, B a building the building
// manager owns, R a value with a getter only.
#define ZQ_ACCOUNT_VIRTUAL_FIELDS(V, M, B, R)                          \
    V(int, AppraiseTime, appraiseTime, 0)                              \
    V(int, UserCurrRank, userCurrRank, 0)                              \
    V(int, UserYesterdayRank, userYesterdayRank, 0)                    \
    V(int, CloudsChestCpid, cloudsChestCpid, 0)                        \
    V(int, UnlockChapterCpid, unlockChapterCpid, 0)                    \
    V(bool, IsShowMapButton, isShowMapButton, false)                   \
    V(bool, IsShowNotice, isShowNotice, false)                         \
    V(bool, IsShowBox, isShowBox, false)                               \
    V(bool, IsBigMapArrow, isBigMapArrow, false)                       \
    V(int, MessageDirection, messageDirection, 0)                      \
    M(AchievementManager, PAchievementManager, achievementManager)     \
    M(TaskManager, PTaskManager, taskManager)                          \
    M(GoodsManager, PGoodsManager, goodsManager)                       \
    M(BuildingManager, PBuildManager, buildManager)                    \
    M(ResearchManager, PResearchManager, researchManager)              \
    M(PeopleInfoManager, PPeopleInfoManager, peopleInfoManager)        \
    M(SayInfoManager, PSayInfoManager, sayInfoManager)                 \
    M(VipSettingManager, PVipSettingManager, vipSettingManager)        \
    M(AnnounceManager, PAnnounceManager, announceManager)              \
    M(GameFunctionManager, PGameFunctionManager, gameFunctionManager)  \
    M(StoryManager, PStoryManager, storyManager)                       \
    M(FriendManager, PFriendManager, friendManager)                    \
    M(MessageManager, PMessageManager, messageManager)                 \
    V(int, AddFriendChicken, addFriendChicken, 0)                      \
    B(PAcademyBuilding, academyBuilding)                               \
    B(GemsTreeBuilding, gemsTreeBuilding)                              \
    B(HeartTreeBuilding, heartTreeBuilding)                            \
    M(ScriptManager, PScriptManager, scriptManager)                    \
    M(QuestManager, PQuestManager, questManager)                       \
    M(UserEventManager, PuserEventManager, userEventManager)           \
    M(NoviceScriptManager, PNoviceScriptManager, noviceScriptManager)  \
    M(GuideScriptManager, PGuideScriptManager, guideScriptManager)     \
    M(GiftInviteManager, PGiftInviteManager, giftInviteManager)        \
    M(GiftLoginManager, PGiftLoginManager, giftLoginManager)           \
    M(GuildInfoManager, PGuildInfoManager, guildInfoManager)           \
    M(HelpLogManager, PHelpLogManager, helpLogManager)                 \
    M(ActivityManager, PActivityManager, activityManager)              \
    V(bool, Isauto, isauto, false)                                     \
    V(int, MaxFood, maxFood, 0)                                        \
    V(int, NextAddChicken, nextAddChicken, 0)                          \
    V(int, State, state, 0)                                            \
    V(std::string, UserImagePhoto, userImagePhoto, {})                 \
    V(int, UserPhotoid, userPhotoid, 0)                                \
    V(float, MapScale, mapScale, 0.f)                                  \
    V(engine::Vec2, MapPoint, mapPoint, {})                            \
    V(float, BigMapScale, bigMapScale, 0.f)                            \
    V(engine::Vec2, BigMapPoint, bigMapPoint, {})                      \
    V(int, BigMapPetPiid, bigMapPetPiid, 0)                            \
    V(int, BigMapItemIiid, bigMapItemIiid, 0)                          \
    V(bool, HasRecFriend, hasRecFriend, false)                         \
    V(int, Uid, uid, 0)                                                \
    V(bool, IsInBigMap, isInBigMap, false)                             \
    V(int, Workqueue, workqueue, 0)                                    \
    V(int, Researchqueue, researchqueue, 0)                            \
    V(std::string, Incode, incode, {})                                 \
    V(int, Inuid, inuid, 0)                                            \
    V(int, Haspaid, haspaid, 0)                                        \
    V(int, Guid, guid, 0)                                              \
    V(int, Chickentime, chickentime, 0)                                \
    V(int, Guestbookadd, guestbookadd, 0)                              \
    M(ZQUserCount, UserCount, userCount)                               \
    R(bool, HasVilla, hasVilla, false)                                 \
    V(int, MaxLevel, maxLevel, 0)                                      \
    V(std::vector<int>, UserLevel, userLevel, {})                      \
    V(bool, IsFight, isFight, false)                                   \
    V(bool, IsReqQuest, isReqQuest, false)                             \
    V(bool, IsShowNewEmail, isShowNewEmail, false)                     \
    V(int, IsActivePlayer, isActivePlayer, 0)                          \
    V(eResourcesType, LoseResourceType, loseResourceType, RESOURCES_NONE) \
    V(int, LoseResourceCount, loseResourceCount, 0)

/**
 * The whole state of one island's owner as the client knows it. Made and deleted directly by
 * AccountManager (never released through the count, never copied). It owns its island and
 * chapter records, its usage counters and all its managers; the three building pointers
 * belong to the building manager, so setPBuildManager points them at the new manager's first
 * placed academy, gems tree and heart tree (null when it has none), and a building the
 * manager hands out with removeBuildingByBdid is cleared from them. Main thread only. Nothing throws: unknown resource ids read
 * as 0 and write nothing; values are not limited to a range (costs may drive one below 0).
 * Notifying setters post through the engine's run-on-main-thread queue unless noted.
 */
class ZQAccount : public engine::Ref {
public:
    /** Empty state; every manager and the usage counters made, in the fixed order; the
     *  energy interval, the free-energy delay and the level table read from the data keeper. */
    ZQAccount();
    ~ZQAccount() override;
    ZQAccount(const ZQAccount&) = delete;
    ZQAccount& operator=(const ZQAccount&) = delete;

#define ZQ_ACCOUNT_V(Type, Name, member, init) \
    virtual Type get##Name() const;             \
    virtual void set##Name(Type value);
#define ZQ_ACCOUNT_M(Type, Name, member) \
    virtual Type* get##Name() const;      \
    /** Takes ownership; the one held before is released. */ \
    virtual void set##Name(Type* value);
#define ZQ_ACCOUNT_B(Name, member)               \
    virtual ZQUserBuilding* get##Name() const;   \
    /** Only replaces the pointer; null when none is placed. */ \
    virtual void set##Name(ZQUserBuilding* value);
#define ZQ_ACCOUNT_R(Type, Name, member, init) virtual Type get##Name() const;
    ZQ_ACCOUNT_VIRTUAL_FIELDS(ZQ_ACCOUNT_V, ZQ_ACCOUNT_M, ZQ_ACCOUNT_B, ZQ_ACCOUNT_R)
#undef ZQ_ACCOUNT_V
#undef ZQ_ACCOUNT_M
#undef ZQ_ACCOUNT_B
#undef ZQ_ACCOUNT_R

    // --- islands and chapters ---------------------------------------------------------
    /** The first island record with that id, or null. */
    ZQIslandInfo* getIslandInfo(int iid) const;
    /** Updates the record of that id, or appends a new one. */
    void addIslandInfo(int iid, int type);
    /** Empties the chapter list, freeing its records. */
    void initChapters();
    /**
     * Appends a new record of `cpid` (finish time 0, `new` = isNew), filled from the island row
     * of that id or, failing that, the kingdom row; an unknown id keeps only its id, state and
     * mark. The third argument is not read. Returns the record, owned by the account.
     */
    ZQUserChapter* addChapter(int cpid, int state, int finishtime, int isNew);
    /** Appends a record filled from the kingdom row; a row of type 0 opens it (state 1, new 1). */
    ZQUserChapter* addKingdomChapter(int cpid, int state, int finishtime, int isNew);
    /**
     * Clears the chapter's new mark and sets every chapter it unlocks to state 0 and new 1,
     * adding those it lacks; chapters already open are locked again. Unknown id: nothing.
     */
    void finishChapter(int cpid);
    /** The first record of that id, or null; owned by the account. */
    ZQUserChapter* getChapterByCpid(int cpid) const;
    /** The largest id of the open, seen island chapters; 0 when none. */
    int getCurrentChapter() const;
    bool canUnlockChapterByCpid(int cpid) const;
    bool canExploreChapterByCpid(int cpid) const;
    bool canCompleteChapterByCpid(int cpid) const;
    bool isCompleteChapterByCpid(int cpid) const;
    /** Ids, in list order, of the locked chapters with the new mark. */
    std::vector<int> getUnlockChapter() const;
    /** Ids of the open chapters with the new mark. */
    std::vector<int> getExploreChapter() const;
    /** Ids of the open, seen chapters that have an island row. */
    std::vector<int> getUnlockChapterByIsLand() const;
    /** Ids of the kingdom chapters. */
    std::vector<int> getBigMapForCpid() const;
    /** Open island chapters other than 101 (true), or open kingdom chapters of type 1 (false). */
    int completeChapter(bool island) const;

    PetsManager* getPetsManager() const { return _petsManager; }
    ItemManager* getItemManager() const { return _itemManager; }

    // --- resources by eResourcesType id ----------------------------------------------
    /** The field of a resource id (1001 to 1006); 0 for any other id, items included. */
    int getResourceValue(int type) const;
    /** Calls that resource's setter (so its notice rules apply); other ids are ignored. */
    void setResourceValue(int type, int value);
    /**
     * Resources: value + delta, not clamped at 0 (kept within the int range). Item ids (3000
     * and up): added to the pocket for delta > 0, |delta| removed for delta < 0, nothing for 0
     * (no pocket entry is made). Other ids: nothing.
     */
    void setChangeResourceValue(int type, int delta);
    /** setChangeResourceValue with |n|. */
    void addResourceValue(int type, int n);
    /** setChangeResourceValue with -|n|. */
    void removeResourceValue(int type, int n);
    /**
     * A charge the server has already accepted (made on its answer): takes |n| of the resource or
     * item `type`, but never below 0. A charge larger than the holding takes it to 0 and logs a
     * line: the server's balance is the truth at the next login. Returns what was taken.
     */
    int chargeAccepted(int type, int n);

    // --- identity and resources with their notices -------------------------------------
    std::string getUsername() const { return _username; }
    /** Always queues "account_userName". */
    void setUsername(const std::string& name);
    int getVip() const { return _vip; }
    /** Applies the level's VIP settings; always queues "update_vip". */
    void setVip(int vip);
    void updateVipSetting();
    int getPpid() const { return _ppid; }
    void setPpid(int v) { _ppid = v; }
    int getGender() const { return _gender; }
    void setGender(int v) { _gender = v; }
    int getPhoto() const { return _photo; }
    void setPhoto(int v) { _photo = v; }
    int getGcoin() const { return _gcoin; }
    /** On change queues "account_gcoin", "NPC_RESEARCH_TIPS", "NPC_UPGRADE_BUILD_TIPS". */
    void setGcoin(int v);
    int getFood() const { return _food; }
    /** On change queues "account_food". */
    void setFood(int v);
    int getGems() const { return _gems; }
    /** On change queues "account_gems". */
    void setGems(int v);
    int getHeart() const { return _heart; }
    /** On change queues "account_heart". */
    void setHeart(int v);
    int getChicken() const { return _chicken; }
    /** On change: stores, then setFoodTime(0) when above the maximum, then queues "account_energy". */
    void setChicken(int v);
    int getMaxChicken() const { return _maxChicken; }
    /** On change queues "account_energy". */
    void setMaxChicken(int v);
    int getShield() const { return _shield; }
    /** Always queues "account_shield". */
    void setShield(int v);
    int getFoodTime() const { return _foodTime; }
    /** Always queues "account_food_time". */
    void setFoodTime(int seconds);
    int getTotalFoodTime() const { return _totalFoodTime; }
    /** The next energy point is due `n` seconds after the server's now. */
    void setTotalFoodTime(int n);
    int getDailyReceiveChicken() const { return _dailyReceiveChicken; }
    /** The count's energy time the energy was last caught up from, while the server has sent no
     *  energy since; empty otherwise. A count read twice credits its catch-up once. */
    std::optional<int> getEnergyCaughtUpFrom() const { return _energyCaughtUpFrom; }
    void setEnergyCaughtUpFrom(std::optional<int> from) { _energyCaughtUpFrom = from; }
    /** Seconds until energy is full; 0 when it is. */
    int getAddChickenTime() const;

    // --- experience and level ----------------------------------------------------------
    int getExp() const { return _exp; }
    /** Stores; posts "update_exp" at once every time; queues "airchangenum" 4 when the level rose. */
    void setExp(int exp);
    /** 1, or i + 1 for the last threshold index i below `exp`. */
    int getLevel(int exp) const;
    int getPlayerLevel(int exp) const { return getLevel(exp); }
    /** The level of the account's own experience, also stored in its level field. */
    int getLevel();
    /** Threshold n of the level table; 0 when out of range. */
    int getLevelForExp(int n) const;

    // --- work queues -------------------------------------------------------------------
    int getCurrentWork() const { return _currentWork; }
    bool canUpgradeBuild() const { return _currentWork < getWorkqueue(); }
    /** One more busy queue (not above the owned count); then changeCurrentWork. */
    void startUpgradeBuild();
    /** One less busy queue (not below 0); then changeCurrentWork. */
    void sttopUpgradeBuild();
    /** Always queues "account_currentWorkqueue". */
    void changeCurrentWork();
    /**
     * The gem price of the next work queue by the number owned: 0 to 4 owned read the globals
     * "GLOBAL_QUEUE_WORK_PRICE1" to "GLOBAL_QUEUE_WORK_PRICE5"; any other count gives 0.
     */
    int buyWorkerGems() const;

    // --- formulas and checks over the managers ------------------------------------------
    /**
     * The VIP bonus of the game function with that key at the account's VIP level; 0 when no
     * function has the key or the level has no setting for it.
     */
    int getVipValue(std::string_view unkey);
    /**
     * Whether a challenge task's target is reached, by its row's target type: a building level
     * (2000), a research level (8000), a quest played or its chapter open (12000); 100 and
     * 9600 never; any other type only for the store-comment task, by its finished flag while
     * the stored rating version is below the data's main version. False for null or a task
     * without a row.
     */
    bool isCompleteTask(ZQUserTask* task) const;
    /** The localized name of a building type (2000) or research (8000); empty for any other type or an unknown id. */
    std::string getTargetTypeForName(int type, int id) const;

    // --- tutorial stage ----------------------------------------------------------------
    int getNewuser() const { return _newuser; }
    /** Stores; reports stages 1 and 3 to the server when `send`; logs "Newuser_<stage>" when `log`. */
    void setNewuser(int stage, bool send, bool log);

    /** The one-second update with the server time of the tick. */
    void updateAccount(int now);

    /**
     * The number of friends the player may have: "GLOBAL_NEWUSER_DEFAULT_FRIENDS_MAX", plus
     * "GLOBAL_FRIENDS_ACADEMY_ADD" per level of the academy and "GLOBAL_FRIENDS_GEMS_TREE_ADD"
     * per level of the gems tree when they are placed; kept within the int range.
     */
    int getMaxFriendCount() const;

    // --- list decoders: each reads from the frame's cursor; a count beyond the frame leaves the
    // lists as they were, a body that stops parsing applies the rows read before the fault ---
    /** [word][add friend chicken][n][n][n bytes of FUNCTION::mUserFriends]: replaces both friend lists. */
    void dealMessageUserFriendList(CMessage* message);
    /** [n][n][n bytes of FUNCTION::mUserFriends]: adds each row to a friend list. */
    void dealMessageUserFriend(CMessage* message);
    /** [word][n][n][n bytes of FUNCTION::mHelpLogsData]: replaces the help log, ranked. */
    void dealMessageHelpLogList(CMessage* message);
    /** [word][keep][direction][n][n][n bytes of FUNCTION::mUserMessage]: builds the mailbox. */
    void dealMessageUserMessageList(CMessage* message);

private:
    void updateEnergy();
    void dailyReset(int now);

    std::vector<ZQIslandInfo*> _islands;
    std::vector<ZQUserChapter*> _chapters;
    PetsManager* _petsManager = nullptr;
    ItemManager* _itemManager = nullptr;
    int _dailyReceiveChicken = 0;
    int _totalFoodTime = 0;
    int _foodTime = 0;
    int _level = 0;
    std::string _username;
    int _vip = 0;
    int _ppid = 0;
    int _gender = 0;
    int _photo = 0;
    int _exp = 0;
    int _gcoin = 0;
    int _food = 0;
    int _gems = 0;
    int _heart = 0;
    int _chicken = 0;
    int _maxChicken = 0;
    int _shield = 0;
    bool _chickenTickStarted = false;
    std::optional<int> _energyCaughtUpFrom;
    int _currentWork = 0;
    int _newuser = 0;

#define ZQ_ACCOUNT_V(Type, Name, member, init) Type _##member = init;
#define ZQ_ACCOUNT_M(Type, Name, member) Type* _##member = nullptr;
#define ZQ_ACCOUNT_B(Name, member) ZQUserBuilding* _##member = nullptr;
    ZQ_ACCOUNT_VIRTUAL_FIELDS(ZQ_ACCOUNT_V, ZQ_ACCOUNT_M, ZQ_ACCOUNT_B, ZQ_ACCOUNT_V)
#undef ZQ_ACCOUNT_V
#undef ZQ_ACCOUNT_M
#undef ZQ_ACCOUNT_B
};

/** The player's own account; null until the account manager makes it. */
extern ZQAccount* myAccount;
/** The visited player's account during a visit; null otherwise. */
extern ZQAccount* visitAccount;
