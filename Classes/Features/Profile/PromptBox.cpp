// PromptBox: making the bubble and putting it on the running scene.
#include "Features/Profile/PromptBox.h"

#include <climits>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

PromptBox* PromptBox::create(const engine::Vec2& point, const std::string& body, const std::string& title) {
    auto* box = new PromptBox();
    box->init();
    box->_body = body;
    box->_title = title;
    box->setPosition(point);
    box->autorelease();
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) scene->addChild(box, INT_MAX);
    return box;
}
