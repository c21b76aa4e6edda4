// LogoScene: the scene with its black layer.
#include "App/LogoScene.h"

#include "engine/scene/Scene.h"

engine::Scene* LogoScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    auto* layer = new LogoScene();
    if (layer->initCreate()) {
        layer->autorelease();
        scene->addChild(layer);
    } else {
        layer->release();
    }
    return scene;
}

bool LogoScene::initCreate() { return initWithColor(engine::Color4B(0, 0, 0, 255)); }
