// Fusion fixture: the pet care fixture with an evolution line of 23 forms, a two-form loop, the fusion item, the fusion
// art (scene files with their quality sprites and timelines, letters, lights) and the fusion texts.
#pragma once

#include <string>
#include <vector>

#include "Features/Fusion/FousionSelect.h"
#include "Features/Fusion/SelectPet.h"
#include "Features/PetCare/PetCareFixture.h"
#include "Features/Shop/BuyResourceLayer.h"
#include "UI/ArrowsSprite.h"
#include "UI/ButtonNormal.h"
#include "UI/ClewFont.h"
#include "UI/TameButton.h"
#include "UI/UiUtilPanels.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"

namespace fusion_test {

/**
 * Forms 2001 to 2023 are one line (each 2001 + i of breed 201 + i, stars 1, 2, 3 in turn,
 * element i % 4, prepiid and nextpiid linking the neighbours); 3001 and 3002 (breeds 301,
 * 302) name each other both ways; 3003 (breed 303, petno 26) stands alone. Every breed fuses with 5 of item 3300. Each quality is worth
 * 5 % and all twelve 100 %. The fusion house (type 2023) stands at level 3.
 */
class FusionTest : public pet_care_test::PetCareTest {
protected:
    // These two repeat what writeCatalogue spells out as literals: each breed row carries
    // fusioniiid 3300 and fusionvalue 5. Change a constant and the rows together, or hold() will
    // stock an item the breeds do not ask for.
    static constexpr int kItem = 3300;
    static constexpr int kNeed = 5;
    // writeCatalogue derives the whole line from these two, so the last form is 2001 + 23 - 1 =
    // 2023. Breed ids and petno are counted from the same index.
    static constexpr int kFirstForm = 2001;
    static constexpr int kForms = 23;
    // Same numbers as GLOBAL_PET_QUALITY_EACH and GLOBAL_PET_QUALITY_MAX in the globals table
    // below; both places have to change together.
    static constexpr int kEach = 5;
    static constexpr int kMax = 100;
    static inline const engine::Color3B kRed{255, 0, 0};

    void SetUp() override {
        PetCareTest::SetUp();
        // Art and tables are written before reLoadALLSC, because the reload can only pick up files
        // that already exist.
        writeArt();
        writeCatalogue();
        ScDataManager::getInstance()->reLoadALLSC();
        ScDataManager::getInstance()->loadLogoSC();
        freshAccount();
        // The tests reach these managers through myAccount, for example the guide test through
        // getPGuideScriptManager, so they are set after freshAccount has run.
        myAccount->setPScriptManager(new ScriptManager());
        myAccount->setPNoviceScriptManager(new NoviceScriptManager());
        myAccount->setPGuideScriptManager(new GuideScriptManager());
        // Building 2302 is the catalogue's one building row, type 2023 at level 3.
        place(40, 2302);
        // The toasts and the pointing hand belong to singletons that outlive a test. Without this,
        // a notice left by an earlier test would show up in shownToasts, and a hand left on screen
        // would satisfy isShowArrow.
        ClewFont::getInstance()->reset();
        ArrowsSprite::getInstance()->dismissArrowsSprite();
    }
    void TearDown() override {
        // Cleared before the base fixture goes down, so the next test starts with no hand and no
        // toasts.
        ArrowsSprite::getInstance()->dismissArrowsSprite();
        ClewFont::getInstance()->reset();
        PetCareTest::TearDown();
    }

    /** An owned pet of that form, level and qualities. */
    static ZQMyPetBreedInfo* pet(int upid, int piid, std::vector<int> qualities = {}, int level = 1) {
        // own() can give null for a form the data set lacks. The null is passed on, so callers
        // that chain a setter onto the result rely on the form being in the catalogue. Qualities
        // are ids from 1 to 12, which the chooser shows as the letters A to L.
        ZQMyPetBreedInfo* p = own(upid, piid, level);
        if (p != nullptr) p->setQuality(std::move(qualities));
        return p;
    }
    // Sets the exact count whatever was held before: everything held is removed first, then the
    // new amount is added. hold(0) leaves none.
    static void hold(int count) {
        items().removeUserItem(kItem, held(kItem));
        if (count > 0) items().addUserItem(kItem, count);
    }

    /** The chooser on the scene, slid in. */
    SelectPet* openChooser(const std::vector<int>& upids, int starLimit) {
        // In the tests the arguments decide the opening: no upids chooses a main pet, upids with a
        // positive star limit choose a vice pet for the first of them, and upids with limit 0
        // choose for an experience transfer.
        SelectPet* chooser = SelectPet::createSelect(upids, starLimit);
        // EXPECT and an explicit return, because ASSERT macros only compile in functions returning
        // void. Callers have to check for null themselves.
        EXPECT_NE(chooser, nullptr);
        if (chooser == nullptr) return nullptr;
        chooser->addAtSceneCenter(true, true);
        settle(chooser);
        return chooser;
    }
    /** The fusion window on the scene, slid in. */
    FousionSelect* openFusion(ZQMyPetBreedInfo* main) {
        FousionSelect* w = FousionSelect::createFousion(main);
        EXPECT_NE(w, nullptr);
        // The failure is already recorded at this point; returning null keeps addAtSceneCenter
        // from being called on a missing window.
        if (w == nullptr) return nullptr;
        w->addAtSceneCenter(true, true);
        settle(w);
        return w;
    }
    // A window that never finishes its slide is recorded as a failure, but the test carries on.
    void settle(BaseWindow* w) { EXPECT_TRUE(until([w] { return w->getIsMoveOver(); })); }
    /** The top window when it is a chooser. */
    static SelectPet* chooser() { return dynamic_cast<SelectPet*>(WindowManager::getInstance()->getTopWindow()); }
    /** Picks the candidate of that upid in the open chooser and confirms it. */
    void choose(int upid) {
        // Works on whatever window is on top, so the tap that opens the chooser has to come first.
        // A failed ASSERT here leaves only this helper; the calling test or pick() goes on.
        SelectPet* c = chooser();
        ASSERT_NE(c, nullptr) << upid;
        settle(c);
        tapCandidate(c, upid);
        // -1 stands for no choice at all, so a refused tap reads differently in the failure text
        // from a tap that chose the wrong pet.
        ASSERT_EQ(c->getChosenPet() != nullptr ? c->getChosenPet()->getUpid() : -1, upid);
        tap(c->getContent()->getChildByName(SelectPet::kOkName));
        // Gives the confirmed chooser half a second of frames to leave before the caller taps the
        // window beneath it.
        frames().runFor(0.5);
    }
    /** Taps the card of the candidate of that upid, scrolled into sight first. */
    void tapCandidate(SelectPet* c, int upid) {
        // The index is looked up in the current candidate order on each call, so the helper still
        // finds the right card after a sort or a filter.
        const auto& list = c->getCandidates();
        const auto at = std::find_if(list.begin(), list.end(), [upid](auto* p) { return p->getUpid() == upid; });
        ASSERT_NE(at, list.end()) << upid;
        const auto index = static_cast<ssize_t>(at - list.begin());
        // The table scrolls sideways with cards 116 wide, so the candidate at index 2 is brought
        // to the left edge by an offset of -232. If the card width changes, this number has to
        // follow.
        c->getTable()->setContentOffset(engine::Vec2(-static_cast<float>(index) * 116.f, 0));
        frames().step();
        engine::TableViewCell* cell = c->getTable()->cellAtIndex(index);
        // cellAtIndex can give null for a card that has no cell at the moment, which is why the
        // scroll and one frame come first.
        ASSERT_NE(cell, nullptr) << upid;
        tap(cell->getChildByTag(SelectPet::kCardTag));
    }
    /** Main pet through the main card, then vice pets slot by slot. */
    void pick(FousionSelect* w, int mainUpid, const std::vector<std::pair<int, int>>& vices) {
        // The main pet goes first because the vice choice depends on it. Each pair in vices is a
        // slot and the upid to put there, handled in the given order.
        tap(w->getMainCard());
        choose(mainUpid);
        for (auto [slot, upid] : vices) {
            tap(w->getSlot(slot));
            choose(upid);
        }
    }

    static std::vector<std::pair<std::string, engine::Color3B>> shownToasts() {
        std::vector<std::pair<std::string, engine::Color3B>> out;
        // Text and colour are copied out of the nodes before the reset below. A notice without a
        // text label still gives an entry, with an empty string and the default colour, so the
        // number of toasts stays right.
        for (engine::Node* notice : ClewFont::getInstance()->getShownNotices()) {
            auto* label = dynamic_cast<engine::Label*>(notice->getChildByName(ClewFont::kTextName));
            out.emplace_back(label ? label->getString() : "", label ? label->getColor() : engine::Color3B());
        }
        // Reading also clears, so a second call returns only the toasts shown since the first one.
        ClewFont::getInstance()->reset();
        return out;
    }
    static bool grey(const engine::Sprite* sprite) {
        // Greyness is read from the shader: the fragment source must contain the usual luminance
        // weights, spelled and spaced exactly like this. A null sprite or one without a program
        // counts as not grey, and coloured() would therefore list it.
        const engine::GLProgram* p = sprite != nullptr ? sprite->getGLProgram() : nullptr;
        return p != nullptr && p->getFragmentSource().find("0.299, 0.587, 0.114") != std::string::npos;
    }
    /** The ids of the map's sprites that are in colour. */
    static std::vector<int> coloured(const std::map<int, engine::Sprite*>& sprites) {
        std::vector<int> out;
        // A std::map is walked in ascending key order, so the result can be compared with a sorted
        // list such as {1, 3, 12}.
        for (const auto& [id, sprite] : sprites) {
            if (!grey(sprite)) out.push_back(id);
        }
        return out;
    }
    static std::string textOf(const engine::Node* node) {
        const auto* label = dynamic_cast<const engine::Label*>(node);
        return label != nullptr ? label->getString() : "<none>";
    }
    static std::vector<int> ids(int from, int to) {
        std::vector<int> out;
        // Both ends are included: ids(1, 3) is {1, 2, 3}, and a start above the end gives an empty
        // list.
        for (int i = from; i <= to; ++i) out.push_back(i);
        return out;
    }

private:
    void writeArt() {
        std::string presets;
        // Both presets get the same body; the comma goes in front of every entry but the first, so
        // the joined text stays valid JSON.
        for (const char* preset : {"middleNormalWindow", "smallNormalWindow"}) {
            presets += std::string(presets.empty() ? "" : ",") + "\"" + preset + R"(":{"spriteBGSize":"800,640","contentBGSize":"760,600",
              "color":"1,2,3,4","contentBGMeterial":"","titleSize":"300,50","titlePosY":"0","titleBGFrameName":"",
              "titleBGShadowName":"","titleMeterialName":"","closeButtonSize":"60,54","closeButtonPosition":"0,0",
              "spriteBGFrameName":""})";
        }
        fixtures().json("res/conf/windowSizeConf.sc", "{\"s_windowSizeConf\":{" + presets + "}}");
        fixtures().json("res/conf/controlConf.sc",
                        R"({"s_controlConf":{"btnSize":{"BUTTON_SIZE_166X64":"166,64","BUTTON_SIZE_138X47":"138,47"}}})");
        std::vector<engine::test::FixtureTree::SheetFrame> frames = {
            {"button_style_revtrape_small.png", 44, 40},
            {"icon_add.png", 20, 20},           {"icon_skill_locked.png", 16, 16}, {"pet_quality_light_1.png", 8, 30},
            {"pet_quality_light_2.png", 8, 30}, {"spark.png", 6, 6},               {"ring.png", 200, 200},
            {"pet_card.png", 64, 64},           {"icon_info.png", 12, 12}};
        // One letter frame for each of the twelve qualities, a to l.
        for (char c = 'a'; c <= 'l'; ++c) frames.push_back({std::string("pet_quality_char_") + c + ".png", 10, 10});
        for (const char* shape : {"revtrape", "paralle"}) {
            for (const char* part : {"left", "center", "right"}) frames.push_back({std::string("button_style_") + shape + "_" + part + ".png", 10, 47});
        }
        const std::string sheet = fixtures().sheet("res/ui/fusion.plist", frames, engine::Size(512, 256));
        // Registers the frames by name, since the catalogue's rsicon entries say only pet_card.png
        // and name no sheet.
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        // Gives the JSON of one sprite node without a comma, so callers must put the separators in
        // themselves.
        const auto sprite = [](int tag, const char* frame) {
            return std::string(R"({"class": "Sprite", "tag": )") + std::to_string(tag) +
                   R"(, "frame": {"sheet": "res/ui/fusion.plist", "name": ")" + frame + R"("}})";
        };
        const auto sparks = [&] { return sprite(1, "spark.png") + "," + sprite(2, "spark.png") + "," + sprite(3, "spark.png"); };
        std::string groups = sprite(105, "ring.png");
        // Four groups of three sparks make the 12 quality sprites the chooser test counts. The
        // ring opens the child list, which is why each group can start with a comma.
        for (int tag = 101; tag <= 104; ++tag) {
            groups += R"(,{"class": "Node", "tag": )" + std::to_string(tag) + R"(, "children": [)" + sparks() + "]}";
        }
        fixtures().scene("res/all/ccbi/pet_fusion_effect_main.ccbi",
                         R"({"sceneFile": 1, "root": {"class": "Node", "children": [)" + groups + "]}}");
        // idle and move name themselves as the next sequence and so repeat, while heti names none
        // and ends after 1.2 seconds.
        fixtures().scene("res/all/ccbi/exp_transfer_effect.ccbi", R"({"sceneFile": 1, "root": {"class": "Node"}, "sequences": [
            {"name": "idle", "duration": 1.0, "next": "idle"}, {"name": "move", "duration": 1.0, "next": "move"},
            {"name": "heti", "duration": 1.2}]})");
        fixtures().scene("res/all/ccbi/pet_fusion_effect_main_heti_bglight.ccbi",
                         R"({"sceneFile": 1, "root": {"class": "Node"}, "sequences": [{"name": "BG_guang", "duration": 1.5}]})");
        fixtures().scene("res/all/ccbi/pet_fusion_effect_main_lightmove.ccbi",
                         R"({"sceneFile": 1, "root": {"class": "Node", "children": [)" + sparks() +
                             R"(]}, "sequences": [{"name": "guangdian_move", "duration": 0.6}]})");
        // Here the sparks lie one level deeper than in the lightmove scene, inside a node tagged
        // 8080.
        fixtures().scene("res/all/ccbi/pet_fusion_effect_main_heti_shanshuo.ccbi",
                         R"({"sceneFile": 1, "root": {"class": "Node", "children": [{"class": "Node", "tag": 8080, "children": [)" +
                             sparks() + R"(]}]}, "sequences": [{"name": "BG_guang", "duration": 0.6}]})");
    }
    void writeCatalogue() {
        // The transfer cost is a JSON array stored as a string, hence the escaped quotes inside
        // it.
        fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_CHICKEN_ADDMODE":300,"GLOBAL_MUSIC_IOS_PATH":"res/music/",
            "GLOBAL_PET_QUALITY_EACH":5,"GLOBAL_PET_QUALITY_MAX":100,"GLOBAL_EXP_RECEIVER_PERCENT_NORMAL":50,
            "GLOBAL_EXP_RECEIVER_PERCENT_PERFECT":100,"GLOBAL_EXP_TRANSFER_COST":"[\"100,10\",\"1000,2\"]"}})");
        // The fixed rows come first and have no leading comma; the loop below starts each of its
        // rows with one. Reordering the two would break the JSON.
        std::string breeds = R"({"pbid":301,"pcid":1,"pfid":100,"fusioniiid":3300,"fusionvalue":5},
                                {"pbid":302,"pcid":1,"pfid":100,"fusioniiid":3300,"fusionvalue":5},
                                {"pbid":303,"pcid":1,"pfid":100,"fusioniiid":3300,"fusionvalue":5})";
        // 3001 and 3002 form the loop that a walk along the line must be able to leave. 3003 has
        // neither prepiid nor nextpiid. Their petno values 24 to 26 carry on from the 23 of the
        // line.
        std::string forms = R"({"piid":3001,"pbid":301,"petno":24,"prepiid":3002,"nextpiid":3002,"star":1,"trait":1,"psid":1,
                                 "rsicon":"pet_card.png","maxlevel":30,"name":"N3001"},
                                {"piid":3002,"pbid":302,"petno":25,"prepiid":3001,"nextpiid":3001,"star":1,"trait":1,"psid":1,
                                 "rsicon":"pet_card.png","maxlevel":30,"name":"N3002"},
                                {"piid":3003,"pbid":303,"petno":26,"star":1,"trait":2,"psid":1,
                                 "rsicon":"pet_card.png","maxlevel":30,"name":"N3003"})";
        // For i = 0 this gives form 2001, breed 201, no predecessor (0), next 2002, star 1,
        // element 0. For i = 22 it gives form 2023, breed 223, predecessor 2022, no next (0), star
        // 1 + 22 % 3 = 2, element 22 % 4 = 2.
        for (int i = 0; i < kForms; ++i) {
            const int piid = kFirstForm + i;
            breeds += R"(,{"pbid":)" + std::to_string(201 + i) + R"(,"pcid":1,"pfid":100,"fusioniiid":3300,"fusionvalue":5})";
            forms += R"(,{"piid":)" + std::to_string(piid) + R"(,"pbid":)" + std::to_string(201 + i) + R"(,"petno":)" +
                     std::to_string(i + 1) + R"(,"prepiid":)" + std::to_string(i == 0 ? 0 : piid - 1) + R"(,"nextpiid":)" +
                     std::to_string(i + 1 == kForms ? 0 : piid + 1) + R"(,"star":)" + std::to_string(1 + i % 3) +
                     R"(,"trait":)" + std::to_string(i % 4) +
                     R"(,"psid":1,"rsicon":"pet_card.png","maxlevel":30,"attack":[100,200,300],"health":[1000,2000,3000],"name":"N)" +
                     std::to_string(piid) + R"("})";
        }
        rows("building.sc", "building", R"({"buildingid":2302,"btid":2023,"level":3})");
        rows("buildingType.sc", "buildingType", R"({"btid":2023})");
        rows("petsBreed.sc", "petsBreed", breeds);
        rows("petsInfo.sc", "petsInfo", forms);
        rows("itemInfo.sc", "itemInfo", R"({"iiid":3300,"itid":3006,"name":"TXT_FUSION_ITEM"},{"iiid":3005,"itid":3006})");
        // Tests compare toasts with these texts after the <$n> places are filled in.
        // TXT_RELEASE_BATTLE_PET_TIPS has no entry on purpose of a test: the team pet test expects
        // the key itself as the toast, so adding it here would break that test.
        fixtures().json("res/language/en.lproj/text.sc", R"({"s_text":{"TXT_BASE_ALL":"All",
            "TXT_BASE_SORT_BY":"Sort","TXT_BASE_LEVEL":"Level","TXT_BASE_STAR":"Star","TXT_BASE_QUALITY":"Quality",
            "TXT_BASE_POWER":"Power","TXT_BASE_WORK":"Work","TXT_BASE_OK":"OK","TXT_BASE_CANCEL":"Cancel",
            "TXT_FUSION_PET_LEVEL_TIPS":"Level <$1> house for <$2> stars","TXT_NO_PET_CAN_BE_FUSION":"Nothing to fuse",
            "TXT_FUSION_NO_SAME_PETS":"No such pets","TXT_LOVING_PET_CAN_NOT_FUSION":"In love",
            "TXT_FUSION_SELECT_MAIN_TIPS":"Pick the main pet","TXT_FUSION_SELECT_VICE_TIPS":"Pick a vice pet",
            "TXT_FUSION_SELECT_MAIN_PET_TIPS":"Choose a main pet first","TXT_FUSION_NO_MAIN_PET_TIPS":"No main pet",
            "TXT_FUSION_NO_VICE_PET_TIPS":"No vice pet","TXT_FUSION_CONFIRM_TITLE":"Fuse?",
            "TXT_FUSION_CONFIRM_CONTENT":"<$1> Lv<$2> into <$3> Lv<$4>","TXT_FUSION_CONFIRM_CAUTION":"<$1> Lv<$2> goes",
            "TXT_EXP_PERFECT_TRANSFER":"Perfect","TXT_EXP_NORMAL_TRANSFER":"Normal","TXT_EXP_NO_CHANGE":"No change",
            "TXT_EXP_TRANSFER_CONFIRM_CONTENT":"<$1> gives <$2> to <$3>","TXT_EXP_RECEIVER_CURRENT_MAXLEVEL":"<$1> can evolve",
            "TXT_EXP_RECEIVER_ALL_MAXLEVEL":"<$1> is at the top","TXT_EXP_TRANSMITTER":"Giver","TXT_EXP_RECEIVER":"Taker",
            "TXT_CHOOSE_EXP_RECEIVER_TITLE":"Pick the taker","TXT_CHOOSE_EXP_RECEIVER_TIPS":"It gets the experience"}})");
    }
};

}  // namespace fusion_test
