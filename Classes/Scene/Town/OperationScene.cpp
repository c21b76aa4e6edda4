// The town scene: its three layers, the visit hand-over and the store's bridge message.
#include "Scene/Town/OperationScene.h"

#include "App/Bridges/JavaBridge.h"
#include "Features/Social/VisitLoadingScene.h"
#include "Features/WorldMap/WorldLayer.h"
#include "Foundation/ResourceManager.h"
#include "Model/AccountManager.h"
#include "Model/GameFunctionManager.h"
#include "Model/Seams.h"
#include "Model/ZQAccount.h"
#include "Scene/Town/Hud/OperationUILayer.h"
#include "Scene/Town/OperationLayer.h"
#include "UI/AirBubblesManager.h"
#include "UI/ClewFont.h"
#include "UI/WindowManager.h"
#include "engine/base/Boxed.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "platform/MessageBridge.h"

namespace {

// Builds the town scene and hands over from it to a visit. Both createScene variants pass a town
// layer through retainedTownLayer into build, which adds the layers as children and registers the
// observers. A visit notification ends in startVisit, which checks the account's visit function,
// empties this scene, destroys the notification centre and replaces the scene with the loading
// one. The layer members are plain pointers to children, so they are set to null as soon as the
// children are removed.
constexpr int kTutorialLastStep = 101;

}  // namespace

// Takes over one reference to the town layer. The failure branch releases it; otherwise it becomes
// an autorelease, after which the scene's child list keeps the layer alive. A caller must
// therefore pass a retained layer or null.
OperationScene* OperationScene::build(OperationLayer* town, bool tagTownOnly) {
    auto* scene = new OperationScene();
    if (!scene->init()) {
        delete scene;
        if (town != nullptr) town->release();
        return nullptr;
    }
    scene->autorelease();
    scene->regNotice();

    WorldLayer* world = WorldLayer::create();
    if (world != nullptr) {
        world->setVisible(false);
        if (!tagTownOnly) world->setTag(kWorldTag);
        scene->addChild(world, -1);
    }
    OperationUILayer* ui = OperationUILayer::createOperationUILayer();
    if (ui != nullptr) {
        if (!tagTownOnly) ui->setTag(kUiTag);
        scene->addChild(ui, 0);
    }
    // A town layer whose set-up failed is left out: the scene then shows the display alone.
    if (town != nullptr) {
        town->autorelease();
        town->setTag(kTownTag);
        // The display has to be created before this point so that it can be handed over; it is
        // null when its creation failed.
        town->setOperationUILayer(ui);
        scene->addChild(town, -1);
    }
    scene->_worldLayer = world;
    scene->_uiLayer = ui;
    scene->_operationLayer = town;
    scene->_noviceGuide = tagTownOnly;
    return scene;
}

namespace {

OperationLayer* retainedTownLayer(OperationLayer* layer, int openNodeType) {
    if (layer == nullptr) return nullptr;
    // This is the reference that build gives back, by release or by autorelease.
    layer->retain();
    layer->setOpenNodeType(openNodeType);
    return layer;
}

}  // namespace

OperationScene* OperationScene::createScene(int openNodeType) {
    return build(retainedTownLayer(OperationLayer::create(), openNodeType), false);
}

OperationScene* OperationScene::createScene_NoviceGuide(int openNodeType) {
    const auto& make = seams().makeTutorialTownLayer;
    return build(retainedTownLayer(make ? make() : nullptr, openNodeType), true);
}

OperationScene::~OperationScene() { unRegNotice(); }

void OperationScene::regNotice() {
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(OperationScene::setVisibleUI), "UISHOW", nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(OperationScene::visitPartnerHome), "Visit_Parnert_Home", nullptr);
    centre->addObserver(this, ENGINE_SEL_CALLFUNC_O(OperationScene::visitPartnerHomeActivity), "VISITPARTNER_ACTIVITY",
                        nullptr);
    engine::platform::NDKHelper::AddSelector(JavaBridge::kGroupOperationScene, JavaBridge::kNoticeRun, this,
                                             &OperationScene::noticeRun);
}

void OperationScene::unRegNotice() {
    // The destructor also runs after startVisit has destroyed the centre, so the centre is only
    // peeked at, and a missing one leaves nothing to deregister.
    if (auto* centre = engine::NotificationCenter::peekInstance()) centre->removeAllObservers(this);
    engine::platform::NDKHelper::RemoveSelectorsInGroup(JavaBridge::kGroupOperationScene);
}

void OperationScene::noticeRun(engine::Node* /*node*/, engine::Ref* /*params*/) {
    engine::NotificationCenter::getInstance()->postNotification("IOSiAP_BUY", engine::Integer::create(1));
}

void OperationScene::visitPartnerHome(engine::Ref* sender) { startVisit(sender, 0); }

void OperationScene::visitPartnerHomeActivity(engine::Ref* sender) { startVisit(sender, 1); }

void OperationScene::startVisit(engine::Ref* sender, int kind) {
    auto* uid = dynamic_cast<engine::Integer*>(sender);
    if (uid == nullptr || myAccount == nullptr || myAccount->getPGameFunctionManager() == nullptr) return;
    ZQUserGameFunction* function =
        myAccount->getPGameFunctionManager()->getUserGameFunctionForUnkey("FUNCTION_VISIT_TOWN");
    if (function == nullptr) return;
    // State 0 lets the visit through at once. In any other state, no row or a show value other
    // than 1 ends it silently.
    if (function->getState() != 0) {
        ZQGameFunction* row = function->getGameFunction();
        if (row == nullptr || row->getShow() != 1) return;
        // With getNewuser at 102 the message appears and the visit ends; at 101 or below the visit
        // goes on in spite of the state.
        if (myAccount->getNewuser() > kTutorialLastStep) {
            ClewFont::getInstance()->addClewFont(ResourceManager::getInstance()->getLocalizedStringWithKey(row->getTarget()),
                                                 engine::Color3B(242, 146, 40), 3.f, 17);
            return;
        }
    }
    // Copied out before the teardown, so the sender is not needed afterwards.
    const int target = uid->getValue();
    AirBubblesManager::getInstance()->clearData();
    AirBubblesManager::removeIntance();
    WindowManager::getInstance()->closeAllWindow();

    // This scene is the running one and is kept alive by the director while it empties itself.
    retain();
    // The layers go while the notification centre still exists, so observers they remove during
    // cleanup are taken off the centre that holds them.
    if (_worldLayer != nullptr) _worldLayer->removeFromParentAndCleanup(true);
    if (_uiLayer != nullptr) _uiLayer->removeFromParentAndCleanup(true);
    if (_operationLayer != nullptr) _operationLayer->removeFromParentAndCleanup(true);
    _worldLayer = nullptr;
    _uiLayer = nullptr;
    _operationLayer = nullptr;
    removeAllChildrenWithCleanup(true);
    engine::NotificationCenter::destroyInstance();
    // The loading scene is made after the old centre is gone; observers it added earlier would
    // have been lost with that centre.
    WindowManager::getInstance()->replaceScene(VisitLoadingScene::scene(target, kind));
    release();
}
