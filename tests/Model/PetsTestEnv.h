// Pet test fixture: small pet, people and sayings tables in the keeper, the player's account, and server pet rows as messages.
#pragma once

#include <string>

#include "Foundation/ZBase64.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "ModelTestEnv.h"
#include "engine/base/AutoreleasePool.h"
#include "user_loading.pb.h"

namespace model_test {

/**
 * Forms (piid: breed, petno, links):
 *   1001 -> 1002 -> 1003  breed 10, a chain; only 1003 names a chapter. Traits 1.
 *   2001 breed 20 (trait 2), 3001 / 3002 breed 30 (traits 3 / 1), 601 breed 6.
 *   4001 breed 40 whose class is missing, 4002 with a missing skill: no form records.
 *   5001 breed 50 with food 0 per feed, attack wait 0; 6001 breed 60 without feed or cool-down row.
 *   7001 <-> 7002 a cycle; 8001 -> 8002 a chain that names no chapter.
 *   9001 / 9002 breed 10, attack 1 and wait 1 s, so fighting = health / 1000.
 * Feed 100: exp [0,100,300,600,1000], food [10,20,30,40,50]; feed 101: exp [0,100,300], food 0.
 * Cool-down 200: [60,120,5] from cdlevel 1; 201: [60,120,1].
 * Masteries: 1 (health 5000), 7 (health 1000, damage 2000, attackwait 500, skillcd 300), 2001.
 */
class PetsEnv : public ModelEnv {
protected:
    // The tables are written first and loaded last, because the keeper reads the files only when
    // told to. A test that needs other rows must write them and reload in the same order.
    void SetUp() override {
        ModelEnv::SetUp();
        fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_CHICKEN_ADDMODE":300,
            "GLOBAL_DAILY_RECEIVE_CHICKEN":3600,"GLOBAL_PET_QUALITY_EACH":5,"GLOBAL_PET_QUALITY_MAX":80}})");
        // Only form 1001 has a translated name, which is why the tests of the name fallback use
        // it.
        fixtures().json("res/language/en.lproj/text.sc", R"({"s_text":{"PET_NAME_1001":"Sparky"}})");
        fixtures().json("res/sc/petsClass.sc", R"({"s_petsClass":{"petsClass":[
            {"pcid":1,"sort":1,"name":"C1","intro":"I1"},{"pcid":2,"sort":2,"name":"C2","intro":"I2"}]}})");
        // Breed 10 is the only one with slot1value and sayings. Breeds 40 and 60 point on purpose
        // at rows that do not exist: class 99, and feed and cool-down 999. Adding rows with those
        // ids would change what the tests of missing data check.
        fixtures().json("res/sc/petsBreed.sc", R"({"s_petsBreed":{"petsBreed":[
            {"pbid":10,"pcid":1,"pfid":100,"pcdid":200,"cdlevel":1,"slot1value":3,
             "say":{"PET_SAY_TAME_HAPPY":"H","PET_SAY_TAME_NOTHAPPY":"N","PET_SAY_HOME_NO_HOUSE":"NH",
                    "PET_SAY_HOME_FREEING":"F","PET_SAY_HOME_LIVE_HOUSE":"L"}},
            {"pbid":20,"pcid":1,"pfid":100,"pcdid":201,"cdlevel":1},
            {"pbid":30,"pcid":2,"pfid":100,"pcdid":200,"cdlevel":1},
            {"pbid":6,"pcid":1,"pfid":100},
            {"pbid":40,"pcid":99,"pfid":100},
            {"pbid":50,"pcid":1,"pfid":101},
            {"pbid":60,"pcid":1,"pfid":999,"pcdid":999}]}})");
        // Skill 1 is the only one, and form() gives it to each form that names none. The form that
        // names skill 99 therefore finds no skill.
        fixtures().json("res/sc/petsSkill.sc", R"({"s_petsSkill":{"petsSkill":[
            {"psid":1,"cooldown":5000,"icon":"s1","effect":[{"unkey":"E","type":1,"target":2,"mode1":3,
             "value1":[4],"mode2":5,"value2":[6,7]}]}]}})");
        // Entry i of exp is the total needed for level i + 1: with feed 100, exp 340 is past 300
        // but short of 600, hence level 3. The tests choose their exp values by these steps.
        fixtures().json("res/sc/petsFeed.sc", R"({"s_petsFeed":{"petsFeed":[
            {"pfid":100,"rules":{"exp":[0,100,300,600,1000],"food":[10,20,30,40,50],"num":[5,6,7,8,9]}},
            {"pfid":101,"rules":{"exp":[0,100,300],"food":[0,0,0],"num":[1,1,1]}}]}})");
        // The two rows differ only in the third rule, 5 against 1. At level 3 this separates a
        // rule that gives a cool-down from one that gives none.
        fixtures().json("res/sc/petsFeedcd.sc", R"({"s_petsFeedcd":{"petsFeedcd":[
            {"pcdid":200,"rules":[60,120,5],"type":1},{"pcdid":201,"rules":[60,120,1],"type":1}]}})");
        fixtures().json("res/sc/petsMastery.sc", R"({"s_petsMastery":{"petsMastery":[
            {"pmid":1,"star":1,"health":5000,"damage":0,"attackwait":0,"skillcd":0,"learniiid":3031},
            {"pmid":7,"star":2,"health":1000,"damage":2000,"attackwait":500,"skillcd":300,"learniiid":3030},
            {"pmid":2001,"star":2,"health":0,"damage":0,"attackwait":0,"skillcd":0,"learniiid":3032}]}})");
        // The lists of breed 10 run side by side, one hatch and one rate for each target. Breed 20
        // has two targets but a single hatch and rate, so code that pairs them by index meets
        // lists of unequal length.
        fixtures().json("res/sc/petsLove.sc", R"({"s_petsLove":{"petsLove":[
            {"pbid":10,"target":[20,6],"hatch":[30,30],"rate":[50,50],"time":600},
            {"pbid":20,"target":[5,6],"hatch":[7],"rate":[10],"time":60}]}})");
        // The numbers after the breed are petno, previous form, next form, star and trait, where 0
        // means no link or no trait. Battle lists given in the last argument replace the defaults.
        // Form 9002 has just two levels, and its health falls from 25000 to 5000, so more exp
        // makes it weaker.
        fixtures().json("res/sc/petsInfo.sc", std::string(R"({"s_petsInfo":{"petsInfo":[)") +
            form(1001, 10, 3, 0, 1002, 2, 1, R"("foundcpid":[],"name":"PET_NAME_1001","work":8,"maxlevel":5)") + "," +
            form(1002, 10, 4, 1001, 1003, 3, 1, R"("foundcpid":[],"maxlevel":5)") + "," +
            form(1003, 10, 5, 1002, 0, 4, 1, R"("foundcpid":[7],"maxlevel":10)") + "," +
            form(2001, 20, 1, 0, 0, 2, 2, R"("work":8)") + "," +
            form(3001, 30, 2, 0, 0, 1, 3, "") + "," + form(3002, 30, 6, 0, 0, 1, 1, "") + "," +
            form(601, 6, 7, 0, 0, 1, 0, "") + "," +
            form(4001, 40, 8, 0, 0, 1, 0, "") + "," +
            form(4002, 10, 9, 0, 0, 1, 0, R"("psid":99)") + "," +
            form(5001, 50, 10, 0, 0, 1, 0, R"("attackwait":[0,0,0],"maxlevel":9)") + "," +
            form(6001, 60, 11, 0, 0, 1, 0, "") + "," +
            form(7001, 10, 12, 7002, 7002, 1, 0, "") + "," + form(7002, 10, 13, 7001, 7001, 1, 0, "") + "," +
            form(8001, 10, 14, 0, 8002, 1, 0, "") + "," + form(8002, 10, 15, 8001, 0, 1, 0, "") + "," +
            form(9001, 10, 16, 0, 0, 1, 0,
                 R"("attack":[100,100,100,100,100],"attackwait":[1000,1000,1000,1000,1000],)"
                 R"("health":[10000,50000,20000,60000,30000])") + "," +
            form(9002, 10, 17, 0, 0, 1, 0,
                 R"("attack":[100,100],"attackwait":[1000,1000],"health":[25000,5000])") +
            "]}}");
        // The second say entry of person 1 lists its tips with sort values 3, 0, 1, so file order
        // and sorted order differ. Person 2 has an empty home, and person 3 has no say at all.
        fixtures().json("res/sc/peopleInfo.sc", R"({"s_peopleInfo":{"peopleInfo":[
            {"ppid":1,"name":"P1","say":[{"home":{"NO_HOUSE":"old","SELECT_MUSIC":"m0"},"buildingtips":[]},
                {"home":{"NO_HOUSE":"NH","SELECT_MUSIC":"m1"},"buildingtips":[
                 {"face":"f0","say":"T0","sort":3},{"face":"f1","say":"T1","sort":0},{"face":"f2","say":"T2","sort":1}]}]},
            {"ppid":2,"name":"P2","say":[{"home":{},"buildingtips":[{"face":"f","say":"T","sort":0}]}]},
            {"ppid":3,"name":"P3"}]}})");
        fixtures().json("res/sc/sayInfo.sc", R"({"s_sayInfo":{"sayInfo":[
            {"sayid":1,"unkey":"U1","vip":0,"paymode":1,"price":5,"sort":1,"name":"N1","say":"S1"},
            {"sayid":2,"unkey":"U2","vip":1,"paymode":1,"price":9,"sort":2,"name":"N2","say":"S2"}]}})");
        // Drops what an earlier test left in the keeper before the new files are read; otherwise
        // rows from another fixture could remain in use.
        ScDataManager::getInstance()->freeData();
        ScDataManager::getInstance()->loadLoadingSC();
    }

    /** A pet-info row; battle lists default to five levels unless `extra` names them. */
    static std::string form(int piid, int pbid, int petno, int pre, int next, int star, int trait,
                            const std::string& extra) {
        // Builds the JSON by hand. `extra` holds ready-made members without braces or a leading
        // comma, such as "work":8, and goes in last.
        std::string s = "{\"piid\":" + std::to_string(piid) + ",\"pbid\":" + std::to_string(pbid) +
                        ",\"petno\":" + std::to_string(petno) + ",\"prepiid\":" + std::to_string(pre) +
                        ",\"nextpiid\":" + std::to_string(next) + ",\"star\":" + std::to_string(star) +
                        ",\"trait\":" + std::to_string(trait);
        if (extra.find("\"psid\"") == std::string::npos) s += ",\"psid\":1";
        // The closing quote belongs to the search: it keeps "attackwait" from passing for
        // "attack". Each default is left out when `extra` names the key, so no key stands twice in
        // the row.
        if (extra.find("\"attack\"") == std::string::npos) s += ",\"attack\":[1000,1200,1400,1600,1800]";
        if (extra.find("\"health\"") == std::string::npos) s += ",\"health\":[5000,6000,7000,8000,9000]";
        if (extra.find("\"attackwait\"") == std::string::npos) s += ",\"attackwait\":[1000,900,800,700,600]";
        // The comma is added only when something follows; a trailing one would make the whole
        // table unreadable.
        if (!extra.empty()) s += "," + extra;
        return s + "}";
    }

    // Asks the account each time instead of keeping the pointer, so a test that replaces the
    // account does not work on the old manager.
    static PetsManager* pets() { return account()->getPetsManager(); }

    /** A server pet row; the name is Base64-encoded here as the server sends it. */
    static LOADING::mUserPets_userPets row(int upid, int piid, const std::string& name = "", int exp = 0) {
        LOADING::mUserPets_userPets r;
        r.set_upid(upid);
        r.set_piid(piid);
        r.set_exp(exp);
        // The lists, the feeding time and the other fields stay unset, so a test sets only what it
        // is about.
        r.set_getway(0);
        // The length is passed along with the bytes, so the text needs no terminator. An empty
        // name encodes to an empty text, which loading takes as no name given.
        r.set_name(ZBase64().Encode(reinterpret_cast<const unsigned char*>(name.data()), static_cast<int>(name.size())));
        return r;
    }

    /** Loads a row into the player's pets and returns the owned record. */
    static ZQMyPetBreedInfo* load(const LOADING::mUserPets_userPets& r) {
        pets()->addMyPetBreedInfoForUserPets(r);
        // Null when the row was skipped and no pet has that upid. If a pet was already listed
        // under it, that pet comes back even when the new row was refused, so a non-null result
        // does not prove that the row was taken.
        return pets()->getMyPetBreedInfoForUpid(r.upid());
    }

    // In whole seconds. Tests subtract from it to say how long ago a pet was fed.
    static int now() { return TimeManager::getInstance()->getCurrentTime(); }
};

}  // namespace model_test
