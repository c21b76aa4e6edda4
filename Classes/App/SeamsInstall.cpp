// installSeams: each entry of the seam table, filled from the layer that carries it out.
#include "App/SeamsInstall.h"

#include "App/LogoScene.h"
#include "Features/Social/VisitScene.h"
#include "Features/WorldMap/EventInfoManager.h"
#include "Features/WorldMap/ExploreWindow.h"
#include "Model/AdventureData.h"
#include "Model/Seams.h"
#include "Net/OperationSceneServerLogic.h"
#include "Scene/Town/OperationScene.h"
#include "UI/ArrowsSprite.h"
#include "UI/ClewFont.h"
#include "UI/WindowManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

void installSeams() {
    Seams& table = seams();
    table.restartAtLogo = [] { WindowManager::getInstance()->replaceScene(LogoScene::scene()); };

    table.adventureShown = [](int qiid) {
        EventInfoManager* adventure = EventInfoManager::peekInstance();
        return adventure != nullptr && adventure->getQiid() == qiid &&
               WindowManager::getInstance()->getWindowByName(ExploreWindow::kName) != nullptr;
    };
    table.openAdventure = [](int qiid, int cpid, int eiid) {
        EventInfoManager::getInstance()->initData(qiid, cpid);
        EventInfoManager::getInstance()->firstEiid = eiid;
        AdventureData::getInstance()->setAdventrueType(0);
        AdventureData_IsLand::getInstance()->setAdventrueType(0);
        if (ExploreWindow* window = ExploreWindow::create(1, true)) window->addAtSceneCenter(false, true);
    };
    table.islandOnScreen = [] {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (!scene) return false;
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
    table.requestFinishResearch = [](int riid) { OperationSceneServerLogic::requestFinishResearchInfo(riid, 0, 0); };
}
