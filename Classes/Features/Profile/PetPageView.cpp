// PetPageView: making the window.
#include "Features/Profile/PetPageView.h"

#include "Foundation/ScaleFactor.h"
#include "engine/scene/Director.h"

PetPageView* PetPageView::createPage(const std::vector<ZQPetBreedInfo*>& forms, int position) {
    if (forms.empty() || position < 1 || static_cast<size_t>(position) > forms.size()) return nullptr;
    auto* window = new PetPageView();
    const engine::Size size(engine::Director::getInstance()->getWinSize().width, ScaleFactor::getIphoneIpadValue(470));
    if (!window->initWindow(size, true, "", true, engine::Vec2::ZERO, true)) {
        window->release();
        return nullptr;
    }
    window->forms = forms;
    window->currentIndex = position - 1;
    window->setName(kName);
    window->autorelease();
    return window;
}
