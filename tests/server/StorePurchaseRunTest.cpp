// Gems bought in the shop through the store stand-in, the demo server's verification and its game server (the same
// order bought twice, credited once), then energy bought with them and the gem tree harvested, in process.
#include "GemTreeRun.h"

#include "Features/Shop/ShopLayer.h"
#include "Model/GoodsManager.h"
#include "Model/ZQAccount.h"
#include "Foundation/ResourceManager.h"
#include "Foundation/ZBase64.h"
#include "Scene/Town/Hud/OperationUILayer.h"
#include "UI/BaseButton.h"
#include "UI/CommonDialog.h"
#include "UI/LabelProgressLayer.h"
#include "Features/Shop/ShopItemButton.h"
#include "UI/WindowManager.h"
#include "platform/FakeStore.h"
#include "platform/JavaSide.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using demo::DemoData;
using demo::DemoServer;
using demo_test::showsText;
using demo_test::words;

constexpr uint32_t kUid = static_cast<uint32_t>(DemoServer::kUid);
// The display's bars by index (food, gold coins, hearts, energy, gems) and the shop's, which has no work queues.
constexpr int kEnergyBar = 3;
constexpr int kGemsBar = 4;

ShopLayer* openShop() { return dynamic_cast<ShopLayer*>(WindowManager::getInstance()->getWindowByName(ShopLayer::kName)); }

std::vector<std::string> textsOf(const engine::platform::JCall& call) {
    std::vector<std::string> out;
    for (const auto& arg : call.args) out.push_back(std::get<std::string>(arg));
    return out;
}

class StorePurchaseRunTest : public demo_test::GemTreeRunEnv {
protected:
    static std::vector<engine::platform::JCall> calls(const char* method) {
        return engine::platform::JavaSide::getInstance().callsOf(method);
    }
    /** The verification POSTs the demo server has read so far. */
    std::vector<engine::test::LoopbackHttpServer::Request> verifications() const {
        std::vector<engine::test::LoopbackHttpServer::Request> out;
        for (const auto& r : server->http().requests()) {
            if (r.method == "POST" && r.target.rfind(DemoData::kVerifyPath, 0) == 0) out.push_back(r);
        }
        return out;
    }
    bool until(const std::function<bool()>& done) { return frames().runUntil(done, 3000, std::chrono::milliseconds(1)); }
    /** Taps a display bar and steps until the shop it opens is on top, in that mode. */
    ShopLayer* shopFromBar(OperationUILayer* hud, int bar, int mode) {
        EXPECT_TRUE(hud->getBar(bar) != nullptr);
        if (hud->getBar(bar) == nullptr) return nullptr;
        tapSettled(hud->getBar(bar));
        EXPECT_TRUE(until([&] { return openShop() != nullptr; }));
        ShopLayer* shop = openShop();
        EXPECT_TRUE(shop != nullptr && shop->getShownMode() == mode);
        return shop;
    }
    /** Closes the shop by its close button and steps until it is gone. */
    void closeShop(ShopLayer* shop) {
        ASSERT_NE(shop->getCloseButton(), nullptr);
        tapSettled(shop->getCloseButton());
        ASSERT_TRUE(until([] { return openShop() == nullptr; }));
    }
};

TEST_F(StorePurchaseRunTest, GemsBoughtInTheStoreAreVerifiedCreditedAndPayForEnergyThenTheGemTreesHarvestAddsToWhatIsLeft) {
    OperationScene* town = startInTown();
    ASSERT_NE(town, nullptr);
    OperationUILayer* hud = town->getUILayer();
    ASSERT_NE(hud, nullptr);
    const int gems = hud->getBarValues().gems;
    const int energy = hud->getBarValues().energy;
    ASSERT_EQ(gems, 50);
    // The login's goods list asked the store for the real-money products, which it priced.
    ASSERT_TRUE(until([&] { return logs().contains("stage: store products received "); })) << ::testing::PrintToString(logs().lines());

    // The gems bar opens the shop's real-money goods; the store goods' card asks the store to buy its product.
    ShopLayer* shop = shopFromBar(hud, kGemsBar, ShopLayer::kRealMoneyMode);
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(until([&] { return shop->getShopItemForGoodsId(DemoData::kStoreGoods) != nullptr; }));
    tapSettled(shop->getShopItemForGoodsId(DemoData::kStoreGoods));
    ASSERT_TRUE(until([] { return !calls("buyProduct").empty(); }));
    EXPECT_EQ(textsOf(calls("buyProduct").front()).front(), DemoData::kStoreProduct);

    // The store's receipt goes to the verification address, whose order the game server then credits.
    ASSERT_TRUE(until([&] { return !verifications().empty(); }));
    const std::string receipt = engine::platform::FakeStore::receiptFor(DemoData::kStoreProduct);
    EXPECT_EQ(verifications().front().body,
              "data=" + ZBase64().Encode(reinterpret_cast<const unsigned char*>(receipt.data()), static_cast<int>(receipt.size())));
    ASSERT_TRUE(untilReceived(326711));
    EXPECT_EQ(words(server->game().received(326711).front()),
              (std::vector<uint32_t>{kUid, static_cast<uint32_t>(DemoData::kStoreOrder)}));
    const int credited = gems + DemoData::kStoreGems;
    ASSERT_TRUE(until([&] {
        return hud->getBarValues().gems == credited && shop->getBar(kGemsBar)->getCurrentCount() == credited;
    })) << hud->getBarValues().gems;
    EXPECT_EQ(credited, 150);
    const std::string bought = ResourceManager::getInstance()->getLocalizedStringWithKey("TXT_BUY_SUCCESS");
    EXPECT_TRUE(showsText(engine::Director::getInstance()->getRunningScene(), bought));
    ASSERT_TRUE(until([] { return !calls("destroyOrder").empty(); }));
    EXPECT_EQ(textsOf(calls("destroyOrder").front()), (std::vector<std::string>{DemoData::kStoreProduct, "google"}));
    for (const char* line : {"stage: store result purchased", "stage: store verification state 1 goods 1511",
                             "stage: store order credited goods 1511"}) {
        EXPECT_TRUE(logs().contains(line)) << line;
    }

    // The same order bought again through the store stand-in: checked again, claimed once, credited once, and
    // the store goods are free again afterwards.
    const auto storeGoodsFree = [] {
        return myAccount->getPGoodsManager()->getGoodsInfoForGoodsid(DemoData::kStoreGoods)->getIsTouch();
    };
    ASSERT_TRUE(until(storeGoodsFree));
    tapSettled(shop->getShopItemForGoodsId(DemoData::kStoreGoods));
    ASSERT_TRUE(until([] { return calls("buyProduct").size() == 2; }));
    ASSERT_TRUE(until([&] { return verifications().size() == 2; }));
    const std::string again =
        "stage: store order " + std::to_string(DemoData::kStoreOrder) + " claimed before, not again";
    ASSERT_TRUE(until([&] { return logs().contains(again); }));
    ASSERT_TRUE(until(storeGoodsFree));
    frames().run(30);
    EXPECT_EQ(server->game().received(326711).size(), 1u);
    EXPECT_EQ(hud->getBarValues().gems, credited);
    EXPECT_EQ(shop->getBar(kGemsBar)->getCurrentCount(), credited);
    closeShop(shop);

    // The energy bar opens the energy goods; its card and the confirmation's left button buy one with gems.
    shop = shopFromBar(hud, kEnergyBar, ShopLayer::kEnergyMode);
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(until([&] { return shop->getShopItemForGoodsId(DemoData::kEnergyGoods) != nullptr; }));
    tapSettled(shop->getShopItemForGoodsId(DemoData::kEnergyGoods));
    ASSERT_TRUE(until([&] { return shop->getConfirmDialog() != nullptr; }));
    ASSERT_EQ(shop->getConfirmDialog()->getLeftButton()->getName(), "leftBtn");
    tapSettled(shop->getConfirmDialog()->getLeftButton());
    ASSERT_TRUE(untilReceived(326683));
    EXPECT_EQ(words(server->game().received(326683).front()),
              (std::vector<uint32_t>{kUid, static_cast<uint32_t>(DemoData::kEnergyGoods)}));
    ASSERT_TRUE(until([&] {
        return hud->getBarValues().gems == credited - DemoData::kEnergyPrice &&
               hud->getBarValues().energy == energy + DemoData::kEnergyAmount;
    })) << hud->getBarValues().gems << " " << hud->getBarValues().energy;

    // Closing the shop claims no order again: the one store order was claimed once.
    closeShop(shop);
    frames().run(30);
    EXPECT_EQ(server->game().received(326711).size(), 1u);
    EXPECT_EQ(verifications().size(), 2u);

    // The same session goes on to the gem tree, whose harvest adds to the gems the purchases left.
    const int left = credited - DemoData::kEnergyPrice;
    EXPECT_EQ(left, 120);
    ASSERT_NO_FATAL_FAILURE(harvestRipeGemTree(left));

    EXPECT_TRUE(townRuns());
    EXPECT_TRUE(errorLines().empty()) << ::testing::PrintToString(errorLines());
    // Neither the receipt, the order text nor the session shows in the log.
    for (const std::string& line : logs().lines()) {
        EXPECT_EQ(line.find("purchaseToken"), std::string::npos) << line;
        EXPECT_EQ(line.find("demo-session"), std::string::npos) << line;
        EXPECT_EQ(line.find("data="), std::string::npos) << line;
    }
}

}  // namespace
