// The static-method registry: signatures, missing and registered methods, mismatches, the calls log.
#include "platform/JavaSide.h"
#include "support/harness/EngineEnv.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

using platform::JArg;
using platform::JavaSide;
using platform::JCall;
using platform::JResult;
using platform::JSignature;
using Kind = JSignature::Kind;

// Exercises a registry that finds a C++ handler by class path, method name and signature text, and
// keeps a log of calls. Signature parsing is tested alone, without the engine. The other tests
// register handlers, call them through the typed callStatic functions and then read the log with
// calls() or callsOf(). A call that finds no handler, or whose arguments or answer do not fit the
// signature, gives the default of its result type: false, 0 or an empty text. The registry is one
// shared instance, so entries add up within a test until clearCalls() or reset().
constexpr const char* kAds = "com/fennmoor/ads/AdsNdk";

TEST(JSignature, ParsesTheKindsTheBridgeUses) {
    const struct {
        const char* text;
        bool valid;
        std::vector<Kind> params;
        Kind result;
    } cases[] = {
        {"()V", true, {}, Kind::Void},
        {"(Ljava/lang/String;)Z", true, {Kind::String}, Kind::Bool},
        {"(Ljava/lang/String;[BIII)V", true, {Kind::String, Kind::Bytes, Kind::Int, Kind::Int, Kind::Int}, Kind::Void},
        {"(ZJFD)Ljava/lang/String;", true, {Kind::Bool, Kind::Long, Kind::Float, Kind::Double}, Kind::String},
        {"()I", true, {}, Kind::Int},
        {"()J", true, {}, Kind::Long},
        {"", false, {}, Kind::Void},
        {"V", false, {}, Kind::Void},
        {"(V)V", false, {}, Kind::Void},        // void is no parameter
        {"()[B", false, {}, Kind::Void},        // bytes are no answer
        {"(Ljava/lang/Object;)V", false, {}, Kind::Void},
        {"(Ljava/lang/String)V", false, {}, Kind::Void},  // no ';'
        {"(I", false, {}, Kind::Void},
        {"(I)", false, {}, Kind::Void},
        {"(I)VV", false, {}, Kind::Void},
        {"([I)V", false, {}, Kind::Void},
    };
    for (const auto& c : cases) {
        const JSignature sig = JSignature::parse(c.text);
        EXPECT_EQ(sig.valid, c.valid) << c.text;
        // In the invalid rows the kinds only fill the struct; nothing is expected of the parser's
        // params or result once valid is false.
        if (!c.valid) continue;
        EXPECT_EQ(sig.params, c.params) << c.text;
        EXPECT_EQ(sig.result, c.result) << c.text;
    }
}

class JavaSideTest : public EngineEnv {
protected:
    JavaSide& java() { return JavaSide::getInstance(); }
};

TEST_F(JavaSideTest, MissingMethodsAnswerDefaultsAndAreLoggedAsNotFound) {
    platform::StaticMethod info;
    EXPECT_FALSE(java().getStaticMethodInfo(info, kAds, "isAdOk", "(Ljava/lang/String;)Z"));
    // info comes from a failed lookup and can still be passed on: the call answers the default and
    // adds no second log entry.
    EXPECT_FALSE(java().callStaticBool(info, {std::string("banner")})) << "logged once, at the lookup";
    EXPECT_FALSE(java().callStaticBool(kAds, "isAdOk", "(Ljava/lang/String;)Z", {std::string("banner")}));
    EXPECT_EQ(java().callStaticString(kAds, "adsBannerHeight", "()Ljava/lang/String;", {}), "");
    EXPECT_EQ(java().callStaticInt(kAds, "count", "()I", {}), 0);
    EXPECT_EQ(java().callStaticLong(kAds, "stamp", "()J", {}), 0);
    java().callStaticVoid(kAds, "hideAds", "()V", {});

    const auto& calls = java().calls();
    // Six entries: one for the failed lookup and one for each of the five calls made by class
    // path. The call through info adds none.
    ASSERT_EQ(calls.size(), 6u);
    for (const JCall& call : calls) {
        EXPECT_FALSE(call.found) << call.method;
        EXPECT_FALSE(call.mismatch) << call.method;
        EXPECT_EQ(call.classPath, kAds);
    }
    // Index 0 is the lookup, so index 1 is the first call by class path, and it keeps its
    // arguments although no method was found.
    EXPECT_EQ(calls[1].method, "isAdOk");
    ASSERT_EQ(calls[1].args.size(), 1u);
    EXPECT_EQ(std::get<std::string>(calls[1].args[0]), "banner");
}

TEST_F(JavaSideTest, RegisteredMethodGetsItsScriptedAnswerUnderTheExactKey) {
    java().registerStatic(kAds, "isAdOk", "(Ljava/lang/String;)Z",
                          [](const std::vector<JArg>& args) -> JResult { return std::get<std::string>(args[0]) == "video"; });
    EXPECT_TRUE(java().callStaticBool(kAds, "isAdOk", "(Ljava/lang/String;)Z", {std::string("video")}));
    EXPECT_FALSE(java().callStaticBool(kAds, "isAdOk", "(Ljava/lang/String;)Z", {std::string("banner")}));
    // Another signature or class is another method.
    EXPECT_FALSE(java().callStaticBool(kAds, "isAdOk", "()Z", {}));
    // Same name and signature under another class path: the handler registered for kAds must not
    // answer, even though "video" would make it return true.
    EXPECT_FALSE(java().callStaticBool("com/fennmoor/ads/Other", "isAdOk", "(Ljava/lang/String;)Z",
                                       {std::string("video")}));

    platform::StaticMethod info;
    // A lookup that succeeds is not logged, unlike one that fails. This is why five entries are
    // expected below and not six.
    ASSERT_TRUE(java().getStaticMethodInfo(info, kAds, "isAdOk", "(Ljava/lang/String;)Z"));
    EXPECT_TRUE(java().callStaticBool(info, {std::string("video")}));

    // Selects by method name alone, so the misses under another signature and another class are
    // included: two hits, two misses, then the hit through info.
    const auto calls = java().callsOf("isAdOk");
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_TRUE(calls[0].found);
    EXPECT_FALSE(calls[2].found);
    EXPECT_FALSE(calls[3].found);
    EXPECT_TRUE(calls[4].found);

    // Removal takes the same three-part key as registration, and the next call is back to the
    // default answer.
    java().unregisterStatic(kAds, "isAdOk", "(Ljava/lang/String;)Z");
    EXPECT_FALSE(java().callStaticBool(kAds, "isAdOk", "(Ljava/lang/String;)Z", {std::string("video")}));
}

TEST_F(JavaSideTest, MismatchesAreFlaggedAndAnswerTheDefault) {
    std::vector<JCall> flagged;
    // The handler is told of each flagged call as it happens, separately from the flag in the call
    // log; both are compared below.
    java().setMismatchHandler([&](const JCall& call) { flagged.push_back(call); });
    int handlerRuns = 0;
    // The signature asks for five arguments: a text, bytes and three ints.
    java().registerStatic("com/fennmoor/push/Notify", "addNoticfy", "(Ljava/lang/String;[BIII)V",
                          [&](const std::vector<JArg>&) -> JResult {
                              ++handlerRuns;
                              // monostate is the answer of a void method; any other kind would not
                              // fit the V in the signature.
                              return std::monostate{};
                          });
    // Registered as returning a text but answers the int 50, so the arguments fit and only the
    // result is wrong.
    java().registerStatic(kAds, "adsBannerHeight", "()Ljava/lang/String;",
                          [](const std::vector<JArg>&) -> JResult { return int32_t{50}; });  // wrong kind
    const std::vector<uint8_t> bytes{1, 2};
    // Each failing row departs from the first in one point, either the number of arguments or the
    // kind of one. No conversion is made: an int64_t of 1 does not pass for an int although its
    // value would fit.
    const struct {
        const char* what;
        std::vector<JArg> args;
        bool mismatch;
    } cases[] = {
        {"fits", {std::string("t"), bytes, int32_t{1}, int32_t{2}, int32_t{3}}, false},
        {"one argument short", {std::string("t"), bytes, int32_t{1}, int32_t{2}}, true},
        {"one too many", {std::string("t"), bytes, int32_t{1}, int32_t{2}, int32_t{3}, int32_t{4}}, true},
        {"long for int", {std::string("t"), bytes, int64_t{1}, int32_t{2}, int32_t{3}}, true},
        {"text for bytes", {std::string("t"), std::string("b"), int32_t{1}, int32_t{2}, int32_t{3}}, true},
    };
    for (const auto& c : cases) {
        flagged.clear();
        java().clearCalls();
        // handlerRuns keeps counting over all rows, while the two lists are emptied for each one,
        // so the check needs the difference.
        const int before = handlerRuns;
        java().callStaticVoid("com/fennmoor/push/Notify", "addNoticfy", "(Ljava/lang/String;[BIII)V", c.args);
        ASSERT_EQ(java().calls().size(), 1u) << c.what;
        EXPECT_EQ(java().calls()[0].mismatch, c.mismatch) << c.what;
        EXPECT_EQ(flagged.size(), c.mismatch ? 1u : 0u) << c.what;
        EXPECT_EQ(handlerRuns - before, c.mismatch ? 0 : 1) << c.what << ": a mismatched call never reaches the handler";
    }

    flagged.clear();
    // The caller gets an empty text and not "50": an answer of the wrong kind is dropped, not
    // converted.
    EXPECT_EQ(java().callStaticString(kAds, "adsBannerHeight", "()Ljava/lang/String;", {}), "");
    ASSERT_EQ(flagged.size(), 1u);
    // found and mismatch are separate flags. The method exists and was called, so found stays
    // true.
    EXPECT_TRUE(flagged[0].found);
    EXPECT_EQ(flagged[0].method, "adsBannerHeight");
}

TEST_F(JavaSideTest, ResetDropsMethodsAndCallsButKeepsTheBridgeSink) {
    java().registerStatic(kAds, "hideAds", "()V", [](const std::vector<JArg>&) -> JResult { return std::monostate{}; });
    java().callStaticVoid(kAds, "hideAds", "()V", {});
    java().reset();
    EXPECT_TRUE(java().calls().empty());
    EXPECT_FALSE(java().isRegistered(kAds, "hideAds", "()V"));
    // The message bridge sends its envelopes through this method, so dropping it with the others
    // would cut off outgoing messages after a reset. The name is matched as spelled,
    // RecieveCppMessage included.
    EXPECT_TRUE(java().isRegistered("com/easyndk/classes/AndroidNDKHelper", "RecieveCppMessage", "(Ljava/lang/String;)V"));
}

}  // namespace
}  // namespace engine::test
