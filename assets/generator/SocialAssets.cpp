// The demo data set's social side: a friend's island to visit, the help given there, and the chat rooms.
#include "SocialAssets.h"

#include "TownAssets.h"

#include <initializer_list>
#include <string>

namespace generator {

// Entries keep the order of the calls below, and a name given twice would stand in the list twice,
// since nothing looks for it first. The pictures of the visit's loading scene are not part of this
// list: addSocialAssets writes them into a sheet of their own.
std::vector<Frame> socialFrames() {
    std::vector<Frame> frames;
    // All names of one call share one width and height, so a picture of another size needs its own
    // call. The capture by reference is what lets these calls fill the list that is returned.
    auto add = [&frames](std::initializer_list<const char*> names, int w, int h) {
        for (const char* name : names) frames.push_back({name, w, h});
    };
    // The friends tab and the player menu.
    add({"button_style_revtrape_small.png"}, 40, 40);
    add({"button_tips.png"}, 13, 13);
    add({"icon_user_info.png", "icon_clock.png", "icon_cross_mark.png", "icon_check_mark.png", "icon_my_friend.png"}, 24, 24);
    add({"icon_new_add_item.png"}, 16, 16);
    add({"icon_energy.png"}, 32, 32);
    add({"icon_loading_windmill.png"}, 40, 40);
    add({"icon_vip_0.png", "icon_vip_1.png", "icon_vip_2.png", "icon_vip_3.png"}, 40, 20);
    // The help-feed window.
    add({"icon_info.png"}, 16, 16);
    add({"icon_gems.png", "icon_gcoin.png"}, 40, 40);
    // A friend's field: the visitor's watering can.
    add({"icon_farmland_water.png"}, 40, 40);
    // The chat window.
    add({"icon_ranking_global.png"}, 12, 12);
    add({"9sprites_editbox01_background.png", "9sprites_rounded_rect_background.png"}, 30, 30);
    return frames;
}

// A table that find does not return is passed over and the rest still runs, but one that is there
// without the closing brackets the append helpers search for ends the program through shapeFault.
// The text table is not optional: its inner object must already be closed by two braces. Rows
// already present are not looked for, so a second call on the same tables would add them again.
void addSocialAssets(Files& tables, std::string& texts, Writer& w) {
    if (std::string* functions = find(tables, "gameFunction.sc")) {
        // The adjacent raw literals join into one string, so each row but the last carries its own
        // comma; appendRows adds the one that parts them from the rows already there. Id 6012 is
        // used again by the VIP row below.
        appendRows(*functions, R"({"gfid":6010,"unkey":"FUNCTION_SNS","state":0,"show":1},)"
                               R"({"gfid":6011,"unkey":"FUNCTION_VISIT_TOWN","state":0,"show":1},)"
                               R"({"gfid":6012,"unkey":"FUNCTION_HELP_FEED_PET","state":0,"show":1},)"
                               R"({"gfid":6013,"unkey":"FUNCTION_CHAT_SAY","state":0,"show":1})");
    }
    // VIP level 0 (the demo account's) feeds one friend's pet a day.
    if (std::string* vip = find(tables, "vipSetting.sc")) {
        // The gfid must stay that of FUNCTION_HELP_FEED_PET above; the value is the daily number
        // of feeds.
        const std::string row = R"({"gfid":6012,"value":1})";
        // The opening quote belongs to the search: it keeps a level such as "10":[ from matching,
        // because there a 1 and not a quote stands before the 0.
        const std::string::size_type level = vip->find(R"("0":[)");
        // Without a list for level 0 the document is written anew with that list alone, so nothing
        // it held before is kept.
        if (level == std::string::npos) {
            *vip = R"({"s_vipSetting":{"0":[)" + row + "]}}";
        } else {
            // The searched text is 5 characters long, so level + 5 is the place right after the
            // bracket. A closing bracket there means an empty list and the row goes in bare;
            // otherwise it needs a comma behind it. For example "0":[{"gfid":1}] becomes
            // "0":[{"gfid":6012,"value":1},{"gfid":1}].
            vip->insert(level + 5, (*vip)[level + 5] == ']' ? row : row + ",");
        }
    }
    // The water can's own animation.
    w.file("res/all/ccbi/farmland_watering.ccbi",
           R"({"sceneFile": 1, "root": {"class": "Node", "size": [32, 32]}, "sequences": [{"name": "idle", "duration": 0.5}]})");
    // The friend's field: a plot of type 2029 drawn like the food factory.
    if (std::string* buildings = find(tables, "building.sc")) {
        // The scene is only named here; writeTownAssets writes the file, so the field depends on
        // that scene being kept. The lattice goes with the width and height of 2:
        // blockedLattice(2) gives 3 * 2 = 6 rows of six ones, with commas inside a row and
        // semicolons between rows. A plot of another size needs all three numbers changed
        // together.
        appendRows(*buildings, R"({"buildingid":2901,"btid":2029,"level":1,"buildtime":0,"width":2,"height":2,"ripetime":3600,"rsbase":")" +
                                   std::string(kFoodFactoryScene) + R"(","lattice":")" + blockedLattice(2) + R"("})");
    }
    // Building 2901 points at this type by btid 2029, so the two numbers must change together. The
    // name is a key of the text table, whose word "Field" is added further down.
    if (std::string* types = find(tables, "buildingType.sc")) {
        appendRows(*types, R"({"btid":2029,"prebtid":0,"name":"BUILDING_FIELD"})");
    }
    // The two sayings a visit reads: the owner's signature and the line shown to who feeds the owner's pet.
    if (std::string* says = find(tables, "sayInfo.sc")) {
        // The unkey values are the ones the globals USER_SAY_SIGNATURE and USER_SAY_FEEDING_MY_PET
        // name below, and "say" holds a text key, not the sentence itself. Renaming either one
        // here means renaming it there too.
        appendRows(*says, R"({"sayid":2,"unkey":"SAY_SIGNATURE","sort":2,"name":"SAY_NAME_2","say":"TXT_USER_SAY_SIGNATURE_DEFAULT","price":0,"paymode":1,"vip":0},)"
                          R"({"sayid":3,"unkey":"SAY_FEEDING_MY_PET","sort":3,"name":"SAY_NAME_3","say":"TXT_USER_SAY_FEEDING_DEFAULT","price":0,"paymode":1,"vip":0})");
    }
    // The language's room 1 and the two special rooms.
    if (std::string* rooms = find(tables, "chatroom.sc")) {
        // Only rooms 2 and 3 are added; room 1, the default in the globals, is left to the table
        // as it comes. Both ids are repeated in the kingdom and private room globals below and
        // have to agree with them.
        appendRows(*rooms, R"({"rmid":2,"justen":0,"interval":5,"charlimit":140,"name":"CHATROOM_KINGDOM"},)"
                           R"({"rmid":3,"justen":0,"interval":5,"charlimit":140,"name":"CHATROOM_PRIVATE"})");
    }
    // The PAY and REWARDS values are lists written as text inside a JSON string. In a raw literal
    // the backslashes stay in the output, so a reader of the document gets ["1002,10","1004,5"],
    // each entry a resource id and an amount. Without the backslashes the inner quotes would end
    // the string early. The gift's cooldown of 86400 is one day in seconds, 24 * 3600.
    if (std::string* globals = find(tables, "globals.sc")) {
        // Feeding costs 10 coins and brings 5 hearts; watering costs nothing and brings 2 hearts.
        appendMembers(*globals, R"("GLOBAL_HELP_FEED_PET_PAY":"[\"1002,10\",\"1004,5\"]","GLOBAL_HELP_FEED_PET_TIME":3600,)"
                                R"("GLOBAL_HELP_WATER_FIELD_PAY":"[\"1002,0\",\"1004,2\"]",)"
                                R"("GLOBAL_HELP_WATER_INCREASE_PERCENTAGE":10,)"
                                // A friend's energy gift once a day, bringing one energy.
                                R"("GLOBAL_FRIEND_SEND_CHICKEN_COOLDOWN":86400,"GLOBAL_GIFT_CHICKEN_REWARDS":"[\"1005,1\"]",)"
                                R"("GLOBAL_USER_CHALLENGE_CHICKEN_NUMBER":1,)"
                                R"("USER_SAY_SIGNATURE":"SAY_SIGNATURE","USER_SAY_FEEDING_MY_PET":"SAY_FEEDING_MY_PET",)"
                                R"("GLOBAL_CHAT_ROOM_DEFAULT_RMID":1,"GLOBAL_CHAT_ROOM_KINGDOM_RMID":2,"GLOBAL_CHAT_ROOM_PRIVATE_RMID":3,)"
                                // A poll every few seconds; a ticker line stays a few seconds.
                                R"("GLOBAL_CHATROOM_GET_NEW_TIME":3,"GLOBAL_CHATROOM_GET_NEW_SHOW_TIME":4)");
    }
    // The words of the social window, the friends tab and its player menu, the visit screens, the help-feed window and the chat.
    appendMembers(texts, R"("TXT_ADD_FRIEND_MY_MAX":"Your friend list is full",)"
                         R"("TXT_ADD_FRIEND_OTHER_SIDE_MAX":"Their friend list is full",)"
                         R"("TXT_ADD_FRIEND_TIPS":"Friend request sent","TXT_ADD_TO_FRIEND":"Add friend",)"
                         R"("TXT_BASE_AGO":"ago","TXT_BASE_ALL":"All",)"
                         R"("TXT_BASE_CHALLENGE_CONTENT":"A challenge costs <$1> energy. Go on?",)"
                         R"("TXT_BASE_CHANNEL":"Channel","TXT_BASE_CHATROOM":"Chat room","TXT_BASE_DELETE":"Delete",)"
                         R"("TXT_BASE_DUKE":"Duke","TXT_BASE_EVERYONE":"Everyone","TXT_BASE_FEED":"Feed",)"
                         R"("TXT_BASE_FRIENDS":"Friends","TXT_BASE_GUESTBOOK":"Guest book","TXT_BASE_INVITE":"Invite",)"
                         R"("TXT_BASE_KING":"King","TXT_BASE_MAILBOX":"Mailbox","TXT_BASE_NEW":"New","TXT_BASE_OR":"or",)"
                         R"("TXT_BASE_PRIVATE":"Private","TXT_BASE_READ":"Read","TXT_BASE_RECEIVE":"Take",)"
                         R"("TXT_BASE_REQUEST":"Requests","TXT_BASE_SAVE":"Save","TXT_BASE_SEND":"Send",)"
                         R"("TXT_BASE_SYSTEM":"System","TXT_BASE_TIMES":"times","TXT_BASE_TRAVEL":"Travel",)"
                         R"("TXT_BASE_VISIT":"Go visiting","TXT_CAUTION_TIPS":"Caution",)"
                         R"("TXT_CHATROOM_MESSAGEWARNING_INTERVAL":"Wait <$1> s",)"
                         R"("TXT_CHATROOM_PRIVATE_NEED_TARGET_TIPS":"Pick a player to talk to",)"
                         R"("TXT_CHAT_CHARACTER_MAX_TIPS":"At most <$1> characters",)"
                         R"("TXT_CHAT_CHARACTER_MIN_TIPS":"Say something first",)"
                         R"("TXT_CHAT_ENTER_CHATROOM":"Entering the room",)"
                         R"("TXT_CHAT_KINGDOM_ROOM_TIPS1":"Join a kingdom to talk here",)"
                         R"("TXT_CHAT_SEND_TO_ME_TIPS":"You cannot talk to yourself","TXT_CHAT_SEND_TO_YOU":"to you",)"
                         R"("TXT_CHAT_YOU_SAY":"You say","TXT_CHAT_YOU_SEND_TO":"You to",)"
                         R"("TXT_DELETE_FRIEND_SUCCESS_TIPS":"Friend removed",)"
                         R"("TXT_DELETE_FRIEND_TIPS":"Remove <$1> from your friends?",)"
                         R"("TXT_DELETE_FRIEND_TITLE":"Remove friend",)"
                         R"("TXT_DON_NOT_SEND_INVITECODE":"Share your code instead of sending it",)"
                         R"("TXT_FEEDING_MY_PETS":"Fed my pets",)"
                         R"("TXT_FRIEND_SEND_CHICKEN_COOLDOWN_TIPS":"Energy already sent today",)"
                         R"("TXT_GET_DATA_FAILED":"Could not load","TXT_GET_DATA_FAILED_TIPS":"Tap to try again",)"
                         R"("TXT_GET_DATA_WAIT_TIPS":"Loading","TXT_GIFT1":"Gift","TXT_GIFT_ALL":"Gift all",)"
                         R"("TXT_GIFT_ALL_FAIL_TIPS":"No friend is ready for a gift",)"
                         R"("TXT_HELP_FEED_EVOLVE_TIPS":"This pet must evolve first",)"
                         R"("TXT_HELP_FEED_MAX_LEVEL_TIPS":"This pet is at its top level",)"
                         R"("TXT_HELP_FEED_NO_PET_TIPS":"No pet to feed","TXT_HELP_FEED_OK_TIPS":"Fed, thank you",)"
                         R"("TXT_HELP_FEED_PET_NO_TIPS":"Pick a pet first",)"
                         R"("TXT_HELP_FEED_PET_PREMISE_TIPS":"Only friends feed","TXT_HELP_FEED_PET_TITLE":"Feed a pet",)"
                         R"("TXT_HELP_FEED_RECEIVE_TIPS":"Feeding brings",)"
                         R"("TXT_HELP_FEED_RUN_OUT_TIPS":"No feeds left today","TXT_HELP_LOGS":"Help log",)"
                         R"("TXT_INVITE_REWARDS":"Invitation rewards","TXT_MEET_NEW_FRIENDS":"Meet new friends",)"
                         R"("TXT_MY_FRIENDS":"My friends","TXT_NO_FRIENDS_REQUEST_TIPS":"No friend requests",)"
                         R"("TXT_NO_MESSAGE":"No mail","TXT_RECEIVED_CHICKEN":"Energy received",)"
                         R"("TXT_REFRESH_NEW_DATA_NOTE":"Pull for older lines","TXT_SAY_SOMETHING_LENGTH_NOTE":"Too long",)"
                         R"("TXT_SEND_CHICKEN_TO_ALL_FRIENDS":"Send energy to all friends","TXT_SEND_TIME":"Sent",)"
                         R"("TXT_SNS_HELP_LOGS_NONE_TIPS":"No help yet",)"
                         R"("TXT_SNS_RECEIVE_CHICKEN_NO_TIPS":"No energy to take",)"
                         R"("TXT_SNS_SHARE_TEXT":"Join me with the code <$1>","TXT_SYSTEM_MESSAGE":"System mail",)"
                         R"("TXT_TAMED_PETS":"Tamed pets","TXT_THE_OWNER":"Owner","TXT_USER_HAS_MUTED":"Muted",)"
                         R"("TXT_WATERED_FIELD":"Watered fields")");
    // These are the words for keys used by the rows added above: the feeding line of say 3, the
    // name of type 2029 and the names of rooms 2 and 3. The block before ends without a comma
    // because appendMembers puts one in front of this one.
    appendMembers(texts, R"("TXT_USER_SAY_FEEDING_DEFAULT":"Thanks for the help","BUILDING_FIELD":"Field",)"
                         R"("CHATROOM_1":"English","CHATROOM_KINGDOM":"Kingdom","CHATROOM_PRIVATE":"Private")");
    // The visit's loading picture: the background 8080 holding 7777, in which the character 8888 stands.
    constexpr const char* kSheet = "res/all/ccbi/visit_loading.plist";
    // The scene written next takes visit_bg.png and visit_file_character.png from this sheet by
    // name, so renaming either has to be done in both places. The sheet's path is shared through
    // kSheet.
    sheet(w, kSheet,
          {{"visit_bg.png", 1136, 640},
           {"visit_file_character.png", 120, 160},
           {"visit_loading_character_0.png", 120, 160},
           {"visit_loading_character_1.png", 120, 160},
           {"visit_loading_character_2.png", 120, 160},
           {"visit_loading_character_3.png", 120, 160}});
    // Position 568, 320 is half of the background's 1136 by 640, so a new background size needs a
    // new position. The tags nest as 8080, 7777, 8888, and moving node 7777 moves the character
    // with it. The first literal is wrapped in std::string because two plain literals cannot be
    // joined with a plus.
    w.file("res/all/ccbi/visit_loading_scene.ccbi",
           std::string(R"({"sceneFile": 1, "root": {"class": "Node", "children": [
    {"class": "Sprite", "tag": 8080, "frame": {"sheet": ")") + kSheet + R"(", "name": "visit_bg.png"},
     "children": [{"class": "Node", "tag": 7777, "position": [568, 320], "children": [
        {"class": "Sprite", "tag": 8888, "frame": {"sheet": ")" + kSheet + R"(", "name": "visit_file_character.png"}}]}]}]}}
)");
}

}  // namespace generator
