// DoPetLoveUi: making the page.
#include "Features/Building/DoPetLoveUi.h"

#include "Model/ZQPetBreedInfo.h"

DoPetLoveUi::~DoPetLoveUi() {
    if (_pet != nullptr) _pet->release();
}

DoPetLoveUi* DoPetLoveUi::createUi(const engine::Size& size, ZQMyPetBreedInfo* pet) {
    if (pet == nullptr) return nullptr;
    auto* page = new DoPetLoveUi();
    if (!page->init()) {
        page->release();
        return nullptr;
    }
    pet->retain();
    page->_pet = pet;
    page->setContentSize(size);
    page->setName(kName);
    page->autorelease();
    return page;
}
