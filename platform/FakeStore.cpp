// The store stand-in: scripted product details, purchases answered a frame later, consumptions taken.
#include "platform/FakeStore.h"

#include "platform/FakeJavaSide.h"
#include "platform/JavaSide.h"

#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"

#include <jansson.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace engine::platform {
namespace {

using JsonPtr = std::unique_ptr<json_t, decltype(&json_decref)>;

// Sorted keys make equal content give the same text whatever order the keys were set in.
// json_dumps returns a malloc'd buffer that the caller must free, or null on failure, which
// becomes "" here.
std::string dump(json_t* value) {
    char* text = json_dumps(value, JSON_COMPACT | JSON_SORT_KEYS);
    std::string out = text != nullptr ? text : "";
    std::free(text);
    return out;
}

// A product id as a log line may carry it: store ids are letters, digits, dots, dashes and underscores.
std::string shown(const std::string& text) {
    // Cutting comes first, so at most 64 bytes are checked. The test works on bytes, so a
    // multi-byte UTF-8 character turns into several marks; "gold pack#1" becomes "gold?pack?1".
    std::string out = text.substr(0, 64);
    for (char& c : out) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '-' || c == '_';
        if (!plain) c = '?';
    }
    return out;
}

// The product a purchase names: the text itself, or the "productId" of an order given as a JSON object.
std::string purchasedProduct(const std::string& order) {
    // Only the first character decides: "gems_5" is returned as it stands, while
    // {"productId":"gems_5"} is parsed and also gives "gems_5". A broken object, or one without a
    // text "productId", gives "".
    if (order.empty() || order.front() != '{') return order;
    json_error_t error;
    JsonPtr root(json_loads(order.c_str(), 0, &error), json_decref);
    const json_t* id = root ? json_object_get(root.get(), "productId") : nullptr;
    return json_is_string(id) ? json_string_value(id) : std::string();
}

}  // namespace

// Only the product varies, so two purchases of one product carry identical receipts. Each
// json_object_set_new takes over the value's reference, which leaves just the root to release.
std::string FakeStore::receiptFor(const std::string& productId) {
    JsonPtr root(json_object(), json_decref);
    json_object_set_new(root.get(), "orderId", json_string("DEMO.ORDER.0001"));
    json_object_set_new(root.get(), "packageName", json_string("demo.store"));
    json_object_set_new(root.get(), "productId", json_stringn(productId.data(), productId.size()));
    json_object_set_new(root.get(), "purchaseToken", json_string("demo-purchase-token"));
    return dump(root.get());
}

std::string FakeStore::titleFor(const std::string& productId) { return "Demo " + productId; }

std::vector<std::string> FakeStore::askedProducts(const std::string& paramsJson) {
    std::vector<std::string> out;
    json_error_t error;
    JsonPtr root(json_loads(paramsJson.c_str(), 0, &error), json_decref);
    json_t* ids = root ? json_object_get(root.get(), "productIds") : nullptr;
    // Also covers a text that failed to parse, since ids is then null and json_is_array rejects
    // null.
    if (!json_is_array(ids)) return out;
    size_t index;
    json_t* id;
    json_array_foreach(ids, index, id) {
        // Elements that are not texts are skipped, while order and duplicates are kept:
        // ["a",7,"b","a"] gives a, b, a.
        if (json_is_string(id)) out.emplace_back(json_string_value(id), json_string_length(id));
    }
    return out;
}

// Calling this again replaces all three answers, so the newest observer takes over.
void FakeStore::install(Observer observer) {
    // One shared observer serves all three handlers. The registry copies a handler before running
    // it, so an observer held by value would lose any state it changes during a call.
    auto report = std::make_shared<Observer>(std::move(observer));
    auto say = [report](const std::string& line) {
        // Calling an empty std::function throws, hence the test.
        if (*report) (*report)(line);
    };
    FakeJavaSide::getInstance().onMessage("reqProductIds", [say](const std::string& params) -> std::optional<BridgeMessage> {
        const std::vector<std::string> ids = askedProducts(params);
        // Counts ids as asked, duplicates included, although a repeated id ends up as a single key
        // in the answer.
        say("products asked " + std::to_string(ids.size()));
        JsonPtr info(json_object(), json_decref);
        for (const std::string& id : ids) {
            JsonPtr details(json_object(), json_decref);
            json_object_set_new(details.get(), "price", json_string(kPriceText));
            const std::string title = titleFor(id);
            json_object_set_new(details.get(), "title", json_stringn(title.data(), title.size()));
            json_object_set_new(details.get(), "description", json_stringn(title.data(), title.size()));
            const std::string text = dump(details.get());
            // The details go in as a text holding JSON, not as a nested object, so the receiver
            // has to parse twice.
            json_object_set_new(info.get(), id.c_str(), json_stringn(text.data(), text.size()));
        }
        return BridgeMessage{"callProductInfo", dump(info.get())};
    });
    JavaSide& java = JavaSide::getInstance();
    // The registry checks arguments against kTwoTexts before it runs a handler, so both arguments
    // are present and hold strings here.
    java.registerStatic(kActivity, "buyProduct", kTwoTexts, [say](const std::vector<JArg>& args) -> JResult {
        const std::string product = purchasedProduct(std::get<std::string>(args.at(0)));
        say("purchase " + shown(product));
        // The state object is freed when this handler returns, so the queued function captures the
        // dumped text instead of the object.
        JsonPtr state(json_object(), json_decref);
        json_object_set_new(state.get(), "State", json_string("Y"));
        const std::string receipt = receiptFor(product);
        json_object_set_new(state.get(), "info", json_stringn(receipt.data(), receipt.size()));
        json_object_set_new(state.get(), "sku", json_stringn(product.data(), product.size()));
        // The store's sheet closes in a later frame than the call that opened it.
        Director::getInstance()->getScheduler()->performFunctionInMainThread(
            [answer = dump(state.get())] { FakeJavaSide::getInstance().sendToNative("callBuyState", answer); });
        // Monostate is the one result that fits the V in kTwoTexts; any other would be logged as a
        // mismatch.
        return std::monostate{};
    });
    // Nothing is sent back to the game for a consumption; its only traces are the observer's line
    // and the registry's log.
    java.registerStatic(kActivity, "destroyOrder", kTwoTexts, [say](const std::vector<JArg>& args) -> JResult {
        say("consumption " + shown(std::get<std::string>(args.at(0))) + " " + shown(std::get<std::string>(args.at(1))));
        return std::monostate{};
    });
}

}  // namespace engine::platform
