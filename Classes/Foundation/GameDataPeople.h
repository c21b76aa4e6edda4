// People, speech-bubble, announcement, activity, activity-goal and story table schemas, with their display rules.
#pragma once

#include <cstdint>
#include <vector>

#include "Foundation/JsonMsg.h"

namespace GameData {

// "res/sc/peopleInfo.sc": one row per person; only the first speech set is used.
#define GD_s_peopleInfo_PeopleInfo_Say_Home(F) \
    F(Text, SELECT_MUSIC, "SELECT_MUSIC")      \
    F(Text, NO_HOUSE, "NO_HOUSE")
#define GD_s_peopleInfo_PeopleInfo_Say_Bt(F) \
    F(Int, sort, "sort")                     \
    F(Text, say, "say")                      \
    F(Text, face, "face")
#define GD_s_peopleInfo_PeopleInfo_Say(F) \
    F(Row<Home>, home, "home")            \
    F(RowArray<Bt>, buildingtips, "buildingtips")
#define GD_s_peopleInfo_PeopleInfo(F) \
    F(Text, rsbase, "rsbase")         \
    F(Text, rsphoto, "rsphoto")       \
    F(Text, name, "name")             \
    F(IntArray, nowalk, "nowalk")     \
    F(Text, rsicon, "rsicon")         \
    F(TextArray, face, "face")        \
    F(RowArray<Say>, say, "say")      \
    F(Text, intro, "intro")           \
    F(Int, ppid, "ppid")              \
    F(Int, type, "type")
#define GD_s_peopleInfo(F) F(RowArray<PeopleInfo>, peopleInfo, "peopleInfo")

class s_peopleInfo : public msg_t {
public:
    class PeopleInfo : public msg_t {
    public:
        class Say : public msg_t {
        public:
            class Home : public msg_t {
            public:
                GAMEDATA_ROW(Home, "Home", GD_s_peopleInfo_PeopleInfo_Say_Home)
            };
            /** A building tip: a line, the face shown while it is spoken, and its weight. */
            class Bt : public msg_t {
            public:
                GAMEDATA_ROW(Bt, "Bt", GD_s_peopleInfo_PeopleInfo_Say_Bt)
            };
            GAMEDATA_ROW(Say, "Say", GD_s_peopleInfo_PeopleInfo_Say)
        };
        GAMEDATA_ROW(PeopleInfo, "PeopleInfo", GD_s_peopleInfo_PeopleInfo)

        /** The sum of the positive tip weights of the first speech set; 0 when nothing can be drawn. */
        int64_t tipWeightTotal() const;
        /**
         * The tip that draw number `ticket` (0 <= ticket < tipWeightTotal()) falls on, as if each
         * tip were repeated as many times as its weight; null outside that range.
         */
        const Say::Bt* tipForTicket(int64_t ticket) const;
        /**
         * A random building tip, or null when the person has none to draw. `pick(n)` must
         * return a uniform draw in [0, n).
         */
        template <class Pick>
        const Say::Bt* drawBuildingTip(Pick&& pick) const {
            const int64_t total = tipWeightTotal();
            return total > 0 ? tipForTicket(pick(total)) : nullptr;
        }
    };
    GAMEDATA_ROW(s_peopleInfo, "s_peopleInfo", GD_s_peopleInfo)
};

// "res/sc/sayInfo.sc": the island's speech bubbles.
#define GD_s_sayInfo_MsayInfo(F) \
    F(Int, sort, "sort")         \
    F(Text, name, "name")        \
    F(Int, price, "price")       \
    F(Text, say, "say")          \
    F(Int, sayid, "sayid")       \
    F(Int, paymode, "paymode")   \
    F(Int, vip, "vip")           \
    F(Text, unkey, "unkey")
#define GD_s_sayInfo(F) F(RowArray<MsayInfo>, sayInfo, "sayInfo")

class s_sayInfo : public msg_t {
public:
    class MsayInfo : public msg_t {
    public:
        GAMEDATA_ROW(MsayInfo, "MsayInfo", GD_s_sayInfo_MsayInfo)
    };
    GAMEDATA_ROW(s_sayInfo, "s_sayInfo", GD_s_sayInfo)
};

// "res/sc/announce.sc": times are server seconds. The key "goto" is held as goto_.
#define GD_s_announce_Announce(F)     \
    F(Int, sort, "sort")              \
    F(Text, gotourl, "gotourl")       \
    F(Int, gotoid2, "gotoid2")        \
    F(Text, subtitle, "subtitle")     \
    F(Text, goto_, "goto")            \
    F(Text, title, "title")           \
    F(Text, content, "content")       \
    F(Int, state, "state")            \
    F(Int, starttime, "starttime")    \
    F(Int, annid, "annid")            \
    F(Int, gotoid1, "gotoid1")        \
    F(Int, endtime, "endtime")        \
    F(Int, type, "type")
#define GD_s_announce(F) F(RowArray<Announce>, announce, "announce")

class s_announce : public msg_t {
public:
    class Announce : public msg_t {
    public:
        GAMEDATA_ROW(Announce, "Announce", GD_s_announce_Announce)

        /** Listed when state is not 1 and `now` lies strictly between starttime and endtime. */
        bool isListed(int64_t now) const { return state != 1 && starttime < now && now < endtime; }
        /** List order: higher sort first, then the earlier endtime. */
        static bool showsBefore(const Announce& a, const Announce& b) {
            return a.sort != b.sort ? a.sort > b.sort : a.endtime < b.endtime;
        }
    };
    GAMEDATA_ROW(s_announce, "s_announce", GD_s_announce)
};

// "res/sc/activity.sc": times are server seconds.
#define GD_s_activity_Activity(F)              \
    F(Int, sort, "sort")                       \
    F(Text, subtitle, "subtitle")              \
    F(Text, title, "title")                    \
    F(Text, ccbires, "ccbires")                \
    F(Int, hassumcharge, "hassumcharge")       \
    F(Text, content, "content")                \
    F(Int, state, "state")                     \
    F(Int, starttime, "starttime")             \
    F(Int, isfirstbuy, "isfirstbuy")           \
    F(Int, showinoperation, "showinoperation") \
    F(Int, endtime, "endtime")                 \
    F(Int, actid, "actid")
#define GD_s_activity(F) F(RowArray<Activity>, activity, "activity")

class s_activity : public msg_t {
public:
    class Activity : public msg_t {
    public:
        GAMEDATA_ROW(Activity, "Activity", GD_s_activity_Activity)

        /** Taken when state is 0 and `now` lies between starttime and endtime, both included. */
        bool isTaken(int64_t now) const { return state == 0 && starttime <= now && now <= endtime; }
        /** List order: higher sort first, then the earlier endtime. */
        static bool showsBefore(const Activity& a, const Activity& b) {
            return a.sort != b.sort ? a.sort > b.sort : a.endtime < b.endtime;
        }
    };
    GAMEDATA_ROW(s_activity, "s_activity", GD_s_activity)
};

/** One reward card of an activity goal: type 1000 a resource, 3000 an item, 4000 a pet form. */
struct GoalReward {
    int32_t type = 0;
    int32_t id = 0;
    int32_t amount = 0;
    int32_t qualities = 0;  // for a pet: the number of qualities shown on its card
};

// "res/sc/activityGoals.sc": "goalsgets" holds a JSON array inside the text.
#define GD_s_activityGoals_ActivityGoals(F) \
    F(Int, requirecharge, "requirecharge")  \
    F(Int, sort, "sort")                    \
    F(Text, goalsgets, "goalsgets")         \
    F(Text, title, "title")                 \
    F(Int, state, "state")                  \
    F(Int, agid, "agid")                    \
    F(Int, goodsid, "goodsid")              \
    F(Int, type, "type")                    \
    F(Int, actid, "actid")
#define GD_s_activityGoals(F) F(RowArray<ActivityGoals>, activityGoals, "activityGoals")

class s_activityGoals : public msg_t {
public:
    class ActivityGoals : public msg_t {
    public:
        GAMEDATA_ROW(ActivityGoals, "ActivityGoals", GD_s_activityGoals_ActivityGoals)

        /** Only goals with state 0 are used. */
        bool isUsed() const { return state == 0; }
        /** A goal is reached once the activity's purchase sum reaches requirecharge. */
        bool isReachedBy(int64_t chargeSum) const { return chargeSum >= requirecharge; }
        /**
         * The reward cards, in order: each element of the array in "goalsgets" must be a string
         * of exactly four integers separated by ","; other elements show no card. A text that is
         * not a JSON array gives no cards.
         */
        std::vector<GoalReward> rewards() const;
    };
    GAMEDATA_ROW(s_activityGoals, "s_activityGoals", GD_s_activityGoals)
};

// Registered but never loaded: the story file is read as a plain document.
#define GD_s_story_Story_Say(F) \
    F(Text, say, "say")         \
    F(Int, ppid, "ppid")        \
    F(Int, piid, "piid")        \
    F(Int, way, "way")          \
    F(Text, face, "face")
#define GD_s_story_Story(F)     \
    F(Int, stid, "stid")        \
    F(Int, type, "type")        \
    F(RowArray<Say>, say, "say")
#define GD_s_story(F) F(RowArray<Story>, story, "story")

class s_story : public msg_t {
public:
    class Story : public msg_t {
    public:
        class Say : public msg_t {
        public:
            GAMEDATA_ROW(Say, "Say", GD_s_story_Story_Say)
        };
        GAMEDATA_ROW(Story, "Story", GD_s_story_Story)
    };
    GAMEDATA_ROW(s_story, "s_story", GD_s_story)
};

}  // namespace GameData
