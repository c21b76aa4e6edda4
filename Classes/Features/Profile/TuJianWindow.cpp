// TuJianWindow: making the window and switching its tabs.
#include "Features/Profile/TuJianWindow.h"

#include "Features/Profile/ItemTuJian.h"
#include "Features/Profile/PetTuJian.h"
#include "Foundation/ResourceManager.h"
#include "engine/scene/Layer.h"

// Makes a window with two tabs and builds each tab only when it is first selected. Setup runs in
// order: base init, window frame, then the tab titles and the opening tab; a failure at any step
// releases the window. onSelectTableIndex hides the tabs made so far and shows the requested one,
// creating it if needed.
TuJianWindow* TuJianWindow::create(int tab) {
    auto* window = new TuJianWindow();
    if (!window->init() || !window->initWindow(DataDef::bigNormalWindow, "", true) || !window->initTable(tab)) {
        window->release();
        return nullptr;
    }
    window->setName(kName);
    window->autorelease();
    return window;
}

bool TuJianWindow::initTable(int tab) {
    ResourceManager* texts = ResourceManager::getInstance();
    // The order of the titles must match kPetsTab (0) and kItemsTab (1).
    initTableWindow({texts->getLocalizedStringWithKey("TXT_BASE_PETS_DETAILS"),
                     texts->getLocalizedStringWithKey("TXT_BASE_ITEMS_DETAILS")});
    openTableByIndex(tab);
    return true;
}

void TuJianWindow::onSelectTableIndex(int index) {
    // Without a content node nothing is recorded, so the same tab can be selected again later.
    if (index == _tab || getContent() == nullptr) return;
    for (engine::Node* tab : _contents) tab->setVisible(false);
    const engine::Size size = getContent()->getContentSize();
    engine::Node* shown = nullptr;
    if (index == kPetsTab) {
        // Only tabs that were really made enter `_contents`, so the hiding loop meets no null. The
        // content node owns them; the members are plain pointers.
        if (_pets == nullptr && (_pets = PetTuJian::createtujian(size)) != nullptr) {
            getContent()->addChild(_pets);
            _contents.push_back(_pets);
        }
        shown = _pets;
    } else if (index == kItemsTab) {
        if (_items == nullptr && (_items = ItemTuJian::createtujian(size)) != nullptr) {
            getContent()->addChild(_items);
            _contents.push_back(_items);
        }
        shown = _items;
    }
    if (shown != nullptr) shown->setVisible(true);
    _tab = index;
}
