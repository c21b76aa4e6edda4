// VisitLoadingScene: entering the stage, the visit request through the loading logic, the hand-over and the clean-up.
#include "Features/Social/VisitLoadingScene.h"

#include "App/StageReporter.h"
#include "Features/Social/VisitGohomeLoadingScene.h"
#include "Features/Social/VisitLoadingPicture.h"
#include "Features/Social/VisitScene.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/StringHelper.h"
#include "Model/ZQAccount.h"
#include "Net/DispatchMessageManager.h"
#include "Net/MsgError.h"
#include "Net/VisitLoadingLogic.h"
#include "UI/LoadTouchDevour.h"
#include "UI/WindowManager.h"
#include "engine/scene/Director.h"

// Runs the wait between two towns. scene() wraps a layer with the uid and activity id, onEnter()
// starts the logic that requests the island, and the line it reports leads either to the visited
// town or to an error dialog whose button goes home. The ids must be set before the layer enters
// the stage, because onEnter() sends them. The layer holds the logic until that line arrives or
// the layer is destroyed; disposeLogic() clears _logic both times, so it is released once.
engine::Scene* VisitLoadingScene::scene(int uid, int activityId) {
    engine::Scene* scene = engine::Scene::create();
    if (scene == nullptr) return nullptr;
    if (VisitLoadingScene* layer = create()) {
        layer->setUid(uid);
        layer->setActiviyid(activityId);
        scene->addChild(layer);
    }
    if (myAccount != nullptr) myAccount->setIsActivePlayer(activityId);
    return scene;
}

bool VisitLoadingScene::init() {
    if (!engine::Layer::init()) return false;
    LoadTouchDevour::getInstace()->deleteloadTouch();
    return true;
}

// The slot is emptied first, so a line reported while the logic is being disposed finds no layer.
VisitLoadingScene::~VisitLoadingScene() {
    *_alive = nullptr;
    visit::disposeLogic(_logic);
    visit::clearScreen(this, _sheets);
}

void VisitLoadingScene::onEnter() {
    engine::Layer::onEnter();
    // Entering the stage again while a logic is held must not add the picture or send the request
    // twice.
    if (_logic != nullptr) return;
    DispatchMessageManager::getInstance()->startHeartTest(true);
    visit::addLoadingPicture(this, _sheets);
    _logic = new VisitLoadingLogic();
    // The logic may report after this layer is gone only if something else kept it; the slot tells.
    std::shared_ptr<VisitLoadingScene*> alive = _alive;
    _logic->init([alive](const std::string& line) {
        if (*alive != nullptr) (*alive)->gameLoginLogicCallback(line);
    });
    _logic->requestVisitInfo(_uid, _activiyid);
}

void VisitLoadingScene::gameLoginLogicCallback(const std::string& line) {
    std::vector<std::string> fields;
    StringHelper::split(fields, line, "<$>");
    // A line "ERROR<$>a<$>b<$>c" takes this branch, and a, b and c become the dialog's texts. A
    // line that splits into nothing counts as success.
    if (!fields.empty() && fields[0] == VisitLoadingLogic::kErrorKind) {
        visit::disposeLogic(_logic);
        showNetworkDialog(fields);
        return;
    }
    // Emptying the running scene drops this layer; it stays alive until the hand-over is done.
    retain();
    visit::disposeLogic(_logic);
    WindowManager::getInstance()->closeAllWindow();
    if (engine::Scene* running = engine::Director::getInstance()->getRunningScene()) running->removeAllChildrenWithCleanup(true);
    ResourceManager::getInstance()->removeTexture2D();
    if (visitAccount != nullptr) {
        StageReporter::report("visit of player " + std::to_string(visitAccount->getUid()) + " \"" + visitAccount->getUsername() +
                              "\" loaded");
    }
    if (engine::Scene* next = VisitScene::createScene()) WindowManager::getInstance()->replaceScene(next);
    release();
}

void VisitLoadingScene::showNetworkDialog(const std::vector<std::string>& fields) {
    // Missing fields read as empty text, so a short line such as "ERROR<$>a" still opens the
    // dialog, with "a" and two empty texts.
    const auto field = [&fields](std::size_t i) { return i < fields.size() ? fields[i] : std::string(); };
    // The button's callback captures nothing of this layer, so it still works if the layer is gone
    // when the button is pressed.
    MsgError::showOneButtonDialog(field(1), field(2), field(3), [] {
        WindowManager::getInstance()->closeAllWindow();
        if (engine::Scene* running = engine::Director::getInstance()->getRunningScene()) {
            running->removeAllChildrenWithCleanup(true);
        }
        if (engine::Scene* next = VisitGohomeLoadingScene::createScene()) WindowManager::getInstance()->replaceScene(next);
    });
}
