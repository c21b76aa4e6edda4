// The 47 schemas: registry order, complete and damaged tables for every schema, and tables written out by hand.
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Foundation/ScDataManager.h"
#include "support/tables/TableFixtures.h"

namespace {

using namespace GameData;
using engine::test::tables::Damage;
using engine::test::tables::TableWriter;

// Runs every registered schema through the decoder, first with generated tables and then with
// tables written by hand. The generated tests go through forEachSchema, which calls a templated
// lambda once per schema class, and use TableWriter to produce text together with the row or error
// to expect. The hand-written tests state key names, kinds and messages literally, so they do not
// depend on that generator. Decoding goes through the one dispatcher returned here, which throws
// on bad input, and a decoded table lives only as long as its holder.
const msg_dispatcher_t& dispatcher() { return ScDataManager::getMsgDispatcher(); }

// Returns the message of the failed decode, or empty text when decoding succeeds, so a case that
// wrongly decodes shows up as a mismatch. Exceptions of other kinds pass through and fail the
// test. The dispatcher is called directly because ScDataManager::reloadJsonFile turns the
// exception into a log line.
std::string errorOf(std::string_view text) {
    try {
        dispatcher().dispatch(text);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

/** Runs `check.template operator()<S>(name)` for every schema class. */
template <class Check>
void forEachSchema(Check&& check) {
// The schema list applies this macro to each class, passing the type as template argument and its
// name as text. The template keyword is required because the type of check is itself a template
// parameter.
#define RUN_FOR_SCHEMA(schema) check.template operator()<schema>(#schema);
    GAMEDATA_SCHEMAS(RUN_FOR_SCHEMA)
#undef RUN_FOR_SCHEMA
}

// The comparison covers order as well as content. A schema that is added, removed or moved has to
// change here too, and the count of 47 in the next test follows the number of schemas.
TEST(TableSchemas, RegistryListsTheSchemasInOrder) {
    const std::vector<std::string> expected = {
        "s_windowSizeConf", "s_controlConf",   "s_language",     "s_fingerprint",     "s_base",
        "s_petsInfo",       "s_petsFeed",      "s_petsFeedcd",   "s_petsClass",       "s_petsBreed",
        "s_goodsInfo",      "s_goodsClass",    "s_announce",     "s_achievement",     "s_building",
        "s_buildingType",   "s_cloud",         "s_event",        "s_chapter",         "s_eventType",
        "s_userLevel",      "s_task",          "s_story",        "s_researchType",    "s_researchLevel",
        "s_researchInfo",   "s_petsSkill",     "s_itemInfo",     "s_itemType",        "s_petsMastery",
        "s_peopleInfo",     "s_itemsEffect",   "s_sayInfo",      "s_quest",           "s_gameFunction",
        "s_message",        "s_messageTemplate", "s_petsLove",   "s_giftInvite",      "s_giftLogin",
        "s_chatroom",       "s_lotteryType",   "s_symbol",       "s_guildLevel",      "s_petsskillType",
        "s_activity",       "s_activityGoals"};
    EXPECT_EQ(dispatcher().names(), expected);
}

TEST(TableSchemas, EveryKeyOfEverySchemaDecodesIntoItsField) {
    int schemas = 0;
    forEachSchema([&]<class S>(const char* name) {
        ++schemas;
        // Both key orders must give the same table, since the order of members in a JSON object
        // carries no meaning for the decoder.
        for (const bool reversed : {false, true}) {
            S expected;
            TableWriter writer;
            writer.reversed = reversed;
            // The row goes in with its defaults and is filled while the text is written, so text
            // and expected values come from the same pass. It can only be compared after this
            // call.
            const std::string text = writer.document(expected);
            auto holder = dispatcher().dispatch(text);
            // The holder knows only the base message type; a null result here means that the name
            // is registered with a different class.
            const S* decoded = holder.template as<S>();
            ASSERT_NE(decoded, nullptr) << name << " built another class";
            engine::test::tables::expectSameRow(*decoded, expected, name);
            // Whole tables are copied by value into the keeper's store.
            const S copy = *decoded;
            // Letting go of the table before the second comparison shows that the copy owns its
            // contents. The decoded pointer must not be used from here on.
            holder = {};
            engine::test::tables::expectSameRow(copy, expected, name);
        }
    });
    // Guards against a schema list that has become shorter, which would otherwise just skip
    // classes and still pass.
    EXPECT_EQ(schemas, 47);
}

TEST(TableSchemas, EveryDamagedFieldIsNamedWithItsStream) {
    forEachSchema([&]<class S>(const char* name) {
        for (const Damage damage : {Damage::Value, Damage::Element}) {
            // The number of fields is known only once the writer has walked the table, so the loop
            // has no upper bound of its own. Each round spoils one position, and the first
            // position past the last visited field ends it.
            for (int at = 0;; ++at) {
                S ignored;
                // A fresh writer for each position keeps the visited count and the expected error
                // from carrying over.
                TableWriter writer;
                writer.damage = damage;
                writer.damageAt = at;
                const std::string text = writer.document(ignored);
                if (at >= writer.visited) break;
                if (writer.expectedError.empty()) continue;  // no element to spoil in this field
                // The generated message names the class that owns the field, the key and the
                // expected kind, and has to match word for word.
                EXPECT_EQ(errorOf(text), writer.expectedError) << name << " field " << at;
            }
        }
    });
}

TEST(TableSchemas, WithEveryKeyWrongTheFirstInSchemaOrderIsNamed) {
    auto check = [&]<class R>() {
        // With each key holding a wrong kind, the error shows which key the parser reads first,
        // since it throws at the first mismatch and never reaches the others.
        const std::string text = engine::test::tables::allKeysWrong<R>();
        rapidjson::Document document;
        document.Parse(text.c_str());
        // A broken generated text would say nothing about key order, so the check stops here for
        // this row type.
        ASSERT_TRUE(document.IsObject());
        R row;
        std::string error;
        try {
            // The row parses itself without the dispatcher, because nested row types have no
            // registered name under which they could be dispatched.
            row.parse(document);
        } catch (const std::runtime_error& e) {
            error = e.what();
        }
        std::string expected;
        R::forEachField([&](const char* key, auto member) {
            using M = engine::test::tables::FieldType<R, decltype(member)>;
            // Fields are visited in schema order, and only the first one sets the expectation;
            // later visits find it filled and leave it alone.
            if (expected.empty()) {
                expected = engine::test::tables::fieldNeeded(R::kStream, key, engine::test::tables::kindWord<M>());
            }
        });
        EXPECT_EQ(error, expected);
    };
    // The row types of a schema are checked one by one, so nested classes get the same test as the
    // rows that contain them.
    forEachSchema([&]<class S>(const char*) { engine::test::tables::forEachRowType<S>(check); });
}

// Key orders written out from the table descriptions; they decide which of several wrong keys is reported.
TEST(TableSchemas, KeyOrdersOfTheLargeRows) {
    // Copies a key list into a vector of strings, so that lists of different lengths can all be
    // compared with a literal and printed on failure.
    auto keys = [](const auto& list) { return std::vector<std::string>(list.begin(), list.end()); };
    EXPECT_EQ(keys(s_petsInfo::PetsInfo::kKeys),
              (std::vector<std::string>{
                  "rshit",     "rsskilltargeteffect", "foundcpid",   "intro",      "evolveiiid",    "changecolor",
                  "skillintro", "rsphoto",            "speed",       "psid",       "tameiiid",      "rstrike",
                  "petno",     "rsicon",              "excel",       "cantame",    "psidlevel",     "attack",
                  "health",    "rsbullet",            "pqid",        "effectlocation", "star",      "skilllocation",
                  "trait",     "tamevalue",           "evolvevalue", "maxlevel",   "pbid",          "attackwait",
                  "name",      "piid",                "foundqiid",   "work",       "prepiid",       "rsskillbulleteffect",
                  "heartmax",  "skillpoint",          "heartmin",    "nextpiid",   "where"}));
    // The position of a key decides the report: if both maxgcoin and btid are wrong in one
    // building, the error names maxgcoin, the first in this list.
    EXPECT_EQ(keys(s_building::Building::kKeys),
              (std::vector<std::string>{"maxgcoin", "maxfood", "height", "paymode", "sell", "width", "buildingid",
                                        "lattice", "pets", "ppid", "buildtime", "rsbase", "cancollect", "price",
                                        "ripetime", "sound", "rsbreak", "level", "yield", "academylevel", "exp",
                                        "turf", "btid"}));
    EXPECT_EQ(keys(s_goodsInfo::GoodsInfo::kKeys),
              (std::vector<std::string>{"get1type", "get2day", "paymode", "cooldown", "get2id", "get3id", "gcid",
                                        "oldprice", "get1value", "goodsid", "recommend", "get2value", "icon", "sort",
                                        "get3mode", "oldproductid", "price", "state", "productid", "get2mode", "name",
                                        "get3type", "intro", "get2type", "get1id", "get3value"}));
    EXPECT_EQ(keys(s_itemInfo::ItemInfo::kKeys),
              (std::vector<std::string>{"buyprice", "foundcpid", "intro", "value3mode", "battle", "value3type",
                                        "value1mode", "name", "value2type", "value3", "value2", "value1",
                                        "sellprice", "iiid", "sort", "value1type", "value1id", "value3id",
                                        "value2mode", "buildingid", "icon", "battletarget", "foundqiid", "itid",
                                        "cooldown", "value2id", "researchriid"}));
    EXPECT_EQ(keys(Kingdom::kKeys),
              (std::vector<std::string>{"get2id", "name", "cpid", "get1value", "treasure", "get1type",
                                        "unlockchapter", "boss", "get2value", "quest", "intro", "academylevel",
                                        "get3id", "get2type", "get3value", "get1id", "bulb", "kidnap", "type",
                                        "cloud", "get3type"}));
    EXPECT_EQ(keys(s_task::Task::kKeys),
              (std::vector<std::string>{"pvalue", "get1type", "ttid", "targetvalue", "get2id", "get3id", "unkey",
                                        "get1value", "everday", "state", "get2value", "sort", "targettype", "tkid",
                                        "premise", "name", "target", "targetid", "get3type", "countfield",
                                        "get2type", "get1id", "guide", "get3value"}));
    // The order is not numeric: FONT_SIZE_20 is read first and FONT_SIZE_18 last. Sorting the list
    // would change which error is reported.
    EXPECT_EQ(keys(s_controlConf::FontSize::kKeys),
              (std::vector<std::string>{"FONT_SIZE_20", "FONT_SIZE_30", "FONT_SIZE_17", "FONT_SIZE_16", "FONT_SIZE_15",
                                        "FONT_SIZE_14", "FONT_SIZE_24", "FONT_SIZE_19", "FONT_SIZE_18"}));
}

// Decodes the text and returns a reference into the table that the caller's holder keeps alive.
// The reference ends with the next assignment to that holder, so all checks on one table must come
// before the next call with the same holder. A table of another class throws instead of returning
// a null reference.
template <class S>
const S& decodeAs(MyAutoReleaseObj<msg_t>& holder, const std::string& text) {
    holder = dispatcher().dispatch(text);
    const S* table = holder.as<S>();
    if (table == nullptr) throw std::logic_error("decoded another schema");
    return *table;
}

// Tables written by hand after the descriptions: field names and kinds are checked by name here.
TEST(TableSchemas, StartUpTablesByHand) {
    // One holder serves all tables in turn, and each decode replaces the table before it.
    MyAutoReleaseObj<msg_t> h;
    const auto& base = decodeAs<s_base>(h, R"({"s_base":{"base":{"lsip":"127.0.0.1","port":8001,"chid":7}}})");
    EXPECT_EQ(base.base.lsip, "127.0.0.1");
    EXPECT_EQ(base.base.port, 8001);
    EXPECT_EQ(base.base.chid, 7);

    const auto& windows = decodeAs<s_windowSizeConf>(h, R"({"s_windowSizeConf":{
        "normalDialog":{"closeButtonPosition":"300,200","titlePosY":"240","color":"0,0,0,128","titleSize":"200,40"},
        "middleNormalWindow":{"spriteBGFrameName":"bg.png"}}})");
    EXPECT_EQ(windows.normalDialog.closeButtonPosition, "300,200");
    EXPECT_EQ(windows.normalDialog.titlePosY, "240");
    EXPECT_EQ(windows.normalDialog.color, "0,0,0,128");
    EXPECT_EQ(windows.normalDialog.titleSize, "200,40");
    EXPECT_EQ(windows.middleNormalWindow.spriteBGFrameName, "bg.png");
    // A window that the text leaves out altogether is not an error and keeps the default of each
    // field.
    engine::test::tables::expectDefaults(windows.bigNormalWindow, "bigNormalWindow");

    const auto& controls = decodeAs<s_controlConf>(h, R"({"s_controlConf":{
        "btnSize":{"BUTTON_SIZE_166X64":"166,64","BUTTON_SIZE_138X47":"138,47"},
        "fontColor":{"FONT_COLOR_FOUR":"1,2,3"},"fontSize":{"FONT_SIZE_18":18}}})");
    EXPECT_EQ(controls.btnSize.BUTTON_SIZE_166X64, "166,64");
    EXPECT_EQ(controls.btnSize.BUTTON_SIZE_138X47, "138,47");
    EXPECT_EQ(controls.fontColor.FONT_COLOR_FOUR, "1,2,3");
    EXPECT_EQ(controls.fontSize.FONT_SIZE_18, 18);
    // An absent integer reads as -1, which keeps it apart from a zero given in the table.
    EXPECT_EQ(controls.fontSize.FONT_SIZE_20, -1);

    const auto& languages = decodeAs<s_language>(h, R"({"s_language":{"language":[
        {"sort":2,"language":["zh-Hant","zh-TW"],"show":1,"rmid":4,"lgkey":"tw","icon":"tw.png"}]}})");
    ASSERT_EQ(languages.language.size(), 1u);
    // Refers into the decoded table, so it is valid only until the holder takes the next one.
    const auto& tw = languages.language[0];
    EXPECT_EQ(tw.sort, 2);
    EXPECT_EQ(tw.language, (std::vector<std::string>{"zh-Hant", "zh-TW"}));
    EXPECT_EQ(tw.show, 1);
    EXPECT_EQ(tw.rmid, 4);
    EXPECT_EQ(tw.lgkey, "tw");
    EXPECT_EQ(tw.icon, "tw.png");

    const auto& print = decodeAs<s_fingerprint>(h, R"({"s_fingerprint":{"files":[{"sha":"ab12","file":"res/sc/a.sc"}],"sha":"ff"}})");
    ASSERT_EQ(print.files.size(), 1u);
    EXPECT_EQ(print.files[0].sha, "ab12");
    EXPECT_EQ(print.files[0].file, "res/sc/a.sc");
    EXPECT_EQ(print.sha, "ff");
    // The sha beside the list belongs to the table itself and is separate from the one in each
    // file row; version is absent and stays at -1.
    EXPECT_EQ(print.version, -1);
}

TEST(TableSchemas, CatalogueTablesByHand) {
    MyAutoReleaseObj<msg_t> h;
    const auto& feeds = decodeAs<s_petsFeed>(h, R"({"s_petsFeed":{"petsFeed":[
        {"pfid":3,"rules":{"food":[10,20],"num":[3,3],"exp":[0,50]}},{"pfid":4}]}})");
    ASSERT_EQ(feeds.petsFeed.size(), 2u);
    EXPECT_EQ(feeds.petsFeed[0].rules.food, (std::vector<int32_t>{10, 20}));
    EXPECT_EQ(feeds.petsFeed[0].rules.num, (std::vector<int32_t>{3, 3}));
    EXPECT_EQ(feeds.petsFeed[0].rules.exp, (std::vector<int32_t>{0, 50}));
    // Without a rules object the three lists exist but are empty, so code that reads them has to
    // expect zero entries.
    EXPECT_TRUE(feeds.petsFeed[1].rules.food.empty());

    const auto& breeds = decodeAs<s_petsBreed>(h, R"({"s_petsBreed":{"petsBreed":[
        {"pbid":11,"say":{"PET_SAY_TAME_HAPPY":"T1","PET_SAY_HOME_LIVE_HOUSE":"T5"},"nowalk":[1,2]}]}})");
    const auto& breed = breeds.petsBreed.at(0);
    EXPECT_EQ(breed.say.PET_SAY_TAME_HAPPY, "T1");
    EXPECT_EQ(breed.say.PET_SAY_HOME_LIVE_HOUSE, "T5");
    // An absent text becomes an empty string, not an error.
    EXPECT_EQ(breed.say.PET_SAY_HOME_FREEING, "");
    EXPECT_EQ(breed.nowalk, (std::vector<int32_t>{1, 2}));

    const auto& skills = decodeAs<s_petsSkill>(h, R"({"s_petsSkill":{"petsSkill":[{"psid":5,"cooldown":3000,
        "effect":[{"unkey":"PETS_SKILL_TYPE_HEAL","value1":[100,200],"mode1":1}],"icon":"s.png"},null]}})");
    ASSERT_EQ(skills.petsSkill.size(), 2u);
    EXPECT_EQ(skills.petsSkill[0].effect.at(0).unkey, "PETS_SKILL_TYPE_HEAL");
    EXPECT_EQ(skills.petsSkill[0].effect.at(0).value1, (std::vector<int32_t>{100, 200}));
    // A null in the list still takes up a place and becomes a row of defaults, so the rows after
    // it keep their positions.
    EXPECT_EQ(skills.petsSkill[1].psid, -1);
    EXPECT_TRUE(skills.petsSkill[1].effect.empty());

    const auto& buildings = decodeAs<s_building>(h, R"({"s_building":{"building":[
        {"buildingid":2001,"btid":20,"sound":{"pickup":"up.mp3","place":"down.mp3"},"lattice":"1,1;1,0"},{"buildingid":2002}]}})");
    EXPECT_EQ(buildings.building.at(0).sound.pickup, "up.mp3");
    EXPECT_EQ(buildings.building.at(0).sound.place, "down.mp3");
    EXPECT_EQ(buildings.building.at(0).lattice, "1,1;1,0");
    // A missing nested object behaves like a missing field: its texts are empty and can be read
    // without a check.
    EXPECT_EQ(buildings.building.at(1).sound.pickup, "");
    EXPECT_EQ(buildings.building.at(1).btid, -1);

    const auto& chapters = decodeAs<s_chapter>(h, R"({"s_chapter":{"island":[
        {"cpid":1,"quest":[101,102],"cloud":["c1"],"academylevel":3}]}})");
    // The two chapter lists are independent, and leaving one out gives an empty list.
    EXPECT_TRUE(chapters.kingdom.empty());
    EXPECT_EQ(chapters.island.at(0).quest, (std::vector<int32_t>{101, 102}));
    EXPECT_EQ(chapters.island.at(0).cloud, std::vector<std::string>{"c1"});

    const auto& effects = decodeAs<s_itemsEffect>(h, R"({"s_itemsEffect":{"itemsEffect":[{"iiid":3001,"effecttype":2,"rsskilltargeteffect":["fx"]}]}})");
    EXPECT_EQ(effects.itemsEffect.at(0).iiid, 3001);
    EXPECT_EQ(effects.itemsEffect.at(0).rsskilltargeteffect, std::vector<std::string>{"fx"});

    // This table holds plain lists instead of rows, with member and exp running in parallel by
    // position.
    const auto& guild = decodeAs<s_guildLevel>(h, R"({"s_guildLevel":{"member":[10,20],"exp":[0,100]}})");
    EXPECT_EQ(guild.member, (std::vector<int32_t>{10, 20}));
    EXPECT_EQ(guild.exp, (std::vector<int32_t>{0, 100}));
    EXPECT_EQ(guild.max, -1);

    const auto& announces = decodeAs<s_announce>(h, R"({"s_announce":{"announce":[{"annid":9,"goto":"FUNCTION_SHOP","gotoid1":5}]}})");
    // The JSON key is goto, a reserved word in C++, so the field carries a trailing underscore
    // while the key and the error messages keep the plain name.
    EXPECT_EQ(announces.announce.at(0).goto_, "FUNCTION_SHOP");
    EXPECT_EQ(announces.announce.at(0).gotoid1, 5);

    const auto& people = decodeAs<s_peopleInfo>(h, R"({"s_peopleInfo":{"peopleInfo":[{"ppid":1,"face":["f1"],
        "say":[{"home":{"SELECT_MUSIC":"M","NO_HOUSE":"N"},"buildingtips":[{"sort":3,"say":"S","face":"F"}]}]}]}})");
    // The checked access at each level makes a missing element throw instead of reading past the
    // end of a list.
    const auto& set = people.peopleInfo.at(0).say.at(0);
    EXPECT_EQ(set.home.SELECT_MUSIC, "M");
    EXPECT_EQ(set.home.NO_HOUSE, "N");
    EXPECT_EQ(set.buildingtips.at(0).sort, 3);
    EXPECT_EQ(set.buildingtips.at(0).say, "S");
    EXPECT_EQ(set.buildingtips.at(0).face, "F");

    const auto& stories = decodeAs<s_story>(h, R"({"s_story":{"story":[{"stid":1,"say":[{"say":"L","piid":4,"way":1}]}]}})");
    // The key say is used twice here, for the list of lines in a story and for the text inside
    // each line.
    EXPECT_EQ(stories.story.at(0).say.at(0).say, "L");
    EXPECT_EQ(stories.story.at(0).say.at(0).piid, 4);
}

// The name before the colons is that of the class that owns the field, not the path from the top
// of the table. A wrong rules value is therefore reported under PetsFeed, while a wrong num inside
// it is reported under Rules.
TEST(TableSchemas, StreamNamesOfTheErrorsByHand) {
    const struct {
        const char* text;
        // The word in brackets is the kind that was expected. A value that is no list at all asks
        // for Array, as with attack, while a wrong element inside a list asks for the element's
        // kind, as with the text 2 in num. Numbers are not converted: 1.5, a quoted 9 and true are
        // all refused for int32_t.
        const char* error;
    } cases[] = {
        {R"({"s_base":{"base":[1]}})", "s_base::base[Object] field needed"},
        {R"({"s_controlConf":{"fontSize":"x"}})", "s_controlConf::fontSize[Object] field needed"},
        {R"({"s_controlConf":{"fontSize":{"FONT_SIZE_30":"30"}}})", "FontSize::FONT_SIZE_30[int32_t] field needed"},
        {R"({"s_windowSizeConf":{"normalDialog":{"color":1}}})", "WindowConf::color[string] field needed"},
        {R"({"s_fingerprint":{"files":[{"file":1}]}})", "MFiles::file[string] field needed"},
        {R"({"s_petsInfo":{"petsInfo":[{"attack":{}}]}})", "PetsInfo::attack[Array] field needed"},
        {R"({"s_petsFeed":{"petsFeed":[{"rules":[]}]}})", "PetsFeed::rules[Object] field needed"},
        {R"({"s_petsFeed":{"petsFeed":[{"rules":{"num":[1,"2"]}}]}})", "Rules::num[int32_t] field needed"},
        {R"({"s_petsSkill":{"petsSkill":[{"cooldown":1.5}]}})", "PetsSkill::cooldown[int32_t] field needed"},
        {R"({"s_petsSkill":{"petsSkill":[{"effect":[{"type":"t"}]}]}})", "Effect::type[int32_t] field needed"},
        {R"({"s_building":{"building":[{"sound":"boom"}]}})", "Building::sound[Object] field needed"},
        {R"({"s_building":{"building":[{"sound":{"place":2}}]}})", "MSound::place[string] field needed"},
        {R"({"s_itemsEffect":{"itemsEffect":{}}})", "s_itemsEffect::itemsEffect[Array] field needed"},
        {R"({"s_chapter":{"kingdom":[{"treasure":1}]}})", "Kingdom::treasure[string] field needed"},
        {R"({"s_chatroom":{"chatroom":[{"charlimit":"9"}]}})", "Chatroom::charlimit[int32_t] field needed"},
        {R"({"s_peopleInfo":{"peopleInfo":[{"say":[{"home":[]}]}]}})", "Say::home[Object] field needed"},
        {R"({"s_peopleInfo":{"peopleInfo":[{"say":[{"buildingtips":[{"sort":"1"}]}]}]}})", "Bt::sort[int32_t] field needed"},
        {R"({"s_peopleInfo":{"peopleInfo":[{"say":[{"home":{"NO_HOUSE":0}}]}]}})", "Home::NO_HOUSE[string] field needed"},
        {R"({"s_userLevel":{"maxLevel":"9"}})", "s_userLevel::maxLevel[int32_t] field needed"},
        {R"({"s_guildLevel":{"max":true}})", "s_guildLevel::max[int32_t] field needed"},
        {R"({"s_announce":{"announce":[{"goto":5}]}})", "Announce::goto[string] field needed"},
        {R"({"s_story":{"story":[{"say":[{"way":"w"}]}]}})", "Say::way[int32_t] field needed"},
    };
    // The input text is printed with a mismatch because the cases share one line and could not be
    // told apart otherwise.
    for (const auto& c : cases) EXPECT_EQ(errorOf(c.text), c.error) << c.text;
}

}  // namespace
