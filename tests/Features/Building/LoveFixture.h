// Love and villa fixture: species of three breeds, the love house and two villas with their keeper, the texts of their windows, on a running scene at the scale 2.
#pragma once

#include <string>
#include <vector>

#include "Features/Building/LoveMainUi.h"
#include "Model/NoviceScriptManager.h"
#include "Model/ZQUserBuilding.h"
#include "Net/IslandRequestsFixture.h"
#include "UI/ArrowsSprite.h"
#include "UI/ClewFont.h"
#include "UI/GreySprite.h"
#include "UI/TameButton.h"
#include "UI/TitleNode.h"
#include "UI/WindowManager.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "support/harness/Touches.h"
#include "support/ui/WindowFixture.h"

namespace love_test {

// Prepares a small game world for the love house and villa tests and offers helpers to open their
// windows and read them. SetUp writes sprite sheets, scenes and table rows into the fixture tree,
// has ScDataManager load the tables, sets the texts and only then creates the account, so
// buildings and pets added by a test find their rows. The helpers work on the game's singletons,
// which is why many are static; TearDown closes the windows and drops the toasts before the base
// class cleans up. The server connection is not part of SetUp: a test that sends requests calls
// connectTo itself.
constexpr float kS = 2.f;  // the screen scale of the fixture
inline float s(float v) { return v * kS; }

inline constexpr engine::Color3B kIdle{90, 170, 197};
inline constexpr engine::Color3B kSelected{242, 146, 41};

/** A species: form id, breed, stars, element, pet number. */
struct Species {
    int piid;
    int pbid;
    int star;
    int trait;
};

/**
 * Species 1001 (breed 10, 1 star, water), 1002 (breed 10, 3 stars, fire), 2001 (breed 20, 2
 * stars, soil), 3001 (breed 30, 1 star, none); pet numbers are the form ids, pictures
 * "pet_<piid>.png". Breeds 10 and 20 have love rows, love levels 3 and 1; breed 30 has none. Breed 10
 * breeds with 20 for 50 coins, breed 20 with 10 and 20 for 3 gems, with no offspring form for 20 and 20.
 * Boosting a result costs 10 hearts a star. The love house is level 2 (bdid 70), the villas level 1 (bdid 60 and 61); their keeper 7
 * has one line with the face "smile". The player is uid 555 with 100 gems.
 */
class LoveTest : public net_test::IslandRequestsTest {
protected:
    // This list feeds both the picture frames and the petsInfo rows in SetUp. A new form of breed
    // 10, 20 or 30 needs just an entry here; a new breed also needs a row in petsBreed, and one in
    // petsLove if it is to breed.
    static inline const std::vector<Species> kSpecies = {{1001, 10, 1, 1}, {1002, 10, 3, 2}, {2001, 20, 2, 3}, {3001, 30, 1, 0}};

    void SetUp() override {
        IslandRequestsTest::SetUp();
        fixtures().json("res/conf/windowSizeConf.sc", ui_test::kWindowSizes);
        std::vector<engine::test::FixtureTree::SheetFrame> frames = {
            {"icon_star.png", 10, 10},           {"item_background02_back.png", 20, 20},
            {"item_background02_content.png", 20, 20}, {"icon_skill_selected.png", 20, 20},
            {"icon_element_none.png", 16, 16},   {"icon_element_water.png", 16, 16},
            {"icon_element_fire.png", 16, 16},   {"icon_element_soil.png", 16, 16},
            {"icon_clock.png", 12, 12},          {"icon_gems.png", 24, 24},
            {"icon_back.png", 14, 14},           {"icon_info.png", 14, 14},
            {"button_style_revtrape_medium.png", 40, 30}, {"button_style_revtrape_small.png", 30, 30},
            {"button_style_paralle_small.png", 52, 47},   {"icon_new_add_item.png", 8, 8},
            {"icon_heart.png", 16, 16},          {"button_style_triangle_down_small.png", 32, 16}};
        // The frame name must equal the "rsicon" written for the same species further down, for
        // instance "pet_1002.png", or the pet has no picture.
        for (const Species& sp : kSpecies) frames.push_back({"pet_" + std::to_string(sp.piid) + ".png", 64, 64});
        const std::string sheet = fixtures().sheet("res/ui/love.plist", frames, engine::Size(1024, 128));
        // Sprites are looked up by frame name in this cache, so the sheet has to be registered
        // before a window is built.
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        fixtures().armature("res/all/ccbi/pet_egg_effect.ExportJson", R"({"armatureFile": 1, "armatures": [
            {"name": "pet_egg_effect", "size": [80, 90], "movements": [
              {"name": "falldown", "duration": 0.5, "loop": false}, {"name": "idle_ready", "duration": 0.5, "loop": true},
              {"name": "explosion", "duration": 0.5, "loop": false}]}]})");
        // The sequence name has to match the "face" of the keeper's line in peopleInfo, and the
        // file name begins with the keeper's "rsbase".
        fixtures().scene("keeper_face.ccbi", R"({"sceneFile": 1, "root": {"class": "Node", "size": [60, 90]},
            "sequences": [{"name": "smile", "duration": 1}]})");
        // In both rows the building id is the type followed by the level: type 2023 at level 2 is
        // 20232, type 2037 at level 1 is 20371. loveHouse() and villa() place exactly these ids,
        // and "ppid" ties both to keeper 7.
        rows("building.sc", "building",
             R"({"buildingid":20232,"btid":2023,"level":2,"ppid":7,"width":2,"height":2},
                {"buildingid":20371,"btid":2037,"level":1,"ppid":7,"width":2,"height":2})");
        rows("buildingType.sc", "buildingType",
             R"({"btid":2023,"name":"TXT_LOVE_HOUSE"},{"btid":2037,"name":"TXT_VILLA","intro":"TXT_VILLA_INTRO"})");
        rows("peopleInfo.sc", "peopleInfo",
             R"({"ppid":7,"type":1,"name":"P7","rsbase":"keeper","face":[],"nowalk":[],
                 "say":[{"home":{"SELECT_MUSIC":"","NO_HOUSE":""},"buildingtips":[{"sort":1,"say":"TXT_KEEPER","face":"smile"}]}]})");
        // Breed 30 is a valid breed here but is left out of petsLove below. That gives the tests
        // an owned pet that can't breed, as opposed to one with broken data.
        rows("petsBreed.sc", "petsBreed",
             R"({"pbid":10,"pcid":1,"pfid":100,"lovelevel":3},{"pbid":20,"pcid":1,"pfid":100,"lovelevel":1},
                {"pbid":30,"pcid":1,"pfid":100,"lovelevel":1})");
        // Partners are not symmetric by themselves: breed 10 lists 20, and breed 20 lists 10 and
        // itself, so each direction has its own row with its own price. Both rows use 600 for the
        // time and 900 for the rest after it.
        rows("petsLove.sc", "petsLove",
             R"({"pbid":10,"target":[20],"hatch":[10],"rate":[30,40,30],"paymode":1002,"price":50,"time":600,"cooldown":900},
                {"pbid":20,"target":[10,20],"hatch":[10],"rate":[30,40,30],"paymode":1001,"price":3,"time":600,"cooldown":900})");
        std::string species;
        for (const Species& sp : kSpecies) {
            // Puts a comma between the objects and none before the first, since the rows are
            // pasted into a JSON array. For 1002 the loop writes breed 10, star 3 and heartmax 30,
            // that is, ten hearts a star.
            if (!species.empty()) species += ",";
            const std::string id = std::to_string(sp.piid);
            species += "{\"piid\":" + id + ",\"pbid\":" + std::to_string(sp.pbid) + ",\"petno\":" + id +
                       ",\"star\":" + std::to_string(sp.star) + ",\"trait\":" + std::to_string(sp.trait) +
                       ",\"psid\":1,\"heartmax\":" + std::to_string(sp.star * 10) + ",\"rsicon\":\"pet_" + id + ".png\",\"maxlevel\":9,\"attack\":[1000,1000],"
                       "\"health\":[1000,1000],\"attackwait\":[1000,1000],\"work\":" + id + "}";
        }
        rows("petsInfo.sc", "petsInfo", species);
        fixtures().json("res/conf/music.sc", R"({"s_music":{"base":["pet_get,pet_get.mp3"],"guide":[]}})");
        // Reads the tables written above, so a row added after this call stays unknown to the game
        // until a test reloads.
        ScDataManager::getInstance()->reLoadALLSC();
        ScDataManager::getInstance()->loadSettingSc();
        // Written after both loads, so neither of them sees this content.
        fixtures().json("res/conf/controlConf.sc", R"({"s_controlConf":{"btnSize":{"BUTTON_SIZE_138X47":"138,47"}}})");
        // The <$n> marks are filled in order when a window shows the text: with 20, the word for
        // hearts and 2001, the boost question reads "Pay 20 hearts for No.2001". Tests compare
        // with the finished strings, so a changed text here changes expectations elsewhere.
        texts(R"("TXT_BASE_LEVEL":"Lv","TXT_LOVE_HOUSE":"Love house","TXT_BASE_HATCHING":"Hatching",
            "TXT_BASE_PREREQUISITES":"Needs","TXT_PETS_HOUSE_LEVEL_LIMITED":"House too low for <$1> stars",
            "TXT_LEVEL_MUST_REACH":"Level must reach","TXT_LOVE_COOLDOWN":"Resting","TXT_BASE_NEXT":"Next",
            "TXT_BASE_FINISH_NOW":"Finish now","TXT_ARE_YOU_SURE_FINISH_NOW":"Sure?","TXT_PETS_HOUSE_NO_CHOOSE":"Choose a pet",
            "TXT_LOVE_HOUSE_DO_NOT_HAVE_TIPS":"No pet can breed","TXT_LOVE_HOUSE_CAN_LOVE_TIPS":"Pick a pet",
            "TXT_KEEPER":"Welcome","TXT_VILLA":"Villa","TXT_VILLA_INTRO":"A home for one",
            "TXT_PETS_VILLA_CURRENTLY_LIVE":"Lives here","TXT_PETS_VILLA_NO_PETS_LIVE":"Nobody lives here",
            "TXT_BASE_ASSIGN":"Assign","TXT_CHOOSE_LIVE_PET":"Choose","TXT_BASE_ALL":"All","TXT_BASE_SORT_BY":"Sort",
            "TXT_BASE_ID":"Id","TXT_BASE_STAR":"Star","TXT_BASE_QUALITY":"Quality","TXT_BASE_WORK":"Work",
            "TXT_BASE_TAME_TIME":"Tamed","TXT_BASE_OK":"OK","TXT_BASE_FREE":"Free","TXT_BASE_CANCEL":"Cancel",
            "TXT_PETS_HOUSE_IMPROVE_RATE_TITLE":"Boost","TXT_PETS_HOUSE_IMPROVE_RATE_CONTENT":"Pay <$1> <$2> for No.<$3>",
            "TXT_BASE_HEARTS":"hearts","TXT_LOVE_HOUSE_CHOOSE_PET":"Pick a partner kind","TXT_BASE_START":"Start",
            "TXT_LOVE_WITH_MY_PET":"Mine","TXT_LOVE_HOUSE_WITH_FRIENDS":"Friends",
            "TXT_LOVE_HOUSE_WITH_ME_DO_NOT_HAVE_PET":"You have no No.<$1>","TXT_LOVE_HOUSE_NOBODY_HAVE_PET":"Nobody offers No.<$1>",
            "TXT_PETS_HOUSE_FRIEND_PET_COOLDOWN":"Friend's pet rests","TXT_PETS_HOUSE_NO_CHOOSE_TARGET_PET":"Pick a partner","TXT_DETAILS_TARGET":"Needs details")");
        freshAccount();
        myAccount->setPNoviceScriptManager(new NoviceScriptManager());
        // With 200 the finish and the boost cost their normal price. Tests of the tutorial set a
        // lower number after SetUp: 100 makes finishing free, 109 makes the boost free.
        myAccount->setNewuser(200, false, false);
    }
    void TearDown() override {
        // Windows go first, while the managers they use are still in place. The toasts live in a
        // singleton and would otherwise turn up in toasts() of the next test.
        closeAllWindows();
        ClewFont::getInstance()->reset();
        IslandRequestsTest::TearDown();
    }

    static ZQUserBuilding* loveHouse() { return place(70, 20232); }
    static ZQUserBuilding* villa(int bdid) { return place(bdid, 20371); }
    /** An owned pet of that form at that level, resting until `lovetime`. */
    static ZQMyPetBreedInfo* pet(int upid, int piid, int level, int lovetime = 0) {
        ZQMyPetBreedInfo* p = ownPet(upid, piid);
        if (p != nullptr) {
            p->setLevel(level);
            // This is a point in time and not a duration, so a resting pet needs now() plus some
            // seconds. The default 0 lies in the past and means ready.
            p->setLovetime(lovetime);
        }
        return p;
    }
    LoveMainUi* openLove(int page, ZQUserBuilding* building) {
        // The building may be null, as when the hatching tests open page 3. A null window is
        // reported and passed on, so the caller must check it. The frames that follow let the
        // window settle before it is touched.
        LoveMainUi* w = LoveMainUi::createLoveUiByPage(page, building);
        EXPECT_NE(w, nullptr);
        if (w != nullptr) w->addAtSceneCenter(false, false);
        frames().runFor(0.2);
        return w;
    }
    /** Connects the game connection to the loopback fake server. */
    void connectTo(engine::test::FakeServer& server) {
        DispatchMessageManager* connection = DispatchMessageManager::getInstance();
        connection->startConnect("127.0.0.1", server.port());
        // startConnect only begins the connection, so frames have to run until it is up. A failed
        // ASSERT leaves this helper, not the test that called it.
        ASSERT_TRUE(until([&] { return connection->isConnect(); }));
    }
    /** The tutorial hand stands over the target's centre, raised by half its height plus 60·s, shielding its size. */
    static void expectHandOver(const engine::Node* target) { expectHandAbove(target); }
    static void expectHandAbove(const engine::Node* target) {
        ASSERT_NE(target, nullptr);
        ArrowsSprite* hand = ArrowsSprite::getInstance();
        ASSERT_TRUE(hand->isShowArrow());
        const engine::Size size = target->getContentSize();
        const engine::Vec2 centre = target->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        EXPECT_EQ(hand->getHand()->getParent(), engine::Director::getInstance()->getRunningScene());
        // The hand is a child of the scene, so the target's centre is taken in world space,
        // however deep the target is nested. For a target 60 high the hand stands 30 + 120 = 150
        // above the centre.
        EXPECT_EQ(hand->getHand()->getPosition(), centre + engine::Vec2(0.f, size.height / 2 + s(60)));
        EXPECT_EQ(hand->getShield()->getContentSize(), size);
    }
    static int now() { return TimeManager::getInstance()->getCurrentTime(); }
    static BaseWindow* top() { return WindowManager::getInstance()->getTopWindow(); }
    void tap(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        // The touch goes to a point on the screen, not to the node itself, so a window lying over
        // the node gets it instead. One frame then lets the effects of the tap take place.
        touches.tap(engine::test::Touches::centreOf(node));
        frames().step();
    }
    static std::string labelText(const engine::Node* parent, const char* name) {
        const auto* l = parent != nullptr ? dynamic_cast<const engine::Label*>(parent->getChildByName(name)) : nullptr;
        return l != nullptr ? l->getString() : "<none>";
    }
    static std::string titleOf(const BaseWindow* w) {
        const TitleNode* title = w != nullptr ? w->getTitleNode() : nullptr;
        return title != nullptr && title->getTitleLabel() != nullptr ? title->getTitleLabel()->getString() : "<none>";
    }
    /** The texts of the toasts shown so far. */
    static std::vector<std::string> toasts() {
        std::vector<std::string> out;
        // The list keeps growing until ClewFont is reset, so a test that checks several steps sees
        // the earlier toasts as well.
        for (engine::Node* n : ClewFont::getInstance()->getShownNotices()) {
            const auto* l = dynamic_cast<const engine::Label*>(n->getChildByName(ClewFont::kTextName));
            out.push_back(l != nullptr ? l->getString() : "<none>");
        }
        return out;
    }
    static bool selectedLook(const TameButton* card) {
        return card != nullptr && card->getColor() == kSelected && card->getSelectionFrame() != nullptr &&
               card->getSelectionFrame()->isVisible();
    }
    // Not the opposite of selectedLook: a card in the selected colour whose frame is hidden has
    // neither look, and a null card fails both. A card never selected may have no frame at all,
    // which counts as idle.
    static bool idleLook(const TameButton* card) {
        return card != nullptr && card->getColor() == kIdle &&
               (card->getSelectionFrame() == nullptr || !card->getSelectionFrame()->isVisible());
    }

    engine::test::Touches touches;
};

}  // namespace love_test
