// FakeStore: the stand-in for the Java side's store: product details, purchases a frame later, consumption.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine::platform {

/**
 * Installed on the fake Java side and the Java registry (JavaSide's reset removes it again):
 * "reqProductIds" is answered by "callProductInfo" with a price text and a title for each
 * product asked; the Java call `buyProduct` is answered a frame later by "callBuyState" with
 * state "Y", the demo receipt of the product and its id as "sku"; `destroyOrder` is taken
 * (the registry's call log keeps it). Each store call goes to the observer as one line:
 * "products asked <n>", "purchase <product id>" and "consumption <product id> <store>"; an
 * order text (a purchase given as JSON) is named by its length only, and a receipt never shows.
 * Main thread only.
 */
class FakeStore {
public:
    using Observer = std::function<void(const std::string& line)>;

    static constexpr const char* kActivity = "com/tarnwick/pets/ggplay/AppActivity";
    static constexpr const char* kTwoTexts = "(Ljava/lang/String;Ljava/lang/String;)V";

    /** Installs the answers on FakeJavaSide and JavaSide; `observer` may be empty. */
    static void install(Observer observer = {});
    /** The demo receipt the store hands over for a product: a JSON text naming it. */
    static std::string receiptFor(const std::string& productId);
    /** The price text the store gives every product. */
    static constexpr const char* kPriceText = "US$0.99";
    /** The title the store gives a product. */
    static std::string titleFor(const std::string& productId);
    /** The product ids a "reqProductIds" params text asks for; none when it is not that shape. */
    static std::vector<std::string> askedProducts(const std::string& paramsJson);
};

}  // namespace engine::platform
