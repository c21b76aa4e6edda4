// The visit display through its touch entries: the game-function gates, the feed relation, the friend request, the signature and the side buttons, the windows, the tutorial display and the chat ticker.
#include "VisitFixture.h"

#include "Features/Arena/TableWindow.h"
#include "Features/Profile/PetPartnerManeger.h"
#include "Features/Shop/VipUi.h"
#include "Features/Social/ActiveUserLayer.h"
#include "Features/Social/ChatClewFont.h"
#include "Features/Social/ChatData.h"
#include "Features/Social/ChatDataInfo.h"
#include "Features/Social/ChatLayer.h"
#include "Features/Social/HelpFeedUI.h"
#include "Features/Social/SnsMainUI.h"
#include "Foundation/ScaleFactor.h"
#include "Model/SayInfoManager.h"
#include "UI/ButtonNormal.h"

#include "support/guide/GuideSteps.h"

#include <functional>

namespace visit_test {
namespace {

using engine::test::Touches;

// Drives one VisitUI at a time the way a player would, tapping its buttons and then checking the
// window on top, the toasts shown or the bodies the test server received. Set-up fills the global
// visitAccount, showUI builds a display from it, tap delivers the touch and steps a frame, and
// dropUI clears windows and display before the next case. The looping tests rely on that clearing,
// because windows and account data are shared between their rounds. The tutorial test alone takes
// its display from a VisitScene, since it checks what a real arrival shows.
class VisitUITest : public VisitTest {
public:
    using VisitTest::server;

protected:
    void SetUp() override {
        VisitTest::SetUp();
        visitedAccount();
    }
    // The display goes before the base fixture is torn down, because dropUI still closes windows
    // and steps a frame.
    void TearDown() override {
        dropUI();
        VisitTest::TearDown();
    }
    // The uid and name are written after the reset, so they land on the account that the reset
    // leaves behind. The gate test calls this again after each freshPlayer().
    static void visitedAccount() {
        AccountManager::getInstance()->resetVisitAccout();
        visitAccount->setUid(kVisited);
        visitAccount->setUsername("Ann");
    }
    // Replaces whatever display is up, so tests can call it repeatedly without cleaning up
    // themselves. A failed creation is recorded with EXPECT because ASSERT cannot be used in a
    // function that returns a value; the caller then gets null.
    VisitUI* showUI(bool isFriend, bool sameKingdom) {
        dropUI();
        ui = VisitUI::createUI(visitAccount, isFriend, sameKingdom);
        EXPECT_NE(ui, nullptr);
        if (ui == nullptr) return nullptr;
        // This reference belongs to the fixture. It keeps `ui` valid even if a tap takes the
        // display out of the scene, and dropUI gives it back.
        ui->retain();
        scene()->addChild(ui);
        frames().step();
        return ui;
    }
    // Windows are closed even when no display exists, because one may outlive the other. The node
    // is detached before the release, while the fixture's reference still keeps it alive, and the
    // null afterwards makes a second call, such as the one in TearDown, harmless.
    void dropUI() {
        closeAllWindows();
        if (ui == nullptr) return;
        ui->removeFromParent();
        ui->release();
        ui = nullptr;
        frames().step();
    }
    // Sends a real touch to the button's centre instead of calling its handler, so whatever covers
    // or disables the button counts too. A null button ends only this helper: the failure is
    // recorded, but the calling test runs on.
    void tap(engine::Node* button) {
        ASSERT_NE(button, nullptr);
        touches.tap(Touches::centreOf(button));
        frames().step();
    }
    // With no window open this yields an empty name, so a comparison with a window's kName fails
    // cleanly instead of dereferencing null.
    static std::string topWindow() {
        BaseWindow* top = WindowManager::getInstance()->getTopWindow();
        return top != nullptr ? top->getName() : "";
    }
    /** The bodies the server read of that id since `from` of them, once `expected` arrived and a little longer. */
    std::vector<std::vector<uint8_t>> sentSince(int id, std::size_t from, std::size_t expected) {
        // `from` is a count taken before the action. With 2 bodies already there and 1 expected,
        // this waits until the server holds 3, and the loop below returns the bodies from index 2
        // on.
        EXPECT_TRUE(until([&] { return server.received(id).size() >= from + expected; })) << id;
        // This wait exposes surplus messages. With `expected` 0 the condition above holds at once,
        // so only the extra 0.3 seconds give an unwanted message time to arrive.
        frames().runFor(0.3);
        std::vector<std::vector<uint8_t>> out;
        const auto all = server.received(id);
        for (std::size_t i = from; i < all.size(); ++i) out.push_back(all[i].body);
        return out;
    }

    // Retained by showUI and released by dropUI; null whenever no display is up.
    VisitUI* ui = nullptr;
};

// Crosses three gated features with four states of their function record. A missing or hidden
// record must leave no visible button, a locked one must answer with its toast alone, and an
// unlocked new one must do its work and acknowledge the mark once.
TEST_F(VisitUITest, GatedButtonsFollowTheirFunctionRecords) {
    struct Gated {
        const char* key;
        int gfid;
        std::function<ButtonNormal*(VisitUI*)> button;
        const char* lockedText;
        // Takes the fixture by pointer, which is why `server` is re-exported as public: a derived
        // test class may not reach a protected member through a pointer to its base.
        std::function<bool(VisitUITest*)> acted;  // the unlocked click's own effect
    };
    const Gated gated[] = {
        {"FUNCTION_ADD_FRIENDS", 7004, [](VisitUI* u) { return u->getAddFriendButton(); }, "Friends later",
         [](VisitUITest* t) { return !t->server.received(326913).empty(); }},
        {"FUNCTION_RANKING", 7003, [](VisitUI* u) { return u->getRankButton(); }, "Ranking later",
         [](VisitUITest*) { return topWindow() == TableWindow::kName; }},
        {"FUNCTION_SNS", 7002, [](VisitUI* u) { return u->getSocialButton(); }, "Social later",
         [](VisitUITest*) { return topWindow() == SnsMainUI::kName; }},
    };
    // Each state except kNone becomes the last three arguments of setFunction, in the order lock,
    // shown, new: kLockedHidden gives 1, 0, 0, kLockedShown gives 1, 1, 1 and kUnlockedNew gives
    // 0, 1, 1.
    enum Record { kNone, kLockedHidden, kLockedShown, kUnlockedNew };
    for (const Gated& g : gated) {
        for (Record r : {kNone, kLockedHidden, kLockedShown, kUnlockedNew}) {
            SCOPED_TRACE(std::string(g.key) + " record " + std::to_string(r));
            // The old display goes first, since it was built for the player that freshPlayer() is
            // about to replace.
            dropUI();
            freshPlayer();
            visitedAccount();
            ClewFont::getInstance()->reset();
            if (r == kNone) {
                // Absence is simulated by renaming the entry's key, so that a lookup under g.key
                // no longer matches it.
                myAccount->getPGameFunctionManager()->getUserGameFunctionForUnkey(g.key)->getGameFunction()->setUnkey("GONE");
            } else {
                // Shown records carry the new mark: a locked one must still not acknowledge it.
                setFunction(g.key, r == kUnlockedNew ? 0 : 1, r == kLockedHidden ? 0 : 1, r == kLockedHidden ? 0 : 1);
            }
            // The count is taken before the display appears, so an acknowledgement sent merely by
            // showing the button would be caught as well.
            const std::size_t acks = server.received(326713).size();
            showUI(false, false);
            ButtonNormal* button = g.button(ui);
            if (r == kNone || r == kLockedHidden) {
                EXPECT_TRUE(button == nullptr || !button->isVisible());
                continue;
            }
            ASSERT_NE(button, nullptr);
            ASSERT_TRUE(button->isVisible());
            const bool marked = button->getChildByTag(VisitUI::kNewMarkTag) != nullptr;
            // Ranking and social wear the mark, whereas the add-friend button shows none although
            // its record is new too. It must be read before the tap, which may clear it.
            EXPECT_EQ(marked, button != ui->getAddFriendButton()) << "the new mark";
            tap(button);
            if (r == kLockedShown) {
                EXPECT_EQ(toastTexts(), std::vector<std::string>{g.lockedText});
                EXPECT_EQ(lastToastColour(), engine::Color3B(242, 146, 40));
                EXPECT_TRUE(sentSince(326713, acks, 0).empty()) << "nothing acknowledged";
                // For the friend request, `acted` looks at everything the server has received,
                // without a baseline. It can be false here only because the locked round runs
                // before the unlocked one.
                EXPECT_FALSE(g.acted(this));
                continue;
            }
            const auto sent = sentSince(326713, acks, 1);
            EXPECT_TRUE(g.acted(this));
            ASSERT_EQ(sent.size(), 1u);
            // For ranking, for example, the acknowledgement must be exactly 6000 followed by 7003.
            EXPECT_EQ(sent[0], body({6000, g.gfid}));
        }
    }
}

// The relation handed to the help window is 0 for a friend, 1 for the same kingdom and 2 for both.
// Equal kingdom ids count even when the sameKingdom flag is false, so 5 and 5 give 1, but 0 on
// both sides is no kingdom at all and is refused.
TEST_F(VisitUITest, TheFeedButtonOpensTheHelpWindowWithTheRelationOrRefuses) {
    const struct {
        const char* why;
        bool isFriend;
        bool sameKingdom;
        int myGuild, theirGuild;
        int relation;  // -1: refused
    } cases[] = {
        {"friend only", true, false, 0, 0, 0},
        {"kingdom only", false, true, 0, 0, 1},
        {"same kingdom id", false, false, 5, 5, 1},
        {"both", true, true, 0, 0, 2},
        {"neither", false, false, 0, 0, -1},
        {"neither, no kingdom on both sides", false, false, 0, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ClewFont::getInstance()->reset();
        myAccount->setGuid(c.myGuild);
        visitAccount->setGuid(c.theirGuild);
        showUI(c.isFriend, c.sameKingdom);
        ButtonNormal* feed = ui->getFeedingButton();
        ASSERT_NE(feed, nullptr);
        // The unavailable colour does not disable the button: a refused tap must still arrive and
        // raise the toast checked below.
        EXPECT_EQ(feed->getColor() == VisitUI::kUnavailable, c.relation < 0);
        tap(feed);
        auto* window = dynamic_cast<HelpFeedUI*>(WindowManager::getInstance()->getTopWindow());
        if (c.relation < 0) {
            EXPECT_EQ(window, nullptr);
            EXPECT_EQ(toastTexts(), std::vector<std::string>{"Only friends feed"});
            continue;
        }
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->getRelation(), c.relation);
        EXPECT_EQ(window->getVisitedAccount(), visitAccount);
    }

    // Closing the help window reports its step to a running feature guide (whose hand gave the
    // feed button type 1; a plain button's release would stop the guide).
    engine::test::guide::awaitSteps(*myAccount->getPGuideScriptManager(), {1070070});
    showUI(true, false);
    ui->getFeedingButton()->setButtonType(1);
    tap(ui->getFeedingButton());
    BaseWindow* window = WindowManager::getInstance()->getTopWindow();
    ASSERT_NE(dynamic_cast<HelpFeedUI*>(window), nullptr);
    window->removeWindowFromParent();
    frames().runFor(0.5);
    EXPECT_EQ(engine::test::guide::passedSteps(*myAccount->getPGuideScriptManager()), std::vector<int>{1070070});
}

TEST_F(VisitUITest, TheFriendRequestGoesOncePerVisit) {
    showUI(false, false);
    ButtonNormal* add = ui->getAddFriendButton();
    ASSERT_NE(add, nullptr);
    const std::size_t before = server.received(326913).size();
    tap(add);
    // The pause lets the first request go out, so the second tap meets a button that has already
    // been used.
    frames().runFor(0.3);
    tap(add);
    const auto sent = sentSince(326913, before, 1);
    // sentSince waits past the first body, so a second request would make this 2. The single toast
    // below likewise shows that the repeated tap says nothing new.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], body({kVisited}));
    EXPECT_EQ(add->getColor(), VisitUI::kUnavailable);
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"Request sent"});
    EXPECT_EQ(lastToastColour(), engine::Color3B(170, 249, 255));

    showUI(true, false);
    EXPECT_EQ(ui->getAddFriendButton(), nullptr) << "a friend is not asked again";
}

// The owner's text is stored base64-encoded in say record 1. Text that does not decode falls back
// to the catalogue's line instead of showing raw characters.
TEST_F(VisitUITest, TheSignatureShowsTheOwnersTextOrTheCataloguesDefault) {
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {
        {"", "Hello from the catalogue"},
        {"SGkgdGhlcmU=", "Hi there"},
        {"not base64!", "Hello from the catalogue"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        visitAccount->getPSayInfoManager()->getUserSayInfoForSayid(1)->setSay(c.stored);
        showUI(false, false);
        EXPECT_EQ(labelText(ui->getSignature()), c.shown);
    }
    // This comes last because it renames the catalogue entry's key, after which the default text
    // that the cases above expect can no longer be found.
    visitAccount->getPSayInfoManager()->getUserSayInfoForSayid(1)->getSayInfo()->setUnkey("ELSE");
    showUI(false, false);
    EXPECT_EQ(labelText(ui->getSignature()), "") << "no signature record: an empty bubble";
}

TEST_F(VisitUITest, TheBubbleTapRaisesTheSideButtonsAndTheSocialButtonTakesAHiddenRankingsPlace) {
    const float height = engine::Director::getInstance()->getWinSize().height;
    // Turns a distance from the top edge into a y measured from the bottom, less a further 32,
    // both scaled for the device. At scale 1 and a height of 640, at(245) is 640 - 245 - 32 = 363.
    auto at = [&](float fromTop) { return height - ScaleFactor::getIphoneIpadValue(fromTop) - ScaleFactor::getIphoneIpadValue(32); };
    for (bool rankingShown : {true, false}) {
        SCOPED_TRACE(rankingShown);
        setFunction("FUNCTION_RANKING", rankingShown ? 0 : 1, rankingShown ? 1 : 0, 0);
        showUI(false, false);
        ButtonNormal* rank = ui->getRankButton();
        ButtonNormal* social = ui->getSocialButton();
        EXPECT_EQ(rank->isVisible(), rankingShown);
        // Social sits at 245 below a visible ranking button and moves up to 170 when ranking is
        // hidden. The bubble tap then raises either layout by 65: 245 becomes 180 and 170 becomes
        // 105.
        EXPECT_FLOAT_EQ(social->getPositionY(), rankingShown ? at(245) : at(170));
        tap(ui->getSignature());
        // Gives the movement time to finish before positions are compared exactly.
        frames().runFor(0.5);
        EXPECT_EQ(ui->getSignature()->getChildrenCount(), 0u) << "emptied";
        if (rankingShown) {
            EXPECT_FLOAT_EQ(rank->getPositionY(), at(105));
        }
        EXPECT_FLOAT_EQ(social->getPositionY(), rankingShown ? at(180) : at(105));
    }
}

TEST_F(VisitUITest, TheButtonsOpenTheirWindowsAndHomeStopsTheWatchesAndLeaves) {
    const struct {
        const char* what;
        std::function<ButtonNormal*(VisitUI*)> button;
        const char* window;
    } cases[] = {
        {"travel", [](VisitUI* u) { return u->getTravelButton(); }, ActiveUserLayer::kName},
        {"chat", [](VisitUI* u) { return u->getChatButton(); }, ChatLayer::kName},
        {"ranking", [](VisitUI* u) { return u->getRankButton(); }, TableWindow::kName},
        {"social", [](VisitUI* u) { return u->getSocialButton(); }, SnsMainUI::kName},
        {"avatar", [](VisitUI* u) { return u->getAvatarButton(); }, PetPartnerManeger::kName},
        {"VIP", [](VisitUI* u) { return u->getVipButton(); }, VipUi::kName},
    };
    visitAccount->setVip(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Rebuilding the display also closes the previous case's window, so the name checked below
        // can only come from this tap.
        showUI(false, false);
        tap(c.button(ui));
        EXPECT_EQ(topWindow(), c.window);
    }
    showUI(false, false);
    tap(ui->getAvatarButton());
    auto* info = dynamic_cast<PetPartnerManeger*>(WindowManager::getInstance()->getTopWindow());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getUid(), kVisited);

    // Lives on the stack and is registered with the notification centre by address, so it must be
    // removed again before the function ends.
    struct Recorder : engine::Ref {
        int homes = 0;
        void note(engine::Ref*) { ++homes; }
    } recorder;
    engine::NotificationCenter::getInstance()->addObserver(&recorder, ENGINE_SEL_CALLFUNC_O(Recorder::note), "Visit_go_Home",
                                                           nullptr);
    showUI(false, false);
    // Both watches are started first; otherwise finding them stopped after the tap would prove
    // nothing.
    connection->startHeartTest(true);
    connection->startListenerTouch();
    tap(ui->getHomeButton());
    EXPECT_EQ(recorder.homes, 1);
    EXPECT_FALSE(connection->isHeartOpen());
    EXPECT_FALSE(connection->isTouchOpen());
    engine::NotificationCenter::getInstance()->removeAllObservers(&recorder);
}

TEST_F(VisitUITest, InTheVisitTutorialOnlyTheCardHomeAndTravelRemain) {
    leaveForEmptyScene();
    // The tutorial state has to be set before the visit begins, because the display is built on
    // arrival.
    myAccount->setNewuser(101, false, false);
    visitIsland(kVisited, {}, {});
    VisitScene* town = visitFromTown(kVisited);
    ASSERT_NE(town, nullptr);
    VisitUI* shownUi = town->getVisitUI();
    ASSERT_NE(shownUi, nullptr);
    for (ButtonNormal* hidden : {shownUi->getFeedingButton(), shownUi->getAddFriendButton(), shownUi->getRankButton(),
                                 shownUi->getSocialButton(), shownUi->getChatButton()}) {
        // A button may be left out altogether or built and hidden; both count as gone.
        if (hidden != nullptr) {
            EXPECT_FALSE(hidden->isVisible());
        }
    }
    for (ButtonNormal* kept : {shownUi->getAvatarButton(), shownUi->getVipButton()}) {
        EXPECT_TRUE(kept->isVisible());
        EXPECT_FALSE(kept->isEnabled()) << "untouchable";
    }
    EXPECT_TRUE(shownUi->getHomeButton()->isVisible());
    EXPECT_TRUE(shownUi->getHomeButton()->isEnabled());
    ASSERT_NE(shownUi->getTravelButton(), nullptr);
    EXPECT_TRUE(shownUi->getTravelButton()->isVisible());
}

// Posts a chat line with and without a display listening. The off-screen round checks only that
// the post and the release pass without a receiver, as `ui` is null there.
TEST_F(VisitUITest, AChatLineBecomesATickerThatKeepsNoReference) {
    for (bool onScreen : {true, false}) {
        SCOPED_TRACE(onScreen);
        if (onScreen) {
            showUI(false, false);
        } else {
            dropUI();
        }
        ChatData* line = ChatData::createOwned();
        line->setUsername("Bo");
        line->setChattext("hello");
        post(ChatDataInfo::kNewLineNotification, line);
        line->release();  // the poster's share: the line is freed here, whoever saw it
        if (!onScreen) continue;
        engine::Node* ticker = ui->getChildByName(ChatClewFont::kTickerName);
        ASSERT_NE(ticker, nullptr);
        engine::Node* content = ticker->getChildByName(ChatClewFont::kContentName);
        ASSERT_NE(content, nullptr);
        // The labels are read after the line was released, so the ticker must have taken its text
        // during the post. The colon after the name is added by the ticker.
        EXPECT_EQ(labelText(content->getChildByName("name")), "Bo:");
        EXPECT_EQ(labelText(content->getChildByName("text")), "hello");
    }
}

}  // namespace
}  // namespace visit_test
