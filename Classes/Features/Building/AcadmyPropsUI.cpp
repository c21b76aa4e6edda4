// AcadmyPropsUI: making the list window, its pull-down, and telling the academy window when it goes.
#include "Features/Building/AcadmyPropsUI.h"

#include <string>

#include "Features/Building/AcadmyMainUI.h"
#include "Features/Building/ReserarChQueueUi.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Model/ResearchManager.h"
#include "Model/ZQAccount.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

namespace {

// Layout, in reference units.
constexpr float kPullW = 207.f;
constexpr float kPullH = 36.f;
constexpr float kPullRight = 50.f;
constexpr float kPullTop = 102.f;
constexpr float kTabW = 144.f;
constexpr float kTabRoomInset = 40.f;
constexpr float kNarrowInset = 10.f;

float s(float v) { return ScaleFactor::getIphoneIpadValue(v); }

}  // namespace

AcadmyPropsUI* AcadmyPropsUI::m_myInstance = nullptr;

AcadmyPropsUI::AcadmyPropsUI() { m_myInstance = this; }

AcadmyPropsUI::~AcadmyPropsUI() {
    if (m_myInstance == this) m_myInstance = nullptr;
    if (AcadmyMainUI::m_myInstance != nullptr) AcadmyMainUI::m_myInstance->updateAcadmyMainShow();
}

AcadmyPropsUI* AcadmyPropsUI::create(int rtid, int bdid, int riid) {
    auto* window = new AcadmyPropsUI();
    window->_rootRtid = rtid;
    window->_bdid = bdid;
    window->_riid = riid;
    // The opener sets the title; made with the category's name so that there is a title bar to set.
    const ResearchManager* research = myAccount != nullptr ? myAccount->getPResearchManager() : nullptr;
    const ZQResearchType* type = research != nullptr ? research->getZQResearchTypeForRtid(rtid) : nullptr;
    const std::string title =
        type != nullptr ? ResourceManager::getInstance()->getLocalizedStringWithKey(type->getName()) : std::string();
    if (!window->initFullWindow(title.c_str(), true)) {
        window->release();
        return nullptr;
    }
    window->setName(kName);
    window->InitPullMenu(nullptr);
    window->autorelease();
    return window;
}

void AcadmyPropsUI::InitPullMenu(engine::Ref* /*sender*/) {
    if (content == nullptr) return;
    const ResearchManager* research = myAccount != nullptr ? myAccount->getPResearchManager() : nullptr;
    const float tabs = research != nullptr ? static_cast<float>(research->getZQResearchType(_rootRtid).size()) : 0.f;
    const engine::Size area = content->getContentSize();
    const float room = area.width - (tabs + 1) * s(kTabW) - s(kTabRoomInset);
    const float width = room < s(kPullW) ? room - s(kNarrowInset) : s(kPullW);
    const engine::Size size(width, s(kPullH));
    ReserarChQueueUi::placePulldown(content, size,
                                    engine::Vec2(area.width - s(kPullRight) - width, area.height - s(kPullTop)),
                                    [this](engine::Ref* sender, TouchType type) { pullMenuCallBack(sender, type); });
}

void AcadmyPropsUI::pullMenuCallBack(engine::Ref* /*sender*/, TouchType type) {
    if (type != TouchReleased || myAccount == nullptr) return;
    ReserarChQueueUi::create(myAccount->getResearchqueue());
}
