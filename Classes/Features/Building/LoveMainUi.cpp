// LoveMainUi: making the window, switching its pages and the back button.
#include "Features/Building/LoveMainUi.h"

#include <string>

#include "Features/Building/DoPetLoveUi.h"
#include "Features/Building/LoveHatchUi.h"
#include "Features/Building/LoveHouseLoveUi.h"
#include "Features/Building/LovePieces.h"
#include "UI/ButtonNormal.h"
#include "engine/scene/Layer.h"

namespace {

// Builds the window on page 1 or 3 and swaps page nodes inside the content layer, finding each
// again by its child name instead of keeping pointers. The current page number and those names are
// the shared state: updateUi moves forward, backButtonCallback undoes the step to page 2, and both
// use the one back button that initBackBtn makes. Window setup comes before any page is created,
// because addPage does nothing while there is no content layer.
constexpr float kBackW = 84.f;
constexpr float kBackH = 54.f;
constexpr const char* kBackFrame = "button_style_revtrape_medium.png";
constexpr const char* kBackIcon = "icon_back.png";

}  // namespace

using love::s;
using love::text;

LoveMainUi* LoveMainUi::m_instance = nullptr;

// Set before initCreateUi runs, so a page built during setup already finds this window here.
LoveMainUi::LoveMainUi() { m_instance = this; }

LoveMainUi::~LoveMainUi() {
    if (m_instance == this) m_instance = nullptr;
}

LoveMainUi* LoveMainUi::createLoveUiByPage(int page, ZQUserBuilding* building) {
    auto* window = new LoveMainUi();
    if (!window->initCreateUi(page, building)) {
        // The window is not in the autorelease pool yet, so the reference from new has to be given
        // back by hand.
        window->release();
        return nullptr;
    }
    window->setName(kName);
    window->autorelease();
    return window;
}

// Page 2 needs a pet and is therefore reached through updateUi, not from here.
bool LoveMainUi::initCreateUi(int page, ZQUserBuilding* building) {
    _page = page;
    _building = building;
    if (page == 1) {
        if (!initWindow(DataDef::bigNormalWindow, love::buildingTitle(building).c_str(), true)) return false;
        addPage(LoveHouseLoveUi::createLove(getWindowContentSize(), building), kFirstName);
    } else if (page == 3) {
        if (!initWindow(DataDef::bigNormalWindow, text("TXT_BASE_HATCHING").c_str(), true)) return false;
        addPage(LoveHatchUi::createByHaveData(getWindowContentSize()), kThirdName);
    }
    return true;
}

void LoveMainUi::addPage(engine::Node* page, const char* name) {
    if (page == nullptr || content == nullptr) return;
    page->setName(name);
    content->addChild(page);
}

void LoveMainUi::removePage(const char* name) {
    if (engine::Node* page = content != nullptr ? content->getChildByName(name) : nullptr) page->removeFromParent();
}

bool LoveMainUi::updateUi(int page, ZQMyPetBreedInfo* pet) {
    // Without this check, asking for page 3 twice would add a second node under the same name.
    if (page == _page || content == nullptr) return true;
    switch (page) {
    case 1:
        // Works from page 2 only: going to page 3 removes the first page, so from there nothing is
        // restored and _page stays 3.
        backButtonCallback(nullptr);
        return true;
    case 2:
        // Tested before anything changes, so a refusal leaves the current page as it was.
        if (pet == nullptr) return false;
        _page = 2;
        if (engine::Node* first = content->getChildByName(kFirstName)) first->setVisible(false);
        addPage(DoPetLoveUi::createUi(getWindowContentSize(), pet), kSecondName);
        initBackBtn(true);
        return true;
    case 3:
        _page = 3;
        setTitle(text("TXT_BASE_HATCHING"));
        // initBackBtn(false) would otherwise create a button just to hide it.
        if (content->getChildByName(kBackName) != nullptr) initBackBtn(false);
        // Coming from page 2, the hidden first page is still a child, so both have to go.
        removePage(kFirstName);
        removePage(kSecondName);
        addPage(LoveHatchUi::createByHaveData(getWindowContentSize()), kThirdName);
        return true;
    default:
        return true;
    }
}

void LoveMainUi::initBackBtn(bool visible) {
    if (content == nullptr) return;
    if (engine::Node* back = content->getChildByName(kBackName)) {
        back->setVisible(visible);
        return;
    }
    ButtonNormal* back = ButtonNormal::createWithFrameName(kBackFrame, engine::Size(s(kBackW), s(kBackH)), love::kCardIdle,
                                                          kBackIcon, true);
    if (back == nullptr) return;
    // The top left anchor at full content height puts the button in the upper left corner.
    back->setAnchorPoint(engine::Vec2(0.f, 1.f));
    back->setPosition(0.f, content->getContentSize().height);
    back->setName(kBackName);
    back->setVisible(visible);
    back->addTouchEndedListener([this](engine::Ref* sender, TouchType type) {
        if (type == TouchReleased) backButtonCallback(sender);
    });
    content->addChild(back);
}

void LoveMainUi::backButtonCallback(engine::Ref* /*sender*/) {
    if (content == nullptr) return;
    // Hidden, not removed, so the next visit to page 2 reuses it.
    if (engine::Node* back = content->getChildByName(kBackName)) back->setVisible(false);
    removePage(kSecondName);
    if (engine::Node* first = content->getChildByName(kFirstName)) {
        first->setVisible(true);
        _page = 1;
    }
}
