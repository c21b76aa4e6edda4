// The demo data set's new-player tutorial: the people and choices, the stories it opens, the cartoon's pages and the tutorial town's art.
#include "TutorialAssets.h"

#include "TownAssets.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace generator {
namespace {

// The roles offered (people 5001 to 5003; 5004 is a fourth figure the cartoon's page 4 knows) and
// the two speakers of the choice panels.
constexpr int kRoles[] = {5001, 5002, 5003, 5004};
constexpr int kGuide = 5022;     // speaks beside the role choice
constexpr int kKeeper = 5023;    // speaks beside the pet choice

std::string person(int ppid, const std::string& base) {
    const std::string id = std::to_string(ppid);
    return R"({"ppid":)" + id + R"(,"type":1,"name":"PEOPLE_)" + id + R"(","intro":"PEOPLE_INTRO_)" + id +
           R"(","rsbase":")" + base + R"(","rsphoto":"people_photo_)" + id + R"(.png","say":[{"home":{"SELECT_MUSIC":"voice_)" +
           id + R"("}}],"face":[],"nowalk":[]})";
}

// A conversation of type 0: its lines as (speaker, text key); speaker 0 is the player's own figure.
std::string story(int stid, std::initializer_list<std::pair<int, const char*>> lines) {
    std::string say;
    for (const auto& [ppid, text] : lines) {
        if (!say.empty()) say += ",";
        say += R"({"way":)" + std::string(ppid == 0 ? "1" : "0") + R"(,"ppid":)" + std::to_string(ppid) +
               R"(,"piid":0,"face":"normal","say":")" + text + "\"}";
    }
    return R"({"stid":)" + std::to_string(stid) + R"(,"type":0,"say":[)" + say + "]}";
}

std::string timeline(const std::string& name, double seconds, std::initializer_list<std::pair<double, const char*>> events,
                     const std::string& next = "") {
    std::string list;
    for (const auto& [time, event] : events) {
        if (!list.empty()) list += ",";
        list += R"({"time":)" + std::to_string(time) + R"(,"name":")" + event + "\"}";
    }
    return R"({"name":")" + name + R"(","duration":)" + std::to_string(seconds) + R"(,"events":[)" + list + "]" +
           (next.empty() ? "" : R"(,"next":")" + next + "\"") + "}";
}

// A cartoon page of the design size, with the text place (tag 1234 inside 1122) pages 2 and 4 write into.
std::string page(const std::vector<std::string>& timelines, const std::string& autoPlay) {
    std::string sequences;
    for (const std::string& t : timelines) sequences += (sequences.empty() ? "" : ",") + t;
    return R"({"sceneFile":1,"root":{"class":"Node","size":[1024,576],"children":[)"
           R"({"class":"Node","tag":1122,"position":[512,100],"children":[{"class":"Node","tag":1234,"position":[0,30]}]}]},)"
           R"("sequences":[)" + sequences + "]" + (autoPlay.empty() ? "" : R"(,"autoPlay":")" + autoPlay + "\"") + "}";
}

// The ten pages: page 2 (the third) waits for a tap at its "fadeout", page 4 plays the chosen
// role's timeline and pauses at its "fadeout", page 1 may be skipped between "skip" and
// "skipover", page 9 shows its closing text.
void pages(Writer& w) {
    for (int i = 0; i < 10; ++i) {
        std::vector<std::string> timelines;
        std::string autoPlay = "play";
        if (i == 1) timelines.push_back(timeline("play", 1.0, {{0.2, "skip"}, {0.8, "skipover"}}));
        else if (i == 2) timelines.push_back(timeline("play", 1.0, {{0.5, "fadeout"}}));
        else if (i == 4) {
            for (const char* role : {"main1", "main2", "main3", "main4"}) timelines.push_back(timeline(role, 1.0, {{0.5, "fadeout"}}));
            autoPlay.clear();
        } else if (i == 5 || i == 8) timelines.push_back(timeline("play", 1.0, {{0.5, "fadeout"}}));
        else if (i == 9) timelines.push_back(timeline("play", 1.0, {{0.2, "showfont"}}));
        else timelines.push_back(timeline("play", 1.0, {}));
        w.file("res/all/scene/begining_story_" + std::to_string(i + 1) + ".ccbi", page(timelines, autoPlay));
    }
}

// A talking face with the timelines the story lines and the talk sprite run.
std::string face(int width) {
    return R"({"sceneFile":1,"root":{"class":"Node","size":[)" + std::to_string(width) + R"(,100]},"sequences":[)" +
           timeline("normal", 1.0, {}, "normal") + "," + timeline("smile", 1.0, {}) + "]}";
}

// A role's figure on its card and in the town: the card's timelines besides the figure's boxes.
std::string roleFigure() {
    return R"({"sceneFile":1,"root":{"class":"Node","size":[80,100],"children":[)"
           R"({"class":"Sprite","tag":1,"position":[0,40]},{"class":"Sprite","tag":2,"position":[0,0]}]},"sequences":[)" +
           timeline("idle_b", 1.0, {}, "idle_b") + "," + timeline("select_b", 1.0, {}) + "]}";
}

// A role's figure on an adventure's route, with the timelines the route runs.
std::string adventureFigure() {
    return R"({"sceneFile":1,"root":{"class":"Node","size":[60,100]},"sequences":[)" +
           timeline("adventure_walk", 0.5, {}, "adventure_walk") + "," + timeline("adventure_idle", 0.5, {}, "adventure_idle") +
           "," + timeline("adventure_cheer", 0.5, {}) + "," + timeline("adventure_scare_big", 0.5, {}) + "]}";
}

// The buildings the tutorial hands from the pocket to the town: item 3116 at stage 3, item 3101 at stage 12.
// Two-tile decorations (type 2004), each with its own scene file, which place on any free tiles of the island.
struct TutorialBuilding {
    int iiid;
    int buildingid;
    const char* scene;
    const char* name;
};
constexpr TutorialBuilding kTutorialBuildings[] = {
    {3116, 2511, "building_tutorial_statue.ccbi", "Keeper's statue"},
    {3101, 2512, "building_tutorial_fountain.ccbi", "Cloud fountain"},
};

void addTutorialBuildings(Files& tables, std::string& texts, Writer& w) {
    std::string items;
    std::string buildings;
    for (const TutorialBuilding& b : kTutorialBuildings) {
        const std::string iiid = std::to_string(b.iiid);
        if (!items.empty()) items += ",";
        items += R"({"iiid":)" + iiid + R"(,"itid":3001,"sort":1,"buildingid":)" + std::to_string(b.buildingid) +
                 R"(,"icon":")" + b.scene + R"(","name":"ITEM_)" + iiid + R"(","intro":"ITEM_INTRO_)" + iiid + "\"}";
        if (!buildings.empty()) buildings += ",";
        buildings += R"({"buildingid":)" + std::to_string(b.buildingid) +
                     R"(,"btid":2004,"level":1,"buildtime":0,"width":2,"height":2,"exp":5,"rsbase":")" + b.scene +
                     R"(","lattice":")" + blockedLattice(2) + "\"}";
        appendMembers(texts, R"("ITEM_)" + iiid + R"(":")" + b.name + R"(","ITEM_INTRO_)" + iiid +
                                 R"(":"A gift for your island.")");
        w.file(std::string("res/all/scene/") + b.scene, buildingScene(128, 110));
    }
    // The pocket's first tab is the one the tutorial's hand points into.
    if (std::string* types = find(tables, "itemType.sc")) {
        prependRows(*types, R"({"itid":3001,"preitid":0,"sort":0,"name":"ITEM_TYPE_BUILDING","unkey":"ITEM_TYPE_BUILDING"})");
    }
    if (std::string* rows = find(tables, "itemInfo.sc")) appendRows(*rows, items);
    if (std::string* rows = find(tables, "building.sc")) appendRows(*rows, buildings);
    appendMembers(texts, R"("ITEM_TYPE_BUILDING":"Buildings","TXT_BASE_MY_POCKET":"My pocket")");
}

// The farm account's stretch, from the pocket's third card to the first visit, and the after-tutorial guide's shop
// step: the building card 3109 with its catalogue row and building (placeable on the island's free tiles), the
// guide's task, the farmland window's scene, the invitation window's person and rewards, the shop's first-free goods.
void addFarmStretch(Files& tables, std::string& texts, Writer& w) {
    if (std::string* globals = find(tables, "globals.sc")) {
        appendMembers(*globals, R"("GLOBAL_GUIDE_RECEIVE_TASK_ID":103,"GLOBAL_NEWUSER_VISIT_UID":1002,)"
                                R"("GLOBAL_FIRST_DOWNLOAD_ALL_PETS_REWARDS":"[\"1001,50\",\"1002,2000\"]",)"
                                R"("GLOBAL_GUIDE_BYE_HEART_GOODSID":101,"GLOBAL_GOODS_FIRST_FREE_ID":"[101]")");
    }
    // The building category, first among the item types, comes with the tutorial's other buildings.
    if (std::string* items = find(tables, "itemInfo.sc")) {
        appendRows(*items, R"({"iiid":3109,"itid":3001,"sort":1,"buildingid":3901,"icon":")" + std::string(kFoodFactoryScene) +
                               R"(,idle","name":"ITEM_3109"})");
    }
    // The card's building; 2101 the invitation window's person; 2401 the shop.
    if (std::string* buildings = find(tables, "building.sc")) {
        const std::string two = blockedLattice(2);
        appendRows(*buildings, R"({"buildingid":3901,"btid":2040,"level":1,"buildtime":0,"width":2,"height":2,"rsbase":")" +
                                   std::string(kFoodFactoryScene) + R"(","lattice":")" + two + R"("},)"
                                   R"({"buildingid":2101,"btid":2041,"level":1,"buildtime":0,"width":2,"height":2,"ppid":5022,"rsbase":")" +
                                   kFoodFactoryScene + R"(","lattice":")" + two + R"("},)"
                                   R"({"buildingid":2401,"btid":2024,"level":1,"buildtime":0,"width":2,"height":2,"rsbase":")" +
                                   kFoodFactoryScene + R"(","lattice":")" + two + R"("})");
    }
    if (std::string* types = find(tables, "buildingType.sc")) {
        appendRows(*types, R"({"btid":2040,"prebtid":0,"name":"BUILDING_WINDMILL"},{"btid":2041,"prebtid":0,"name":"BUILDING_GUIDE_HOUSE"},)"
                           R"({"btid":2024,"prebtid":0,"name":"BUILDING_SHOP"})");
    }
    // The guide's person at the shop, whose opening starts the after-tutorial guide once chapter 103 is seen.
    if (std::string* functions = find(tables, "gameFunction.sc")) {
        appendRows(*functions, R"({"gfid":6030,"unkey":"FUNCTION_NPC_SHOW_JAMES","state":0,"show":1})");
    }
    if (std::string* tasks = find(tables, "task.sc")) {
        appendRows(*tasks, R"({"tkid":103,"everday":1,"state":0,"unkey":"TASK_DAILY_FEED_MY_PETS","targettype":0,"targetid":0,)"
                           R"("targetvalue":1,"get1type":1000,"get1id":1002,"get1value":100,"name":"TASK_3","target":"TASK_3_TARGET"})");
    }
    // Goods class 1502 comes with the shop's assets.
    if (std::string* goods = find(tables, "goodsInfo.sc")) {
        extendRow(*goods, "\"goodsid\":100,", R"("icon":"icon_foods.png")");
        appendRows(*goods, R"({"goodsid":101,"gcid":1502,"state":0,"sort":1,"cooldown":0,"price":20,"paymode":1001,)"
                           R"("get1type":1000,"get1id":1004,"get1value":50,"icon":"icon_heart.png","name":"GOODS_HEARTS"})");
    }
    if (std::string* stories = find(tables, "story.sc")) {
        prependRows(*stories, story(13528, {{kGuide, "STORY_13528_1"}}) + "," + story(13645, {{kGuide, "STORY_13645_1"}}) + "," +
                                  story(13529, {{kGuide, "STORY_13529_1"}}) + "," + story(13639, {{kGuide, "STORY_13639_1"}}) +
                                  "," + story(13640, {{kGuide, "STORY_13640_1"}}));
    }
    appendMembers(texts, R"("ITEM_3109":"Windmill","TASK_3":"Feed your pets","TASK_3_TARGET":"Feed your pets <$1> time",)"
                         R"("GOODS_HEARTS":"A handful of hearts",)"
                         R"("STORY_13528_1":"Fields ripen while you are away.",)"
                         R"("STORY_13645_1":"Tasks bring rewards: open your tasks.",)"
                         R"("STORY_13529_1":"Now go and see a friend's island.",)"
                         R"("STORY_13639_1":"Welcome home! The shop has a gift for you.",)"
                         R"("STORY_13640_1":"Come back to the shop whenever you like.",)"
                         R"("TXT_NEWUSER_VISIT_TITLE":"A first visit","TXT_NEWUSER_VISIT_REWARDS":"Rewards",)"
                         R"("TXT_NEWUSER_VISIT_CONTENT1":"Your island is ready.","TXT_NEWUSER_VISIT_CONTENT2":"A friend is waiting.",)"
                         R"("TXT_NEWUSER_VISIT_CONTENT3":"Visit to collect your rewards.")");
    // The farmland window's ripening, one timeline for each starting breed.
    w.file("res/all/scene/farmland_ripping_tutorial.ccbi",
           R"({"sceneFile":1,"root":{"class":"Node","size":[300,200]},"sequences":[)" + timeline("10", 1.0, {}) + "," +
               timeline("11", 1.0, {}) + "]}");
}

}  // namespace

void addTutorialAssets(Files& tables, std::string& texts, Writer& w) {
    addFarmStretch(tables, texts, w);
    if (std::string* globals = find(tables, "globals.sc")) {
        appendMembers(*globals, R"("GLOBAL_NEWUSER_DEFAULT_PEOPLE_CHOOSE":"[5001,5002,5003]",)"
                                R"("GLOBAL_NEWUSER_DEFAULT_PETS_CHOOSE":"[1001,1002]","GLOBAL_NEWUSER_BATTLE_BLOOD_MIN":30,)"
                                R"("GLOBAL_BUILD_NO_QUEUE_ID":"[3116,3101,3109]","GLOBAL_GUIDE_RESEARCH_FREE_ID":"[8102]")");
    }
    if (std::string* people = find(tables, "peopleInfo.sc")) {
        std::string rows;
        for (int i = 0; i < 4; ++i) rows += person(kRoles[i], "people_main" + std::to_string(i + 1)) + ",";
        rows += person(kGuide, "people_npc_anna") + "," + person(kKeeper, "people_npc_lee");
        appendRows(*people, rows);
    }
    if (std::string* forms = find(tables, "petsInfo.sc")) {
        for (int piid : {1001, 1002}) {
            extendRow(*forms, "\"piid\":" + std::to_string(piid) + ",", R"("intro":"PET_INTRO_)" + std::to_string(piid) + "\"");
        }
        // The starting pet of the pets stretch: a top level of 2, then two evolve items make it form 1012.
        // Both forms fight as the melee demo forms do: their hits land, their skill strikes every enemy.
        appendRows(*forms, R"({"piid":1011,"pbid":11,"petno":11,"prepiid":0,"nextpiid":1012,"star":2,"trait":1,"psid":1,)"
                           R"("attack":[1000,1200],"health":[5000,6000],"attackwait":[1000,900],"maxlevel":2,"speed":100,)"
                           R"("cantame":0,"evolveiiid":3201,"evolvevalue":2,"name":"PET_11","intro":"PET_INTRO_1011","rsicon":"pet_icon",)"
                           R"("rshit":"[\"hit_normal.ccbi\"]","psidlevel":1,"effectlocation":0,"skillpoint":4,"rsbullet":"",)"
                           R"("skilllocation":["skill","","skill"],"rsskilltargeteffect":["skill_strike.ccbi"]},)"
                           R"({"piid":1012,"pbid":11,"petno":12,"prepiid":1011,"nextpiid":0,"star":3,"trait":1,"psid":1,)"
                           R"("attack":[1300,1500],"health":[6000,7000],"attackwait":[900,800],"maxlevel":4,"speed":100,)"
                           R"("cantame":0,"name":"PET_12","intro":"PET_INTRO_1012","rsicon":"pet_icon",)"
                           R"("rshit":"[\"hit_normal.ccbi\"]","psidlevel":1,"effectlocation":0,"skillpoint":4,"rsbullet":"",)"
                           R"("skilllocation":["skill","","skill"],"rsskilltargeteffect":["skill_strike.ccbi"]},)"
                           // The second island's wild pets: weak, so the two pets of stage 10 beat a pair of them.
                           R"({"piid":1005,"pbid":10,"petno":5,"prepiid":0,"nextpiid":0,"star":1,"trait":2,"psid":1,)"
                           R"("attack":[300,300],"health":[2500,2500],"attackwait":[1200,1200],"maxlevel":1,"speed":100,)"
                           R"("cantame":0,"heartmin":5,"heartmax":30,"tameiiid":0,"tamevalue":0,"name":"PET_5","rsicon":"pet_icon",)"
                           R"("rshit":"[\"hit_normal.ccbi\"]","psidlevel":1,"effectlocation":0,"skillpoint":4,"rsbullet":"",)"
                           R"("skilllocation":["skill","","skill"],"rsskilltargeteffect":["skill_strike.ccbi"]})");
    }
    // Their breed feeds without a cool-down, by the demo forms' table with room for more feeds at the second
    // level: a level's feeds are counted in the lower level's portions, so with seven the evolved form would
    // stop short of the third level, and the feed of stage 9 must raise one.
    if (std::string* breeds = find(tables, "petsBreed.sc")) {
        appendRows(*breeds, R"({"pbid":11,"pcid":1,"pfid":101,"pcdid":0,"cdlevel":1,"rsbase":"petbreed_11.ccbi"})");
    }
    if (std::string* feeds = find(tables, "petsFeed.sc")) {
        appendRows(*feeds, R"({"pfid":101,"rules":{"exp":[0,100,300],"food":[10,20,30],"num":[5,6,10]}})");
    }
    if (std::string* types = find(tables, "itemType.sc")) {
        appendRows(*types, R"({"itid":3010,"preitid":0,"sort":2,"name":"ITEM_TYPE_EVOLVE","unkey":"ITEM_TYPE_EVOLVE"})");
    }
    if (std::string* items = find(tables, "itemInfo.sc")) {
        appendRows(*items, R"({"iiid":3201,"itid":3010,"sort":1,"icon":"item_evolve.png","name":"ITEM_EVOLVE"})");
    }
    // Before the table's type-1 row, whose "say" list ends the loading.
    if (std::string* stories = find(tables, "story.sc")) {
        prependRows(*stories, story(13501, {{kGuide, "STORY_13501_1"}, {0, "STORY_13501_2"}}) + "," +
                                  story(13502, {{kKeeper, "STORY_13502_1"}}) + "," +
                                  story(13503, {{kKeeper, "STORY_13503_1"}}) + "," +
                                  story(13504, {{kGuide, "STORY_13504_1"}}) + "," +
                                  story(13505, {{kGuide, "STORY_13505_1"}}) + "," +
                                  story(13506, {{kGuide, "STORY_13506_1"}}) + "," +
                                  story(13507, {{kGuide, "STORY_13507_1"}}) + "," +
                                  story(13508, {{kGuide, "STORY_13508_1"}}) + "," +
                                  story(13509, {{kGuide, "STORY_13509_1"}}) + "," +
                                  story(13512, {{kGuide, "STORY_13512_1"}, {kGuide, "STORY_13512_2"}}) + "," +
                                  story(13513, {{kGuide, "STORY_13513_1"}}) + "," +
                                  story(13514, {{kGuide, "STORY_13514_1"}}) + "," +
                                  story(13515, {{kGuide, "STORY_13515_1"}}) + "," +
                                  story(13516, {{kGuide, "STORY_13516_1"}}) + "," +
                                  story(13520, {{kGuide, "STORY_13520_1"}}) + "," +
                                  story(13601, {{kGuide, "STORY_13601_1"}}) + "," +
                                  story(13642, {{kGuide, "STORY_13642_1"}}) + "," +
                                  story(13643, {{kGuide, "STORY_13643_1"}}) + "," +
                                  story(13644, {{kGuide, "STORY_13644_1"}, {kGuide, "STORY_13644_2"}}) + "," +
                                  story(13650, {{kGuide, "STORY_13650_1"}}) + "," +
                                  story(13523, {{kGuide, "STORY_13523_1"}}) + "," +
                                  story(13525, {{kGuide, "STORY_13525_1"}}) + "," +
                                  story(13526, {{kGuide, "STORY_13526_1"}}) + "," +
                                  story(13527, {{kGuide, "STORY_13527_1"}}) + "," +
                                  story(13602, {{kGuide, "STORY_13602_1"}}));
    }
    // The islands of chapters 102 and 103: one quest each, whose one fight meets a pet that can be tamed.
    if (std::string* quests = find(tables, "quest.sc")) {
        appendRows(*quests, R"({"qiid":1002,"cpid":102,"sort":1,"eventmode":0,"usetime":30,"level":1,"price":0,"paymode":1005,"name":"QUEST_2","rsbackgroud":["adventure_landscape_1.plist,300"],"founditems":[],"foundpets":[1004]},)"
                            R"({"qiid":1003,"cpid":103,"sort":1,"eventmode":0,"usetime":30,"level":1,"price":0,"paymode":1005,"name":"QUEST_3","rsbackgroud":["adventure_landscape_1.plist,300"],"founditems":[],"foundpets":[1004]})");
    }
    if (std::string* events = find(tables, "event.sc")) {
        appendRows(*events, R"({"eiid":4003,"qiid":1002,"etid":6509,"location":50,"stid":[],"gfid":[],"riid":[],"tkid":0},)"
                            R"({"eiid":4004,"qiid":1003,"etid":6509,"location":50,"stid":[],"gfid":[],"riid":[],"tkid":0})");
    }
    if (std::string* functions = find(tables, "gameFunction.sc")) {
        appendRows(*functions, R"({"gfid":6020,"unkey":"FUNCTION_ACADEMY","state":0,"show":1})");
    }
    // The academy's research the tutorial starts and finishes for nothing.
    // Its category is the first one's child type: the academy points at a research through its type's parent.
    if (std::string* types = find(tables, "researchType.sc")) {
        appendRows(*types, R"({"rtid":8011,"prertid":8001,"sort":1,"name":"RESEARCH_TYPE_11"})");
    }
    if (std::string* research = find(tables, "researchInfo.sc")) {
        appendRows(*research, R"({"riid":8102,"rtid":8011,"upgrade":1,"sort":2,"name":"RESEARCH_8102","icon":"icon_research.png"})");
    }
    if (std::string* levels = find(tables, "researchLevel.sc")) {
        appendRows(*levels, R"({"rlid":81021,"riid":8102,"level":1,"researchtime":60})");
    }
    appendMembers(texts, R"("TXT_NEWUSER_GUIDE_FIGURE1_TXT":"Far away, an island floats above the clouds.",)"
                         R"("TXT_NEWUSER_GUIDE_FIGURE3_TXT":"Its keeper has gone missing.",)"
                         R"("TXT_NEWUSER_GUIDE_FIGURE4_TXT":"Who will keep the island now?",)"
                         R"("TXT_NEWUSER_GUIDE_FIGURE5_TXT":"A new keeper sets out.",)"
                         R"("TXT_NEWUSER_GUIDE_FIGURE6_TXT":"The airship crosses the sea of clouds.",)"
                         R"("TXT_NEWUSER_GUIDE_FIGURE9_TXT":"The island comes in sight.",)"
                         R"("TXT_NEWUSER_GUIDE_FIGURE10_TXT":"Welcome home, keeper.",)"
                         R"("TXT_NEWUSER_GUIDE_CHOOSE_PETS3":"Pick the pet that goes with you.",)"
                         R"("PEOPLE_5001":"Rowan","PEOPLE_5002":"Maple","PEOPLE_5003":"Birch","PEOPLE_5004":"Hazel",)"
                         R"("PEOPLE_5022":"Anna","PEOPLE_5023":"Lee",)"
                         R"("PEOPLE_INTRO_5001":"Calm and patient.","PEOPLE_INTRO_5002":"Quick and curious.",)"
                         R"("PEOPLE_INTRO_5003":"Strong and steady.","PEOPLE_INTRO_5004":"Bright and bold.",)"
                         R"("PEOPLE_INTRO_5022":"The island's guide.","PEOPLE_INTRO_5023":"The airship's keeper.",)"
                         R"("PET_INTRO_1001":"A brave little fighter.","PET_INTRO_1002":"A gentle healer.",)"
                         R"("STORY_13501_1":"Welcome to your island!","STORY_13501_2":"Thank you, Anna.",)"
                         R"("STORY_13502_1":"Your pet will follow you everywhere.",)"
                         R"("STORY_13503_1":"Here is your pocket: it keeps what you buy.",)"
                         R"("STORY_13504_1":"The airship is off. Open your pocket.",)"
                         R"("STORY_13505_1":"Now put it down on your island and confirm.",)"
                         R"("STORY_13506_1":"Your pets live here: tap the pets button.",)"
                         R"("STORY_13507_1":"Feed your pet to make it grow.",)"
                         R"("STORY_13508_1":"It has grown up: now it can evolve.",)"
                         R"("STORY_13509_1":"Let us explore the island beyond the clouds.",)"
                         R"("STORY_13512_1":"A wild pet blocks the way!",)"
                         R"("STORY_13512_2":"Your <$1> is of <$2>, the wild pet of <$3>: mind the elements.",)"
                         R"("STORY_13513_1":"<$1> is ready for its skill.","STORY_13514_1":"You won! Now you can tame it.",)"
                         R"("STORY_13515_1":"<$1> of <$2> joins you.","STORY_13516_1":"The mist lifts from the island.",)"
                         R"("STORY_13520_1":"Let <$1> fight beside your pet: open the battle team.",)"
                         R"("STORY_13601_1":"Feed your pet once more.","STORY_13642_1":"One more island lies beyond the clouds.",)"
                         R"("STORY_13643_1":"Two wild pets this time!","STORY_13644_1":"<$1> faces <$2>.",)"
                         R"("STORY_13644_2":"Tap <$2> to attack it.","STORY_13650_1":"Now <$3> can use its skill.",)"
                         R"("STORY_13523_1":"You beat <$2>!","STORY_13525_1":"Now tell us your name.",)"
                         R"("STORY_13526_1":"Welcome, <$1>! Your pocket holds one more gift.",)"
                         R"("TXT_BATTLE_TRAIT_TIPS":"Water beats fire, fire beats wood, wood beats water.",)"
                         R"("TXT_TRAIT_WATER":"Water","TXT_TRAIT_FIRE":"Fire","TXT_TRAIT_WOOD":"Wood",)"
                         R"("CHAPTER_2":"Misty Isle","CHAPTER_3":"Windy Isle","QUEST_2":"Into the mist","QUEST_3":"Against the wind",)"
                         R"("PET_5":"Mistling","PET_11":"Sprout","PET_12":"Bloom","PET_INTRO_1011":"A seedling pet.","PET_INTRO_1012":"A pet in flower.",)"
                         R"("ITEM_EVOLVE":"Evolve stone",)"
                         R"("STORY_13527_1":"The academy teaches new things. Let us start a research.",)"
                         R"("STORY_13602_1":"Well done! Now open your pocket again.","RESEARCH_8102":"Sowing","RESEARCH_TYPE_11":"Fields")");
    addTutorialBuildings(tables, texts, w);
    pages(w);
    for (int i = 1; i <= 4; ++i) {
        const std::string base = "people_main" + std::to_string(i);
        writeHeroFigure(w, base);
        w.file("res/all/scene/" + base + "_rsbase.ccbi", roleFigure());
        w.file("res/all/scene/" + base + "_face.ccbi", face(100 + 10 * i));
        w.file("res/all/scene/" + base + "_adventure.ccbi", adventureFigure());
    }
    writePetFigure(w, "petbreed_11");
    w.file("res/all/scene/pet_level_up_effect.ccbi",
           R"({"sceneFile":1,"root":{"class":"Node","size":[64,64]},"sequences":[)" + timeline("play", 1.0, {}) +
               R"(],"autoPlay":"play"})");
    w.file("res/all/scene/people_npc_anna_face.ccbi", face(100));
    w.file("res/all/scene/people_npc_lee_face.ccbi", face(101));
    w.file("res/all/begining_story_4.png", png(1136, 640));
    sheet(w, "res/ui/tutorialRes.plist",
          {{"icon_my_pocket.png", 64, 64},
           {"icon_my_pets.png", 64, 64},
           {"icon_back_glow.png", 128, 128},
           {"9sprites_element_relationship_frame.png", 48, 48},
           {"icon_element_relationship_info.png", 182, 162},
           {"background_tutorial_people_main_unselect.png", 202, 253},
           {"background_tutorial_people_main_selected.png", 202, 253},
           {"background_tutorial_people_main_selected_light.png", 202, 253},
           {"toturial_select_pet_back_10.png", 202, 253}});
    w.file("res/all/ccbi/tutorialShip.ccbi",
           R"({"sceneFile":1,"root":{"class":"Node","size":[300,200]},"sequences":[)" + timeline("idle", 1.0, {}, "idle") +
               "," + timeline("fly", 2.0, {}) + R"(],"autoPlay":"idle"})");
}

std::string tutorialSounds() {
    return soundEntries({"illustration_backgroud", "voice_5001", "voice_5002", "voice_5003", "voice_5004", "pet_upgrade",
                         "pet_evolve"});
}

}  // namespace generator
