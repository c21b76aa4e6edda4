// Tests of the social-network bridge: its bridge messages, the Java answers, the plugin callback and the observer list.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "App/Bridges/BridgeFixture.h"
#include "App/Bridges/FacebookMgr.h"
#include "platform/JavaSide.h"

namespace {

using bridge_test::BridgeEnv;
using engine::platform::JArg;
using engine::platform::JResult;
using engine::platform::JavaSide;

// Drives the social bridge from both ends. Actions are read back as outgoing bridge messages,
// while plugin callbacks enter through the native function and come out as Java calls and observer
// notices. The manager is a shared instance, so the fixture adds two recorders before a test and
// empties the observer list after it. Both recorders write to one vector, so a single event shows
// up there as two equal pairs. Whether someone is signed in is decided by the answer that the
// tests register for facebookIsLogin.
constexpr const char* kActivity = "com/tarnwick/pets/ggplay/AppActivity";
// One int followed by five strings, with no result; the six arguments checked further down follow
// this order.
constexpr const char* kPostSignature =
    "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

// Does not own the vector, which must outlive it. Several recorders may share one, and the pairs
// do not say which of them was told.
struct Recorder : Observer {
    explicit Recorder(std::vector<std::pair<int, int>>* into) : seen(into) {}
    void OnNotify(int code, int value) override { seen->emplace_back(code, value); }
    std::vector<std::pair<int, int>>* seen;
};

class SocialBridgeTest : public BridgeEnv {
protected:
    void SetUp() override {
        BridgeEnv::SetUp();
        fb().AddObserver(&first);
        fb().AddObserver(&second);
    }
    // The recorders are members of the fixture and die with it, so the manager must not keep their
    // addresses. Taking the front entry until none is left also clears nulls and repeated entries
    // that a test added.
    void TearDown() override {
        while (!fb().getObservers().empty()) fb().DelObserver(fb().getObservers().front());
        BridgeEnv::TearDown();
    }
    static FacebookMgr& fb() { return *FacebookMgr::GetInstance(); }
    // May be called again within a test: the newer answer replaces the older one. The flag is
    // captured by value because the handler outlives this call.
    void signedIn(bool yes) {
        JavaSide::getInstance().registerStatic(kActivity, "facebookIsLogin", "()Z", [yes](const std::vector<JArg>&) {
            return JResult(yes);
        });
    }
    // Declared ahead of the recorders that hold its address, so it is destroyed after them.
    std::vector<std::pair<int, int>> seen;
    Recorder first{&seen};
    Recorder second{&seen};
};

TEST_F(SocialBridgeTest, ActionsSendTheirMessagesWithoutParametersAndSignOutTellsEveryObserver) {
    fb().Login();
    fb().inviteFriend();
    fb().Logout();
    const auto sent = fake().outgoing();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].name, "facebookLogin");
    EXPECT_EQ(sent[1].name, "inviteFriend");
    EXPECT_EQ(sent[2].name, "facebookLogout");
    for (const auto& m : sent) EXPECT_EQ(m.params, "") << m.name;
    // Nobody was signed in: the observers still hear the sign-out.
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{3, 0}, {3, 0}}));
}

TEST_F(SocialBridgeTest, CallbacksPostOrRequestOnlyWhenSignedInAndAlwaysReachTheObservers) {
    struct Row {
        const char* what;
        bool signedIn;
        int code;
        const char* method;  // the plugin call made, "" for none
    };
    // Code 1 leads to postStatus and code 2 to sendRequests, each only when signed in; codes 0 and
    // 9 make neither call. The observers get the code with value 0 in every row.
    const std::vector<Row> rows = {
        {"status while signed out", false, 1, ""}, {"requests while signed out", false, 2, ""},
        {"status", true, 1, "postStatus"},         {"requests", true, 2, "sendRequests"},
        {"sign-in finished", true, 0, ""},         {"unknown code", true, 9, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        signedIn(row.signedIn);
        JavaSide::getInstance().clearCalls();
        seen.clear();
        // The unknown code also passes a null text, so that row covers both cases at once.
        Java_org_FBPlugin_FacebookConnectPlugin_nativeCallback(row.code, row.code == 9 ? nullptr : "text");
        EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{row.code, 0}, {row.code, 0}}));
        for (const char* method : {"postStatus", "sendRequests"}) {
            const auto calls = JavaSide::getInstance().callsOf(method);
            EXPECT_EQ(calls.size(), std::string(row.method) == method ? 1u : 0u) << method;
        }
    }
    // The last row left the sign-in answer at true, which the two callbacks below rely on to make
    // their Java calls.
    JavaSide::getInstance().clearCalls();
    Java_org_FBPlugin_FacebookConnectPlugin_nativeCallback(1, nullptr);
    const auto post = JavaSide::getInstance().callsOf("postStatus");
    ASSERT_EQ(post.size(), 1u);
    EXPECT_EQ(post[0].classPath, "org/FBPlugin/FacebookPostPlugin");
    EXPECT_EQ(post[0].signature, kPostSignature);
    ASSERT_EQ(post[0].args.size(), 6u);
    // Reading a variant with std::get throws when it holds another type, so these lines check the
    // argument types too.
    EXPECT_EQ(std::get<int32_t>(post[0].args[0]), 6);
    EXPECT_EQ(std::get<std::string>(post[0].args[1]), "Name");
    EXPECT_EQ(std::get<std::string>(post[0].args[2]), "Caption");
    EXPECT_EQ(std::get<std::string>(post[0].args[3]), "Desc");
    EXPECT_FALSE(std::get<std::string>(post[0].args[4]).empty());
    EXPECT_EQ(std::get<std::string>(post[0].args[5]), "");
    Java_org_FBPlugin_FacebookConnectPlugin_nativeCallback(2, "");
    const auto requests = JavaSide::getInstance().callsOf("sendRequests");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].classPath, "org/FBPlugin/FacebookSendRequestsPlugin");
    EXPECT_EQ(requests[0].signature, "(I)V");
    EXPECT_EQ(requests[0].args, std::vector<JArg>{int32_t{7}});
}

TEST_F(SocialBridgeTest, ObserversAreToldInOrderAndRemovedByFirstOccurrence) {
    std::vector<std::pair<int, int>> other;
    Recorder third{&other};
    fb().AddObserver(&third);
    fb().AddObserver(nullptr);
    // The list is now first, second, third, null, first. One response therefore gives three pairs
    // in the shared vector and one in the other, with the null entry passed over.
    fb().AddObserver(&first);  // twice: told twice
    fb().OnGetResponse(0, "x");
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(other.size(), 1u);
    // Takes out only the entry at the front; the second registration of the same observer stays at
    // the end.
    fb().DelObserver(&first);
    EXPECT_EQ(fb().getObservers(), (std::vector<Observer*>{&second, &third, nullptr, &first}));
    // This observer is local to the test, so it has to leave the list before the test returns.
    fb().DelObserver(&third);
    fb().DelObserver(&third);  // not listed any more: nothing
    EXPECT_EQ(fb().getObservers(), (std::vector<Observer*>{&second, nullptr, &first}));
}

TEST_F(SocialBridgeTest, AnswersOfTheJavaSideAndTheirDefaultsWhenItLacksTheMethods) {
    // With no Java methods registered the answers fall back to false and empty strings. The same
    // manager gives the real values once the methods exist, so these defaults are not remembered.
    EXPECT_FALSE(fb().IsLogin());
    EXPECT_EQ(fb().getMyselfUserId(), "");
    EXPECT_EQ(fb().GetMyselfToken(), "");
    JavaSide& java = JavaSide::getInstance();
    signedIn(true);
    java.registerStatic(kActivity, "facebookUserId", "()Ljava/lang/String;",
                        [](const std::vector<JArg>&) { return JResult(std::string("fb-1")); });
    java.registerStatic(kActivity, "facebookToken", "()Ljava/lang/String;",
                        [](const std::vector<JArg>&) { return JResult(std::string("tok")); });
    EXPECT_TRUE(fb().IsLogin());
    EXPECT_EQ(fb().getMyselfUserId(), "fb-1");
    EXPECT_EQ(fb().GetMyselfToken(), "tok");
}

}  // namespace
