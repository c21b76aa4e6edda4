// BuyResourceLayer: pricing the missing amounts, the priced button and buying them.
#include "Features/Shop/BuyResourceLayer.h"

#include "Foundation/ResourceManager.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/UiUtil.h"
#include "Model/ItemManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQItemInfo.h"
#include "Net/ButtonType.h"
#include "Net/OperationSceneServerLogic.h"
#include "Net/ProtocolFamilyHelpers.h"
#include "UI/BaseButton.h"

namespace {

constexpr int kFirstItemId = 3000;
const engine::Color3B kButtonColor{126, 210, 34};
const engine::Color3B kShortColor{255, 0, 0};

int priceOf(int id, int count) {
    if (id < kFirstItemId) {
        if (id == ScDataManager::getGlobalValueByKeyForInt("GLOBAL_GOODS_WORK_QUEUE_ID") && myAccount) {
            return myAccount->buyWorkerGems();
        }
        return OperationSceneServerLogic::CalcGemsByResources(id, count);
    }
    ItemManager* items = myAccount ? myAccount->getItemManager() : nullptr;
    const ZQItemInfo* row = items ? items->getItemInfoForIiid(id) : nullptr;
    // A missing catalogue row prices the entry at nothing.
    return row != nullptr ? protocol_family::mul(row->getBuyprice(), count) : 0;
}

} // namespace

BuyResourceLayer* BuyResourceLayer::createBuyResourceLayer(const std::vector<int>& ids, const std::vector<int>& counts) {
    auto* dialog = new BuyResourceLayer();
    if (!dialog->initWithLists(ids, counts)) {
        dialog->release();
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

BuyResourceLayer* BuyResourceLayer::createBuyResourceLayer(int id, int count) {
    return createBuyResourceLayer(std::vector<int>{id}, std::vector<int>{count});
}

bool BuyResourceLayer::initWithLists(const std::vector<int>& idList, const std::vector<int>& countList) {
    if (idList.empty() || idList.size() != countList.size()) return false;
    if (!init()) return false;
    const std::string title = ResourceManager::getInstance()->getLocalizedStringWithKey("TXT_BASE_BUY");
    if (!initWindow(DataDef::normalDialog, title.c_str(), true)) return false;
    ids = idList;
    counts = countList;
    totalPrice = 0;
    for (size_t i = 0; i < ids.size(); ++i) totalPrice = protocol_family::add(totalPrice, priceOf(ids[i], counts[i]));

    ButtonType pay;
    pay.kind = 1;
    pay.iconName = "icon_gems.png";
    pay.caption = UiUtil::IntToSting(totalPrice);
    pay.buttonColor = kButtonColor;
    pay.captionColor = engine::Color3B::WHITE;
    if (!InitButton(1, &pay, nullptr)) return false;
    if (myAccount && myAccount->getGems() < totalPrice && leftButton != nullptr) leftButton->setTextColor(kShortColor);
    return true;
}

void BuyResourceLayer::btnCallBackFunction(engine::Ref* sender, TouchType type) {
    if (type != TouchReleased || !isMoveOver) return;
    retain();
    const bool enough = myAccount && myAccount->getGems() >= totalPrice;
    if (enough) {
        for (size_t i = 0; i < ids.size(); ++i) {
            if (ids[i] >= kFirstItemId) {
                OperationSceneServerLogic::requestGemsBuyItem(ids[i], counts[i]);
            } else {
                OperationSceneServerLogic::requestGemsBuyResource(ids[i], counts[i]);
            }
        }
        if (auto* button = dynamic_cast<BaseButton*>(sender)) {
            button->retain();
            if (delegate != nullptr) delegate->GemsBuyBtnClick(this);
            if (btnCallBack) btnCallBack(button->getName(), button, TouchReleased);
            button->release();
        }
    }
    removeWindowFromParent();
    release();
}
