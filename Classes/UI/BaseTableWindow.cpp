// BaseTableWindow: building the tab bar on the content layer and passing the choice on.
#include "UI/BaseTableWindow.h"

#include "Foundation/ScaleFactor.h"
#include "engine/scene/Layer.h"

namespace {
constexpr float kBarAboveContent = 11.f;  // scaled
}

BaseTableWindow* BaseTableWindow::create(DataDef::WindowsType type, bool closeButton) {
    struct Maker : BaseTableWindow {};
    BaseTableWindow* window = new Maker();
    if (window->init() && window->initWindow(type, "", closeButton)) {
        window->autorelease();
        return window;
    }
    window->release();
    return nullptr;
}

bool BaseTableWindow::initTableWindow(const std::vector<std::string>& names) {
    tabNames = names;
    refreshTableButton();
    return true;
}

void BaseTableWindow::setTableButtonNameVec(const std::vector<std::string>& names) {
    tabNames = names;
    refreshTableButton();
}

void BaseTableWindow::addTableButtonName(const std::string& name) {
    tabNames.push_back(name);
    refreshTableButton();
}

void BaseTableWindow::refreshTableButton() {
    if (tabBar != nullptr) {
        tabBar->removeFromParent();
        tabBar = nullptr;
    }
    if (content == nullptr) return;
    tabBar = TableUi::createTabelUi(TableTypeTitle, tabNames, ScaleFactor::getIphoneIpadValue(0));
    if (tabBar == nullptr) return;
    tabBar->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    tabBar->setTableUiDelegate(this);
    const engine::Size c = content->getContentSize();
    tabBar->setPosition(c.width / 2, c.height + ScaleFactor::getIphoneIpadValue(kBarAboveContent));
    content->addChild(tabBar);
}

void BaseTableWindow::openTableByIndex(int index) {
    if (tabBar != nullptr) tabBar->setDefaultSelectIndex(index);
    onSelectTableIndex(index);
}

void BaseTableWindow::tableIndex(TableUi* bar) { onSelectTableIndex(bar->getTouchIndex()); }
