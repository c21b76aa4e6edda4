// LoveHatchUi: making the page.
#include "Features/Building/LoveHatchUi.h"

#include "Model/AccountManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"

namespace {
constexpr std::size_t kResultCount = 3;  // own species, offspring, partner species
}

LoveHatchUi* LoveHatchUi::createByHaveData(const engine::Size& size) {
    const PetsManager* pets = myAccount != nullptr ? myAccount->getPetsManager() : nullptr;
    if (pets == nullptr || pets->getRate().size() != kResultCount) return nullptr;
    auto* page = new LoveHatchUi();
    if (!page->init()) {
        page->release();
        return nullptr;
    }
    page->setContentSize(size);
    page->setName(kName);
    page->autorelease();
    return page;
}
