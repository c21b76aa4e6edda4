// World, quest and task table schemas: chapters, quests, events, event types, tasks, achievements, game functions, clouds.
#pragma once

#include <string>

#include "Foundation/JsonMsg.h"

namespace GameData {

/** Whether a chapter may be entered, from its academylevel and the island's academy. */
enum class ChapterEntry {
    Allowed,
    AcademyTooLow,  // "TXT_CHAPTER_ACADEMYLEVEL_TIPS"
    NotOpen,        // academylevel 101 or more: "TXT_CHAPTER_NOT_OPEN_TIPS"
};

/**
 * Below 101 the entry passes when the island has no academy or its academy reaches
 * `required`; 101 or more marks a chapter that is not open yet.
 */
ChapterEntry chapterEntry(int32_t required, bool hasAcademy, int academyLevel);

// "res/sc/chapter.sc": kingdoms of the world map, islands of the home map; both row types stand outside.
#define GD_Island(F)                           \
    F(Text, name, "name")                      \
    F(Int, cpid, "cpid")                       \
    F(Int, get1type, "get1type")               \
    F(IntArray, unlockchapter, "unlockchapter") \
    F(Int, get1value, "get1value")             \
    F(Int, get2value, "get2value")             \
    F(IntArray, quest, "quest")                \
    F(Text, intro, "intro")                    \
    F(Int, academylevel, "academylevel")       \
    F(Int, get3id, "get3id")                   \
    F(Int, get2type, "get2type")               \
    F(Int, get3value, "get3value")             \
    F(Int, get1id, "get1id")                   \
    F(Int, get2id, "get2id")                   \
    F(Int, type, "type")                       \
    F(TextArray, cloud, "cloud")               \
    F(Int, get3type, "get3type")

class Island : public msg_t {
public:
    GAMEDATA_ROW(Island, "Island", GD_Island)
    ChapterEntry entry(bool hasAcademy, int academyLevel) const {
        return chapterEntry(academylevel, hasAcademy, academyLevel);
    }
};

#define GD_Kingdom(F)                          \
    F(Int, get2id, "get2id")                   \
    F(Text, name, "name")                      \
    F(Int, cpid, "cpid")                       \
    F(Int, get1value, "get1value")             \
    F(Text, treasure, "treasure")              \
    F(Int, get1type, "get1type")               \
    F(IntArray, unlockchapter, "unlockchapter") \
    F(Int, boss, "boss")                       \
    F(Int, get2value, "get2value")             \
    F(IntArray, quest, "quest")                \
    F(Text, intro, "intro")                    \
    F(Int, academylevel, "academylevel")       \
    F(Int, get3id, "get3id")                   \
    F(Int, get2type, "get2type")               \
    F(Int, get3value, "get3value")             \
    F(Int, get1id, "get1id")                   \
    F(Int, bulb, "bulb")                       \
    F(Int, kidnap, "kidnap")                   \
    F(Int, type, "type")                       \
    F(TextArray, cloud, "cloud")               \
    F(Int, get3type, "get3type")

class Kingdom : public msg_t {
public:
    GAMEDATA_ROW(Kingdom, "Kingdom", GD_Kingdom)
    ChapterEntry entry(bool hasAcademy, int academyLevel) const {
        return chapterEntry(academylevel, hasAcademy, academyLevel);
    }
};

#define GD_s_chapter(F)                    \
    F(RowArray<Kingdom>, kingdom, "kingdom") \
    F(RowArray<Island>, island, "island")

class s_chapter : public msg_t {
public:
    GAMEDATA_ROW(s_chapter, "s_chapter", GD_s_chapter)
};

// "res/sc/quest.sc": one row per quest; usetime in seconds.
#define GD_s_quest_MQuest(F)                \
    F(Int, sort, "sort")                    \
    F(Int, eventmode, "eventmode")          \
    F(IntArray, founditems, "founditems")   \
    F(Text, name, "name")                   \
    F(Int, cpid, "cpid")                    \
    F(Int, level, "level")                  \
    F(Int, price, "price")                  \
    F(Int, treasure, "treasure")            \
    F(TextArray, rsbackgroud, "rsbackgroud") \
    F(Int, boss, "boss")                    \
    F(Int, paymode, "paymode")              \
    F(IntArray, foundpets, "foundpets")     \
    F(Int, qiid, "qiid")                    \
    F(Int, bulb, "bulb")                    \
    F(Int, usetime, "usetime")              \
    F(Int, kidnap, "kidnap")
#define GD_s_quest(F) F(RowArray<MQuest>, quest, "quest")

class s_quest : public msg_t {
public:
    class MQuest : public msg_t {
    public:
        GAMEDATA_ROW(MQuest, "MQuest", GD_s_quest_MQuest)

        /** The background art: the first background element up to its first ",", empty without elements. */
        std::string backgroundArt() const;
        /**
         * The route length: the first background element must be exactly "art,length" with the
         * length a finite number in hundredths ("bg,250" gives 2.5); anything else gives 0.
         */
        double routeLength() const;
        /** Requests name the quest's events by their user-event id (eventmode 1) or by their event id. */
        bool addressesByUserEvent() const { return eventmode == 1; }
    };
    GAMEDATA_ROW(s_quest, "s_quest", GD_s_quest)
};

// "res/sc/event.sc": one row per event that can fire on a quest.
#define GD_s_event_Event(F)          \
    F(Int, tkid, "tkid")             \
    F(Int, etid, "etid")             \
    F(IntArray, stid, "stid")        \
    F(Int, get1type, "get1type")     \
    F(Int, get3type, "get3type")     \
    F(IntArray, gfid, "gfid")        \
    F(Int, eiid, "eiid")             \
    F(Int, qiid, "qiid")             \
    F(Int, get2type, "get2type")     \
    F(Int, get1id, "get1id")         \
    F(Int, get2id, "get2id")         \
    F(IntArray, riid, "riid")        \
    F(Int, get3id, "get3id")         \
    F(Int, location, "location")
#define GD_s_event(F) F(RowArray<Event>, event, "event")

class s_event : public msg_t {
public:
    class Event : public msg_t {
    public:
        GAMEDATA_ROW(Event, "Event", GD_s_event_Event)

        /** The story line at `index`; a missing index reads as 0. */
        int32_t storyAt(int index) const;
        /** The listed game functions and researches unlock when the event reaches states 2 to 4. */
        static bool unlocksAtState(int state) { return state >= 2 && state <= 4; }
    };
    GAMEDATA_ROW(s_event, "s_event", GD_s_event)
};

// "res/sc/eventType.sc": the adventure runner plays an event by its type's unkey.
#define GD_s_eventType_EventType(F) \
    F(Int, etid, "etid")            \
    F(Text, rsbase, "rsbase")       \
    F(Text, unkey, "unkey")         \
    F(Int, trigger, "trigger")
#define GD_s_eventType(F) F(RowArray<EventType>, eventType, "eventType")

class s_eventType : public msg_t {
public:
    class EventType : public msg_t {
    public:
        GAMEDATA_ROW(EventType, "EventType", GD_s_eventType_EventType)
    };
    GAMEDATA_ROW(s_eventType, "s_eventType", GD_s_eventType)
};

/** The daily counters that a daily task's unkey names. */
enum class DailyCounter {
    None,
    Arena,
    FeedMyPets,
    WaterFriendsField,
    FeedFriendsPets,
    SendHearts,
    SendChicken,
    KingdomAdventure,
    IslandAdventure,
    ReceiveChicken,
    TillField,
    ResearchItem,
    TamePets,
    GoTravel,
};

// "res/sc/task.sc": one row per daily or challenge task.
#define GD_s_task_Task(F)                  \
    F(Int, pvalue, "pvalue")               \
    F(Int, get1type, "get1type")           \
    F(Int, ttid, "ttid")                   \
    F(Int, targetvalue, "targetvalue")     \
    F(Int, get2id, "get2id")               \
    F(Int, get3id, "get3id")               \
    F(Text, unkey, "unkey")                \
    F(Int, get1value, "get1value")         \
    F(Int, everday, "everday")             \
    F(Int, state, "state")                 \
    F(Int, get2value, "get2value")         \
    F(Int, sort, "sort")                   \
    F(Int, targettype, "targettype")       \
    F(Int, tkid, "tkid")                   \
    F(Int, premise, "premise")             \
    F(Text, name, "name")                  \
    F(Text, target, "target")              \
    F(Int, targetid, "targetid")           \
    F(Int, get3type, "get3type")           \
    F(Text, countfield, "countfield")      \
    F(Int, get2type, "get2type")           \
    F(Int, get1id, "get1id")               \
    F(Int, guide, "guide")                 \
    F(Int, get3value, "get3value")
#define GD_s_task(F) F(RowArray<Task>, task, "task")

class s_task : public msg_t {
public:
    class Task : public msg_t {
    public:
        GAMEDATA_ROW(Task, "Task", GD_s_task_Task)

        /** Only rows with state 0 are offered, daily and challenge tasks alike. */
        bool isOffered() const { return state == 0; }
        bool isDaily() const { return everday == 1; }
        /** Premise 9054 hides a challenge task for good. */
        bool isNeverShown() const { return premise == 9054; }
        /** The store-comment task is never complete by the target test. */
        bool isStoreComment() const { return unkey == "TAS_STORE_COMMENT"; }
        /** The counter of today's progress that the unkey names; any other key counts nothing. */
        DailyCounter dailyCounter() const;
        /** A daily task is done when its counter reaches targetvalue. */
        bool isDailyDone(int32_t counterValue) const { return counterValue >= targetvalue; }
    };
    GAMEDATA_ROW(s_task, "s_task", GD_s_task)
};

/** The user counters an achievement of count type 9501 may name. */
enum class UserCounter {
    None,
    PayDollar,
    BuyGems,
    BuyHeart,
    BuyChicken,
    LoginDay,
    LoginConDay,
    LootGcoin,
    LootFood,
    PvpWin,
    DefenseWin,
    InUser,
    InUserOk,
    InUserUse,
    CleanBarrier,
};

// "res/sc/achievement.sc": one row per achievement with three star stages.
#define GD_s_achievement_Achievement(F) \
    F(Int, sort, "sort")                \
    F(Int, reward1, "reward1")          \
    F(Int, reward2, "reward2")          \
    F(Int, reward3, "reward3")          \
    F(Text, name, "name")               \
    F(Text, countvalue, "countvalue")   \
    F(Text, intro, "intro")             \
    F(Int, counttype, "counttype")      \
    F(Int, acid, "acid")                \
    F(Int, target2, "target2")          \
    F(Int, target3, "target3")          \
    F(Int, target1, "target1")
#define GD_s_achievement(F) F(RowArray<Achievement>, achievement, "achievement")

class s_achievement : public msg_t {
public:
    class Achievement : public msg_t {
    public:
        GAMEDATA_ROW(Achievement, "Achievement", GD_s_achievement_Achievement)

        /** For count type 9501: the user counter countvalue names; an unknown name never progresses. */
        UserCounter userCounter() const;
        /** For count types 9502 and 9505: countvalue as a decimal id, -1 when it is not one. */
        int32_t countedId() const;
    };
    GAMEDATA_ROW(s_achievement, "s_achievement", GD_s_achievement)
};

// "res/sc/gameFunction.sc": features ask by unkey ("FUNCTION_...") whether they are unlocked.
#define GD_s_gameFunction_GameFunction(F) \
    F(Text, target, "target")             \
    F(Int, show, "show")                  \
    F(Int, gfid, "gfid")                  \
    F(Int, state, "state")                \
    F(Text, viptips, "viptips")           \
    F(Text, unkey, "unkey")
#define GD_s_gameFunction(F) F(RowArray<GameFunction>, gameFunction, "gameFunction")

class s_gameFunction : public msg_t {
public:
    class GameFunction : public msg_t {
    public:
        GAMEDATA_ROW(GameFunction, "GameFunction", GD_s_gameFunction_GameFunction)
    };
    GAMEDATA_ROW(s_gameFunction, "s_gameFunction", GD_s_gameFunction)
};

// Registered but never loaded: the town's clouds come from the chapters.
#define GD_s_cloud_Cloud(F)   \
    F(Text, rsbase, "rsbase") \
    F(Int, ciid, "ciid")
#define GD_s_cloud(F) F(RowArray<Cloud>, cloud, "cloud")

class s_cloud : public msg_t {
public:
    class Cloud : public msg_t {
    public:
        GAMEDATA_ROW(Cloud, "Cloud", GD_s_cloud_Cloud)
    };
    GAMEDATA_ROW(s_cloud, "s_cloud", GD_s_cloud)
};

}  // namespace GameData
