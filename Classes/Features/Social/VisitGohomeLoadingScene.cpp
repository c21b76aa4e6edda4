// VisitGohomeLoadingScene: dropping both accounts, the login on the open connection, the town's warm-up and the hand-over.
#include "Features/Social/VisitGohomeLoadingScene.h"

#include <vector>

#include "Features/Social/VisitLoadingPicture.h"
#include "Foundation/StringHelper.h"
#include "Model/AccountManager.h"
#include "Model/Seams.h"
#include "Model/NoviceScriptManager.h"
#include "Model/ZQAccount.h"
#include "Net/DispatchMessageManager.h"
#include "Net/GameServerLoadingLogic.h"
#include "UI/AirBubblesManager.h"
#include "UI/LoadTouchDevour.h"
#include "UI/WindowManager.h"
#include "engine/notification/NotificationCenter.h"

namespace {
// Takes the player from a visit back to the own town, in two stages. The layer drops the accounts
// when it enters the stage and logs in again; its first success line goes through
// gameLoginLogicCallback to the scene's goHomeScene. The scene then holds the new town, steps it
// in updateRun and hands it over in runOperationScene.
constexpr int kLastTutorialStage = 101;
}  // namespace

// --- the scene ---------------------------------------------------------------------------------

VisitGohomeLoadingScene* VisitGohomeLoadingScene::createScene() {
    VisitGohomeLoadingScene* scene = create();
    if (scene == nullptr) return nullptr;
    VisitGohomeLoadingLayer* layer = VisitGohomeLoadingLayer::create();
    if (layer == nullptr) return nullptr;
    scene->addChild(layer);
    return scene;
}

VisitGohomeLoadingScene::~VisitGohomeLoadingScene() {
    if (_town != nullptr) _town->release();
    _town = nullptr;
}

void VisitGohomeLoadingScene::goHomeScene() {
    if (myAccount != nullptr && myAccount->getPNoviceScriptManager() != nullptr) {
        myAccount->getPNoviceScriptManager()->initGuideVector();
    }
    AirBubblesManager::removeIntance();
    engine::NotificationCenter::destroyInstance();
    if (_town != nullptr) _town->release();
    const auto& makeTown = seams().makeTownScene;
    // Without a factory there is no town, and both scheduled steps then do nothing.
    _town = makeTown ? makeTown() : nullptr;
    if (_town != nullptr) _town->retain();
    schedule(ENGINE_SEL_SCHEDULE(VisitGohomeLoadingScene::updateRun));
    scheduleOnce(ENGINE_SEL_SCHEDULE(VisitGohomeLoadingScene::runOperationScene), kWarmUp);
    if (myAccount != nullptr) {
        // A stage of 101 or lower turns the notice on, 102 turns it off.
        myAccount->setIsShowNotice(myAccount->getNewuser() <= kLastTutorialStage);
        myAccount->setIsShowBox(false);
    }
}

void VisitGohomeLoadingScene::updateRun(float dt) {
    if (_town == nullptr) return;
    if (const auto& warmUp = seams().warmUpTown) warmUp(_town, dt);
}

void VisitGohomeLoadingScene::runOperationScene(float /*dt*/) {
    unschedule(ENGINE_SEL_SCHEDULE(VisitGohomeLoadingScene::updateRun));
    engine::Scene* town = _town;
    // The member is cleared before the scene is replaced, so the destructor cannot release the
    // town a second time; the reference is given up only after the hand-over.
    _town = nullptr;
    if (town == nullptr) return;
    WindowManager::getInstance()->replaceScene(town);
    town->release();
}

// --- the layer ---------------------------------------------------------------------------------

bool VisitGohomeLoadingLayer::init() {
    if (!engine::Layer::init()) return false;
    LoadTouchDevour::getInstace()->deleteloadTouch();
    return true;
}

VisitGohomeLoadingLayer::~VisitGohomeLoadingLayer() {
    *_alive = nullptr;
    visit::disposeLogic(_logic);
    visit::clearScreen(this, _sheets);
}

void VisitGohomeLoadingLayer::onEnter() {
    engine::Layer::onEnter();
    // A layer can enter the stage more than once; a running or finished login is not started
    // again.
    if (_logic != nullptr || _done) return;
    DispatchMessageManager::getInstance()->startHeartTest(true);
    visit::addLoadingPicture(this, _sheets);
    AirBubblesManager::getInstance()->clearData();

    // Read before clearAccountManager destroys the account, because the login needs it.
    const int uid = myAccount != nullptr ? myAccount->getUid() : 0;
    AccountManager::clearAccountManager();

    _logic = new GameServerLoadingLogic();
    std::shared_ptr<VisitGohomeLoadingLayer*> alive = _alive;
    _logic->init(
        [alive](const std::string& line) {
            // A line may arrive after the layer has gone; the shared pointer is null then.
            if (*alive != nullptr) (*alive)->operationSceneCallback(line);
        },
        uid);
    _logic->requestLoginInfo(0);
}

void VisitGohomeLoadingLayer::operationSceneCallback(const std::string& line) {
    std::vector<std::string> fields;
    StringHelper::split(fields, line, "<$>");
    // Progress lines are skipped. "SUC<$>1" gives two fields and passes, a bare "SUC" gives one
    // and does not.
    if (fields.size() < 2 || fields[0] != "SUC") return;
    visit::disposeLogic(_logic);
    // _done must still be false here, as gameLoginLogicCallback returns at once when it is set.
    if (!_done) gameLoginLogicCallback();
    _done = true;
}

void VisitGohomeLoadingLayer::gameLoginLogicCallback() {
    if (_done) return;
    auto* scene = dynamic_cast<VisitGohomeLoadingScene*>(getParent());
    _done = true;
    if (scene != nullptr) scene->goHomeScene();
}
