// Species pager fixture: a small catalogue with an evolution line, a hidden five-star form, taming and breeding
// rows, species pictures as scene files, the texts the pages show and the window kit at the scale 1.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Features/Profile/PageUpdataView.h"
#include "Features/Profile/PetInfoWindowObject.h"
#include "Features/Profile/PetPageView.h"
#include "Features/Profile/PetScrollView.h"
#include "Model/AccountManager.h"
#include "Foundation/ScDataManager.h"
#include "Model/GameFunctionManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQPetCatalogue.h"
#include "UI/PulldownMenu.h"
#include "UI/TameButton.h"
#include "UI/WindowManager.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "support/tables/TableRows.h"
#include "support/ui/AccountRows.h"
#include "support/ui/WindowFixture.h"
#include "user_loading.pb.h"

namespace pager_test {

/**
 * petno n is piid 1000 + n. 1 → 2 → 3 is an evolution line (2 is five-star); 4 is four-star and
 * cannot be tamed; 5 has no taming item row and breeds with breed 10 (1 to 4, a child found) and
 * breed 30 (6, no child); 6 is alone. The catalogue text of each name is "Name<n>".
 */
class PetPagerTest : public ui_test::WindowKitTest {
protected:
    void SetUp() override {
        WindowKitTest::SetUp();
        std::vector<engine::test::FixtureTree::SheetFrame> frames = {
            {"icon_star.png", 10, 10}, {"icon_element_none.png", 16, 16}, {"icon_element_water.png", 16, 16},
            {"icon_element_fire.png", 16, 16}, {"icon_element_soil.png", 16, 16}, {"icon_love.png", 12, 12},
            {"it.png", 32, 32}, {"button_style_revtrape_small.png", 20, 20}, {"icon_magnifying.png", 10, 10},
            {"button_style_triangle_right_small.png", 20, 40}, {"button_style_triangle_down_small.png", 40, 20},
            {"pet_icon.png", 64, 64}, {"icon_arrowdown.png", 10, 10}, {"icon_arrowup.png", 10, 10}};
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
            fixtures().sheet("res/ui/pager.plist", frames, engine::Size(1024, 128)));
        for (int n = 1; n <= 6; ++n) picture(n);

        rows("petsClass", R"({"pcid":1,"sort":1,"name":"TXT_CLASS_A"},{"pcid":2,"sort":2,"name":"TXT_CLASS_B"})");
        rows("petsBreed", R"({"pbid":10,"pcid":1,"pfid":100,"pcdid":200,"cdlevel":1,"lovelevel":7},
                             {"pbid":20,"pcid":2,"pfid":100,"pcdid":200,"cdlevel":1,"lovelevel":9},
                             {"pbid":30,"pcid":2,"pfid":100,"pcdid":200,"cdlevel":1})");
        rows("petsSkill", R"({"psid":1,"cooldown":1500,"icon":"skill.ccbi","effect":[]})");
        fixtures().scene("skill.ccbi", R"({"sceneFile": 1, "root": {"class": "Node", "size": [40, 40]}})");
        rows("petsFeed", R"({"pfid":100,"rules":{"exp":[0,100],"food":[10,20],"num":[5,6]}})");
        rows("petsLove", R"({"pbid":20,"target":[10,30],"hatch":[10],"rate":[25,25,25,25],"paymode":3100,"price":2,
                             "time":600,"cooldown":900})");
        catalogue({species(1, 10, 1, 1, "\"nextpiid\":1002,\"tameiiid\":3100,\"tamevalue\":4,\"heartmax\":9"),
                   species(2, 10, 5, 1, "\"prepiid\":1001,\"nextpiid\":1003,\"evolveiiid\":3100,\"evolvevalue\":3"),
                   species(3, 10, 2, 1, "\"prepiid\":1002"),
                   species(4, 10, 4, 2, "\"tameiiid\":3100,\"cantame\":1"),
                   species(5, 20, 1, 1, "\"tameiiid\":4444"), species(6, 30, 1, 3, "\"excel\":1")});
        rows("itemType", R"({"itid":3001,"preitid":0,"name":"TXT_T3001"})");
        rows("itemInfo", R"({"iiid":3100,"itid":3001,"sellprice":1,"icon":"it.png","name":"TXT_ITEM"})");
        fixtures().json("res/language/en.lproj/text.sc", R"({"s_text":{"TXT_PET_TAME_TIPS":"Hearts <$1> max",
            "TXT_PET_CAN_NOT_TAME":"Untameable","TXT_PET_INFO_CAN_NOT_EVOLVE":"No evolution",
            "TXT_PET_CAN_NOT_LOVE":"No partner","TXT_BASE_PER_LEVEL":"per level","TXT_BASE_TIME_SECONDS1":"s",
            "TXT_SKILL_COOLDOWN":"Cooldown","TXT_FUNCTION_KINGDOM_LOCKED":"Kingdom locked",
            "TXT_SEARCH_PET_TITLE":"Search pet","TXT_TRAIT_WATER":"Water","TXT_CLASS_A":"Alpha"}})");
        ScDataManager::getInstance()->reLoadALLSC();
        ScDataManager::getInstance()->loadLogoSC();
        recordSteps(0);
    }

    static int piid(int petno) { return 1000 + petno; }
    /** A species row; `extra` adds fields. Attack 1234 and 1500, health 5040 and 6000, wait 3000 and 2000. */
    static std::string species(int petno, int pbid, int star, int trait, const std::string& extra) {
        return "{\"piid\":" + std::to_string(piid(petno)) + ",\"pbid\":" + std::to_string(pbid) +
               ",\"petno\":" + std::to_string(petno) + ",\"star\":" + std::to_string(star) +
               ",\"trait\":" + std::to_string(trait) + ",\"name\":\"Name" + std::to_string(petno) +
               "\",\"psid\":1,\"rsicon\":\"pet_icon.png\",\"rsphoto\":\"pet" + std::to_string(petno) +
               ".ccbi\",\"maxlevel\":2,\"work\":3,\"attack\":[1234,1500],\"health\":[5040,6000],"
               "\"attackwait\":[3000,2000]" + (extra.empty() ? "" : "," + extra) + "}";
    }
    void catalogue(const std::vector<std::string>& list) {
        std::string joined;
        for (const std::string& row : list) joined += (joined.empty() ? "" : ",") + row;
        rows("petsInfo", joined);
    }
    /** The picture scene of species n: a sprite tagged 9898 on its own sheet, a hidden mark 8787, a "list" timeline. */
    void picture(int n) {
        const std::string stem = "res/all/ccbi/pet" + std::to_string(n);
        fixtures().sheet(stem + ".plist", {{"pet" + std::to_string(n) + ".png", 40, 40}}, engine::Size(64, 64));
        fixtures().scene("res/all/ccbi/pet" + std::to_string(n) + ".ccbi",
                         R"({"sceneFile": 1, "root": {"class": "Node", "size": [80, 80], "children": [
                             {"class": "Sprite", "tag": 9898, "frame": {"sheet": ")" + stem + R"(.plist", "name": "pet)" +
                             std::to_string(n) + R"(.png"}},
                             {"class": "Node", "tag": 8787, "visible": false}]},
                           "sequences": [{"name": "list", "duration": 1, "next": "list"}]})");
    }
    /** A new account over the tables as written now. */
    void reload() {
        ScDataManager::getInstance()->reLoadALLSC();
        AccountManager::clearAccountManager();
        recordSteps(0);
    }
    /** Scrolls the page's view so that `node` is in the middle of it. */
    static void reveal(PetInfoWindowObject* page, const engine::Node* node) {
        PetScrollView* view = page->getScrollView();
        const engine::Rect rect = view->getViewRect();
        const float y = node->convertToWorldSpace(engine::Vec2(0, node->getContentSize().height / 2)).y;
        view->setContentOffset(view->getContentOffset() + engine::Vec2(0, rect.getMidY() - y));
    }
    void rows(const std::string& name, const std::string& list) {
        engine::test::tables::writeRows(fixtures(), name + ".sc", name, list);
    }
    static PetsManager& pets() { return *myAccount->getPetsManager(); }
    static std::vector<ZQPetBreedInfo*> all() { return pets().getZQPetBreedInfoForPcid(1, true); }
    /** The first `n` species of the catalogue. */
    static std::vector<ZQPetBreedInfo*> first(size_t n) {
        std::vector<ZQPetBreedInfo*> list = all();
        list.resize(std::min(n, list.size()));
        return list;
    }
    static void own(const std::vector<std::pair<int, int>>& list) {
        std::vector<std::pair<int, int>> byPiid;
        for (auto [upid, petno] : list) byPiid.emplace_back(upid, piid(petno));
        ui_test::ownPets(byPiid);
    }

    /** Opens the pager as the callers do and lets it slide in. */
    PetPageView* open(const std::vector<ZQPetBreedInfo*>& list, int position) {
        PetPageView* w = PetPageView::createPage(list, position);
        if (w == nullptr) return nullptr;
        w->addAtSceneCenter(true, true);
        settle();
        return w;
    }
    void settle() { frames().run(30); }

    static float winW() { return engine::Director::getInstance()->getWinSize().width; }
    static float winH() { return engine::Director::getInstance()->getWinSize().height; }
    /** A point on the pager away from the arrows, the search button and the scroll view. */
    static engine::Vec2 free(float dx = 0) { return engine::Vec2(winW() - 120 + dx, winH() / 2 + 150); }
    void swipe(float dx, const engine::Vec2& from = free()) {
        touches.drag(from, from + engine::Vec2(dx, 0), 4, frames());
    }

    /** The petno each page shows, left to right by position. */
    static std::vector<int> shown(const PetPageView* w) {
        std::vector<const PetInfoWindowObject*> pages(w->getPages().begin(), w->getPages().end());
        std::sort(pages.begin(), pages.end(), [](auto* a, auto* b) { return a->getPositionX() < b->getPositionX(); });
        std::vector<int> out;
        for (const PetInfoWindowObject* p : pages) out.push_back(p->getForm()->getPetInfo()->getPetno());
        return out;
    }
    /** The page nearest the screen. */
    static PetInfoWindowObject* onScreen(const PetPageView* w) {
        PetInfoWindowObject* best = nullptr;
        float bestD = 1e9f;
        for (PetInfoWindowObject* p : w->getPages()) {
            const float d = std::abs(p->convertToWorldSpace(engine::Vec2::ZERO).x);
            if (d < bestD) bestD = d, best = p;
        }
        return best;
    }

    static engine::Node* find(engine::Node* root, const std::string& name) {
        if (root == nullptr) return nullptr;
        if (root->getName() == name) return root;
        for (engine::Node* child : root->getChildren()) {
            if (engine::Node* hit = find(child, name)) return hit;
        }
        return nullptr;
    }
    /** The cards under `root` in tree order. */
    static std::vector<TameButton*> cardsIn(engine::Node* root) {
        std::vector<TameButton*> out;
        if (root == nullptr) return out;
        for (engine::Node* child : root->getChildren()) {
            if (auto* card = dynamic_cast<TameButton*>(child)) {
                out.push_back(card);
            } else {
                const std::vector<TameButton*> inner = cardsIn(child);
                out.insert(out.end(), inner.begin(), inner.end());
            }
        }
        return out;
    }
    /** The cards of the evolution rows, first and next of each row. */
    static std::vector<TameButton*> evolveCards(PetInfoWindowObject* page) {
        return cardsIn(page->getSections().at(3)->getListContainer());
    }
    static std::vector<TameButton*> comboCards(PetInfoWindowObject* page) { return cardsIn(page->getCombination()); }
    static std::string textOf(engine::Node* root, const std::string& name) {
        auto* label = dynamic_cast<engine::Label*>(find(root, name));
        return label != nullptr ? label->getString() : "<none>";
    }
};

}  // namespace pager_test
