// GotoShopLayer: the prompt's layout and its way into the shop.
#include "Features/Shop/GotoShopLayer.h"

#include <new>

#include "Features/Shop/ShopLayer.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/ButtonType.h"
#include "UI/UiUtil.h"
#include "UI/WindowManager.h"
#include "engine/scene/Layer.h"

namespace {
// Lays out a prompt with a text and one button, and leads from that button into the shop.
// createGotoShopLayer runs init, where the base dialog sets up the window before the label and
// button are added. A release of the button then reaches btnCallBackFunction, which uses an open
// shop found by name or opens a new one, and closes the prompt.
constexpr float kTextFontSize = 17.f;
constexpr float kTextWidthShare = 0.8f;
constexpr float kTextRaise = 20.f;
const engine::Color3B kTextColor{51, 51, 51};
constexpr int kRealMoneyMode = 1008;

}  // namespace

GotoShopLayer* GotoShopLayer::createGotoShopLayer(bool fromShop) {
    auto* prompt = new (std::nothrow) GotoShopLayer();
    if (prompt == nullptr) return nullptr;
    if (!prompt->init(fromShop)) {
        prompt->release();
        return nullptr;
    }
    prompt->autorelease();
    return prompt;
}

bool GotoShopLayer::init(bool fromShop) {
    if (!CommonDialog::init()) return false;
    _fromShop = fromShop;
    // The check of content has to follow initWindow in this condition, since the text below is
    // sized and placed by it.
    if (!initWindow(DataDef::normalDialog, text("TXT_BASE_BUY_GEMS").c_str(), true) || content == nullptr) {
        return false;
    }
    setName(kName);
    const engine::Size c = content->getContentSize();
    engine::Label* label = UiUtil::createWithBMFont(text("TXT_BUY_GEMS"),
                                                    ResourceManager::getInstance()->getBMFontFileName(), kTextFontSize,
                                                    kTextColor, engine::TextHAlignment::CENTER,
                                                    static_cast<int>(c.width * kTextWidthShare));
    label->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    label->setPosition(c.width / 2, c.height / 2 + ScaleFactor::getIphoneIpadValue(kTextRaise));
    content->addChild(label);
    textLabel = label;

    ButtonType enter;
    enter.kind = 0;
    enter.setBtnColorBlue();
    enter.caption = text("TXT_BASE_ENTER");
    return InitButton(1, &enter, nullptr);
}

void GotoShopLayer::btnCallBackFunction(engine::Ref* /*sender*/, TouchType type) {
    if (type != TouchReleased || !isMoveOver) return;
    // Closing the prompt may drop its last reference, so this one is held until the release at the
    // end.
    retain();
    // An open shop is switched, not covered by a second one. If no shop can be made, the prompt
    // still closes.
    if (auto* shop = dynamic_cast<ShopLayer*>(WindowManager::getInstance()->getWindowByName(ShopLayer::kName))) {
        shop->setTableIndex(0);
    } else if (ShopLayer* opened = ShopLayer::createShopLayer(kRealMoneyMode, 0, 0, false)) {
        opened->addAtSceneCenter(true, true);
    }
    removeWindowFromParent();
    release();
}
