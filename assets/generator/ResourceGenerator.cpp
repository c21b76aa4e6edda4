// resource-generator: writes the packaged resource root the host runs on (placeholder art, start-up tables, fingerprints).
//
// Usage: resource-generator [--rows N] OUT_DIR [SERVER_DIR [HTTP_PORT [LOGIN_PORT [TIMEOUT]]]]
// Writes OUT_DIR/res/... and, given SERVER_DIR, the demo server's data folder: SERVER_DIR/packs/
// (the newer data tables, language pack and scene files as 7z archives with their fingerprints)
// and SERVER_DIR/expansion.zip (the expansion file the host passes on). HTTP_PORT (default 9004)
// is the demo server's HTTP port the tables name for the scene files, LOGIN_PORT (default 9001) its
// login port the base configuration names; TIMEOUT (seconds, default 20) the answer and connect
// time-outs of the global table, long for runs whose clock outpaces real time. --rows N (at most
// 100000) fills each large table up to N rows with copies of its first row under new ids, for
// measuring at a shipped data set's size; without it the tables hold the demo rows alone. An existing file
// is replaced. The build runs it, so
// nothing it writes is ever committed. The pictures are transparent placeholders of fixed sizes:
// the engine only reads an image's size. Exit status 0 on success, 1 when a file cannot be written.
#include "BattleAssets.h"
#include "GemTreeAssets.h"
#include "GeneratorOutput.h"
#include "HouseAssets.h"
#include "ShopAssets.h"
#include "SocialAssets.h"
#include "TownAssets.h"
#include "TutorialAssets.h"
#include "WorldAssets.h"

#include "Foundation/SHAUtil.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <archive.h>
#include <archive_entry.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using generator::Frame;
using generator::Writer;
using generator::jpg;
using generator::png;
using generator::sheet;

// The language whose texts, font pages and fingerprint are packaged, and which the settings choose.
constexpr const char* kLanguage = "en";
// The login server of the base configuration; the demo server listens there.
constexpr const char* kLoginHost = "127.0.0.1";
constexpr int kDefaultLoginPort = 9001;
constexpr int kChannelId = 1;
constexpr int kMainVersion = 1;
constexpr int kTablesVersion = 1;
// The versions the demo server serves: newer than the packaged ones, so a fresh sandbox downloads.
constexpr int kServedTablesVersion = 2;
constexpr int kServedLanguageVersion = 2;
constexpr int kSceneVersion = 1;
constexpr int kDefaultHttpPort = 9004;
constexpr int kDefaultTimeout = 20;
using Files = std::vector<std::pair<std::string, std::string>>;

std::string sha1Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &n, EVP_sha1(), nullptr);
    static const char* const kHex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < n; ++i) {
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 0x0F]);
    }
    return out;
}

// The fingerprint of a set: each file (relative to the set's folder) with its SHA-1, the list's
// own digest with the game's affixes, and the version.
std::string fingerprint(const std::vector<std::pair<std::string, std::string>>& files, int version) {
    std::string list = "[";
    for (const auto& [name, bytes] : files) {
        if (list.size() > 1) list += ",";
        list += "{\"sha\":\"" + sha1Hex(bytes) + "\",\"file\":\"" + name + "\"}";
    }
    list += "]";
    const ListDigestAffixes affixes = SHAUtil::defaultListDigestAffixes();
    return "{\"s_fingerprint\":{\"files\":" + list + ",\"sha\":\"" + sha1Hex(affixes.prefix + list + affixes.suffix) +
           "\",\"version\":" + std::to_string(version) + "}}";
}

void startupTables(Writer& w, int loginPort) {
    // The sound table the sound manager reads on its first use.
    w.file("res/conf/music.sc", R"({"s_music":{"base":[)" + generator::townSounds() + "," + generator::battleSounds() + "," +
                                       generator::tutorialSounds() +
                                       R"(],"guide":[]}})");
    w.file("res/conf/setting.sc",
           R"({"s_setting":{"sound":{"music":"true","effect":"true"},"language":{"lgkey":"en"}}})");
    w.file("res/conf/base.sc", std::string(R"({"s_base":{"base":{"lsip":")") + kLoginHost + R"(","port":)" +
                                   std::to_string(loginPort) + R"(,"chid":)" + std::to_string(kChannelId) + "}}}");
    w.file("res/conf/version.sc", R"({"s_version":{"MAIN_VERSION":)" + std::to_string(kMainVersion) + "}}");
    w.file("res/conf/controlConf.sc",
           R"({"s_controlConf":{"btnSize":{"BUTTON_SIZE_166X64":"166,64","BUTTON_SIZE_138X47":"138,47"}}})");
    const std::string window = R"({"closeButtonPosition":"0,0","titleBGShadowName":"",)"
                               R"("contentBGMeterial":"res/all/meterial_content_backgroud_01.png",)"
                               R"("spriteBGSize":"600,400","color":"255,255,255,255","spriteBGFrameName":"",)"
                               R"("titlePosY":"0","contentBGSize":"560,320","titleBGFrameName":"9sprites_title_background01.png",)"
                               R"("closeButtonSize":"60,60","titleMeterialName":"res/all/meterial_title_background_01.png","titleSize":"300,60"})";
    std::string sizes = R"({"s_windowSizeConf":{)";
    bool first = true;
    for (const char* name : {"smallNormalWindow", "normalDialog", "maxHeightDialog", "bigTabNormalWindow"}) {
        sizes += (first ? "\"" : ",\"") + std::string(name) + "\":" + window;
        first = false;
    }
    // The arena's window holds the opponent rows (749 points wide) and their list: it is wider and higher.
    std::string middle = window;
    middle.replace(middle.find("600,400"), 7, "840,600");
    middle.replace(middle.find("560,320"), 7, "800,560");
    sizes += ",\"middleNormalWindow\":" + middle;
    // The shop's window holds two rows of goods cards (197 points high each) under its tabs; the
    // chat window its 895-wide list and its input row, whose send button is placed from the right
    // edge and so lay over the input box in a window 560 wide.
    std::string big = window;
    big.replace(big.find("600,400"), 7, "1000,720");
    big.replace(big.find("560,320"), 7, "960,640");
    sizes += ",\"bigNormalWindow\":" + big;
    w.file("res/conf/windowSizeConf.sc", sizes + "}}");
}

// A bitmap font of every printable ASCII glyph, 20 wide, on the page `page`.
std::string fnt(const std::string& page) {
    std::string text = "info face=\"packaged\" size=34 bold=0 italic=0 charset=\"\" unicode=1\n"
                       "common lineHeight=40 base=34 scaleW=256 scaleH=256 pages=1\npage id=0 file=\"" +
                       page + "\"\nchars count=95\n";
    for (int c = 32; c < 127; ++c) {
        text += "char id=" + std::to_string(c) +
                " x=0 y=0 width=20 height=40 xoffset=0 yoffset=0 xadvance=20 page=0 chnl=15\n";
    }
    return text;
}


// A 7z or zip archive of the files, with fixed times so two runs give the same bytes.
bool archiveFile(const fs::path& path, const Files& files, bool zip) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    archive* a = archive_write_new();
    bool ok = (zip ? archive_write_set_format_zip(a) : archive_write_set_format_7zip(a)) == ARCHIVE_OK &&
              archive_write_open_filename(a, path.c_str()) == ARCHIVE_OK;
    for (const auto& [name, bytes] : files) {
        if (!ok) break;
        archive_entry* e = archive_entry_new();
        archive_entry_copy_pathname(e, name.c_str());
        archive_entry_set_mtime(e, 1704067200, 0);
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        archive_entry_set_size(e, static_cast<la_int64_t>(bytes.size()));
        ok = archive_write_header(a, e) == ARCHIVE_OK &&
             archive_write_data(a, bytes.data(), bytes.size()) == static_cast<la_ssize_t>(bytes.size());
        archive_entry_free(e);
    }
    ok = archive_write_close(a) == ARCHIVE_OK && ok;
    archive_write_free(a);
    if (!ok) std::fprintf(stderr, "resource-generator: cannot write %s\n", path.c_str());
    return ok;
}

// A served pack: the archive of the files with their fingerprint, and the fingerprint beside it.
bool pack(const fs::path& serverDir, const std::string& archiveName, const std::string& fingerprintName,
          Files files, int version) {
    const std::string print = fingerprint(files, version);
    files.emplace_back("fingerprint.sc", print);
    Writer w{serverDir / "packs"};
    w.file(fingerprintName, print);
    return archiveFile(serverDir / "packs" / archiveName, files, false) && w.ok();
}

// The global table: every network key the connection reads, and the scene files' address.
std::string globals(int httpPort, int timeout) {
    const std::string t = std::to_string(timeout);
    return std::string(R"({"s_globals":{"GLOBAL_SOCKET_CONNECT_TRYNUMBER":3,"GLOBAL_SOCKET_CONNECT_TIMEOUT":)") + t +
           R"(,"GLOBAL_NETWORK_HEART_TIME":30,"GLOBAL_NETWORK_HEART_SIM_MAXTIME":)" + std::to_string(timeout * 4) +
           R"(,"GLOBAL_NETWORK_MESSAGE1_TIMEOUT":)" + t + R"(,"GLOBAL_NETWORK_MESSAGE2_TIMEOUT":)" + t + R"(,)"
           R"("GLOBAL_CLIENT_NO_TOUCH_TIMEOUT":1800,"GLOBAL_TIME_ONE_DAY":86400,"GLOBAL_CHICKEN_ADDMODE":300,)"
           R"("GLOBAL_QUEUE_WORK_MAX":5,"GLOBAL_UPGRADE_APP_MAIN_URL":"http://127.0.0.1/app",)"
           R"("GLOBAL_KINGDOMS_DEFAULT_CHAPTER":30001,"GLOBAL_DAILY_TASK_TARGET":"[1,2,3]",)"
           R"("GLOBAL_DAILY_TASK_REWARDS":"[\"1002,20\"]","GLOBAL_DAILY_TASK_REWARDS1":"[\"1002,40\"]",)"
           R"("GLOBAL_DAILY_TASK_REWARDS2":"[\"1001,5\"]",)"
           // The fusion house's experience transfer: 100 experience a coin (at least 10 coins), 1000 a gem
           // (at least 2 gems); half the experience passes in a normal transfer, all of it in a perfect one.
           R"("GLOBAL_EXP_TRANSFER_COST":"[\"100,10\",\"1000,2\"]","GLOBAL_EXP_RECEIVER_PERCENT_NORMAL":50,)"
           R"("GLOBAL_EXP_RECEIVER_PERCENT_PERFECT":100,)"
           R"("GLOBAL_ALL_VERSION_NEW_URL":"http://127.0.0.1:)" + std::to_string(httpPort) +
           R"(/packs/scene-<$now>-<$target>.7z",)"
           // The avatar lookup stays on the demo server, which knows no photos: every face is a built-in one.
           R"("GLOBAL_USER_PHOTO_API_URL":"http://127.0.0.1:)" + std::to_string(httpPort) +
           R"(/photo?uid=<$uid>&key=<$key>&tuid=<$tuid>","GLOBAL_USER_PHOTO_CACHE_TIME":600}})";
}

// The "en" text table: the words of the logo and loading scenes, the handshake lines and the dialogs.
std::string texts() {
    static const char* const kRows[][2] = {
        {"TXT_BASE_OK", "OK"},
        {"TXT_YOU_ARE_HERE", "You are here"},
        {"TXT_BASE_ERROR", "Error"},
        {"TXT_BASE_TIPS", "Tips"},
        {"TXT_BASE_TRY_AGAIN", "Try again"},
        {"TXT_BASE_UNKNOWN_ERROR", "Something went wrong"},
        {"TXT_UNKNOWN_ERROR_CONTENT", "Error code <$1>"},
        {"TXT_LOADING_PROGRESS_LOADING", "Loading"},
        {"TXT_LOADING_PROGRESS_DOWNLOAD_CONTENT", "Downloading content"},
        {"TXT_LOADING_PROGRESS_DOWNLOAD_LANGUAGE", "Downloading language"},
        {"TXT_LOADING_TIPS_BASE", "Tip: tap a building to see what it makes."},
        {"TXT_NETWORK_ERROR_TITLE", "Network error"},
        {"TXT_NETWORK_ERROR_CONTENT", "The server is out of reach. Check the connection and try again."},
        {"TXT_NETWORK_DOWNLOAD_ERROR_TITLE", "Download failed"},
        {"TXT_NETWORK_DOWNLOAD_ERROR_CONTENT", "The download did not finish."},
        {"TXT_SERVER_CLOSE_NOTE_TITLE", "Maintenance"},
        {"TXT_SERVER_CLOSE_NOTE_CONTENT", "The server is closed for maintenance."},
        {"TXT_SERVER_SHUTDOWN_TIPS", "The server is shutting down."},
        {"TXT_MAIN_VERSION_NEW_TITLE", "New version"},
        {"TXT_MAIN_VERSION_NEW_CONTENT", "A new version is available."},
        {"TXT_OS_HAS_BANNED", "This device is banned."},
        {"TXT_USER_HAS_BANNED", "This account is banned."},
        {"TXT_USER_OTHER_LOGIN_TIPS_TITLE", "Signed in elsewhere"},
        {"TXT_USER_OTHER_LOGIN_TIPS_CONTENT", "The account was signed in on another device."},
        {"TXT_TIMEOUT_NO_TOUCH_TITLE", "Still there?"},
        {"TXT_TIMEOUT_NO_TOUCH_CONTENT", "The game was idle too long."},
        {"TXT_WRONG_OUT_OF_SYNC_TITLE", "Out of sync"},
        {"TXT_WRONG_OUT_OF_SYNC_CONTENT", "The game fell out of sync with the server."},
        {"TXT_BASE_HOME", "Home"},
        {"TXT_BASE_RECEIVE1", "Receive"},
        {"TXT_BASE_ADVENTURE", "Explore"},
        {"TXT_BASE_QUEST", "Quest"},
        {"TXT_BASE_CANCEL", "Cancel"},
        {"TXT_BASE_YES", "Yes"},
        {"TXT_BASE_DETAIL", "Details"},
        {"TXT_BASE_REWARDS", "Rewards"},
        {"TXT_BASE_EXP", "Experience"},
        {"TXT_BASE_CHALLENGE", "Challenge"},
        {"TXT_DALIY_TASK", "Daily"},
        {"TXT_ADVENTURE_COMPLETED", "Adventure completed"},
        {"TXT_ADVENTURE_NO_POPULATION_TITLE", "Pet room"},
        {"TXT_ADVENTURE_NO_POPULATION_CONTENT", "Only <$1> free places for tamed pets. Go on?"},
        {"TXT_ADVENTURE_PARTNER_NONE", "No team"},
        {"TXT_TAME_ON", "Tame on"},
        {"TXT_TAME_OFF", "Tame off"},
        {"TXT_TIME_LEFT", "Time left"},
        {"TXT_FOUND_GCOINS", "Coins found"},
        {"TXT_FOUND_FOOD", "Food found"},
        {"TXT_FOUND_GEMS", "Gems found"},
        {"TXT_FOUND_ITEMS", "Items found"},
        {"TXT_YOU_HAVE_RECEIVED_REWARDS", "You received rewards"},
        {"TXT_TASK_DAILY_COMPLETE_TARGET", "Done <$1>"},
        {"TXT_TASK_DAILY_RECEIVE_TIPS", "<$1> for level <$2>, <$3> to go"},
        {"TXT_SENDING_DATA_WAIT_TIPS", "Sending"},
        {"TXT_KINGDOM_CHAPTER_LOCKED", "Locked"},
        {"TXT_KINGDOMS_QUEST_UNLOCK_TIPS", "Finish the quest above"},
        {"TXT_USER_SAY_SIGNATURE_DEFAULT", "Hello there"},
        {"TXT_VISIT_ISLAND", "Visit"},
        {"CHAPTER_KINGDOM_1", "The Reed Kingdom"},
        {"CHAPTER_KINGDOM_1_INTRO", "A kingdom of reeds beyond the clouds."},
        {"QUEST_KINGDOM_1", "Through the reeds"},
        {"TASK_2", "Go on one kingdom adventure"},
        // The kingdom windows of the guild join.
        {"TXT_BASE_KINGDOM", "Kingdom"},
        {"TXT_BASE_KINGDOMS", "Kingdoms"},
        {"TXT_BASE_JOIN", "Join"},
        {"TXT_BASE_CREATE", "Create"},
        {"TXT_BASE_GLOBAL", "Global"},
        {"TXT_BASE_LOCAL", "Local"},
        {"TXT_BASE_SEARCH", "Search"},
        {"TXT_BASE_LEVEL", "Level"},
        {"TXT_BASE_POWER", "Power"},
        {"TXT_BASE_ACTIVITY", "Activity"},
        {"TXT_BASE_ANNOUNCE", "Announcement"},
        {"TXT_BASE_DESCRIPTION", "Description"},
        {"TXT_BASE_MEMBERS", "Members"},
        {"TXT_BASE_LOGS", "Logs"},
        {"TXT_BASE_DONATE", "Donate"},
        {"TXT_BASE_EDIT", "Edit"},
        {"TXT_BASE_LEAVE", "Leave"},
        {"TXT_BASE_KING", "King"},
        {"TXT_BASE_DUKE", "Duke"},
        {"TXT_BASE_CIVILIAN", "Civilian"},
        {"TXT_BASE_GUESTBOOK", "Guest book"},
        {"TXT_HELP_POINTS", "Help points"},
        {"TXT_JOIN_TYPE", "Join type"},
        {"TXT_ANY_ONE_CAN_JOIN", "Anyone can join"},
        {"TXT_KINGDOM_JOIN_NEED_VERIFY", "Approval needed"},
        {"TXT_KINGDOM_CLOSED", "Closed"},
        {"TXT_KINGDOM_NAME", "Kingdom name"},
        {"TXT_JOIN_KINGDOM", "Join a kingdom"},
        {"TXT_CREATE_KINGDOM", "Create a kingdom"},
        {"TXT_GET_DATA_WAIT_TIPS", "Loading"},
        {"TXT_GET_DATA_FAILED", "Loading failed"},
        {"TXT_JOIN_KINGDOM_OK_TIPS", "You joined the kingdom"},
        {"TXT_JOIN_KINGDOM_MEMBER_FULL_TIPS", "The kingdom is full"},
        {"TXT_JOIN_KINGDOM_CLOSED_TIPS", "The kingdom is closed"},
        {"TXT_JOIN_KINGDOM_NEED_LEVEL_TIPS", "Your level is too low"},
        {"TXT_JOIN_KINGDOM_NEED_VERIFY_TIPS", "Your request was sent"},
        {"TXT_KINGDOM_JOIN_REPEAT_TIPS", "Already asked"},
        {"TXT_KINGDOM_JOIN_NONE_TIPS", "No kingdoms"},
        {"TXT_KINGDOM_SEARCH_NONE_TIPS", "No kingdom found"},
        {"TXT_KINGDOM_SEARCH_NO_KEYWORDS_TIPS", "Enter a name"},
        {"TXT_KINGDOM_ANNOUNCE_DEFAULT", "No announcement"},
        {"TXT_MEMBERS_LEVEL_RANKING", "Level ranking"},
        {"TXT_GEMS_DONATE_RANKING", "Donation ranking"},
        {"TXT_GEMS_DONATED", "Gems donated"},
        {"TXT_THIS_WEEK", "This week"},
        {"CHAPTER_KINGDOM_12", "The Kingdoms"},
        // The houses' windows: the academy's finish-now question and notice, the love house's pages, lists and
        // refusals, the fusion house's tabs, choosers, confirmation and refusals.
        {"TXT_ARE_YOU_SURE_FINISH_NOW", "Finish it now?"},
        {"TXT_BASE_FREE", "Free"},
        {"TXT_RESEARCH_FINISHED_TIPS", "<$1> is researched"},
        {"TXT_BASE_NEXT", "Next"},
        {"TXT_BASE_HATCHING", "Hatching"},
        {"TXT_LOVE_WITH_MY_PET", "Your pets"},
        {"TXT_LOVE_HOUSE_WITH_FRIENDS", "Friends' pets"},
        {"TXT_LOVE_HOUSE_WITH_ME_DO_NOT_HAVE_PET", "You have none of this form (<$1> pets)"},
        {"TXT_LOVE_HOUSE_NOBODY_HAVE_PET", "No friend offers this form (<$1> pets)"},
        {"TXT_LOVE_HOUSE_CHOOSE_PET", "Choose a partner form first"},
        {"TXT_PETS_HOUSE_NO_CHOOSE_TARGET_PET", "Choose a partner from the list first"},
        {"TXT_PETS_HOUSE_FRIEND_PET_COOLDOWN", "That friend's pet is resting"},
        {"TXT_BASE_FUSION_HOUSE", "Fusion house"},
        {"TXT_EXP_TRANSFER_CONFIRM_TITLE", "Experience transfer"},
        {"TXT_FUSION_SELECT_MAIN_PET_TIPS", "Choose the main pet"},
        {"TXT_CHOOSE_MAIN_PET", "Choose the main pet"},
        {"TXT_CHOOSE_VICE_PET", "Choose a vice pet"},
        {"TXT_FUSION_NO_MAIN_PET_TIPS", "Choose the main pet first"},
        {"TXT_FUSION_NO_VICE_PET_TIPS", "Choose a vice pet first"},
        {"TXT_FUSION_CONFIRM_TITLE", "Fusion"},
        {"TXT_FUSION_CONFIRM_CONTENT", "Fuse <$1> (level <$2>) into <$3> (level <$4>)?"},
        {"TXT_FUSION_CONFIRM_CAUTION", "<$1> (level <$2>) is gone after the fusion"},
        // The notices of a task done.
        {"TXT_DAILY_TASK_COMPLETED", "A daily task is done"},
        {"TXT_CHALLENGE_COMPLETED", "A challenge is done"},
        // The academy's research and its kind.
        {"RESEARCH_1", "Herb lore"},
        {"RESEARCH_TYPE_1", "Herbs"},
        // The building windows' upgrade words.
        {"TXT_UPGRADE_TO_LEVEL", "Upgrade to level <$1>"},
        {"TXT_UPGRADE_ACADEMY_TO_UPGRADE", "The academy must reach level <$1> first"},
        {"TXT_UNLOCK_BUILDINGS_RESEARCH", "Unlocks"},
        {"TXT_BUILDING_UPGRADE_ACADEMY_FRIENDS", "Friends"},
        // The captions of a building's row of buttons.
        {"TXT_BASE_INFO", "Info"},
        {"TXT_BASE_UPGRADE", "Upgrade"},
        {"TXT_BASE_FINISH_NOW", "Finish now"},
        {"TXT_BASE_RESEARCH", "Research"},
        {"TXT_BASE_RESKIN", "Reskin"},
        {"TXT_BASE_PET", "Pets"},
        {"TXT_BASE_FUSION", "Fusion"},
        {"TXT_BASE_LOVE", "Breed"},
        {"TXT_BASE_REMOVE", "Remove"},
        {"TXT_BASE_SELL", "Sell"},
        {"TXT_BASE_ENTER", "Enter"},
        {"TXT_BASE_ASSIGN", "Assign"},
        // The names of the demo island's kinds of building (the gem tree's and the field's come with their windows).
        {"BUILDING_ACADEMY", "Academy"},
        {"BUILDING_FOOD_FACTORY", "Food factory"},
        {"BUILDING_FLAG", "Flag"},
        {"BUILDING_PET_HOUSE", "Pet house"},
        {"BUILDING_LOVE_HOUSE", "Love house"},
        {"BUILDING_FUSION_HOUSE", "Fusion house"},
        {"BUILDING_WINDMILL", "Windmill"},
        {"BUILDING_GUIDE_HOUSE", "Guide house"},
        {"BUILDING_SHOP", "Shop"},
        // The arena window, its opponents and its result.
        {"BUILDING_ARENA", "Arena"},
        {"PEOPLE_61", "Arena keeper"},
        {"TXT_ARENA_KEEPER_TIP", "Climb the ranks!"},
        {"TXT_BASE_ARENA", "Arena"},
        {"TXT_BASE_START", "Start"},
        {"TXT_BASE_ATTACK", "Attack"},
        {"TXT_CHOOSE_OTHER_PLAYERS", "Choose an opponent"},
        {"TXT_BASE_LEFT1", "Left"},
        {"TXT_BASE_TIMES", "times"},
        {"TXT_YOUR_RANKING", "Your ranking"},
        {"TXT_BASE_BATTLE_PARTNER", "Team"},
        {"TXT_BASE_RANKING", "Ranking"},
        {"CHAPTER_KINGDOM_12_INTRO", "Where the kingdoms meet."},
    };
    std::string out = R"({"s_text":{)";
    bool first = true;
    for (const auto& row : kRows) {
        out += (first ? "\"" : ",\"") + std::string(row[0]) + "\":\"" + row[1] + "\"";
        first = false;
    }
    return out + "}}";
}

// A table of rows under its list key: {"s_<schema>":{"<key>":[rows]}}.
std::string rows(const std::string& schema, const std::string& key, const std::string& list) {
    return "{\"s_" + schema + "\":{\"" + key + "\":[" + list + "]}}";
}

// The data tables of the demo account, one small consistent set: every id its lists name has
// its row. Island 1 (chapter 101) holds the academy 1001 (its next level 1002 builds in 5 s),
// the food factory 2001 (type 2028), the pet house 3601 (room for seven pets: two places free, so a
// tame or a hatch finds one and an adventure asks first), the love house 2202, the fusion house 2302
// (both level 2, the pets' star) and the fixed decoration 2183 the game places itself; the team is
// pets 1001-1003 with skills 1-3; item 3150 is the battle item (3101 is the tutorial's second building),
// item 3300 breed 10's fusion item; research 8106's first level costs 100 coins and runs 60 s; quest 1001
// runs event 4001, a fight against pet 1004. The kingdom chapter 30001 (under the world map's cloud) holds quest 2001, whose
// event 4002 is the same fight. Start-of-town windows stay shut: announcements and activities lie in the past.
Files dataTables(int httpPort, int timeout) {
    Files t;
    t.emplace_back("globals.sc", globals(httpPort, timeout));
    const std::string four = generator::blockedLattice(4);
    const std::string two = generator::blockedLattice(2);
    const std::string one = generator::blockedLattice(1);
    t.emplace_back("building.sc",
                   rows("building", "building",
                        R"({"buildingid":1001,"btid":2021,"level":1,"buildtime":0,"width":4,"height":4,"exp":10,"price":100,"paymode":1002,"rsbase":")" +
                            std::string(generator::kAcademyScene) + R"(","lattice":")" + four + R"("},)"
                            R"({"buildingid":1002,"btid":2021,"level":2,"buildtime":5,"width":4,"height":4,"exp":20,"price":200,"paymode":1002,"rsbase":")" +
                            generator::kAcademyScene + R"(","lattice":")" + four + R"("},)"
                            R"({"buildingid":2001,"btid":2028,"level":1,"buildtime":0,"width":2,"height":2,"maxfood":500,"cancollect":50,"ripetime":60,"yield":10,"rsbase":")" +
                            generator::kFoodFactoryScene + R"(","lattice":")" + two + R"("},)"
                            R"({"buildingid":3601,"btid":2036,"level":1,"buildtime":0,"width":2,"height":2,"pets":7,"rsbase":")" +
                            generator::kFoodFactoryScene + R"(","lattice":")" + two + R"("},)"
                            R"({"buildingid":2202,"btid":2022,"level":2,"buildtime":0,"width":2,"height":2,"rsbase":")" +
                            generator::kFoodFactoryScene + R"(","lattice":")" + two + R"("},)"
                            R"({"buildingid":2302,"btid":2023,"level":2,"buildtime":0,"width":2,"height":2,"rsbase":")" +
                            generator::kFoodFactoryScene + R"(","lattice":")" + two + R"("},)"
                            R"({"buildingid":2601,"btid":2026,"level":1,"buildtime":0,"width":2,"height":2,"ppid":61,"rsbase":")" +
                            generator::kFoodFactoryScene + R"(","lattice":")" + two + R"("},)"
                            R"({"buildingid":2183,"btid":2004,"level":1,"width":1,"height":1,"rsbase":")" +
                            generator::kFlagScene + R"(","lattice":")" + one + R"("})"));
    t.emplace_back("buildingType.sc",
                   rows("buildingType", "buildingType",
                        R"({"btid":2021,"prebtid":0,"name":"BUILDING_ACADEMY"},{"btid":2028,"prebtid":0,"name":"BUILDING_FOOD_FACTORY"},)"
                        R"({"btid":2004,"prebtid":0,"name":"BUILDING_FLAG"},{"btid":2036,"prebtid":0,"name":"BUILDING_PET_HOUSE"},)"
                        R"({"btid":2022,"prebtid":0,"name":"BUILDING_LOVE_HOUSE"},{"btid":2023,"prebtid":0,"name":"BUILDING_FUSION_HOUSE"},)"
                        R"({"btid":2026,"prebtid":0,"name":"BUILDING_ARENA"})"));
    t.emplace_back("researchType.sc", rows("researchType", "researchType", R"({"rtid":8001,"prertid":0,"sort":1,"name":"RESEARCH_TYPE_1"})"));
    t.emplace_back("researchInfo.sc", rows("researchInfo", "researchInfo", R"({"riid":8106,"rtid":8001,"upgrade":1,"sort":1,"name":"RESEARCH_1","icon":"icon_research_8106.png"})"));
    t.emplace_back("researchLevel.sc",
                   rows("researchLevel", "researchLevel",
                        R"({"rlid":81061,"riid":8106,"level":1,"researchtime":60,"price":100,"paymode":1002},{"rlid":81062,"riid":8106,"level":2,"researchtime":120})"));
    t.emplace_back("userLevel.sc", R"({"s_userLevel":{"userLevel":[0,100,300,600,1000],"maxLevel":5}})");
    t.emplace_back("itemType.sc", rows("itemType", "itemType", R"({"itid":3006,"preitid":0,"sort":1,"name":"ITEM_TYPE_BATTLE","unkey":"ITEM_TYPE_BATTLE"})"));
    t.emplace_back("itemInfo.sc",
                   rows("itemInfo", "itemInfo",
                        R"({"iiid":3150,"itid":3006,"sort":1,"battle":1,"battletarget":1,"cooldown":5000,"value1type":1,"value1":100,"icon":"item_potion.png","name":"ITEM_POTION"},)"
                        R"({"iiid":3300,"itid":3006,"sort":2,"icon":"item_3300.png","name":"ITEM_FUSION"})"));
    t.emplace_back("itemEffect.sc", rows("itemsEffect", "itemsEffect", R"({"iiid":3150,"effecttype":1,"rsskilltargeteffect":[]})"));
    t.emplace_back("petsClass.sc", rows("petsClass", "petsClass", R"({"pcid":1,"sort":1,"name":"PET_CLASS_1","intro":"PET_CLASS_1_INTRO"})"));
    t.emplace_back("petsFeed.sc", rows("petsFeed", "petsFeed", R"({"pfid":100,"rules":{"exp":[0,100,300],"food":[10,20,30],"num":[5,6,7]}})"));
    t.emplace_back("petsFeedcd.sc", rows("petsFeedcd", "petsFeedcd", R"({"pcdid":200,"type":1,"rules":[60,120,180]})"));
    t.emplace_back("petsBreed.sc", rows("petsBreed", "petsBreed", R"({"pbid":10,"pcid":1,"pfid":100,"pcdid":200,"cdlevel":1,"fusioniiid":3300,"fusionvalue":1,"rsbase":")" + std::string(generator::kPetArtBase) + R"(.ccbi"})"));
    t.emplace_back("petsskillType.sc", rows("petsskillType", "petsskillType", R"({"pstid":1,"unkey":"SKILL_TYPE_ATTACK","icon":"skill_type_1"})"));
    t.emplace_back("petsSkill.sc",
                   rows("petsSkill", "petsSkill",
                        R"({"psid":1,"cooldown":5000,"icon":"skill_1","effect":[]},{"psid":2,"cooldown":6000,"icon":"skill_2","effect":[]},)"
                        R"({"psid":3,"cooldown":7000,"icon":"skill_3","effect":[]})"));
    std::string pets;
    for (int i = 1; i <= 4; ++i) {
        if (i > 1) pets += ",";
        pets += R"({"piid":)" + std::to_string(1000 + i) + R"(,"pbid":10,"petno":)" + std::to_string(i) +
                R"(,"prepiid":0,"nextpiid":0,"star":2,"trait":1,"psid":)" + std::to_string(i == 4 ? 1 : i) +
                R"(,"attack":[1000,1200],"health":[5000,6000],"attackwait":[1000,900],"maxlevel":2,"speed":100,"cantame":1,"name":"PET_)" +
                std::to_string(i) + R"(","rsicon":"pet_icon"})";
    }
    t.emplace_back("petsInfo.sc", rows("petsInfo", "petsInfo", pets));
    t.emplace_back("petsMastery.sc", rows("petsMastery", "petsMastery", R"({"pmid":1,"star":2,"learnlevel":1,"price":10,"paymode":1,"icon":"mastery_1"})"));
    t.emplace_back("petsLove.sc", rows("petsLove", "petsLove", R"({"pbid":10,"target":[10],"hatch":[10],"rate":[30,40,30],"time":3,"price":10,"paymode":1002,"cooldown":60})"));
    t.emplace_back("peopleInfo.sc", rows("peopleInfo", "peopleInfo", R"({"ppid":1,"type":1,"name":"PEOPLE_1","rsbase":"people_1","say":[],"face":[],"nowalk":[]},)"
                                                      R"({"ppid":61,"type":1,"name":"PEOPLE_61","rsbase":"arena_keeper","face":[],"nowalk":[],)"
                                                      R"("say":[{"home":{"SELECT_MUSIC":"","NO_HOUSE":""},"buildingtips":[{"sort":1,"say":"TXT_ARENA_KEEPER_TIP","face":"smile"}]}]})"));
    t.emplace_back("sayInfo.sc", rows("sayInfo", "sayInfo", R"({"sayid":1,"unkey":"SAY_1","sort":1,"name":"SAY_NAME_1","say":"SAY_TEXT_1","price":0,"paymode":1,"vip":0})"));
    t.emplace_back("goodsClass.sc", rows("goodsClass", "goodsClass", R"({"gcid":1501,"sort":1,"name":"GOODS_CLASS_1"})"));
    t.emplace_back("goodsInfo.sc",
                   rows("goodsInfo", "goodsInfo",
                        R"({"goodsid":100,"gcid":1501,"state":0,"sort":1,"cooldown":0,"price":10,"paymode":1,"get1type":1000,"get1id":1003,"get1value":100,"name":"GOODS_FOOD"})"));
    t.emplace_back("lotteryType.sc", rows("lotteryType", "lotteryType", R"({"ltid":1,"name":"LOTTERY_1","unlockgfid":6002,"paymode":1,"price":10,"freetime":86400})"));
    t.emplace_back("achievement.sc",
                   rows("achievement", "achievement", R"({"acid":1,"sort":1,"counttype":9501,"target1":1,"target2":2,"target3":3,"name":"ACHIEVEMENT_1"})"));
    t.emplace_back("task.sc",
                   rows("task", "task",
                        R"({"tkid":101,"everday":1,"state":0,"unkey":"TASK_DAILY_ARENA","targettype":2000,"targetid":2021,"targetvalue":2,"name":"TASK_1"},)"
                        R"({"tkid":102,"everday":1,"state":0,"unkey":"TASK_DAILY_KINGDOM_ADVENTURE","targettype":0,"targetid":0,"targetvalue":1,"name":"TASK_2"})"));
    t.emplace_back("chapter.sc",
                   R"({"s_chapter":{"island":[{"cpid":101,"type":0,"name":"CHAPTER_1","quest":[1001],"unlockchapter":[],"cloud":[]},)"
                   // The tutorial's two islands beyond the clouds: opening the first uncovers the second.
                   R"({"cpid":102,"type":0,"name":"CHAPTER_2","quest":[1002],"unlockchapter":[103],"cloud":[]},)"
                   R"({"cpid":103,"type":0,"name":"CHAPTER_3","quest":[1003],"unlockchapter":[],"cloud":[]}],)"
                   R"("kingdom":[{"cpid":30001,"type":0,"name":"CHAPTER_KINGDOM_1","intro":"CHAPTER_KINGDOM_1_INTRO","quest":[2001],"academylevel":1,"unlockchapter":[],"cloud":[]},)"
                   R"({"cpid":30012,"type":0,"name":"CHAPTER_KINGDOM_12","intro":"CHAPTER_KINGDOM_12_INTRO","quest":[],"academylevel":1,"unlockchapter":[],"cloud":[]}]}})");
    t.emplace_back("quest.sc",
                   rows("quest", "quest",
                        R"({"qiid":1001,"cpid":101,"sort":1,"eventmode":0,"usetime":60,"level":1,"name":"QUEST_1","rsbackgroud":[],"founditems":[3150],"foundpets":[1004]},)"
                        R"({"qiid":2001,"cpid":30001,"sort":1,"eventmode":0,"usetime":20,"level":1,"price":5,"paymode":1005,"name":"QUEST_KINGDOM_1","rsbackgroud":["adventure_landscape_1.plist,300"],"founditems":[],"foundpets":[1004]})"));
    t.emplace_back("eventType.sc", rows("eventType", "eventType", R"({"etid":6509,"rsbase":"adventure_event_meet.ccbi","unkey":"ADVENTURE_BATTLE_PET_MEET","trigger":0})"));
    t.emplace_back("event.sc",
                   rows("event", "event", R"({"eiid":4001,"qiid":1001,"etid":6509,"location":50,"stid":[],"gfid":[],"riid":[],"tkid":0},)"
                        R"({"eiid":4002,"qiid":2001,"etid":6509,"location":50,"stid":[],"gfid":[],"riid":[],"tkid":0})"));
    t.emplace_back("gameFunction.sc",
                   rows("gameFunction", "gameFunction",
                        R"({"gfid":6001,"unkey":"FUNCTION_SHOP","state":0,"show":1},{"gfid":6002,"unkey":"FUNCTION_LOTTERY","state":0,"show":1},)"
                        R"({"gfid":6007,"unkey":"FUNCTION_KINGDOM","state":0,"show":1},)"
                        R"({"gfid":6008,"unkey":"FUNCTION_ARENA","state":0,"show":1},{"gfid":6009,"unkey":"FUNCTION_ARENA_DALIY_NUMBER","state":0,"show":1})"));
    t.emplace_back("message.sc", rows("message", "message", R"({"msid":1,"state":0,"title":"MESSAGE_1_TITLE","content":"MESSAGE_1_CONTENT"})"));
    t.emplace_back("messageTemplate.sc",
                   rows("messageTemplate", "messageTemplate", R"({"mtid":1,"unkey":"TEMPLATE_1","title":"TEMPLATE_1_TITLE","content":"TEMPLATE_1_CONTENT"})"));
    t.emplace_back("giftInvite.sc", rows("giftInvite", "giftInvite", R"({"giid":1,"sort":1,"invite":1,"get1type":1000,"get1id":1001,"get1value":10})"));
    t.emplace_back("giftLogin.sc", rows("giftLogin", "giftLogin", R"({"glid":1,"day":1,"get1type":1000,"get1id":1002,"get1value":100})"));
    t.emplace_back("chatroom.sc", rows("chatroom", "chatroom", R"({"rmid":1,"justen":0,"interval":5,"charlimit":140,"name":"CHATROOM_1"})"));
    t.emplace_back("guildSymbol.sc", rows("symbol", "symbol", R"({"symbol":1,"required":1,"icon":"[\"kingdom_badge_back_1.png\",\"kingdom_badge_front_1.png\"]"},)"
                                                        R"({"symbol":2,"required":1,"icon":"[\"kingdom_badge_back_2.png\",\"kingdom_badge_front_2.png\"]"})"));
    t.emplace_back("guildLevel.sc", R"({"s_guildLevel":{"exp":[0,100,300],"member":[10,20,30],"max":3}})");
    t.emplace_back("announce.sc",
                   rows("announce", "announce",
                        R"({"annid":5,"state":0,"sort":1,"starttime":1600000000,"endtime":1600000100,"type":2,"title":"ANNOUNCE_5"})"));
    t.emplace_back("activity.sc",
                   rows("activity", "activity",
                        R"({"actid":4,"state":0,"sort":1,"starttime":1600000000,"endtime":1600000100,"hassumcharge":0,"showinoperation":0,"ccbires":""})"));
    t.emplace_back("activityGoals.sc", rows("activityGoals", "activityGoals", R"({"agid":11,"actid":4,"state":0,"requirecharge":100,"goodsid":100})"));
    t.emplace_back("cloud.sc", rows("cloud", "cloud", R"({"ciid":1,"rsbase":"cloud_1"})"));
    t.emplace_back("story.sc", rows("story", "story", R"({"stid":1,"type":1,"say":[]})"));
    t.emplace_back("vipSetting.sc", R"({"s_vipSetting":{"0":[{"gfid":6009,"value":3,"sort":1,"viptips":""}]}})");
    t.emplace_back("materials.sc", R"({"s_materials":{"materials":[]}})");
    return t;
}
// The tables a shipped data set holds thousands of rows of; each one's first member is its id.
constexpr const char* kLargeTables[] = {"petsInfo.sc", "itemInfo.sc",  "itemEffect.sc", "researchLevel.sc",
                                        "building.sc", "task.sc",      "event.sc",      "quest.sc",
                                        "achievement.sc", "goodsInfo.sc", "message.sc", "messageTemplate.sc",
                                        "sayInfo.sc"};
// Filler ids start here, above every id of the demo rows.
constexpr int kFillerIds = 100000;

// The table with its row list filled up to `rows` rows by copies of the first row, each under
// the next filler id; the table as it was when it has no such list.
std::string grown(const std::string& table, int rows) {
    rapidjson::Document doc;
    doc.Parse(table.data(), table.size());
    if (doc.HasParseError() || !doc.IsObject() || doc.MemberCount() != 1 || !doc.MemberBegin()->value.IsObject()) {
        return table;
    }
    for (auto& list : doc.MemberBegin()->value.GetObject()) {
        if (!list.value.IsArray() || list.value.Empty() || !list.value[0].IsObject()) continue;
        rapidjson::Value& first = list.value[0];
        if (first.MemberCount() == 0 || !first.MemberBegin()->value.IsInt()) continue;
        for (int id = kFillerIds; static_cast<int>(list.value.Size()) < rows; ++id) {
            rapidjson::Value copy(first, doc.GetAllocator());
            copy.MemberBegin()->value.SetInt(id);
            list.value.PushBack(copy, doc.GetAllocator());
        }
        break;
    }
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> writer(out);
    doc.Accept(writer);
    return std::string(out.GetString(), out.GetSize());
}

} // namespace

int main(int argc, char** argv) {
    int largeRows = 0;
    if (argc >= 3 && std::strcmp(argv[1], "--rows") == 0) {
        largeRows = std::atoi(argv[2]);
        if (largeRows <= 0 || largeRows > 100000) {
            std::fprintf(stderr, "resource-generator: bad row count\n");
            return 2;
        }
        argv += 2;
        argc -= 2;
    }
    if (argc < 2 || argc > 6) {
        std::fprintf(stderr, "usage: resource-generator [--rows N] OUT_DIR [SERVER_DIR [HTTP_PORT [LOGIN_PORT [TIMEOUT]]]]\n");
        return 2;
    }
    const int httpPort = argc >= 4 ? std::atoi(argv[3]) : kDefaultHttpPort;
    const int loginPort = argc >= 5 ? std::atoi(argv[4]) : kDefaultLoginPort;
    const int timeout = argc >= 6 ? std::atoi(argv[5]) : kDefaultTimeout;
    if (httpPort <= 0 || httpPort > 65535 || loginPort <= 0 || loginPort > 65535 || timeout <= 0 || timeout > 86400) {
        std::fprintf(stderr, "resource-generator: bad port or time-out\n");
        return 2;
    }
    Writer w{fs::path(argv[1])};
    startupTables(w, loginPort);

    const std::string languages =
        std::string(R"({"s_language":{"language":[{"sort":1,"language":["en"],"show":1,"rmid":1,"lgkey":")") +
        kLanguage + R"(","icon":""}]}})";
    const std::string tips = R"({"s_loadingTips":{"loading":{"TXT_LOADING_TIPS_BASE":1}}})";
    Files tables = dataTables(httpPort, timeout);
    if (largeRows > 0) {
        for (auto& [name, bytes] : tables) {
            for (const char* large : kLargeTables) {
                if (name == large) bytes = grown(bytes, largeRows);
            }
        }
    }
    std::string text = texts();
    generator::addBattleAssets(tables, text, w);
    generator::addTutorialAssets(tables, text, w);
    generator::addSocialAssets(tables, text, w);
    generator::addGemTreeAssets(tables, text);
    generator::addShopAssets(tables, text, httpPort);
    tables.emplace_back("language.sc", languages);
    tables.emplace_back("loadingTips.sc", tips);
    for (const auto& [name, bytes] : tables) w.file("res/sc/" + name, bytes);
    w.file("res/sc/fingerprint.sc", fingerprint(tables, kTablesVersion));

    const std::string lproj = std::string("res/language/") + kLanguage + ".lproj/";
    const std::string fontPage = png(256, 256);
    w.file(lproj + "normalFonts.png", fontPage);
    w.file(lproj + "shadowFonts.png", fontPage);
    w.file(lproj + "normalFonts.fnt", fnt("normalFonts.png"));
    w.file(lproj + "shadowFonts.fnt", fnt("shadowFonts.png"));
    const Files language = {{"text.sc", text},
                            {"normalFonts.png", fontPage},
                            {"shadowFonts.png", fontPage},
                            {"normalFonts.fnt", fnt("normalFonts.png")},
                            {"shadowFonts.fnt", fnt("shadowFonts.png")}};
    w.file(lproj + "text.sc", text);
    w.file(lproj + "fingerprint.sc", fingerprint(language, kTablesVersion));

    w.file("res/all/tarnwick_logo.png", png(512, 256));
    sheet(w, "res/all/particle_rescollect.plist",
          generator::withTownFrames("res/all/particle_rescollect.plist", {{"particle_rescollect_star.png", 32, 32}}));
    // The houses' windows draw from the interface sheet too.
    std::vector<Frame> interface = generator::houseFrames();
    interface.insert(interface.end(), {{"icon_tutorial_hand.png", 60, 80},
           {"9sprites_tips_background01.png", 21, 30},
           {"9sprites_loading_background01.png", 11, 36},
           // The dialogs' title bar and button faces.
           {"9sprites_title_background01.png", 30, 60},
           {"button_style_revtrape_left.png", 20, 64},
           {"button_style_revtrape_center.png", 8, 64},
           {"button_style_revtrape_right.png", 20, 64},
           // The my-pets window and the pet detail page of the tutorial's pets.
           {"icon_quality_back_5.png", 96, 96},
           {"separator_background01.png", 4, 8},
           {"icon_release_pet.png", 32, 32},
           {"icon_changename.png", 32, 32},
           {"item_evolve.png", 64, 64},
           // The demo potion, shown in the inventory and in battle alike.
           {"item_potion.png", 32, 32},
           // The demo kingdoms' badges: a back and a front each.
           {"kingdom_badge_back_1.png", 80, 80},
           {"kingdom_badge_front_1.png", 80, 80},
           {"kingdom_badge_back_2.png", 80, 80},
           {"kingdom_badge_front_2.png", 80, 80},
           // The kingdom windows' picture, activity dots, sort arrow and friend mark.
           {"guild_background.png", 400, 300},
           {"guild_active_point_back.png", 16, 16},
           {"icon_arrowup.png", 24, 16},
           {"icon_my_friend.png", 32, 32},
           // The arena's rank change arrows (the shared sheet only: a battle's sheet, unloaded after it, would take them along).
           {"icon_rank_rise.png", 24, 24},
           {"icon_rank_fall.png", 24, 24}});
    // The social windows' and the shop's frames, each name once.
    std::vector<Frame> more = generator::socialFrames();
    for (const Frame& f : generator::shopFrames()) more.push_back(f);
    for (const Frame& f : more) {
        bool known = false;
        for (const Frame& had : interface) known = known || had.name == f.name;
        if (!known) interface.push_back(f);
    }
    sheet(w, "res/ui/ui-all.plist", generator::withTownFrames("res/ui/ui-all.plist", interface));
    // The loading scene's pictures and the town's walk map.
    w.file("res/all/loading_backgroud.jpg", jpg(1136, 640));
    w.file("res/all/loading_logo_back.png", png(256, 96));
    // The dialogs' content material (a failed login shows one).
    w.file("res/all/meterial_content_backgroud_01.png", png(16, 16));
    w.file("res/all/meterial_title_background_01.png", png(16, 16));
    // The four sprite shaders the keeper compiles: plain texture-times-colour programs.
    const std::string shader = "varying vec4 v_fragmentColor;\nvarying vec2 v_texCoord;\nuniform sampler2D u_texture;\n"
                               "void main() {\n    gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord);\n}\n";
    for (const char* file : {"res/shader/gray.fsh", "res/shader/hsv.glsl", "res/shader/graytocolor.fsh",
                             "res/shader/bright.glsl"}) {
        w.file(file, shader);
    }
    generator::writeTownAssets(w);
    generator::writeWorldAssets(w);
    generator::writeHouseAssets(w);
    bool ok = w.ok();
    if (argc >= 3) {
        const fs::path server(argv[2]);
        const Files scenes = {{"scene/demo_town.scene", "placeholder scene of the demo data set\n"}};
        ok = pack(server, "tables.7z", "tables.fingerprint.sc", tables, kServedTablesVersion) && ok;
        ok = pack(server, "en.7z", "en.fingerprint.sc", language, kServedLanguageVersion) && ok;
        ok = pack(server, "scene-0-" + std::to_string(kSceneVersion) + ".7z", "scene.fingerprint.sc", scenes,
                  kSceneVersion) && ok;
        ok = archiveFile(server / "expansion.zip", {{"demo_expansion.txt", "the demo expansion file\n"}}, true) && ok;
    }
    return ok ? 0 : 1;
}
