// installSeams: each entry of the seam table, filled from the layer that carries it out.
#include "App/SeamsInstall.h"

#include "App/InviteWindow.h"
#include "App/LogoScene.h"
#include "App/SettingUI.h"
#include "Features/Arena/ArenaLayer.h"
#include "Features/PetCare/PetMypets.h"
#include "Features/Profile/PetPageView.h"
#include "Features/Shop/BuyResourceLayer.h"
#include "Features/Shop/GemTreeUI.h"
#include "Features/Shop/HeartTreeUI.h"
#include "Features/Shop/MysteriousTree.h"
#include "Features/Shop/ShopLayer.h"
#include "Features/Social/PlayerGuestbook.h"
#include "Features/Social/VisitScene.h"
#include "Features/WorldMap/EventInfoManager.h"
#include "Features/WorldMap/ExploreWindow.h"
#include "Guide/NoviceFightScene.h"
#include "Guide/NoviceGuideOperationScene.h"
#include "Model/AdventureData.h"
#include "Model/Seams.h"
#include "Net/DispatchMessageManager.h"
#include "Net/OperationSceneServerLogic.h"
#include "Scene/Town/OperationLayer.h"
#include "Scene/Town/OperationScene.h"
#include "UI/ArrowsSprite.h"
#include "UI/ClewFont.h"
#include "UI/WindowManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

// Binds the entries of the shared seam table to lambdas that open windows, build scenes, send
// server requests or answer questions about what is on screen. The lambdas capture nothing and
// look up singletons, windows and the running scene when they are called, so installing them opens
// no window and sends no request. The openers add a window only when its factory returned one,
// while the make entries hand the new object back for the caller to place. An entry must be
// installed before other code calls it.
void installSeams() {
    Seams& table = seams();
    // Unlike NDKHelper::ReloadGame, this restarts at once without asking whether the app is in the
    // background.
    table.restartAtLogo = [] { WindowManager::getInstance()->replaceScene(LogoScene::scene()); };

    table.requestRemoveNewAir = [](int kind, int id) { OperationSceneServerLogic::requestRemoveNewAir(kind, id); };
    table.openShop = [](int mode, int goodsClassId, int source, bool ownDelegate) {
        if (ShopLayer* shop = ShopLayer::createShopLayer(mode, goodsClassId, source, ownDelegate)) {
            shop->addAtSceneCenter(true, true);
        }
    };

    table.refreshShop = [] {
        // The cast gives null both when no window has that name and when it is of another type, so
        // a refresh with the shop closed does nothing.
        if (auto* shop = dynamic_cast<ShopLayer*>(WindowManager::getInstance()->getWindowByName(ShopLayer::kName))) {
            shop->updateCell(0, true);
        }
    };

    table.openHeartTree = [](ZQUserBuilding* building) {
        if (HeartTreeUI* window = HeartTreeUI::createHeartTreeUI(building)) window->addAtSceneCenter(true, true);
    };
    table.openGemTree = [](ZQUserBuilding* building) {
        if (GemTreeUI* window = GemTreeUI::createGemTreeUI(building)) window->addAtSceneCenter(true, true);
    };
    table.openGuestBook = [](int uid) {
        if (PlayerGuestbook* book = PlayerGuestbook::createPlayerUser(uid)) book->addAtSceneCenter(true, true);
    };
    table.openInviteWindow = [] {
        if (InviteWindow* window = InviteWindow::createIntite()) window->addAtSceneCenter(true, true);
    };
    table.makeSettingsWindow = []() -> BaseWindow* { return SettingUI::create(); };
    table.makeTutorialTownLayer = []() -> OperationLayer* { return NoviceGuideOperationScene::create(); };
    table.makeTownScene = []() -> engine::Scene* { return OperationScene::createScene(0); };
    // Runs one update of the town layer by hand with the caller's dt. The scene must not be null;
    // a scene without a town layer under the tag is left alone.
    table.warmUpTown = [](engine::Scene* town, float dt) {
        if (auto* own = dynamic_cast<OperationLayer*>(town->getChildByTag(OperationScene::kTownTag))) own->update(dt);
    };
    table.resetTownOpenWindow = [] {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        // The director has no running scene before the first one starts, so there is nothing to
        // reset then.
        if (running == nullptr) return;
        if (auto* town = dynamic_cast<OperationLayer*>(running->getChildByTag(OperationScene::kTownTag))) {
            town->setOpenNodeType(0);
        }
    };
    table.openPetsAfterDefeat = [] {
        if (PetMypets* pets = PetMypets::createPets(-1)) {
            // The flag is set before the window is added, so it is already in place when the
            // window comes on screen.
            pets->setIsAernaClose(true);
            pets->addAtSceneCenter(false, true);
        }
    };
    table.openMysteriousTree = [] {
        if (MysteriousTree* tree = MysteriousTree::createWindow()) {
            tree->setName("MysteriousTree");
            tree->addAtSceneCenter(false, true);
        }
    };
    // Any arena window still open is removed first. With visit true the remaining windows are
    // closed too and no arena opens; with false a newly built arena is shown, so the old one is
    // never reused.
    table.returnToArena = [](bool visit) {
        WindowManager* windows = WindowManager::getInstance();
        if (BaseWindow* arena = windows->getWindowByTag(ArenaLayer::kTag)) {
            // Cleared before the removal, so that closing the old window cannot call its delegate.
            arena->delegate = nullptr;
            arena->removeWindowFromParent();
        }
        if (visit) {
            windows->closeAllWindow();
        } else if (ArenaLayer* arena = ArenaLayer::createArenaLayer()) {
            arena->addAtSceneCenter(false, true);
        }
    };
    table.newAdventure = [] {
        auto* window = dynamic_cast<ExploreWindow*>(WindowManager::getInstance()->getWindowByName(ExploreWindow::kName));
        // Acts only on an explore window that is already open; it never creates one.
        if (window != nullptr) window->newAdventure();
    };
    // The caller passes its own window, which must not be null, here and in adventurePercent.
    table.resumeAdventure = [](ExploreWindow* window, EventInfo* event) { window->resumeAfterBattle(event); };
    table.adventurePercent = [](const ExploreWindow* window) { return window->getPercent(); };
    table.makeTutorialBattle = [](int eiid, const std::string& background) {
        return NoviceFightScene::createScene(eiid, background);
    };
    table.openSpeciesPager = [](const std::vector<ZQPetBreedInfo*>& forms, int position) {
        if (PetPageView* pager = PetPageView::createPage(forms, position)) {
            // Done before the pager is added, so the hidden parts do not show first.
            pager->setPetInfoWindowObjectVisible(false);
            pager->addAtSceneCenter(true, true);
        }
    };
    table.makeBuyResources = [](const std::vector<int>& ids, const std::vector<int>& amounts,
                                const std::string& notification) -> CommonDialog* {
        BuyResourceLayer* buy = BuyResourceLayer::createBuyResourceLayer(ids, amounts);
        // The dialog is returned without being added to a scene, so the caller shows it; a failed
        // build comes back as null and gets no notification.
        if (buy != nullptr) buy->addNoti(notification);
        return buy;
    };

    table.adventureShown = [](int qiid) {
        // The manager may not exist yet, hence the null check. All three conditions must hold:
        // with qiid 7 loaded but the explore window closed, asking for 7 still gives false.
        EventInfoManager* adventure = EventInfoManager::peekInstance();
        return adventure != nullptr && adventure->getQiid() == qiid &&
               WindowManager::getInstance()->getWindowByName(ExploreWindow::kName) != nullptr;
    };
    table.openAdventure = [](int qiid, int cpid, int eiid) {
        // ExploreWindow::create receives none of the ids, so the shared manager is loaded with
        // them before the window is built.
        EventInfoManager::getInstance()->initData(qiid, cpid);
        EventInfoManager::getInstance()->firstEiid = eiid;
        // Both adventure data singletons get type 0, so neither keeps the type of an earlier
        // adventure.
        AdventureData::getInstance()->setAdventrueType(0);
        AdventureData_IsLand::getInstance()->setAdventrueType(0);
        if (ExploreWindow* window = ExploreWindow::create(1, true)) window->addAtSceneCenter(false, true);
    };
    table.islandOnScreen = [] {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (!scene) return false;
        // The town is recognised by the type of the scene itself, a visit by the type of a child
        // layer found under its tag. Without a running scene the answer is false.
        if (dynamic_cast<OperationScene*>(scene)) return true;
        return dynamic_cast<VisitScene*>(scene->getChildByTag(VisitScene::kTag)) != nullptr;
    };
    table.toast = [](const std::string& text, const engine::Color3B& colour, float seconds, int size) {
        ClewFont::getInstance()->addClewFont(text, colour, seconds, size, ClewFontNoIcon, 0.f);
    };
    table.removeHandShields = [] {
        ArrowsSprite::getInstance()->removeArrowShieldNode();
        ArrowsSprite::getInstance()->removeMaskNode();
    };
    table.dismissHand = [] { ArrowsSprite::getInstance()->dismissArrowsSprite(); };
    table.requestChangeBattleItem = [](int item) { OperationSceneServerLogic::requestChangeBattleItem(item); };
    // The two further arguments are fixed at 0 for callers of the seam.
    table.requestFinishResearch = [](int riid) { OperationSceneServerLogic::requestFinishResearchInfo(riid, 0, 0); };
    table.addStandingListener = [](DispatchMessageListener* listener) {
        DispatchMessageManager::addStandingListener(listener);
    };
    table.removeStandingListener = [](DispatchMessageListener* listener) {
        DispatchMessageManager::removeStandingListener(listener);
    };
}
