// FightScene: the battle scene node and its layer.
#include "Scene/FightScene/FightScene.h"

#include "Model/ZQAccount.h"
#include "Scene/FightScene/FightLayer.h"

FightScene::FightScene() {
    if (myAccount != nullptr) myAccount->setIsFight(true);
}

FightScene* FightScene::createScene() {
    auto* scene = new FightScene();
    scene->autorelease();
    scene->addChild(FightLayer::create(), 0, kLayerTag);
    return scene;
}

FightLayer* FightScene::getFightLayer() const { return dynamic_cast<FightLayer*>(getChildByTag(kLayerTag)); }

FightScene::~FightScene() {
    if (myAccount != nullptr) myAccount->setIsFight(false);
    removeAllChildren();
}
