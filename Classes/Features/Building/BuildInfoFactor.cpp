// BuildInfoFactor: making the upgrade and information windows.
#include "Features/Building/BuildInfoFactor.h"

#include "Foundation/ResourceManager.h"
#include "UI/ButtonNormal.h"
#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Layer.h"

namespace {

class BuildWindow : public BaseWindow {
public:
    BuildWindow() = default;
};

BaseWindow* namedWindow(const char* name) {
    auto* window = new BuildWindow();
    if (!window->initWindow(DataDef::middleNormalWindow, true)) {
        delete window;
        return nullptr;
    }
    window->setName(name);
    window->autorelease();
    return window;
}

}  // namespace

BaseWindow* BuildInfoFactor::creatUpgradeUi(ZQUserBuilding* building) {
    if (building == nullptr) return nullptr;
    BaseWindow* window = namedWindow(kUpgradeName);
    if (window == nullptr) return nullptr;
    ButtonNormal* confirm =
        ButtonNormal::create(DataDef::ButtonShapeRevTrape, engine::Size(166, 64), engine::Color3B(242, 146, 41),
                             ResourceManager::getInstance()->getLocalizedStringWithKey("TXT_BASE_UPGRADE"), -1);
    if (confirm != nullptr) {
        confirm->setTag(kConfirmTag);
        confirm->addTouchEndedListener([window](engine::Ref*, TouchType type) {
            if (type != TouchReleased) return;
            engine::NotificationCenter::getInstance()->postNotification("build_upgrade");
            window->removeWindowFromParent();
        });
        engine::Node* content = window->getContent();
        if (content != nullptr) {
            const engine::Size size = content->getContentSize();
            confirm->setPosition(size.width / 2, size.height / 4);
            content->addChild(confirm);
        }
    }
    return window;
}

BaseWindow* BuildInfoFactor::createWithInfoUi(ZQUserBuilding* building) {
    if (building == nullptr) return nullptr;
    return namedWindow(kInfoName);
}
