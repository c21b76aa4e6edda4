// LogoScene: the scene's factory.
#include "App/LogoScene.h"

engine::Scene* LogoScene::scene() { return LogoScene::create(); }
