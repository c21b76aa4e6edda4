// GameLoadingScene: the scene's factory.
#include "App/GameLoadingScene.h"

engine::Scene* GameLoadingScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (GameLoadingScene* layer = create()) scene->addChild(layer);
    return scene;
}
