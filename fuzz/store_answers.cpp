// Fuzz target: verification answers (as sent and Base64-wrapped) and the store's product details and unconsumed-order texts, as the purchase handlers read them.
#include <cstddef>
#include <cstdint>
#include <string>

#include <rapidjson/document.h>

#include "Net/IOSiAP.h"
#include "Net/IOSiAP_Bridge.h"
#include "Foundation/ZBase64.h"

namespace {

void checkVerification(const std::string& body) {
    const IOSiAP_Bridge::Verification v = IOSiAP_Bridge::readVerification(body);
    // Whatever is unreadable carries nothing; an absent poid reads 0.
    if (!v.readable && (v.state != 0 || v.goodsId != 0 || v.hasPoid || v.poid != 0)) __builtin_trap();
    if (!v.hasPoid && v.poid != 0) __builtin_trap();
}

std::string productIdOf(const std::string& receipt) {
    rapidjson::Document order;
    order.Parse(receipt.c_str(), receipt.size());
    if (order.HasParseError()) __builtin_trap();  // every receipt is written back as JSON
    if (!order.IsObject()) return {};
    const auto it = order.FindMember("productId");
    return it != order.MemberEnd() && it->value.IsString()
               ? std::string(it->value.GetString(), it->value.GetStringLength())
               : std::string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    checkVerification(text);
    checkVerification(ZBase64().Encode(data, static_cast<int>(size)));

    for (const auto& [productId, receipt] : IOSiAP::unconsumedOrders(text)) {
        if (productIdOf(receipt) != productId) __builtin_trap();
    }

    const IOSProduct product = IOSiAP::productFromInfo("p.id", text);
    if (product.productId != "p.id" || product.price != 0.f || product.goodsId != 0) __builtin_trap();
    return 0;
}
