// The store stand-in: product details for what is asked, a purchase answered a frame later, consumptions logged.
#include "platform/FakeJavaSide.h"
#include "platform/FakeStore.h"
#include "platform/JavaSide.h"
#include "platform/MessageBridge.h"

#include "engine/base/Boxed.h"
#include "engine/base/Containers.h"
#include "support/harness/EngineEnv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::test {
namespace {

using platform::FakeStore;
using platform::JArg;
using platform::JavaSide;
using platform::NDKHelper;

// Takes the store's answers as the game's store core does: by selector, keeping their dictionaries.
class StoreReceiver : public Ref {
public:
    // Gives back the reference taken in onMessage for each stored dictionary.
    ~StoreReceiver() override {
        for (Ref* p : params) p->release();
    }
    void onMessage(Node*, Ref* p) {
        auto* dict = dynamic_cast<Dictionary*>(p);
        // A failed ASSERT returns from this method, so anything but a dictionary is neither
        // retained nor stored.
        ASSERT_NE(dict, nullptr);
        // The dictionary is read after the frame that delivered it, so the receiver needs a
        // reference of its own.
        dict->retain();
        params.push_back(dict);
    }
    std::string text(size_t i, const char* key) const {
        auto* s = dynamic_cast<String*>(params.at(i)->objectForKey(key));
        return s != nullptr ? s->str() : "<none>";
    }
    std::vector<Dictionary*> params;
};

class FakeStoreTest : public EngineEnv {
protected:
    void SetUp() override {
        EngineEnv::SetUp();
        FakeStore::install([this](const std::string& line) { lines.push_back(line); });
        // Product details and purchase states go to separate receivers, so a test can count each
        // kind alone. Both selectors share one group, which lets TearDown remove them with a
        // single call.
        NDKHelper::AddSelector("IOSiAP", "callProductInfo", &products, &StoreReceiver::onMessage);
        NDKHelper::AddSelector("IOSiAP", "callBuyState", &states, &StoreReceiver::onMessage);
    }
    void TearDown() override {
        // The selectors point at the receivers, so they are removed before the receivers are
        // released. The release comes before the engine's teardown because it can also let go of
        // the kept dictionaries.
        NDKHelper::RemoveSelectorsInGroup("IOSiAP");
        products.release();
        states.release();
        EngineEnv::TearDown();
    }
    // Calls the activity's static method directly instead of sending a message over the bridge.
    // The signature takes two texts, so the second is passed as an empty string and not left out.
    static void buy(const std::string& order) {
        JavaSide::getInstance().callStaticVoid(FakeStore::kActivity, "buyProduct", FakeStore::kTwoTexts,
                                               {JArg(order), JArg(std::string())});
    }
    std::vector<std::string> lines;
    // Reference-counted objects that are deleted through release(), so they live on the heap and
    // are bound to references instead of being plain members.
    StoreReceiver& products = *new StoreReceiver();
    StoreReceiver& states = *new StoreReceiver();
};

TEST_F(FakeStoreTest, AskedProductsEachGetAPriceTextAndATitle) {
    auto* ids = Array::create();
    ids->addObject(String::create("demo.gems.100"));
    ids->addObject(String::create("demo.gems.500"));
    auto* params = Dictionary::create();
    params->setObject(ids, "productIds");
    platform::SendMessageWithParams("reqProductIds", params);
    frames().step();

    // Both products arrive in one dictionary, keyed by product id, and not as one message each.
    // Every value is itself a JSON text.
    ASSERT_EQ(products.params.size(), 1u);
    EXPECT_EQ(products.text(0, "demo.gems.100"),
              R"({"description":"Demo demo.gems.100","price":"US$0.99","title":"Demo demo.gems.100"})");
    EXPECT_EQ(products.text(0, "demo.gems.500"),
              R"({"description":"Demo demo.gems.500","price":"US$0.99","title":"Demo demo.gems.500"})");
    EXPECT_EQ(lines, std::vector<std::string>{"products asked 2"});
}

TEST_F(FakeStoreTest, AskedProductsOfAnotherShapeAreNone) {
    // Entries of the wrong kind are skipped one by one: ["a",5,null,"b"] leaves a and b. If the
    // list is not an array, the key is absent, the outer value is not an object or the text does
    // not parse, the result is empty.
    const struct {
        const char* params;
        std::vector<std::string> ids;
    } cases[] = {
        {R"({"productIds":["a",5,null,"b"]})", {"a", "b"}},
        {R"({"productIds":"a"})", {}},
        {R"({"other":["a"]})", {}},
        {R"(["a"])", {}},
        {"not json", {}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(FakeStore::askedProducts(c.params), c.ids) << c.params;
}

TEST_F(FakeStoreTest, APurchaseIsAnsweredInALaterFrameWithTheReceiptAndNeverLogsIt) {
    buy("demo.gems.100");
    EXPECT_TRUE(states.params.empty()) << "the store's sheet cannot answer inside the call";
    // The limit of 10 frames turns an answer that never comes into a failure instead of an endless
    // loop. ASSERT stops the test here, before text(0, ...) would read an answer that does not
    // exist.
    ASSERT_TRUE(frames().runUntil([&] { return !states.params.empty(); }, 10));

    ASSERT_EQ(states.params.size(), 1u);
    EXPECT_EQ(states.text(0, "State"), "Y");
    EXPECT_EQ(states.text(0, "sku"), "demo.gems.100");
    EXPECT_EQ(states.text(0, "info"), FakeStore::receiptFor("demo.gems.100"));
    // The line above compares the answer with receiptFor itself, so it would also hold for a
    // receipt without the product. This checks the receipt's content on its own.
    EXPECT_NE(FakeStore::receiptFor("demo.gems.100").find(R"("productId":"demo.gems.100")"), std::string::npos);
    EXPECT_EQ(lines, std::vector<std::string>{"purchase demo.gems.100"});
    // Runs even when the comparison above fails, and then tells whether the unexpected line
    // carried the receipt's token field.
    for (const std::string& line : lines) EXPECT_EQ(line.find("purchaseToken"), std::string::npos);
}

TEST_F(FakeStoreTest, AnOrderTextPurchaseShowsItsProductOnlyAndOddIdsAreMasked) {
    // An order that is a JSON object yields its productId, or an empty sku if it has none; the log
    // line then ends after the space. Text that is not JSON is taken as the id itself. Its sku
    // keeps the space and the line break, while the log shows each as '?': "id with\nbreak"
    // becomes id?with?break.
    const struct {
        std::string order;
        const char* sku;
        const char* line;
    } cases[] = {
        {R"({"productId":"demo.gems.100","appExt1":"secret-session"})", "demo.gems.100", "purchase demo.gems.100"},
        {R"({"appExt1":"secret-session"})", "", "purchase "},
        {"id with\nbreak", "id with\nbreak", "purchase id?with?break"},
    };
    for (const auto& c : cases) {
        // Only the log is emptied for each case. The answers pile up in states, so their number
        // before the frames run is the index of the new one: 0, then 1, then 2.
        lines.clear();
        buy(c.order);
        const size_t before = states.params.size();
        ASSERT_TRUE(frames().runUntil([&] { return states.params.size() > before; }, 10)) << c.order;
        EXPECT_EQ(states.text(before, "sku"), c.sku) << c.order;
        EXPECT_EQ(lines, std::vector<std::string>{c.line}) << c.order;
    }
}

TEST_F(FakeStoreTest, AConsumptionIsTakenAndKeptInTheCallLog) {
    JavaSide::getInstance().callStaticVoid(FakeStore::kActivity, "destroyOrder", FakeStore::kTwoTexts,
                                           {JArg(std::string("demo.gems.100")), JArg(std::string("google"))});
    // The call log keeps the arguments of a call that found its method, so a consumption can be
    // checked although nothing is sent back.
    const auto calls = JavaSide::getInstance().callsOf("destroyOrder");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].found);
    // std::get throws if the argument was stored as another kind, so this checks the kind as well
    // as the text.
    EXPECT_EQ(std::get<std::string>(calls[0].args.at(0)), "demo.gems.100");
    EXPECT_EQ(std::get<std::string>(calls[0].args.at(1)), "google");
    EXPECT_EQ(lines, std::vector<std::string>{"consumption demo.gems.100 google"});
}

}  // namespace
}  // namespace engine::test
