// The message bridge: Jansson envelopes both ways, delivery in a later frame, the fake Java side.
#include "platform/FakeJavaSide.h"
#include "platform/JavaSide.h"
#include "platform/MessageBridge.h"

#include "engine/base/Boxed.h"
#include "engine/base/Containers.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/harness/EngineEnv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::test {
namespace {

using platform::BridgeMessage;
using platform::FakeJavaSide;
using platform::NDKHelper;

// A compact dump of a bridged object, to compare whole structures in one line.
std::string describe(Ref* object) {
    // Null becomes null without quotes and a String gets quotes, so a missing object and the text
    // 'null' stay apart. Boxed numbers and booleans have no branch and end as "?"; a quoted number
    // in an expected text therefore proves that it arrived as a String.
    if (!object) return "null";
    if (auto* s = dynamic_cast<String*>(object)) return "'" + s->str() + "'";
    std::string out;
    if (auto* dict = dynamic_cast<Dictionary*>(object)) {
        out = "{";
        // Keys are written in the order entries() gives them. A comma follows every element, the
        // last one too, so a single pair reads {one:'1',}.
        for (const auto& [key, value] : dict->entries()) out += key + ":" + describe(value) + ",";
        return out + "}";
    }
    if (auto* array = dynamic_cast<Array*>(object)) {
        out = "[";
        for (Ref* item : array->items()) out += describe(item) + ",";
        return out + "]";
    }
    return "?";
}

// Receives bridge messages as a game object would.
class Receiver : public Ref {
public:
    // Turns the parameters into text during the call, so the receiver needs no reference to them
    // afterwards. The sender is kept as a bare pointer, good only for comparing.
    void onMessage(Node* sender, Ref* params) {
        senders.push_back(sender);
        seen.push_back(describe(params));
    }
    std::vector<Node*> senders;
    std::vector<std::string> seen;
};

class MessageBridgeTest : public EngineEnv {
protected:
    void TearDown() override {
        // Gives up the references held since construction, while the engine environment is still
        // up.
        receiver.release();
        other.release();
        EngineEnv::TearDown();
    }
    FakeJavaSide& fake() { return FakeJavaSide::getInstance(); }
    Receiver& receiver = *new Receiver();
    Receiver& other = *new Receiver();
};

TEST_F(MessageBridgeTest, OutgoingEnvelopeIsCompactSortedJson) {
    auto* params = Dictionary::create();
    params->setObject(String::create("gems_100"), "product");
    params->setObject(Integer::create(3), "count");
    params->setObject(Bool::create(true), "consume");
    params->setObject(Double::create(0.25), "price");
    auto* list = Array::create();
    list->addObject(String::create("a"));
    list->addObject(Float::create(1.5f));
    params->setObject(list, "list");
    params->setObject(String::create("\xff\xfe"), "broken");  // not UTF-8: left out

    // The keys come out sorted and not as they were set: product was set first but is written
    // last. 0.25 and 1.5 have exact binary forms, so their short spelling is certain.
    EXPECT_EQ(platform::encodeEnvelope("buyProduct", params),
              "{\"calling_method_name\":\"buyProduct\",\"calling_method_params\":"
              "{\"consume\":true,\"count\":3,\"list\":[\"a\",1.5],\"price\":0.25,\"product\":\"gems_100\"}}");
    // Without parameters the key is left out altogether; it is not written as null.
    EXPECT_EQ(platform::encodeEnvelope("hideAds", nullptr), "{\"calling_method_name\":\"hideAds\"}");

    platform::SendMessageWithParams("buyProduct", params);
    platform::SendMessageWithParams("hideAds", nullptr);
    // Sending is immediate, so both messages are there without a frame step. Only incoming
    // messages wait for a frame.
    ASSERT_EQ(fake().outgoing().size(), 2u);
    EXPECT_EQ(fake().outgoing()[0].name, "buyProduct");
    // The fake Java side has taken the envelope apart: the name is stored separately and this is
    // the inner object alone. A message without parameters gives an empty text.
    EXPECT_EQ(fake().outgoing()[0].params,
              "{\"consume\":true,\"count\":3,\"list\":[\"a\",1.5],\"price\":0.25,\"product\":\"gems_100\"}");
    EXPECT_EQ(fake().outgoing()[1].params, "");
    const auto sent = platform::JavaSide::getInstance().callsOf("RecieveCppMessage");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(sent[0].found);
}

TEST_F(MessageBridgeTest, IncomingParamsBecomeDictionariesArraysAndStrings) {
    // Every scalar becomes a String: 42 gives '42', true gives 'true' and 1e300 gives '1e+300'.
    // Nulls vanish from objects and arrays alike, so in [1,null,"s",{"k":2.5}] the "s" moves from
    // index 2 to index 1. Missing or null parameters are accepted and give a null pointer, while
    // an empty array stays an array. An envelope is refused if it is not an object, if its name is
    // missing or not a text, or if the JSON is cut short.
    const struct {
        const char* envelope;
        bool ok;
        const char* name;
        const char* params;
    } cases[] = {
        {R"({"calling_method_name":"osCall","calling_method_params":{"a":"x","n":42,"neg":-7,"r":0.1,"big":1e300,"t":true,"f":false,"z":null,"l":[1,null,"s",{"k":2.5}]}})",
         true, "osCall", "{a:'x',n:'42',neg:'-7',r:'0.1',big:'1e+300',t:'true',f:'false',l:['1','s',{k:'2.5',},],}"},
        {R"({"calling_method_name":"LoginOK"})", true, "LoginOK", "null"},
        {R"({"calling_method_name":"LoginOK","calling_method_params":null})", true, "LoginOK", "null"},
        {R"({"calling_method_name":"list","calling_method_params":[]})", true, "list", "[]"},
        {R"({"calling_method_params":{}})", false, "", ""},
        {R"({"calling_method_name":5})", false, "", ""},
        {R"(["calling_method_name"])", false, "", ""},
        {R"({"calling_method_name":"x")", false, "", ""},
        {"", false, "", ""},
    };
    for (const auto& c : cases) {
        std::string name;
        Ref* params = nullptr;
        EXPECT_EQ(platform::decodeEnvelope(c.envelope, name, params), c.ok) << c.envelope;
        if (!c.ok) continue;
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(describe(params), c.params) << c.envelope;
        if (params) {
            // The decoded object arrives with a count of exactly one, and that reference belongs
            // to the caller. Without the release below it would leak.
            EXPECT_EQ(params->getReferenceCount(), 1u);
            params->release();
        }
    }
    std::string name;
    Ref* params = nullptr;
    EXPECT_FALSE(platform::decodeEnvelope(nullptr, name, params));
}

TEST_F(MessageBridgeTest, EnvelopeRoundTripsThroughJansson) {
    auto* params = Dictionary::create();
    // A letter outside ASCII, quotes and a line break: text that must survive both UTF-8 handling
    // and JSON escaping.
    params->setObject(String::create("héllo \"quoted\"\n"), "text");
    auto* inner = Dictionary::create();
    inner->setObject(String::create("1"), "one");
    params->setObject(inner, "inner");
    const std::string text = platform::encodeEnvelope("share", params);
    std::string name;
    Ref* back = nullptr;
    ASSERT_TRUE(platform::decodeEnvelope(text.c_str(), name, back));
    EXPECT_EQ(name, "share");
    // Keys come back in byte order, values as they went.
    EXPECT_EQ(describe(back), "{inner:{one:'1',},text:'héllo \"quoted\"\n',}");
    // decodeEnvelope handed over a reference, so this test has to drop it.
    back->release();
}

TEST_F(MessageBridgeTest, IncomingMessageGoesToTheFirstSelectorInALaterFrame) {
    auto* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    frames().step();
    // Two groups claim the same name. The one added first gets the message, so the order of these
    // two lines decides the test.
    NDKHelper::AddSelector("shop", "BuySuc", &receiver, &Receiver::onMessage);
    NDKHelper::AddSelector("other", "BuySuc", &other, &Receiver::onMessage);

    fake().sendToNative("BuySuc", R"({"poid":"p-1"})");
    EXPECT_TRUE(receiver.seen.empty()) << "never inside the entry";
    frames().step();
    ASSERT_EQ(receiver.seen, (std::vector<std::string>{"{poid:'p-1',}"}));
    // The node passed as sender is the running scene, which is why this test starts one before any
    // message is sent.
    EXPECT_EQ(receiver.senders[0], scene);
    EXPECT_TRUE(other.seen.empty()) << "only the first selector of the name";

    // The lookup happens at delivery: a group removed in between is never called.
    fake().sendToNative("BuySuc", R"({"poid":"p-2"})");
    NDKHelper::RemoveSelectorsInGroup("shop");
    frames().step();
    EXPECT_EQ(receiver.seen.size(), 1u);
    // With the shop group gone, the second registration has become the first for this name and
    // receives the message.
    EXPECT_EQ(other.seen, (std::vector<std::string>{"{poid:'p-2',}"}));
}

TEST_F(MessageBridgeTest, MessagesWithoutSelectorOrNameAreDroppedWithALogLine) {
    // Nothing is refused at sending time; the missing selector is noticed, and logged, only when
    // the message is delivered in the next frame.
    fake().sendToNative("Nobody", "{}");
    frames().step();
    EXPECT_TRUE(logs().contains("no selector for \"Nobody\""));

    Java_com_easyndk_classes_AndroidNDKHelper_CPPNativeCallHandler("not json");
    Java_com_easyndk_classes_AndroidNDKHelper_CPPNativeCallHandler(nullptr);
    // An envelope that cannot be read is rejected inside the entry, so both log lines are there
    // without a frame step. Null counts as unreadable and gets the same line.
    EXPECT_EQ(logs().count("not a named JSON envelope"), 2);

    // A message that waits in the queue when the selectors go is dropped too.
    NDKHelper::AddSelector("g", "Late", &receiver, &Receiver::onMessage);
    fake().sendToNative("Late");
    NDKHelper::RemoveAllSelectors();
    frames().step();
    EXPECT_TRUE(receiver.seen.empty());
    EXPECT_TRUE(logs().contains("no selector for \"Late\""));
}

TEST_F(MessageBridgeTest, OsCallIsAnsweredWithTheDeviceRecord) {
    NDKHelper::AddSelector("device", "osCall", &receiver, &Receiver::onMessage);
    auto* params = Dictionary::create();
    params->retain();  // used across frames, which drain the pool
    // The outgoing message is named CtoJava; this value is what makes the fake side answer with
    // the device record, under the name osCall.
    params->setObject(String::create("osCall"), "to_be_called");
    platform::SendMessageWithParams("CtoJava", params);
    EXPECT_TRUE(receiver.seen.empty());
    frames().step();
    ASSERT_EQ(receiver.seen.size(), 1u);
    EXPECT_EQ(receiver.seen[0],
              "{DeviceType:'test-device',H1:'test-h1',SysVersion:'1.0',UniqueID:'test-unique-0001',channel:'google_play',"
              "language:'en',}");

    platform::DeviceRecord device;
    device.language = "de";
    device.h1 = "";
    fake().setDevice(device);
    platform::SendMessageWithParams("CtoJava", params);
    frames().step();
    ASSERT_EQ(receiver.seen.size(), 2u);
    EXPECT_EQ(receiver.seen[1].find("H1"), std::string::npos) << "an empty value leaves its key out";
    EXPECT_NE(receiver.seen[1].find("language:'de'"), std::string::npos);

    // Other CtoJava calls get no device answer.
    params->setObject(String::create("somethingElse"), "to_be_called");
    platform::SendMessageWithParams("CtoJava", params);
    // Two frames, one more than the earlier answers needed, so that a late answer would also be
    // noticed. The count stays at 2.
    frames().run(2);
    EXPECT_EQ(receiver.seen.size(), 2u);
    // Balances the retain at the top of the test.
    params->release();
}

TEST_F(MessageBridgeTest, ScriptedAnswerCanBeDelayedByFrames) {
    NDKHelper::AddSelector("video", "VideoDone", &receiver, &Receiver::onMessage);
    std::vector<std::string> asked;
    fake().onMessage("showAd", [&](const std::string& params) -> std::optional<BridgeMessage> {
        asked.push_back(params);
        return BridgeMessage{"VideoDone", R"({"reward":1})"};
    });
    fake().setReplyDelayFrames(3);
    auto* params = Dictionary::create();
    params->setObject(String::create("rewarded"), "kind");
    platform::SendMessageWithParams("showAd", params);
    // The scripted handler runs inside the send call, so the request is recorded before any frame;
    // only its answer is delayed.
    EXPECT_EQ(asked, (std::vector<std::string>{R"({"kind":"rewarded"})"}));
    // Three frames use up the delay, and the answer then waits for delivery like any other
    // incoming message, so it arrives with the fourth frame.
    frames().run(3);
    EXPECT_TRUE(receiver.seen.empty()) << "the answer leaves the Java side after 3 frames";
    frames().step();
    EXPECT_EQ(receiver.seen, (std::vector<std::string>{"{reward:'1',}"}));
}

}  // namespace
}  // namespace engine::test
