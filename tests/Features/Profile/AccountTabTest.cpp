// The social account tab: the four account-service exchanges byte by byte, the views, binding, switching over, logging out and the tab's end.
#include "ProfileTabsFixture.h"

#include "App/Bridges/FacebookMgr.h"
#include "App/Bridges/OSInfo.h"
#include "App/LogoScene.h"
#include "Features/Profile/PetInfoAccount.h"
#include "UI/ButtonNormal.h"
#include "UI/CommonDialog.h"
#include "UI/HeadSprite.h"
#include "UI/LabelEx.h"
#include "engine/base/Containers.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "platform/FakeJavaSide.h"
#include "platform/JavaSide.h"
#include "platform/MessageBridge.h"

namespace profile_test {
namespace {

using engine::Color3B;
using engine::platform::JArg;
using engine::platform::JavaSide;
using engine::platform::JResult;

// JNI class name under which the fake Java side registers the static methods below. A call is
// answered only when class, method name and signature all match the registration.
constexpr const char* kActivity = "com/tarnwick/pets/ggplay/AppActivity";
// Twelve digits, longer than the eight that avatarNumber() keeps, so a shortened id in a request
// body would show up as a mismatch.
constexpr const char* kSocialId = "100012345678";
// The plus and slash show that the token enters the JSON unchanged. The body is Base64 of the
// whole JSON, so nothing inside it is escaped separately.
constexpr const char* kToken = "tok+en/1";
constexpr const char* kSession = "s3ss&on";
constexpr const char* kDevice = "dev-1";

// Drives one PetInfoAccount against fakes: registered Java methods answer its sign-in questions,
// and the fake HTTP transport holds its requests until answerLast() completes them. Nothing is
// answered on its own, so a test can inspect the tab while a request is still out. The test holds
// its own reference to the tab, which therefore outlives removal from the scene and must be
// released exactly once.
class AccountTabTest : public ProfileTabsTest {
protected:
    // The base fixture comes first, because the rest writes into singletons it may prepare. The
    // defaults are a signed-in user on a non-store channel; a test that needs something else
    // overrides it before open(), since the tab sends its query within the first frame.
    void SetUp() override {
        ProfileTabsTest::SetUp();
        session();
        channel("google_paly");
        signedIn(true);
        socialUser(kSocialId);
        JavaSide::getInstance().registerStatic(kActivity, "facebookToken", "()Ljava/lang/String;",
                                               [](const std::vector<JArg>&) { return JResult(std::string(kToken)); });
    }
    void TearDown() override {
        // Gives back the reference taken in open(). Tests that release the tab themselves must
        // either open another or clear the pointer, or this would be one release too many.
        if (_tab != nullptr) _tab->release();
        _tab = nullptr;
        // OSInfo is shared by the whole process, so the store channel set by one test would
        // otherwise still be in force for the next.
        channel("google_paly");
        ProfileTabsTest::TearDown();
    }
    /** The login's session values (a restart at the logo scene clears them). */
    static void session() {
        ScDataManager* keeper = ScDataManager::getInstance();
        keeper->setRealmID(7);
        keeper->setUid(kUid);
        keeper->setSession(kSession);
        keeper->setUdid(kDevice);
    }
    // The channel reaches OSInfo the way a device report does, as a dictionary with a "channel"
    // entry, so the tab's own channel check is exercised.
    static void channel(const std::string& name) {
        auto* report = engine::Dictionary::create();
        report->setObject(engine::String::create(name), "channel");
        OSInfo::getInstance()->setData(report);
    }
    // Registering again replaces the earlier answer, which lets a test change the sign-in state
    // while a tab is open. The value is captured by copy because the handler runs long after this
    // call has returned.
    static void signedIn(bool yes) {
        JavaSide::getInstance().registerStatic(kActivity, "facebookIsLogin", "()Z",
                                               [yes](const std::vector<JArg>&) { return JResult(yes); });
    }
    static void socialUser(const std::string& id) {
        JavaSide::getInstance().registerStatic(kActivity, "facebookUserId", "()Ljava/lang/String;",
                                               [id](const std::vector<JArg>&) { return JResult(id); });
    }
    /** Makes the tab on the scene (kept by the test) and lets its query go out. */
    PetInfoAccount* open() {
        // The pointer is overwritten without a release, so a test that opens several tabs in a
        // loop has to release the previous one first.
        _tab = PetInfoAccount::createAccount();
        EXPECT_NE(_tab, nullptr);
        if (_tab == nullptr) return nullptr;
        _tab->retain();
        engine::Director::getInstance()->getRunningScene()->addChild(_tab);
        // One frame is enough for the query to reach the transport. It stays pending there, so a
        // caller of open() sees the tab still waiting.
        frames().step();
        return _tab;
    }
    /** Makes the tab and answers its query. */
    PetInfoAccount* openWith(const std::string& answer) {
        // An empty answer is the usual way to get an unbound tab. A null tab is passed back
        // unanswered for the caller to check.
        PetInfoAccount* tab = open();
        if (tab != nullptr) answerLast(answer);
        return tab;
    }
    /** The account-service requests so far, in order. */
    static std::vector<engine::FakeHttpTransport::Recorded> service() {
        // Filters by address prefix, so requests to other hosts do not disturb the counts. The
        // list is never cleared here and grows over all passes of a loop, which is why tests
        // compare with an earlier size or look at back().
        std::vector<engine::FakeHttpTransport::Recorded> out;
        for (const auto& r : engine::test::fakeHttp().requests()) {
            if (r.url.rfind("http://acc.example/", 0) == 0) out.push_back(r);
        }
        return out;
    }
    /** Answers the newest pending account-service request and lets the answer arrive. */
    void answerLast(const std::string& body) {
        const auto& all = engine::test::fakeHttp().requests();
        // Each match overwrites the index, so the last pending account-service request wins. After
        // a query and a bind have both gone out unanswered, for instance, the bind is the one
        // completed.
        for (std::size_t i : engine::test::fakeHttp().pending()) {
            if (all[i].url.rfind("http://acc.example/", 0) == 0) _lastPending = i;
        }
        // A failed ASSERT in a helper leaves only the helper: the calling test goes on and fails
        // at its own expectations.
        ASSERT_TRUE(engine::test::fakeHttp().complete(_lastPending, 200, body));
        // The answer is handled on later frames, so callers may check the tab's reaction directly
        // after this call, but anything that takes longer than 0.2 s needs more frames.
        frames().runFor(0.2);
    }
    static std::string url(const std::string& type) {
        return "http://acc.example/" + type + "?r=7&u=555&k=" + std::string(kSession);
    }
    static std::string sent(const std::string& json) { return "text=" + b64(json); }
    static std::string bodyOf(const engine::FakeHttpTransport::Recorded& r) { return std::string(r.body.begin(), r.body.end()); }
    static ButtonNormal* mainButton(PetInfoAccount* tab) {
        return dynamic_cast<ButtonNormal*>(tab->getChildByName(PetInfoAccount::kMainButtonName));
    }
    // The avatar node exists only in the bound view, so its presence tells the two views apart.
    static bool bound(PetInfoAccount* tab) { return tab->getChildByName(PetInfoAccount::kAvatarName) != nullptr; }
    // Looks at direct children only, which is where the logo layer sits in its scene. A null scene
    // counts as not holding it.
    static bool holdsLogo(const engine::Scene* s) {
        if (s == nullptr) return false;
        for (engine::Node* child : s->getChildren()) {
            if (dynamic_cast<LogoScene*>(child) != nullptr) return true;
        }
        return false;
    }
    // The 0.1 s after the touch lets the button's callback run and any request it makes reach the
    // transport, so tests can count requests straight after a tap.
    void tap(engine::Node* node) {
        touches.tap(engine::test::Touches::centreOf(node));
        frames().runFor(0.1);
    }
    /** Binds from a tab found unbound and answers the binding. */
    PetInfoAccount* bindWith(const std::string& answer, const std::string& query = "") {
        PetInfoAccount* tab = openWith(query);
        if (tab == nullptr) return nullptr;
        tab->OnNotify(FacebookMgr::kSignedIn, 0);
        frames().runFor(0.5);
        answerLast(answer);
        frames().runFor(0.5);
        return tab;
    }
    /** Expects a restart: every window gone and the logo scene running after a frame. */
    void expectRestart(engine::Scene* old) {
        EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 0);
        frames().step();
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        EXPECT_NE(running, old);
        EXPECT_TRUE(holdsLogo(running));
    }

    PetInfoAccount* _tab = nullptr;
    // Index into the transport's full request list, not into the list service() returns.
    std::size_t _lastPending = 0;
};

TEST_F(AccountTabTest, TheFourExchangesGoOutByteByByte) {
    PetInfoAccount* tab = open();
    ASSERT_NE(tab, nullptr);
    // None of the requests is answered, so the tab is asked for the next exchange while earlier
    // ones are pending. The frame after each step sends it before the next is made and so fixes
    // the order compared below.
    tab->OnNotify(FacebookMgr::kSignedIn, 0);
    frames().step();
    tab->goOtherAccount();
    frames().step();
    tab->logoutSend();
    frames().step();
    const std::string chuid = kSocialId;
    const std::string token = kToken;
    // The bodies are compared as whole strings, so the order of the JSON fields counts too. The
    // bind body, for example, is "text=" plus the Base64 of
    // {"type":1,"chuid":"100012345678","token":"tok+en/1"}. Only login carries both the device and
    // the social account; logout names the device alone.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {url("bindinfo"), sent(R"({"type":1})")},
        {url("bind"), sent(R"({"type":1,"chuid":")" + chuid + R"(","token":")" + token + R"("})")},
        {url("login"), sent(R"({"type":1,"udid":"dev-1","chuid":")" + chuid + R"(","token":")" + token + R"("})")},
        {url("logout"), sent(R"({"udid":"dev-1"})")},
    };
    const auto requests = service();
    ASSERT_EQ(requests.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(requests[i].method, "POST");
        EXPECT_EQ(requests[i].url, expected[i].first);
        EXPECT_EQ(bodyOf(requests[i]), expected[i].second);
    }
}

// Two independent choices are checked: the answer's state decides between bound and unbound view,
// and the Java side's sign-in decides the caption of a bound one. State must be a JSON number
// above zero in these cases; the string "1", a missing state or undecodable text all end in the
// unbound view.
TEST_F(AccountTabTest, TheQueryAnswerChoosesTheView) {
    struct Case {
        const char* what;
        std::string answer;
        bool signedInNow;
        bool isBound;
        const char* caption;
    };
    const std::vector<Case> cases = {
        {"empty", "", true, false, "Log in"},
        {"state 0", b64(R"({"state":0,"username":"Bob","chuid":"1"})"), true, false, "Log in"},
        {"no state", b64(R"({"username":"Bob","chuid":"1"})"), true, false, "Log in"},
        {"state of another kind", b64(R"({"state":"1","username":"Bob","chuid":"1"})"), true, false, "Log in"},
        {"not Base64", R"({"state":1})", true, false, "Log in"},
        {"bound, signed in", b64(R"({"state":1,"username":"Bob","chuid":"87654321"})"), true, true, "Log out"},
        {"bound, signed out", b64(R"({"state":2,"username":"Bob","chuid":"87654321"})"), false, true, "Log in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the tab is made, because the caption is chosen when the answer builds the
        // view.
        signedIn(c.signedInNow);
        // The previous pass took the tab off the scene but kept the test's reference; it is
        // dropped here, and the last one in TearDown().
        if (_tab != nullptr) _tab->release();
        PetInfoAccount* tab = openWith(c.answer);
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->getChildByName(PetInfoAccount::kSpinnerName), nullptr);
        ASSERT_NE(mainButton(tab), nullptr);
        EXPECT_EQ(mainButton(tab)->getText(), c.caption);
        EXPECT_EQ(bound(tab), c.isBound);
        // The tab remembers what the query said as 1 or -1, and a later bind answer of state 2
        // acts on it.
        EXPECT_EQ(tab->getBoundAtOpen(), c.isBound ? 1 : -1);
        EXPECT_NE(tab->getChildByName(PetInfoAccount::kHelpButtonName), nullptr);
        if (c.isBound) {
            EXPECT_EQ(labelText(tab->getChildByName(PetInfoAccount::kUserName)), "Bob");
            auto* avatar = dynamic_cast<HeadSprite*>(tab->getChildByName(PetInfoAccount::kAvatarName));
            ASSERT_NE(avatar, nullptr);
            // The id has exactly eight digits, so cutting it to its last eight leaves it whole.
            EXPECT_EQ(avatar->getUid(), "87654321");
        }
        _tab->removeFromParent();
    }
}

// The number is made from the last eight digits: 123456789 gives 23456789, and 100012345678 gives
// 12345678. Text that is no number, or empty, gives 0. The address takes the full id instead,
// percent-encoded in place of <$1>, so "a&x=/" becomes a%26x%3D%2F and cannot break the path.
TEST_F(AccountTabTest, TheSocialIdGivesTheAvatarNumberAndGoesEncodedIntoTheAddress) {
    EXPECT_EQ(PetInfoAccount::avatarAddress("5"), "") << "no template: the avatar is looked up, not downloaded";
    globals(R"("GLOBAL_USER_DEFAULT_PHOTO":"[0]","GLOBAL_CHANNEL_FACEBOOK_PHOTO_URL":"http://pic.example/<$1>/p.jpg")");
    // The address check above has to run before this reload, while there is still no template.
    ScDataManager::getInstance()->reLoadALLSC();
    const struct {
        const char* id;
        long long number;
        const char* address;
    } cases[] = {
        {"100012345678", 12345678, "http://pic.example/100012345678/p.jpg"},
        {"87654321", 87654321, "http://pic.example/87654321/p.jpg"},
        {"123456789", 23456789, "http://pic.example/123456789/p.jpg"},
        {"a&x=/", 0, "http://pic.example/a%26x%3D%2F/p.jpg"},
        {"", 0, "http://pic.example//p.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(PetInfoAccount::avatarNumber(c.id), c.number);
        EXPECT_EQ(PetInfoAccount::avatarAddress(c.id), c.address);
    }
}

TEST_F(AccountTabTest, OnTheStoreChannelNothingIsSentAndLogoutSwitchesTheStoreAccount) {
    // Must precede open(): on this channel the tab builds its view at once from the names stored
    // in OSInfo and sends no query.
    channel(PetInfoAccount::kStoreChannel);
    OSInfo::getInstance()->setUsername_Channel("Store Sam");
    OSInfo::getInstance()->setChuid_Channel("360-77");
    PetInfoAccount* tab = open();
    ASSERT_NE(tab, nullptr);
    // Half a second gives a query, if there were one, ample time to show up before the list is
    // expected to be empty.
    frames().runFor(0.5);
    EXPECT_TRUE(service().empty());
    EXPECT_EQ(labelText(tab->getChildByName(PetInfoAccount::kUserName)), "Store Sam");
    ASSERT_NE(mainButton(tab), nullptr);
    EXPECT_EQ(mainButton(tab)->getText(), "Log out");
    EXPECT_EQ(tab->getChildByName(PetInfoAccount::kHelpButtonName), nullptr);
    // Forgets the calls made while the tab was opened, so a switchAccount found below can only
    // come from the logout button.
    JavaSide::getInstance().clearCalls();
    tab->btnLogoutCallBack();
    frames().runFor(0.5);
    bool switched = false;
    for (const auto& call : JavaSide::getInstance().calls()) switched = switched || call.method == "switchAccount";
    EXPECT_TRUE(switched);
    EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 0) << "no dialog";
    EXPECT_TRUE(service().empty());
}

TEST_F(AccountTabTest, TheHelpButtonOpensFaqForty) {
    PetInfoAccount* tab = openWith("");
    ASSERT_NE(tab, nullptr);
    engine::platform::FakeJavaSide::getInstance().clearOutgoing();
    tap(tab->getChildByName(PetInfoAccount::kHelpButtonName));
    const auto calls = engine::platform::FakeJavaSide::getInstance().outgoingNamed("HelpshiftCall");
    ASSERT_EQ(calls.size(), 1u);
    // The FAQ number travels as a JSON string, so the quotes around 40 are part of the check.
    EXPECT_NE(calls[0].params.find("\"showSingleFAQ\":\"40\""), std::string::npos) << calls[0].params;
}

TEST_F(AccountTabTest, ALoginNoticeWhileNotSignedInToastsTheFailureAndSendsNothing) {
    PetInfoAccount* tab = openWith("");
    ASSERT_NE(tab, nullptr);
    // Changed only after the tab is open: the notice alone is not believed, and the tab asks the
    // Java side again before it binds.
    signedIn(false);
    tab->OnNotify(FacebookMgr::kSignedIn, 0);
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"Bind failed"});
    EXPECT_EQ(lastToastColour(), Color3B(255, 0, 0));
    // A bind request would leave on this frame, so the count is taken after it and not straight
    // after the notice.
    frames().step();
    EXPECT_EQ(service().size(), 1u) << "only the query";
    EXPECT_EQ(tab->getDialog(), nullptr);
}

TEST_F(AccountTabTest, TheBridgesLoginMessageBindsAndTheLoginButtonSignsInAfresh) {
    PetInfoAccount* tab = openWith("");
    ASSERT_NE(tab, nullptr);
    // Goes through the message bridge, which proves that the tab has registered itself for this
    // message; the other tests call OnNotify() instead.
    EXPECT_TRUE(engine::platform::NDKHelper::deliver("LoginOK", nullptr));
    frames().step();
    ASSERT_EQ(service().size(), 2u);
    EXPECT_EQ(service()[1].url, url("bind"));
    ASSERT_NE(tab->getDialog(), nullptr);
    // The wait dialog cannot be dismissed while the bind is pending. Its button appears once the
    // bind has succeeded.
    EXPECT_FALSE(tab->getDialog()->getLeftButton()->isVisible());

    engine::platform::FakeJavaSide::getInstance().clearOutgoing();
    tab->btnLoginClickCallBack();
    const auto sentNames = engine::platform::FakeJavaSide::getInstance().outgoing();
    // The old sign-in is dropped before the new one is asked for, so the order of the two messages
    // matters. No frame runs in between: both are out, and the view is rebuilt, when the callback
    // returns.
    ASSERT_EQ(sentNames.size(), 2u);
    EXPECT_EQ(sentNames[0].name, "facebookLogout");
    EXPECT_EQ(sentNames[1].name, "facebookLogin");
    EXPECT_EQ(mainButton(tab)->getText(), "Log in") << "the sign-out rebuilt the unbound view";
}

TEST_F(AccountTabTest, AnEmptyBindAnswerShowsTheFailureLabelWhoseTouchBindsAgain) {
    PetInfoAccount* tab = bindWith("");
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->getDialog(), nullptr);
    EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 0);
    engine::Node* failed = tab->getChildByName(PetInfoAccount::kFailedName);
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(labelText(failed), "No data");
    // The failure label replaces the whole view, main and help buttons included, which leaves the
    // touch on it as the way to go on.
    EXPECT_EQ(tab->getChildrenCount(), 1);
    const std::size_t before = service().size();
    tap(failed);
    // The touch removes the label and sends a fresh bind, so a second failure starts again from a
    // clean tab.
    EXPECT_EQ(tab->getChildByName(PetInfoAccount::kFailedName), nullptr);
    ASSERT_EQ(service().size(), before + 1);
    EXPECT_EQ(service().back().url, url("bind"));
}

TEST_F(AccountTabTest, ASuccessfulBindShowsTheBoundViewAndItsButtonRestarts) {
    // The bind answer's name is Base64 text and this view shows it undecoded, unlike the switch
    // warning, which decodes it.
    const std::string name = b64("Bob");
    PetInfoAccount* tab = bindWith(b64(R"({"state":1,"username":")" + name + R"("})"));
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->getBindState(), 1);
    EXPECT_TRUE(bound(tab));
    EXPECT_EQ(labelText(tab->getChildByName(PetInfoAccount::kUserName)), name) << "shown as received";
    EXPECT_EQ(mainButton(tab)->getText(), "Log out");
    CommonDialog* wait = tab->getDialog();
    ASSERT_NE(wait, nullptr);
    // The same dialog that showed the waiting spinner now carries the result: spinner removed,
    // text changed, button shown. The restart waits for that button.
    EXPECT_TRUE(wait->getLeftButton()->isVisible());
    EXPECT_EQ(wait->getTextLabel()->getString(), "Bound, restart");
    EXPECT_EQ(wait->getContent()->getChildByName(PetInfoAccount::kSpinnerName), nullptr);
    engine::Scene* old = scene();
    // Keeps the old scene alive for the address comparison in expectRestart(); balanced by the
    // release below.
    old->retain();
    tap(wait->getLeftButton());
    expectRestart(old);
    old->release();
}

// State 2 always empties the tab and drops its dialog. Whether the other windows close too depends
// on the query at opening, so both starts are played with the same bind answer.
TEST_F(AccountTabTest, StateTwoEmptiesTheTabAndClosesEveryWindowWhenItWasBoundAtOpening) {
    for (bool boundFirst : {false, true}) {
        SCOPED_TRACE(boundFirst);
        if (_tab != nullptr) _tab->release();
        PetInfoAccount* tab = openWith(boundFirst ? b64(R"({"state":1,"username":"Bob","chuid":"5"})") : "");
        ASSERT_NE(tab, nullptr);
        tab->OnNotify(FacebookMgr::kSignedIn, 0);
        // An unrelated window, opened so that closing every window can be told from closing just
        // the tab's dialog.
        BaseWindow* other = BaseWindow::create(DataDef::smallNormalWindow, true);
        ASSERT_NE(other, nullptr);
        other->addAtSceneCenter(false, false);
        frames().runFor(0.5);
        answerLast(b64(R"({"state":2})"));  // and 0.2 s
        EXPECT_EQ(tab->getChildrenCount(), 0);
        EXPECT_EQ(tab->getDialog(), nullptr);
        EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 1) << "the other window, for now";
        // The closing of all windows is delayed: at the first count the other window is still
        // there, and 0.2 s later it is gone if the tab was bound at opening.
        frames().runFor(0.2);
        EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), boundFirst ? 0 : 1);
        // In the unbound pass the extra window is still open and would spoil the next counts.
        closeAllWindows();
        _tab->removeFromParent();
    }
}

TEST_F(AccountTabTest, StateZeroOpensTheSwitchWarningWhoseOkLogsInToTheOtherAccount) {
    const int exp = 150;
    PetInfoAccount* tab = bindWith(b64(R"({"state":0,"username":")" + b64("Bob") + R"(","exp":150})"));
    ASSERT_NE(tab, nullptr);
    EXPECT_FALSE(bound(tab));
    EXPECT_EQ(mainButton(tab)->getText(), "Log in");
    CommonDialog* warning = tab->getDialog();
    ASSERT_NE(warning, nullptr);
    ASSERT_NE(warning->getWarningLabel(), nullptr);
    // The name is decoded from Base64 here, and the level is computed from the answer's experience
    // with the same getLevel() the game uses, so the test does not depend on the level table.
    EXPECT_EQ(labelText(warning->getWarningLabel()), "Bob (Lv." + std::to_string(myAccount->getLevel(exp)) + ")");
    EXPECT_EQ(warning->getWarningLabel()->getColor(), Color3B(61, 146, 173));
    EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 1) << "the wait dialog closed";

    struct Case {
        const char* what;
        std::string answer;
    };
    // Three kinds of refusal: a proper answer with state 0, no answer at all, and Base64 that
    // decodes to broken JSON. Each must leave the same dialog usable, which is why the loop taps
    // it again and again.
    const std::vector<Case> refused = {{"state 0", b64(R"({"state":0})")}, {"empty", ""}, {"not JSON", b64("{")}};
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        const std::size_t before = service().size();
        tap(warning->getRightButton());
        ASSERT_EQ(service().size(), before + 1);
        EXPECT_EQ(service().back().url, url("login"));
        // Both buttons are hidden while the login is pending, so the request cannot be sent twice
        // or cancelled halfway.
        EXPECT_FALSE(warning->getRightButton()->isVisible());
        EXPECT_FALSE(warning->getLeftButton()->isVisible());
        EXPECT_NE(warning->getContent()->getChildByName(PetInfoAccount::kSpinnerName), nullptr);
        answerLast(c.answer);
        EXPECT_TRUE(warning->getRightButton()->isVisible());
        EXPECT_TRUE(warning->getLeftButton()->isVisible());
        EXPECT_EQ(warning->getContent()->getChildByName(PetInfoAccount::kSpinnerName), nullptr);
    }
    tap(warning->getRightButton());
    engine::Scene* old = scene();
    old->retain();
    answerLast(b64(R"({"state":1})"));
    // No extra frame is needed, since answerLast() has already run 0.2 s, enough for the restart
    // and the scene change.
    EXPECT_TRUE(holdsLogo(engine::Director::getInstance()->getRunningScene()));
    EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 0);
    old->release();
}

TEST_F(AccountTabTest, TheSwitchWarningsCancelClosesIt) {
    PetInfoAccount* tab = bindWith(b64(R"({"state":0,"username":"Qm9i"})"));
    ASSERT_NE(tab, nullptr);
    ASSERT_NE(tab->getDialog(), nullptr);
    tap(tab->getDialog()->getLeftButton());
    // Gives the dialog time to finish closing before the windows are counted.
    frames().runFor(0.5);
    EXPECT_EQ(tab->getDialog(), nullptr);
    EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 0);
}

TEST_F(AccountTabTest, AnyOtherBindStateToastsTheFailure) {
    // An unknown number, a missing state, a state of the wrong kind and a JSON array instead of an
    // object. All of them are told apart from an empty answer, which shows the failure label and
    // no toast text is expected there.
    for (const char* answer : {R"({"state":5})", R"({"username":"Bob"})", R"({"state":"1"})", "[1]"}) {
        SCOPED_TRACE(answer);
        // The toasts are compared as a whole list of one, so those of the previous pass must be
        // gone.
        ClewFont::getInstance()->reset();
        if (_tab != nullptr) _tab->release();
        PetInfoAccount* tab = bindWith(b64(answer));
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(toastTexts(), std::vector<std::string>{"Bind failed"});
        EXPECT_EQ(lastToastColour(), Color3B(255, 0, 0));
        EXPECT_EQ(tab->getDialog(), nullptr);
        frames().runFor(0.5);
        EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 0);
        _tab->removeFromParent();
    }
}

TEST_F(AccountTabTest, TheLogoutWarningLogsOutAndRestartsWhateverTheAnswer) {
    // An empty, an undecodable and a Base64 answer must all lead to the same end: logging out does
    // not depend on what the service says.
    for (const char* answer : {"", "garbage", "eyJzdGF0ZSI6MX0="}) {
        SCOPED_TRACE(answer);
        // The restart at the end of the previous pass cleared these values, and the request
        // address is built from them.
        session();
        signedIn(true);
        if (_tab != nullptr) _tab->release();
        PetInfoAccount* tab = openWith(b64(R"({"state":1,"username":"Bob","chuid":"5"})"));
        ASSERT_NE(tab, nullptr);
        tap(mainButton(tab));
        frames().runFor(0.5);
        CommonDialog* warning = tab->getDialog();
        ASSERT_NE(warning, nullptr);
        // Cleared before the confirmation, so the single facebookLogout counted below belongs to
        // this logout.
        engine::platform::FakeJavaSide::getInstance().clearOutgoing();
        tap(warning->getRightButton());
        ASSERT_FALSE(service().empty());
        EXPECT_EQ(service().back().url, url("logout"));
        EXPECT_FALSE(warning->getRightButton()->isVisible());
        engine::Scene* old = engine::Director::getInstance()->getRunningScene();
        old->retain();
        answerLast(answer);
        EXPECT_EQ(engine::platform::FakeJavaSide::getInstance().outgoingNamed("facebookLogout").size(), 1u);
        EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 0);
        EXPECT_TRUE(holdsLogo(engine::Director::getInstance()->getRunningScene()));
        old->release();
        // The pass ends on the logo scene; leaving it gives the next tab an ordinary scene to be
        // added to.
        leaveForEmptyScene();
    }
}

TEST_F(AccountTabTest, TheLogoutWarningsCancelOnlyClosesIt) {
    PetInfoAccount* tab = openWith(b64(R"({"state":1,"username":"Bob","chuid":"5"})"));
    ASSERT_NE(tab, nullptr);
    tab->btnLogoutCallBack();
    frames().runFor(0.5);
    ASSERT_NE(tab->getDialog(), nullptr);
    // Counted after the dialog has opened, so the check covers exactly what the cancel button
    // does.
    const std::size_t before = service().size();
    tap(tab->getDialog()->getLeftButton());
    frames().runFor(0.5);
    EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 0);
    EXPECT_EQ(service().size(), before);
}

TEST_F(AccountTabTest, ASignOutNoticeRebuildsTheUnboundView) {
    PetInfoAccount* tab = openWith(b64(R"({"state":1,"username":"Bob","chuid":"5"})"));
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(bound(tab));
    // The rebuild happens inside the call, so the new view is checked without running a frame.
    tab->OnNotify(FacebookMgr::kSignedOut, 0);
    EXPECT_FALSE(bound(tab));
    EXPECT_EQ(mainButton(tab)->getText(), "Log in");
    EXPECT_NE(tab->getChildByName(PetInfoAccount::kHelpButtonName), nullptr);
}

TEST_F(AccountTabTest, ADestroyedTabIsForgottenByTheSignInTheServiceAndTheBridge) {
    PetInfoAccount* tab = open();
    ASSERT_NE(tab, nullptr);
    // Held as a reference so that the second search below sees the list as it is after the tab is
    // gone.
    const auto& observers = FacebookMgr::GetInstance()->getObservers();
    EXPECT_NE(std::find(observers.begin(), observers.end(), static_cast<Observer*>(tab)), observers.end());
    EXPECT_TRUE(engine::platform::NDKHelper::hasSelector("LoginOK"));
    tab->removeFromParent();
    // With the parent's reference gone as well, dropping the test's own one lets the tab be
    // destroyed, which is when it must unregister. The pointer is then cleared so that TearDown()
    // does not release it again.
    _tab->release();
    _tab = nullptr;
    frames().step();
    EXPECT_EQ(std::find(observers.begin(), observers.end(), static_cast<Observer*>(tab)), observers.end());
    EXPECT_FALSE(engine::platform::NDKHelper::hasSelector("LoginOK"));
    // The query's late answer reaches nobody.
    answerLast(b64(R"({"state":1,"username":"Bob","chuid":"5"})"));
    EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 0);
}

}  // namespace
}  // namespace profile_test
