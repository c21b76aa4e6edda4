// Pet table schemas: forms, feeding curves and cooldowns, classes, breeds, skills, masteries, breeding, skill-effect types.
#pragma once

#include "Foundation/JsonMsg.h"

namespace GameData {

// "res/sc/petsInfo.sc": one row per pet form; battle values per level are in hundredths.
#define GD_s_petsInfo_PetsInfo(F)                          \
    F(Text, rshit, "rshit")                                \
    F(TextArray, rsskilltargeteffect, "rsskilltargeteffect") \
    F(IntArray, foundcpid, "foundcpid")                    \
    F(Text, intro, "intro")                                \
    F(Int, evolveiiid, "evolveiiid")                       \
    F(TextArray, changecolor, "changecolor")               \
    F(Text, skillintro, "skillintro")                      \
    F(Text, rsphoto, "rsphoto")                            \
    F(Int, speed, "speed")                                 \
    F(Int, psid, "psid")                                   \
    F(Int, tameiiid, "tameiiid")                           \
    F(IntArray, rstrike, "rstrike")                        \
    F(Int, petno, "petno")                                 \
    F(Text, rsicon, "rsicon")                              \
    F(Int, excel, "excel")                                 \
    F(Int, cantame, "cantame")                             \
    F(Int, psidlevel, "psidlevel")                         \
    F(IntArray, attack, "attack")                          \
    F(IntArray, health, "health")                          \
    F(Text, rsbullet, "rsbullet")                          \
    F(Int, pqid, "pqid")                                   \
    F(Int, effectlocation, "effectlocation")               \
    F(Int, star, "star")                                   \
    F(TextArray, skilllocation, "skilllocation")           \
    F(Int, trait, "trait")                                 \
    F(Int, tamevalue, "tamevalue")                         \
    F(Int, evolvevalue, "evolvevalue")                     \
    F(Int, maxlevel, "maxlevel")                           \
    F(Int, pbid, "pbid")                                   \
    F(IntArray, attackwait, "attackwait")                  \
    F(Text, name, "name")                                  \
    F(Int, piid, "piid")                                   \
    F(IntArray, foundqiid, "foundqiid")                    \
    F(Int, work, "work")                                   \
    F(Int, prepiid, "prepiid")                             \
    F(Text, rsskillbulleteffect, "rsskillbulleteffect")    \
    F(Int, heartmax, "heartmax")                           \
    F(Int, skillpoint, "skillpoint")                       \
    F(Int, heartmin, "heartmin")                           \
    F(Int, nextpiid, "nextpiid")                           \
    F(IntArray, where, "where")
// This outer list has one entry, the array of rows; the columns are in the list above it. A new
// column goes there, while this line changes only if the table's own key or row type does.
#define GD_s_petsInfo(F) F(RowArray<PetsInfo>, petsInfo, "petsInfo")

class s_petsInfo : public msg_t {
public:
    // Several columns share their names with other tables: pbid with PetsBreed and PetsLove, psid
    // with PetsSkill. The values in attack and health are whole numbers in hundredths, so a stored
    // 1250 means 12.5. Their lengths are not tied to maxlevel by anything in this declaration, so
    // an index made from a level needs its own bounds check.
    class PetsInfo : public msg_t {
    public:
        GAMEDATA_ROW(PetsInfo, "PetsInfo", GD_s_petsInfo_PetsInfo)
    };
    GAMEDATA_ROW(s_petsInfo, "s_petsInfo", GD_s_petsInfo)
};

// "res/sc/petsFeed.sc": one feeding curve per pfid.
#define GD_s_petsFeed_PetsFeed_Rules(F) \
    F(IntArray, food, "food")           \
    F(IntArray, num, "num")             \
    F(IntArray, exp, "exp")
// Here "rules" is one nested object, held as Row<Rules>. PetsFeedcd uses the same key for a plain
// integer array, so code written for one table's rules does not fit the other's.
#define GD_s_petsFeed_PetsFeed(F) \
    F(Row<Rules>, rules, "rules") \
    F(Int, pfid, "pfid")
#define GD_s_petsFeed(F) F(RowArray<PetsFeed>, petsFeed, "petsFeed")

class s_petsFeed : public msg_t {
public:
    class PetsFeed : public msg_t {
    public:
        // food, num and exp are three independent arrays, and the declaration does not make them
        // equally long. Code that reads them with one common index must stay below the shortest
        // length.
        class Rules : public msg_t {
        public:
            GAMEDATA_ROW(Rules, "Rules", GD_s_petsFeed_PetsFeed_Rules)
        };
        // The order runs from the inside out: Rules first, then this row that holds a Rules, then
        // the table that holds an array of rows. Moving an expansion above the type it names
        // breaks the build.
        GAMEDATA_ROW(PetsFeed, "PetsFeed", GD_s_petsFeed_PetsFeed)
    };
    GAMEDATA_ROW(s_petsFeed, "s_petsFeed", GD_s_petsFeed)
};

// "res/sc/petsFeedcd.sc"
#define GD_s_petsFeedcd_PetsFeedcd(F) \
    F(IntArray, rules, "rules")       \
    F(Int, pcdid, "pcdid")            \
    F(Int, type, "type")
#define GD_s_petsFeedcd(F) F(RowArray<PetsFeedcd>, petsFeedcd, "petsFeedcd")

class s_petsFeedcd : public msg_t {
public:
    // pcdid is also a column of PetsBreed. The array is called rules, as in PetsFeed, but its
    // elements are bare integers with no named parts, so their meaning depends on position alone.
    class PetsFeedcd : public msg_t {
    public:
        GAMEDATA_ROW(PetsFeedcd, "PetsFeedcd", GD_s_petsFeedcd_PetsFeedcd)
    };
    GAMEDATA_ROW(s_petsFeedcd, "s_petsFeedcd", GD_s_petsFeedcd)
};

// "res/sc/petsBreed.sc": the five speech lines are text keys.
#define GD_s_petsBreed_PetsBreed_Say(F)                   \
    F(Text, PET_SAY_TAME_HAPPY, "PET_SAY_TAME_HAPPY")       \
    F(Text, PET_SAY_TAME_NOTHAPPY, "PET_SAY_TAME_NOTHAPPY") \
    F(Text, PET_SAY_HOME_NO_HOUSE, "PET_SAY_HOME_NO_HOUSE") \
    F(Text, PET_SAY_HOME_FREEING, "PET_SAY_HOME_FREEING")   \
    F(Text, PET_SAY_HOME_LIVE_HOUSE, "PET_SAY_HOME_LIVE_HOUSE")
#define GD_s_petsBreed_PetsBreed(F)        \
    F(Text, rsbase, "rsbase")              \
    F(Int, pfid, "pfid")                   \
    F(Int, slot2value, "slot2value")       \
    F(IntArray, nowalk, "nowalk")          \
    F(Int, slot3value, "slot3value")       \
    F(Int, cdlevel, "cdlevel")             \
    F(Int, lovelevel, "lovelevel")         \
    F(Int, slot1value, "slot1value")       \
    F(Int, fusioniiid, "fusioniiid")       \
    F(Int, pcid, "pcid")                   \
    F(Row<Say>, say, "say")                \
    F(Int, slot4value, "slot4value")       \
    F(Int, pcdid, "pcdid")                 \
    F(Int, fusionvalue, "fusionvalue")     \
    F(Int, pbid, "pbid")
#define GD_s_petsBreed(F) F(RowArray<PetsBreed>, petsBreed, "petsBreed")

class s_petsBreed : public msg_t {
public:
    // This row carries pfid, pcdid and pcid, the id columns of PetsFeed, PetsFeedcd and PetsClass,
    // and shares pbid with PetsInfo and PetsLove. The four slot values are separate members, so
    // picking one by number needs a switch, in the way needsMaterial() does it for the research
    // materials.
    class PetsBreed : public msg_t {
    public:
        // The keys double as C++ member names, so a preprocessor macro with one of these names
        // defined before this header would replace them. A breed has a single Say, whereas a
        // person in PeopleInfo has an array of them; the two classes share a name but are
        // unrelated types, kept apart by their enclosing classes.
        class Say : public msg_t {
        public:
            GAMEDATA_ROW(Say, "Say", GD_s_petsBreed_PetsBreed_Say)
        };
        GAMEDATA_ROW(PetsBreed, "PetsBreed", GD_s_petsBreed_PetsBreed)
    };
    GAMEDATA_ROW(s_petsBreed, "s_petsBreed", GD_s_petsBreed)
};

// "res/sc/petsClass.sc"
#define GD_s_petsClass_PetsClass(F) \
    F(Int, pcid, "pcid")            \
    F(Int, sort, "sort")            \
    F(Text, intro, "intro")         \
    F(Text, name, "name")
#define GD_s_petsClass(F) F(RowArray<PetsClass>, petsClass, "petsClass")

class s_petsClass : public msg_t {
public:
    // pcid is the column shared with PetsBreed; PetsInfo has no pcid, so the way from a form to
    // its class goes through the breed, by pbid and then pcid.
    class PetsClass : public msg_t {
    public:
        GAMEDATA_ROW(PetsClass, "PetsClass", GD_s_petsClass_PetsClass)
    };
    GAMEDATA_ROW(s_petsClass, "s_petsClass", GD_s_petsClass)
};

// "res/sc/petsSkill.sc": cooldowns in milliseconds; effect values per skill level.
#define GD_s_petsSkill_PetsSkill_Effect(F) \
    F(Int, mode2, "mode2")                 \
    F(Int, target, "target")               \
    F(Int, mode1, "mode1")                 \
    F(IntArray, value2, "value2")          \
    F(IntArray, value1, "value1")          \
    F(Text, unkey, "unkey")                \
    F(Int, type, "type")
#define GD_s_petsSkill_PetsSkill(F)          \
    F(Int, psid, "psid")                     \
    F(Int, cooldown, "cooldown")             \
    F(RowArray<Effect>, effect, "effect")    \
    F(Text, icon, "icon")
#define GD_s_petsSkill(F) F(RowArray<PetsSkill>, petsSkill, "petsSkill")

class s_petsSkill : public msg_t {
public:
    // A skill can hold several effects, or none when the array is empty, so readers should not
    // take the first one for granted. The cooldown belongs to the skill and not to an effect; a
    // stored 1500 is 1.5 seconds.
    class PetsSkill : public msg_t {
    public:
        // value1 and value2 are arrays with an entry per skill level, while mode1, mode2, target
        // and type are single numbers. A level can therefore change how strong an effect is, but
        // not its mode or its target.
        class Effect : public msg_t {
        public:
            GAMEDATA_ROW(Effect, "Effect", GD_s_petsSkill_PetsSkill_Effect)
        };
        GAMEDATA_ROW(PetsSkill, "PetsSkill", GD_s_petsSkill_PetsSkill)
    };
    GAMEDATA_ROW(s_petsSkill, "s_petsSkill", GD_s_petsSkill)
};

// "res/sc/petsMastery.sc": bonuses in ten-thousandths, skillcd in milliseconds.
#define GD_s_petsMastery_PetsMastery(F) \
    F(Int, star, "star")                \
    F(Int, attackwait, "attackwait")    \
    F(Int, learnlevel, "learnlevel")    \
    F(Int, learnvalue, "learnvalue")    \
    F(Int, price, "price")              \
    F(Int, damage, "damage")            \
    F(Int, paymode, "paymode")          \
    F(Int, learniiid, "learniiid")      \
    F(Int, health, "health")            \
    F(Int, skillcd, "skillcd")          \
    F(Int, pmid, "pmid")                \
    F(Text, icon, "icon")
#define GD_s_petsMastery(F) F(RowArray<PetsMastery>, petsMastery, "petsMastery")

class s_petsMastery : public msg_t {
public:
    // Two units meet in one row: a bonus of 500 ten-thousandths is 0.05, or 5 percent, while a
    // skillcd of 500 is half a second. The link to the teaching item is learniiid;
    // teachesMastery() checks only the item's type, so finding the mastery itself still takes a
    // search on this column.
    class PetsMastery : public msg_t {
    public:
        GAMEDATA_ROW(PetsMastery, "PetsMastery", GD_s_petsMastery_PetsMastery)
    };
    GAMEDATA_ROW(s_petsMastery, "s_petsMastery", GD_s_petsMastery)
};

// "res/sc/petsLove.sc": "hatch" pairs with "target" by index.
#define GD_s_petsLove_PetsLove(F)  \
    F(IntArray, target, "target")  \
    F(Int, price, "price")         \
    F(Int, time, "time")           \
    F(Int, paymode, "paymode")     \
    F(IntArray, rate, "rate")      \
    F(Int, cooldown, "cooldown")   \
    F(IntArray, hatch, "hatch")    \
    F(Int, pbid, "pbid")
#define GD_s_petsLove(F) F(RowArray<PetsLove>, petsLove, "petsLove")

class s_petsLove : public msg_t {
public:
    // Because the pairing is by position, an entry added to or removed from target needs the same
    // change at the same index of hatch. With target {11, 12} and hatch {21, 22}, 12 goes with 22;
    // dropping only 11 would pair 12 with 21. price, time and cooldown are single numbers for the
    // whole row.
    class PetsLove : public msg_t {
    public:
        GAMEDATA_ROW(PetsLove, "PetsLove", GD_s_petsLove_PetsLove)
    };
    GAMEDATA_ROW(s_petsLove, "s_petsLove", GD_s_petsLove)
};

// "res/sc/petsskillType.sc"
#define GD_s_petsskillType_PetsSkillType(F) \
    F(Int, pstid, "pstid")                  \
    F(Text, unkey, "unkey")                 \
    F(Text, icon, "icon")
// The member and the key have a small s in "skill", while the row class is PetsSkillType. C++
// names and JSON keys are both case-sensitive, so petsSkillType would be a different name.
#define GD_s_petsskillType(F) F(RowArray<PetsSkillType>, petsskillType, "petsskillType")

class s_petsskillType : public msg_t {
public:
    // Unlike PetsSkill, this row holds no effect values or cooldown, only an id, a text key and an
    // icon.
    class PetsSkillType : public msg_t {
    public:
        GAMEDATA_ROW(PetsSkillType, "PetsSkillType", GD_s_petsskillType_PetsSkillType)
    };
    GAMEDATA_ROW(s_petsskillType, "s_petsskillType", GD_s_petsskillType)
};

}  // namespace GameData
