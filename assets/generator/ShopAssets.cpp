// The demo data set's shop: goods for the store purchase and the energy bought with gems, their words and pictures.
#include "ShopAssets.h"

#include <initializer_list>
#include <string>

namespace generator {

std::vector<Frame> shopFrames() {
    std::vector<Frame> frames;
    auto add = [&frames](std::initializer_list<const char*> names, int w, int h) {
        for (const char* name : names) frames.push_back({name, w, h});
    };
    // A card's price strip and its reward icons (the card's face comes with the town's frames).
    add({"item_background01_left.png", "item_background01_right.png"}, 10, 34);
    add({"item_background01_center.png"}, 4, 34);
    add({"icon_gems.png", "icon_energy.png"}, 40, 40);
    return frames;
}

void addShopAssets(Files& tables, std::string& texts, int httpPort) {
    if (std::string* classes = find(tables, "goodsClass.sc")) {
        appendRows(*classes, R"({"gcid":1502,"sort":2,"name":"GOODS_CLASS_2"})");
    }
    if (std::string* goods = find(tables, "goodsInfo.sc")) {
        appendRows(*goods, R"({"goodsid":)" + std::to_string(kStoreGoods) +
                               R"(,"gcid":1501,"state":0,"sort":2,"cooldown":0,"price":99,"paymode":1008,"productid":")" +
                               kStoreProduct + R"(","get1type":1000,"get1id":1001,"get1value":)" +
                               std::to_string(kStoreGems) + R"(,"name":"GOODS_GEMS_100","icon":"icon_gems.png"},)"
                               R"({"goodsid":)" + std::to_string(kEnergyGoods) +
                               R"(,"gcid":1502,"state":0,"sort":2,"cooldown":0,"price":)" + std::to_string(kEnergyPrice) +
                               R"(,"paymode":1001,"get1type":1000,"get1id":1005,"get1value":)" +
                               std::to_string(kEnergyAmount) + R"(,"name":"GOODS_ENERGY_10","icon":"icon_energy.png"})");
    }
    // The store's receipts are verified on the demo server's HTTP port: channel, realm, user,
    // goods and session fill the query, which its log never shows.
    if (std::string* globals = find(tables, "globals.sc")) {
        appendMembers(*globals, R"("GLOBAL_GOOGLE_IAP_VERIFY_RECEIPT_URL":"http://127.0.0.1:)" + std::to_string(httpPort) +
                                    kVerifyPath + R"(?chid=<$1>&rid=<$2>&uid=<$3>&goodsid=<$4>&session=<$5>")");
    }
    appendMembers(texts, R"("GOODS_CLASS_1":"Gems","GOODS_CLASS_2":"Energy","GOODS_GEMS_100":"A pouch of gems","GOODS_ENERGY_10":"A basket of energy",)"
                         R"("TXT_BASE_MYSTERIOUS_SHOP":"Shop","TXT_BASE_BUY":"Buy","TXT_BUY_SUCCESS":"Bought!",)"
                         R"("TXT_SHOP_BYE_TIPS":"Buy <$1>?","TXT_SHOP_IAP_GENERAL_ERROR":"The purchase did not go through",)"
                         R"("TXT_SHOP_IAP_GET_GOODS_INFO":"Asking the store for its prices",)"
                         R"("TXT_SHOP_BUY_GEMS_PENDING":"A purchase is on its way")");
}

}  // namespace generator
