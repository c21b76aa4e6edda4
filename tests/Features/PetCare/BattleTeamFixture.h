// Battle team fixture: the pet care fixture with window sizes that hold the team window, the button art, the
// game functions of the team window, an arena building type, battle items of three kinds and the window's texts.
#pragma once

#include <string>
#include <vector>

#include "Features/PetCare/ArenaListUI.h"
#include "Features/PetCare/PartnerItem.h"
#include "Features/PetCare/PetMypetPartner.h"
#include "Model/GameFunctionManager.h"
#include "Model/ItemManager.h"
#include "PetCareFixture.h"
#include "UI/ClewFont.h"
#include "UI/GreySprite.h"
#include "UI/TameButton.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"

namespace pet_care_test {

/** A shown notice: its text and colour. */
struct Notice {
    std::string text;
    engine::Color3B colour;
    // Text and colour must both match, so a notice with the right words in the wrong colour fails.
    bool operator==(const Notice&) const = default;
};
// Lets a failed comparison print notices in readable form. The casts make the colour channels
// print as numbers and not as characters.
inline std::ostream& operator<<(std::ostream& os, const Notice& n) {
    return os << '"' << n.text << "\" (" << int(n.colour.r) << ", " << int(n.colour.g) << ", " << int(n.colour.b) << ")";
}

/**
 * Game functions get gfids from 7001 in list order, each with the target text "Open <key>".
 * Battle items (type 3003 with the child types 3301 "Fire", 3302 "Ice" and 3303 "Wind"):
 * 4001 (3301, sort 1), 4002 (3301, sort 2), 4003 (3302, sort 2), 4004 (3003, sort 2) and
 * 4005 (3303, never held), 4006 to 4008 (3302, sort 0), each with the picture "item_<iiid>.png" and the description
 * "About <iiid>". Building 2601 is the arena (type 2026).
 */
class BattleTeamTest : public PetCareTest {
protected:
    // Expected colours: orange for notices that explain or ask for something, red for the notice
    // about an empty first slot and for used-up items, blue for buttons in their normal state,
    // grey for those that can't be used yet.
    static inline const engine::Color3B kOrange{242, 146, 40};
    static inline const engine::Color3B kRed{255, 0, 0};
    static inline const engine::Color3B kBlue{90, 170, 197};
    static inline const engine::Color3B kGrey{183, 184, 174};

    // The order counts: tables and texts are written first, then loaded, and the account with its
    // script managers is made after that.
    void SetUp() override {
        PetCareTest::SetUp();
        fixtures().json("res/conf/windowSizeConf.sc", R"({"s_windowSizeConf":{
          "middleNormalWindow":{"spriteBGSize":"800,700","contentBGSize":"760,660","color":"1,2,3,4",
            "contentBGMeterial":"","titleSize":"300,50","titlePosY":"0","titleBGFrameName":"","titleBGShadowName":"",
            "titleMeterialName":"","closeButtonSize":"60,54","closeButtonPosition":"0,0","spriteBGFrameName":""},
          "smallNormalWindow":{"spriteBGSize":"760,600","contentBGSize":"720,560","color":"1,2,3,4",
            "contentBGMeterial":"","titleSize":"300,50","titlePosY":"0","titleBGFrameName":"","titleBGShadowName":"",
            "titleMeterialName":"","closeButtonSize":"60,54","closeButtonPosition":"0,0","spriteBGFrameName":""}}})");
        std::vector<engine::test::FixtureTree::SheetFrame> art = {
            {"icon_skill_locked.png", 64, 64},        {"icon_add.png", 16, 16},
            {"icon_refresh.png", 16, 16},             {"button_style_revtrape_small.png", 44, 40},
            {"separator_background01.png", 4, 40},    {"icon_skill_selected.png", 16, 16}};
        // Adds nine frames, one for each of three shapes and three parts, for example
        // "button_style_trape_left.png".
        for (const char* shape : {"revtrape", "paralle", "trape"}) {
            for (const char* part : {"left", "center", "right"}) {
                art.push_back({std::string("button_style_") + shape + "_" + part + ".png", 10, 47});
            }
        }
        // Adds one picture per battle item, 4001 to 4008, under the same names that the item rows
        // use as icon.
        for (int iiid = 4001; iiid <= 4008; ++iiid) art.push_back({"item_" + std::to_string(iiid) + ".png", 32, 32});
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
            fixtures().sheet("res/ui/team.plist", art, engine::Size(512, 256)));
        // The building behind ownArena(). It exists in the catalogue in each test, but the player
        // owns one only after that call.
        rows("building.sc", "building", R"({"buildingid":2601,"btid":2026,"level":1})");
        rows("buildingType.sc", "buildingType", R"({"btid":2026})");
        // The preitid links 3301, 3302 and 3303 to 3003, and this link is what groups them as
        // child types. 3006 stands apart and has no part in the battle items.
        rows("itemType.sc", "itemType",
             R"({"itid":3006,"preitid":0},{"itid":3003,"preitid":0},{"itid":3301,"preitid":3003,"name":"TXT_FIRE"},
                {"itid":3302,"preitid":3003,"name":"TXT_ICE"},{"itid":3303,"preitid":3003,"name":"TXT_WIND"})");
        std::string items = R"({"iiid":3005,"itid":3006},{"iiid":3200,"itid":3006})";
        // Columns are iiid, item type and sort value.
        const int kinds[][3] = {{4001, 3301, 1}, {4002, 3301, 2}, {4003, 3302, 2}, {4004, 3003, 2}, {4005, 3303, 1},
                                {4006, 3302, 0}, {4007, 3302, 0}, {4008, 3302, 0}};
        // Each row is appended with a leading comma, as the string already starts with two rows.
        // 4001 becomes iiid 4001, itid 3301, sort 1, icon "item_4001.png" and intro
        // "TXT_ABOUT_4001".
        for (const auto& k : kinds) {
            const std::string id = std::to_string(k[0]);
            items += R"(,{"iiid":)" + id + R"(,"itid":)" + std::to_string(k[1]) + R"(,"sort":)" + std::to_string(k[2]) +
                     R"(,"icon":"item_)" + id + R"(.png","intro":"TXT_ABOUT_)" + id + R"(","name":"TXT_ITEM_)" + id + "\"}";
        }
        rows("itemInfo.sc", "itemInfo", items);
        std::string texts = R"("TXT_BASE_ALL":"All","TXT_FIRE":"Fire","TXT_ICE":"Ice","TXT_WIND":"Wind",
            "TXT_BATTLE_PARTNER_NOBODY_TIPS":"Nobody","TXT_BATTLE_ITEMS_NO_CHOOSE_TIPS":"Choose one",
            "TXT_BATTLE_ITEMS_NONE_TIPS":"None here","TXT_BATTLE_ITEMS_CHOOSE_TIPS":"Pick an item",
            "TXT_GAME_FUNCTION_LOCKED":"Locked for now","TXT_BATTLE_PARTNER_ARENA_TIPS":"Arena advice",
            "TXT_BASE_POWER":"Power")";
        // Gives the intro keys their texts: "TXT_ABOUT_4001" reads "About 4001", which tests
        // expect in the info label.
        for (int iiid = 4001; iiid <= 4008; ++iiid) texts += R"(,"TXT_ABOUT_)" + std::to_string(iiid) + R"(":"About )" + std::to_string(iiid) + "\"";
        // The keys whose target texts the tests can read in a notice. "T_FUNCTION_ARENA" becomes
        // "Open FUNCTION_ARENA"; the "T_" must match the prefix that functions() hands on.
        for (const char* key : {"FUNCTION_PARTNER_SLOT3", "FUNCTION_PARTNER_SLOT4", "FUNCTION_PARTNER_SLOT5",
                                "FUNCTION_ARENA", "FUNCTION_PARTNER_ITEM", "FUNCTION_PARTNER_FRIEND_PET"}) {
            texts += std::string(R"(,"T_)") + key + R"(":"Open )" + key + "\"";
        }
        fixtures().json("res/language/en.lproj/text.sc", "{\"s_text\":{" + texts + "}}");
        // Loads the tables again after the writes above; without it the managers would go on using
        // what was loaded before.
        ScDataManager::getInstance()->reLoadALLSC();
        ScDataManager::getInstance()->loadLogoSC();
        freshAccount();
        // The three script managers that tests later fetch from the account. They are set after
        // freshAccount(), since they belong to the new account.
        myAccount->setPScriptManager(new ScriptManager());
        myAccount->setPNoviceScriptManager(new NoviceScriptManager());
        myAccount->setPGuideScriptManager(new GuideScriptManager());
        myAccount->setNewuser(101, false, false);
        // The notices live in a singleton that outlasts a test. Clearing it here and in TearDown
        // keeps one test's notices out of the next.
        ClewFont::getInstance()->reset();
        // Starts with no function records; a test that needs some replaces the list.
        functions({});
    }
    void TearDown() override {
        ClewFont::getInstance()->reset();
        PetCareTest::TearDown();
    }

    // Hides the three-argument form of the base class and fixes the first gfid and the text
    // prefix, so tests can rely on 7001 for the first function in a list.
    static void functions(const std::vector<Function>& list) { PetCareTest::functions(list, 7001, "T_"); }
    static void ownArena() { ASSERT_NE(IslandRequestsTest::place(50, 2601), nullptr); }

    /** The team window shown and slid in. */
    PetMypetPartner* open(bool arena = false) {
        // Pass true to open on the arena tab. Creation failure is reported and returned as null,
        // so callers assert before they use the window.
        PetMypetPartner* w = PetMypetPartner::createPartner(arena);
        EXPECT_NE(w, nullptr);
        if (w == nullptr) return nullptr;
        w->addAtSceneCenter(true, true);
        frames().runFor(0.5);
        return w;
    }
    static std::vector<int> entries(int type) {
        const ZQPetPartner* t = pets().getPetPartnerForType(type);
        // Returns a copy, so a result taken earlier doesn't change with the team. A type without a
        // team gives an empty list.
        return t != nullptr ? t->getPets() : std::vector<int>();
    }
    // Reading also clears: a second call returns just what was shown since the first. Tests depend
    // on this to tell two equal notices apart.
    static std::vector<Notice> notices() {
        std::vector<Notice> out;
        for (const engine::Node* n : ClewFont::getInstance()->getShownNotices()) {
            if (const engine::Label* l = labelIn(n)) out.push_back({l->getString(), l->getColor()});
        }
        ClewFont::getInstance()->reset();
        return out;
    }
    // Searches the node first and then its children in depth, and returns the first label with
    // text. Empty labels are passed over so they can't hide the real one.
    static const engine::Label* labelIn(const engine::Node* node) {
        if (auto* label = dynamic_cast<const engine::Label*>(node); label != nullptr && !label->getString().empty()) {
            return label;
        }
        for (const engine::Node* child : node->getChildren()) {
            if (const engine::Label* l = labelIn(child)) return l;
        }
        return nullptr;
    }
    /** The upids the slots show, -1 for none. */
    static std::vector<int> slotUpids(const PartnerTeamTab& tab) {
        std::vector<int> out;
        for (int i = 0; i < PartnerTeamTab::kSlotCount; ++i) out.push_back(tab.getSlot(i).upid);
        return out;
    }
    /** The slot shows a pet picture, opaque. */
    static bool showsPet(const PartnerTeamTab& tab, int position) {
        // A slot may already belong to a pet while its copy is still flying. Such a slot is
        // translucent or has no visible picture, and counts as not showing the pet.
        const TameButton* b = tab.getSlot(position).button;
        return b != nullptr && !b->getIsTranslucent() && b->getPicture() != nullptr && b->getPicture()->isVisible();
    }
    /** The TameButton children of the node that carry that tag and are not its slots. */
    static int copiesIn(const engine::Node* host, const PartnerTeamTab& tab, int tag) {
        int n = 0;
        for (const engine::Node* c : host->getChildren()) {
            // A negative tag accepts every tag, so -1 counts copies of both kinds, added and
            // shifted.
            if (dynamic_cast<const TameButton*>(c) == nullptr || (tag >= 0 && c->getTag() != tag)) continue;
            bool slot = false;
            // The slots are TameButtons too and may be children of the same node, so they are told
            // apart by pointer.
            for (int i = 0; i < PartnerTeamTab::kSlotCount; ++i) slot = slot || tab.getSlot(i).button == c;
            if (!slot) ++n;
        }
        return n;
    }
    /** A request body: the uid, the team type and the team text as a block with its zero. */
    static std::vector<uint8_t> teamBody(int type, const std::string& team) {
        engine::test::BodyWriter w;
        // Adding the character '\0' makes the zero part of the string, so it is counted in the
        // block: "[4,9,0,-1,-1]" has 13 characters and gives 14 bytes.
        w.u32(kUid).i32(type).block(team + '\0');
        return w.take();
    }
};

}  // namespace pet_care_test
