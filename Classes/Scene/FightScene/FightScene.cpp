// FightScene: the battle scene node, its touch shield and its layer.
#include "Scene/FightScene/FightScene.h"

#include "Model/ZQAccount.h"
#include "Scene/FightScene/FightLayer.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Director.h"

// Sets up a battle as a scene that blocks touches, holds one battle layer and marks the account as
// fighting for exactly as long as the scene object exists. createScene constructs it, initScene
// adds the touch shield and then the layer, and the destructor clears the mark.
FightScene::FightScene() {
    if (myAccount != nullptr) myAccount->setIsFight(true);
}

FightScene* FightScene::createScene(int eventId, const std::string& background) {
    return createScene(eventId, background, FightTypeAdventure);
}

FightScene* FightScene::createScene(int eventId, const std::string& background, FightType type) {
    auto* scene = new FightScene();
    if (!scene->initScene(eventId, background, type)) {
        // Deleting runs the destructor, so a failed set-up also takes back the fighting mark set
        // by the constructor.
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool FightScene::initScene(int eventId, const std::string& background, FightType type) {
    if (!engine::Scene::init()) return false;
    auto* director = engine::Director::getInstance();
    setContentSize(director->getWinSize());
    _swallow = engine::EventListenerTouchOneByOne::create();
    _swallow->setSwallowTouches(true);
    // Claiming every touch, with swallowing on, keeps it from what lies under the battle; nodes
    // drawn above the scene are still asked first.
    _swallow->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_swallow, this);
    FightLayer* layer = FightLayer::create(eventId, background, type);
    if (layer == nullptr) return false;
    addChild(layer, 0, kLayerTag);
    // The scene under the battle keeps running but, hidden by it, is not drawn.
    setCoversWindow(layer->coversWindow());
    return true;
}

FightLayer* FightScene::getFightLayer() const { return dynamic_cast<FightLayer*>(getChildByTag(kLayerTag)); }

FightScene::~FightScene() {
    if (myAccount != nullptr) myAccount->setIsFight(false);
    removeAllChildren();
}
