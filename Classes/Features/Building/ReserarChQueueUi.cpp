// ReserarChQueueUi: pricing, the purchase dialog and its answer, and the queue pull-down.
#include "Features/Building/ReserarChQueueUi.h"

#include <cstdio>

#include "Features/Building/AcadmyMainUI.h"
#include "Features/Building/AcadmyPropsUI.h"
#include "Features/Shop/GotoShopLayer.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Model/ResearchManager.h"
#include "Model/ZQAccount.h"
#include "Net/OperationSceneServerLogic.h"
#include "UI/ButtonType.h"
#include "UI/ClewFont.h"
#include "UI/PulldownMenu.h"
#include "UI/UiUtil.h"

namespace {

// The index is the number of queues already owned: with 2 owned, the third key prices the third
// queue. makeCostGems takes the row count from this array, so a key added here extends the table
// without another change.
constexpr const char* kPriceKeys[] = {"GLOBAL_QUEUE_RESEARCH_PRICE1", "GLOBAL_QUEUE_RESEARCH_PRICE2",
                                      "GLOBAL_QUEUE_RESEARCH_PRICE3", "GLOBAL_QUEUE_RESEARCH_PRICE4",
                                      "GLOBAL_QUEUE_RESEARCH_PRICE5"};
constexpr engine::Color3B kPayColor{126, 210, 34};
constexpr engine::Color3B kCaptionColor{255, 255, 255};
constexpr engine::Color3B kShortColor{255, 0, 0};
constexpr float kToastSeconds = 3.f;
constexpr int kToastFont = 17;

}  // namespace

ReserarChQueueUi* ReserarChQueueUi::pRtn = nullptr;

// A newer controller may have taken over pRtn by now, so only the one it still names may clear it.
ReserarChQueueUi::~ReserarChQueueUi() {
    if (pRtn == this) pRtn = nullptr;
}

ReserarChQueueUi* ReserarChQueueUi::create(int owned) {
    auto* controller = new ReserarChQueueUi();
    // Named before initUi runs because dialogCloseCallBack is static and finds the controller
    // through pRtn alone.
    pRtn = controller;
    if (!controller->initUi(owned)) {
        // Owned here until the answer is known, so nothing reaches a released controller.
        if (pRtn == controller) pRtn = nullptr;
        controller->release();
        return nullptr;
    }
    return controller;
}

// Traced: 0 owned reads the first key, 4 the fifth, and 5 or more gives kPriceAboveTable.
int ReserarChQueueUi::makeCostGems(int owned) {
    if (owned < 0) return -1;
    constexpr int rows = static_cast<int>(sizeof kPriceKeys / sizeof kPriceKeys[0]);
    return owned < rows ? UiUtil::getGlobalValue(kPriceKeys[owned]) : kPriceAboveTable;
}

bool ReserarChQueueUi::initUi(int owned) {
    _owned = owned;
    // The overload without arguments reads _owned, so the assignment above has to come first.
    const int price = makeCostGems();
    if (owned >= UiUtil::getGlobalValue("GLOBAL_QUEUE_RESEARCH_MAX")) {
        ClewFont::getInstance()->addClewFont(text("TXT_RESEARCH_QUEUE_MAX_TIPS"), kShortColor, kToastSeconds, kToastFont);
        return false;
    }
    ButtonType pay;
    pay.kind = 1;
    pay.iconName = "icon_gems.png";
    pay.caption = std::to_string(price);
    pay.buttonColor = kPayColor;
    // Red is only a hint. The dialog opens with too few gems as well, and DialogBtnClick decides
    // on the balance at the press.
    pay.captionColor = myAccount != nullptr && myAccount->getGems() < price ? kShortColor : kCaptionColor;
    CommonDialog* dialog = CommonDialog::Create(DataDef::DialogTitleAndClose, text("TXT_BASE_RESEARCH_QUEUE"),
                                                text("TXT_BUY_RESEARCH_QUEUE"), 1, &pay, nullptr);
    if (dialog == nullptr) return false;
    dialog->delegate = this;
    dialog->setName(kDialogName);
    dialog->closeCallBack = &ReserarChQueueUi::dialogCloseCallBack;
    // The price travels in the tag, so the amount requested later is the one shown on the button,
    // even if the globals change meanwhile.
    dialog->setTag(price);
    dialog->addAtSceneCenter(true, true);
    return true;
}

void ReserarChQueueUi::DialogBtnClick(CommonDialog* dialog, BaseButton* /*button*/, TouchType type) {
    if (type != TouchReleased || dialog == nullptr || dialog->getName() != kDialogName) return;
    const int price = dialog->getTag();
    if (myAccount == nullptr) return;
    // The balance is read again because it may have changed while the dialog was open. This branch
    // leads to the shop and leaves the controller to dialogCloseCallBack.
    if (myAccount->getGems() < price) {
        if (GotoShopLayer* shop = GotoShopLayer::createGotoShopLayer(false)) shop->addAtSceneCenter(true, true);
        dialog->removeWindowFromParent();
        return;
    }
    // The second argument is the new total, not an increment: an account with 2 queues sends 3.
    OperationSceneServerLogic::requestBuyResearchQueue(price, myAccount->getResearchqueue() + 1);
    if (AcadmyMainUI::m_myInstance != nullptr) AcadmyMainUI::m_myInstance->InitPullMenu(nullptr);
    if (AcadmyPropsUI::m_myInstance != nullptr) AcadmyPropsUI::m_myInstance->InitPullMenu(nullptr);
    // The dialog still slides out with its delegate set: it must not reach the released controller.
    dialog->delegate = nullptr;
    dialog->removeWindowFromParent();
    // This may destroy the object, so no member may be used after it. If a close callback has
    // already dropped the controller, pRtn no longer matches and there is no second release.
    if (pRtn == this) dropLive();
}

void ReserarChQueueUi::dialogCloseCallBack(BaseWindow* dialog) {
    // A delegate that is not the live controller is left in place. A null or differently typed
    // window skips this step and still drops the controller.
    if (auto* closing = dynamic_cast<CommonDialog*>(dialog); closing != nullptr && closing->delegate == pRtn) {
        closing->delegate = nullptr;
    }
    dropLive();
}

void ReserarChQueueUi::dropLive() {
    ReserarChQueueUi* live = pRtn;
    // Cleared before the release, so the destructor finds nothing to clear and a repeated call
    // does nothing.
    pRtn = nullptr;
    if (live != nullptr) live->release();
}

std::string ReserarChQueueUi::queueText() {
    const int owned = myAccount != nullptr ? myAccount->getResearchqueue() : 0;
    const ResearchManager* research = myAccount != nullptr ? myAccount->getPResearchManager() : nullptr;
    const int busy = research != nullptr ? research->getResearchSize() : 0;
    char line[256];
    // With 3 queues and 1 research running the line ends in "2 / 3"; without an account it ends in
    // "0 / 0". Longer text is cut to fit the buffer.
    std::snprintf(line, sizeof line, "%s: %d / %d", text("TXT_BASE_QUEUE").c_str(), owned - busy, owned);
    return line;
}

PulldownMenu* ReserarChQueueUi::placePulldown(engine::Node* content, const engine::Size& size,
                                              const engine::Vec2& position, const BaseButton::Listener& listener) {
    if (content == nullptr) return nullptr;
    // Windows call this again to refresh the text, so the old menu goes first or the two would lie
    // on top of each other.
    if (engine::Node* old = content->getChildByName(kPulldownName)) old->removeFromParent();
    const std::string shown = queueText();
    PulldownMenu* menu = PulldownMenu::createPulldownMenu(MenuTypeHeader, shown, {shown}, size);
    if (menu == nullptr) return nullptr;
    menu->setAnchorPoint(engine::Vec2(0.f, 0.f));
    menu->setPosition(position);
    menu->setName(kPulldownName);
    menu->addTouchEndedListener(listener);
    content->addChild(menu);
    return menu;
}
