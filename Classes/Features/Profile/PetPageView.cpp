// PetPageView: opening the pager, refilling the recycled pages and jumps.
#include "Features/Profile/PetPageView.h"

#include <algorithm>

#include "Features/Profile/PetInfoWindowObject.h"
#include "Foundation/Shorthands.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQPetCatalogue.h"
#include "UI/ButtonNormal.h"
#include "engine/scene/Director.h"

// Leafs through a list of species records as a ring, using three page nodes that are refilled
// instead of one page per record. Set-up keeps the usable records, fills the pages with the
// starting record and its two neighbours, and hands them to a pager. The arrows drive that pager,
// which calls back with a page to refill. The record list and the current index are shared by
// every path, so a change of list must set the index anew.
PetPageView* PetPageView::createPage(const std::vector<ZQPetBreedInfo*>& forms, int position) {
    auto* window = new PetPageView();
    if (!window->initWithPage(forms, position)) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

PetPageView::~PetPageView() {
    for (ZQPetBreedInfo* form : forms) form->release();
}

// Records without pet info are dropped here, which is why later code reads
// getPetInfo()->getPetno() unchecked.
void PetPageView::setForms(const std::vector<ZQPetBreedInfo*>& list) {
    std::vector<ZQPetBreedInfo*> kept;
    for (ZQPetBreedInfo* form : list) {
        if (form == nullptr || form->getPetInfo() == nullptr) continue;
        form->retain();
        kept.push_back(form);
    }
    // The old list is released only after the new one is retained, so a record found in both never
    // loses its last reference in between.
    for (ZQPetBreedInfo* form : forms) form->release();
    forms = std::move(kept);
}

// Wraps an index at both ends: with 5 records, -1 gives 4 and 5 gives 0. The list must not be
// empty, as the size is the divisor.
ZQPetBreedInfo* PetPageView::at(int index) const {
    const int n = static_cast<int>(forms.size());
    return forms[static_cast<size_t>(((index % n) + n) % n)];
}

bool PetPageView::initWithPage(const std::vector<ZQPetBreedInfo*>& list, int position) {
    setForms(list);
    if (forms.empty()) return false;
    // The position counts from 1 and is clamped: with 40 records, 57 gives index 39 and 0 gives
    // index 0.
    const int n = static_cast<int>(forms.size());
    // Callers pass a species number as the position, which need not be gap-free.
    currentIndex = std::clamp(position, 1, n) - 1;
    const float w = engine::Director::getInstance()->getWinSize().width;
    const engine::Size size(w, s(PageUpdataView::kBandHeight));
    if (!initWindow(size, true, "", true, engine::Vec2::ZERO, true)) return false;
    setName(kName);
    // The pages sit at 0, w and 2w, with only the middle one visible. A list of one record puts
    // the same record on all three.
    for (int k = -1; k <= 1; ++k) {
        PetInfoWindowObject* page = PetInfoWindowObject::createWindowObject(at(currentIndex + k));
        if (page == nullptr) return false;
        page->setPosition(engine::Vec2(w * static_cast<float>(k + 1), 0));
        page->setVisible(k == 0);
        pages.push_back(page);
    }
    currentPage = pages[1];
    pager = PageUpdataView::createPage(std::vector<engine::Node*>(pages.begin(), pages.end()), 0);
    if (pager == nullptr) return false;
    pager->setSlidingvalue(s(kSwipeThreshold));
    pager->setDelegate(this);
    getContent()->addChild(pager, 3);
    // An arrow that cannot be created stays null and does not fail the set-up.
    leftArrow = createButton(false);
    rightArrow = createButton(true);
    return true;
}

ButtonNormal* PetPageView::createButton(bool right) {
    ButtonNormal* button = ButtonNormal::createWithFrameName("button_style_triangle_right_small.png",
                                                             engine::Size(s(42), s(80)), engine::Color3B{244, 166, 80},
                                                             "", true);
    if (button == nullptr) return nullptr;
    const engine::Size content = getContent()->getContentSize();
    const float half = s(42) / 2;
    button->setPosition(engine::Vec2(right ? content.width - s(12) - half : s(12) + half, content.height / 2));
    if (!right) button->setFlippedX(true);
    // The arrows are the window's children; the pager they drive goes with it.
    button->addTouchEndedListener([this, right](engine::Ref*, TouchType type) {
        if (type != TouchReleased) return;
        if (right) {
            pager->addLvel();
        } else {
            pager->recLvel();
        }
    });
    getContent()->addChild(button, 5);
    return button;
}

void PetPageView::upDataViewCell(PageUpdataView* from, engine::Node* page, bool forward) {
    auto* object = dynamic_cast<PetInfoWindowObject*>(page);
    if (from == nullptr || object == nullptr) return;
    const int n = static_cast<int>(forms.size());
    // With 5 records, going forward from index 4 makes 0 current and fills the page with record 1,
    // the next one in that direction.
    currentIndex = forward ? (currentIndex + 1) % n : (currentIndex - 1 + n) % n;
    object->setinfocell(at(currentIndex + (forward ? 1 : -1)), 0);
    // The stored flag is applied again so that a refilled page follows the last visibility choice.
    object->setRevtrapeButtonVisible(searchVisible);
    currentPage = object;
}

void PetPageView::setPetInfoWindowObjectVisible(bool visible) {
    searchVisible = visible;
    for (PetInfoWindowObject* page : pages) page->setRevtrapeButtonVisible(visible);
    if (currentPage != nullptr) currentPage->setRevtrapeButtonVisible(visible);
}

// Swaps in the list from the manager but leaves the pages as they are; only the records and the
// index change.
void PetPageView::setPetLove() {
    PetsManager* manager = myAccount != nullptr ? myAccount->getPetsManager() : nullptr;
    if (manager == nullptr) return;
    const std::vector<ZQPetBreedInfo*> all = manager->getZQPetBreedInfoForPcid(petCpid, true);
    if (all.empty()) return;
    // Read before the swap, because the index refers to the old list.
    const int shown = forms[static_cast<size_t>(currentIndex)]->getPetInfo()->getPetno();
    setForms(all);
    const auto it = std::find_if(forms.begin(), forms.end(),
                                 [shown](const ZQPetBreedInfo* f) { return f->getPetInfo()->getPetno() == shown; });
    // A species absent from the new list falls back to the first record.
    currentIndex = it != forms.end() ? static_cast<int>(it - forms.begin()) : 0;
}

void PetPageView::jumpToPetno(int petno, bool forward) {
    // A jump during a running page change is dropped, not queued, and leaves the index untouched.
    if (pager == nullptr || pager->isBusy()) return;
    const auto it = std::find_if(forms.begin(), forms.end(),
                                 [petno](const ZQPetBreedInfo* f) { return f->getPetInfo()->getPetno() == petno; });
    if (it == forms.end()) return;
    currentIndex = static_cast<int>(it - forms.begin());
    pager->upuadaIdx({at(currentIndex - 1), at(currentIndex), at(currentIndex + 1)}, petno, forward);
}
