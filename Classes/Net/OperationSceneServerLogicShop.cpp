// OperationSceneServerLogic, shop and pocket: items, resource amounts, goods, subscriptions and store purchases.
#include "Net/OperationSceneServerLogic.h"

#include "Net/IOSPayManager.h"
#include "App/Bridges/PluginFlurryManager.h"
#include "App/Bridges/StageReporter.h"
#include "Foundation/ScDataManager.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Model/ActivityManager.h"
#include "Model/GoodsManager.h"
#include "Model/ItemManager.h"
#include "Model/ResourceType.h"
#include "Model/ZQAccount.h"
#include "Model/ZQGoodsInfo.h"
#include "Model/ZQUserCount.h"
#include "Model/ZQUserGoods.h"
#include "Net/CMessage.h"
#include "Net/DispatchMessageManager.h"
#include "Net/ProtocolFamilyHelpers.h"
#include "Net/StoreClaims.h"
#include "UI/UiUtil.h"

#include <map>
#include <string>

using namespace protocol_family;

namespace {

// Sells, uses and buys items, resources and goods, and settles purchases made through the
// platform's store. In-game trades are applied to the account at once and sent as requests, and
// their answers change nothing. Store purchases are different: requestIapPoid claims an order, and
// only a successful answer to an outstanding claim credits the goods in dealMessageIapPoid. Both
// ways of buying goods share countBought and the reward rules, which depend on the purchase count
// already including the current purchase.
constexpr int kRewardResource = 1000;
constexpr int kRewardItem = 3000;

ItemManager* items() {
    return myAccount ? myAccount->getItemManager() : nullptr;
}

/** The goods with their catalogue row, or null for unknown goods. */
ZQUserGoods* knownGoods(int goodsid) {
    GoodsManager* manager = myAccount ? myAccount->getPGoodsManager() : nullptr;
    ZQUserGoods* goods = manager ? manager->getGoodsInfoProhibitForGoodsid(goodsid) : nullptr;
    // A result that is not null therefore promises an account and a catalogue row, and callers use
    // both without testing again.
    return goods && goods->getGoodsInfo() ? goods : nullptr;
}

/** A reward of a resource (1000) or an item (3000); other types give nothing. */
void grant(int type, int id, int value) {
    // Neither the account nor the pocket is tested, so this may be called only after knownGoods
    // has found the goods.
    if (type == kRewardResource) addResource(*myAccount, id, value);
    if (type == kRewardItem) items()->addUserItem(id, value);
}

bool secondRewardDue(const ZQGoodsInfo& row, int buytimes) {
    // Mode 1 pays on the first purchase only and mode 2 on each one. The count includes the
    // current purchase, so the first is 1, not 0.
    return (row.getGet2mode() == 1 && buytimes == 1) || row.getGet2mode() == 2;
}

/** An every-purchase third reward gives way on a first purchase that earns a first-purchase second one. */
bool thirdRewardDue(const ZQGoodsInfo& row, int buytimes) {
    if (row.getGet3mode() == 1) return buytimes == 1;
    // With second mode 1 and third mode 2, purchase 1 gives the second reward and purchases 2, 3
    // and later give the third.
    if (row.getGet3mode() == 2) return !(buytimes == 1 && row.getGet2mode() == 1);
    return false;
}

/** A store purchase that ends without a credit ("IOSiAP_BUY" without a value, read as 0, as the store bridge
 *  posts it): the shop's store goods and the activity's wait are freed. */
void endWithoutCredit() {
    OperationSceneServerLogic::postLater("IOSiAP_BUY");
    OperationSceneServerLogic::postLater("ACTIVITY_IAP");
}

void countBought(ZQUserGoods& goods, int at) {
    // Must run before the reward rules are asked, as they expect the raised count. The cooldown is
    // stored as an end time: bought at 1000 with a cooldown of 300, it ends at 1300.
    goods.setBuytimes(add(goods.getBuytimes(), 1));
    goods.setCooldown(add(at, goods.getGoodsInfo()->getCooldown()));
    goods.setLasttime(at);
}

}  // namespace

// --- routes ----------------------------------------------------------------------------------

void OperationSceneServerLogic::addShopRoutes(RouteTable& table) {
    table[391941] = &OperationSceneServerLogic::dealMessageSellItem;
    table[391946] = &OperationSceneServerLogic::dealMessageGemsBuyResource;
    table[391949] = &OperationSceneServerLogic::dealMessageUseItem;
    table[391951] = &OperationSceneServerLogic::dealMessageGemsBuyItem;
    table[391989] = &OperationSceneServerLogic::dealMessageIapPoid;
}

// --- items -----------------------------------------------------------------------------------

void OperationSceneServerLogic::requestSellItem(int iiid, int count) {
    Request(326662).add(iiid).add(count).queue();
    ItemManager* pocket = items();
    if (!pocket) return;
    // The sale price is read through this pointer, so the coins are credited before removeUserItem
    // can drop the entry. Selling 3 at 20 brings 60.
    const ZQUserItem* held = pocket->getUserItemForItemVector(iiid);
    if (held && held->getItemInfo())
        myAccount->setChangeResourceValue(RESOURCES_GCOIN, mul(count, held->getItemInfo()->getSellprice()));
    pocket->removeUserItem(iiid, count);
}

void OperationSceneServerLogic::requestUseItem(int iiid) {
    Request(326670).add(iiid).queue();
    ItemManager* pocket = items();
    const ZQUserItem* held = pocket ? pocket->getUserItemForItemVector(iiid) : nullptr;
    const ZQItemInfo* row = held ? held->getItemInfo() : nullptr;
    if (!row) return;
    // The effects are copied before the loop, so changes to the pocket cannot disturb the values
    // still to be applied.
    const int effects[3][3] = {{row->getValue1mode(), row->getValue1id(), row->getValue1()},
                               {row->getValue2mode(), row->getValue2id(), row->getValue2()},
                               {row->getValue3mode(), row->getValue3id(), row->getValue3()}};
    for (const auto& [mode, id, value] : effects) {
        // Mode 3000 adds an item; any other mode is treated as a resource change.
        if (mode == kRewardItem) {
            pocket->addUserItem(id, value);
        } else {
            addResource(*myAccount, id, value);
        }
    }
    pocket->removeUserItem(iiid, 1);
}

void OperationSceneServerLogic::requestGemsBuyItem(int iiid, int count) {
    if (ItemManager* pocket = items()) {
        pocket->addUserItem(iiid, count);
        if (const ZQItemInfo* row = pocket->getItemInfoForIiid(iiid)) {
            // The catalogue price is for one item: 2 items at 15 take 100 gems down to 70.
            myAccount->setGems(add(myAccount->getGems(), -mul(count, row->getBuyprice())));
        }
    }
    Request(326672).add(iiid).add(count).queue();
    PluginFlurryManager::getInstance()->logEvent("GemsBuyItem",
                                                 std::map<std::string, std::string>{{"iiid", std::to_string(iiid)}});
}

void OperationSceneServerLogic::requestGemsBuyResource(int type, int amount) {
    Request(326667).add(type).add(amount).queue();
    if (!myAccount) return;
    addResource(*myAccount, type, amount);
    ZQUserCount* counts = myAccount->getUserCount();
    // Hearts and chickens keep a running total of what was bought; other resources have no such
    // count here. requestBuyGoods adds to the same totals.
    if (type == RESOURCES_HEART) counts->setBuyheart(add(counts->getBuyheart(), amount));
    if (type == RESOURCES_CHICKEN) counts->setBuychicken(add(counts->getBuychicken(), amount));
    myAccount->setGems(add(myAccount->getGems(), -CalcGemsByResources(type, amount)));
}

// --- goods -----------------------------------------------------------------------------------

void OperationSceneServerLogic::requestBuyGoods(int goodsid, bool send) {
    ZQUserGoods* goods = knownGoods(goodsid);
    if (!goods) return;
    const ZQGoodsInfo& row = *goods->getGoodsInfo();
    const bool workQueueGoods = goodsid == global("GLOBAL_GOODS_WORK_QUEUE_ID");
    // Tested before anything is counted or paid, so a purchase refused at the limit leaves the
    // account unchanged and sends no request.
    if (workQueueGoods && myAccount->getWorkqueue() == global("GLOBAL_QUEUE_WORK_MAX")) {
        toast("TXT_WORK_QUEUE_MAX_TIPS", 255, 0, 0);
        return;
    }
    // One time is used for the whole purchase, so the cooldown, last purchase and end time all
    // start from the same moment.
    const int at = now();
    countBought(*goods, at);
    // Read after countBought, so a first purchase is seen as 1 by the price and reward rules
    // below.
    const int buytimes = goods->getBuytimes();

    // The worker's price comes from the account instead of the row, and is taken before the number
    // of work queues rises further down.
    int price = workQueueGoods ? myAccount->buyWorkerGems() : row.getPrice();
    // Goods on the free list cost nothing the first time and their normal price from the second
    // purchase on.
    if (buytimes == 1 && UiUtil::isFreedGoodsId(goodsid)) price = 0;
    addResource(*myAccount, row.getPaymode(), -price);

    ZQUserCount* counts = myAccount->getUserCount();
    if (row.getGet1type() == kRewardResource) {
        if (row.getGet1id() == RESOURCES_HEART) counts->setBuyheart(add(counts->getBuyheart(), row.getGet1value()));
        if (row.getGet1id() == RESOURCES_CHICKEN)
            counts->setBuychicken(add(counts->getBuychicken(), row.getGet1value()));
        addResource(*myAccount, row.getGet1id(), row.getGet1value());
    } else if (row.getGet1type() == kRewardItem) {
        items()->addUserItem(row.getGet1id(), row.getGet1value());
        if (workQueueGoods) {
            // The new queue is counted before changeCurrentWork is called. This happens only when
            // the first reward is an item.
            myAccount->setWorkqueue(add(myAccount->getWorkqueue(), 1));
            myAccount->changeCurrentWork();
        }
    }
    if (goodsid == global("GLOBAL_GOODS_CHICKEN_ID")) counts->setDailybuychicken(add(counts->getDailybuychicken(), 1));

    if (secondRewardDue(row, buytimes)) {
        grant(row.getGet2type(), row.getGet2id(), row.getGet2value());
    } else if (row.getGet2mode() == 3) {
        // Mode 3 grants nothing now but opens a period counted in days. With a day set to 86400
        // and 30 days, it ends 2592000 after the purchase.
        goods->setEndtime(add(at, mul(global("GLOBAL_TIME_ONE_DAY"), row.getGet2day())));
    }
    if (thirdRewardDue(row, buytimes)) grant(row.getGet3type(), row.getGet3id(), row.getGet3value());

    // With send false the purchase is applied locally without a request from here.
    if (send) Request(326683).add(goodsid).queue();
}

void OperationSceneServerLogic::requestEverydayReceive(int goodsid) {
    ZQUserGoods* goods = knownGoods(goodsid);
    if (!goods) return;
    // The next collection is one full day after this one, not at a fixed hour.
    goods->setNextreceive(add(now(), global("GLOBAL_TIME_ONE_DAY")));
    // The daily amount comes from the second reward's id and value and is always credited as a
    // resource.
    addResource(*myAccount, goods->getGoodsInfo()->getGet2id(), goods->getGoodsInfo()->getGet2value());
    Request(326710).add(goodsid).queue();
}

// --- store purchases -------------------------------------------------------------------------

void OperationSceneServerLogic::requestIapPoid(int poid) {
    auto* frame = new CMessage(StoreClaims::kClaimId);
    // The uid comes first and the order second; without an account the uid is sent as 0.
    frame->Add(myAccount ? myAccount->getUid() : 0);
    frame->Add(poid);
    // The callback handles an order that stays unanswered: the player sees an error and the
    // waiting screens are freed. A false result means that this order had been claimed before.
    const bool sent = DispatchMessageManager::getInstance()->storeClaims().claim(poid, frame, [](int order) {
        StageReporter::report("store order " + std::to_string(order) + " unanswered");
        toast("TXT_SHOP_IAP_GENERAL_ERROR", 170, 249, 255);
        endWithoutCredit();
    });
    if (sent) return;
    // The store may report one purchase twice; its order is credited once.
    StageReporter::report("store order " + std::to_string(poid) + " claimed before, not again");
    endWithoutCredit();
}

void OperationSceneServerLogic::dealMessageIapPoid(CMessage* message) {
    const int result = message->GetLong();
    const int goodsid = message->GetLong();
    // A confirmation cut short says neither success nor failure: nothing is credited or shown.
    if (message->hasReadPastEnd()) return;
    DispatchMessageManager* connection = DispatchMessageManager::peekInstance();
    int poid = 0;
    // An answer counts only while a claim is outstanding. A confirmation that arrives with none is
    // reported and ignored, so it cannot credit the goods.
    if (!connection || !connection->storeClaims().answer(poid)) {
        StageReporter::report("store answer with no claim outstanding ignored");
        return;
    }
    PluginFlurryManager* analytics = PluginFlurryManager::getInstance();
    // Any result other than 0 is a refusal. It is shown and logged, and the waiting screens are
    // freed without a credit.
    if (result != 0) {
        StageReporter::report("store order refused result " + std::to_string(result) + " goods " + std::to_string(goodsid));
        toast("TXT_SHOP_IAP_GENERAL_ERROR", 170, 249, 255);
        analytics->logEvent("IAPFailed", std::map<std::string, std::string>{{"goodsid", std::to_string(goodsid)},
                                                                            {"status", std::to_string(result)}});
        endWithoutCredit();
        return;
    }
    ZQUserGoods* goods = knownGoods(goodsid);
    StageReporter::report((goods ? "store order credited goods " : "store order of unknown goods ") +
                          std::to_string(goodsid));
    // The order was confirmed but there is nothing to credit, so the waiting screens are freed
    // here; the success message below is still shown.
    if (!goods) endWithoutCredit();
    if (goods) {
        const ZQGoodsInfo& row = *goods->getGoodsInfo();
        ZQUserCount* counts = myAccount->getUserCount();
        counts->setPaydollar(add(counts->getPaydollar(), row.getPrice()));
        counts->setBuygems(add(counts->getBuygems(), row.getGet1value()));
        const int at = now();
        countBought(*goods, at);
        myAccount->getPGoodsManager()->setGoodsInfoEndTime(goodsid);
        // Taken after countBought, as in requestBuyGoods, so the first purchase is 1 for the rules
        // below.
        const int buytimes = goods->getBuytimes();
        // Of the first two rewards only resources are granted here.
        if (row.getGet1type() == kRewardResource) addResource(*myAccount, row.getGet1id(), row.getGet1value());
        if (secondRewardDue(row, buytimes)) {
            if (row.getGet2type() == kRewardResource) addResource(*myAccount, row.getGet2id(), row.getGet2value());
        } else if (row.getGet2mode() == 3 && buytimes == 1) {
            // Here the period is set on the first purchase only, whereas requestBuyGoods sets it
            // on each purchase.
            goods->setEndtime(add(at, mul(global("GLOBAL_TIME_ONE_DAY"), row.getGet2day())));
        }
        // The third reward goes through grant, so it can be an item as well as a resource.
        if (thirdRewardDue(row, buytimes)) grant(row.getGet3type(), row.getGet3id(), row.getGet3value());
        myAccount->getPActivityManager()->setActivityCountChargesum(row.getPrice());
        // The value 1 tells listeners that the purchase was credited; endWithoutCredit posts the
        // same event without a value.
        postLater("IOSiAP_BUY", 1);
        postLater("ACTIVITY_IAP");
    }
    toast("TXT_BUY_SUCCESS", 170, 249, 255);
    // The transaction is closed only after the credit. StoreKit delivers an unfinished transaction
    // again, so closing it earlier could lose a purchase if the app stopped in between.
    if (goods)
        IOSPayManager::getInstace()->getIOSiAPBridge()->getIOSiAP()->setFinishTransaction(
            goods->getGoodsInfo()->getProductid());
    analytics->logEvent("IAPSuccessful", std::map<std::string, std::string>{{"goodsid", std::to_string(goodsid)}});
}

// Answers read and ignored: the prediction already holds.
void OperationSceneServerLogic::dealMessageSellItem(CMessage* message) {
    message->GetLong();
    message->GetLong();
}
void OperationSceneServerLogic::dealMessageGemsBuyResource(CMessage* message) {
    message->GetLong();
    message->GetLong();
    message->GetLong();
}
// Nothing is read from this answer: requestUseItem has already applied the effects and removed the
// item.
void OperationSceneServerLogic::dealMessageUseItem(CMessage* /*message*/) {}
void OperationSceneServerLogic::dealMessageGemsBuyItem(CMessage* message) {
    message->GetLong();
    message->GetLong();
    message->GetLong();
}
