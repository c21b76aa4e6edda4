// GetPetUi: making the layer.
#include "Features/Building/GetPetUi.h"

#include "engine/scene/Director.h"

GetPetUi* GetPetUi::createGetUi() {
    auto* layer = new GetPetUi();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->setContentSize(engine::Director::getInstance()->getWinSize());
    layer->setName(kName);
    layer->autorelease();
    return layer;
}
