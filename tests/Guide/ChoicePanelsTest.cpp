// Tests of the tutorial's role and first-pet panels through the touch entries: the cards, the choice, OK, the server's confirmation, the touch guard and bad lists.
#include "GuideFixture.h"

#include "Foundation/NetGlobals.h"
#include "Guide/NoviceGuideCG.h"
#include "Guide/NoviceGuideChossePetScene.h"
#include "Guide/NoviceGuideChosseRoleScene.h"
#include "Guide/PlayerTalkSprite.h"
#include "Message/MessageCodec.h"
#include "Net/MsgError.h"
#include "Foundation/NetGlobals.h"
#include "support/ui/ToastText.h"
#include "UI/ButtonNormal.h"
#include "UI/CommonDialog.h"
#include "UI/WindowManager.h"
#include "UI/ChooseHeroButton.h"
#include "UI/DialogBox.h"
#include "UI/GreySprite.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "support/ui/ToastText.h"

namespace guide_test {
namespace {

// Taps through the role panel and the pet panel as a player would, then compares the panel, the
// account and the requests read by the fake server. A test opens a panel, selects a card with
// choose() and presses OK with tapOn(). A role choice goes out as request 326700 and leads
// straight on to the cartoon, while a pet choice goes out as 326701 and holds the panel under a
// touch overlay until the server answers. That answer is whatever confirmPetsWith() has stored, so
// it has to be stored before the tap on OK that should be confirmed.
const engine::Color3B kOkIdle(143, 143, 143);
// OK takes this colour once a card is selected, so the tests read the colour as the sign that a
// choice has been registered.
const engine::Color3B kOkChosen(126, 210, 34);

class ChoicePanelsTest : public GuideTest {
protected:
    // The role panel is a scene of its own. The new scene only becomes the running one on the next
    // frame, hence the step before shown() looks for it.
    NoviceGuideChosseRoleScene* openRolePanel() {
        engine::Director::getInstance()->replaceScene(NoviceGuideChosseRoleScene::createNoviceGuideChosseRoleScene());
        frames().step();
        return shown<NoviceGuideChosseRoleScene>();
    }
    // Unlike the role panel, this one is a child of the running scene, so the scene behind it
    // stays alive. A null panel is handed back for the caller's ASSERT_NE to report.
    NoviceGuideChossePetScene* openPetPanel() {
        NoviceGuideChossePetScene* panel = NoviceGuideChossePetScene::createNoviceGuideChossePetScene();
        if (panel != nullptr) running()->addChild(panel);
        frames().step();
        return panel;
    }
    /** Taps the card and lets the card's debounce pass. */
    void choose(ChooseHeroButton* card) {
        tapOn(card);
        frames().runFor(1);
    }
    // The fixture gives each face file its own width, so the width tells which face is talking:
    // 100 is speaker 5022, 110 role 5001. A missing face gives 0, which matches none of them.
    static float talkWidth(const NoviceChoicePanel* panel) {
        const engine::Node* face = panel->getTalkSprite()->getCharacter();
        return face != nullptr ? face->getContentSize().width : 0.f;
    }
    /** The server confirms the first pet with one pet of that species. */
    void confirmPetsWith(int piid) {
        LOADING::mUserPets list;
        auto* row = list.add_petlist();
        // The confirmation test looks the pet up by this id, 77, to see that the server's list
        // reached the account's pets.
        row->set_upid(77);
        row->set_piid(piid);
        values.bodies[326701] = engine::test::BodyWriter().block(MessageCodec::encode(list)).take();
        game.set(values);
    }
};

// Positions are lower left corners counted from the top right of a 1024 x 768 view. A card plus
// its gap takes 202 + 18 = 220 scaled units, so the left edges lie 220, 440 and 660 units from the
// right edge, with card 0 rightmost.
TEST_F(ChoicePanelsTest, TheRoleCardsStandRightToLeftUnderTheTopEdge) {
    NoviceGuideChosseRoleScene* panel = openRolePanel();
    ASSERT_NE(panel, nullptr);
    const auto& cards = panel->getCards();
    ASSERT_EQ(cards.size(), 3u);
    const float s = ui_test::kScale;
    const engine::Size card(202 * s, 253 * s);
    const int ppids[] = {5001, 5002, 5003};
    for (std::size_t i = 0; i < cards.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cards[i]->getContentSize(), card);
        EXPECT_EQ(cards[i]->getTag(), static_cast<int>(i));
        EXPECT_EQ(cards[i]->getPeopleInfo()->getPpid(), ppids[i]);
        EXPECT_FALSE(cards[i]->getIsPlayerSound());
        EXPECT_EQ(cards[i]->getPosition(),
                  engine::Vec2(1024 - 18 * s - card.width - i * (18 * s + card.width), 768 - 48 * s - card.height));
    }
    ButtonNormal* ok = panel->getOkButton();
    ASSERT_NE(ok, nullptr);
    // The button's height hangs on the cards: its position is 62 scaled units below their lower
    // edge, so moving the cards moves OK as well.
    EXPECT_EQ(ok->getPosition(), engine::Vec2(1024 - 453 * s, cards[0]->getPositionY() - 62 * s));
    EXPECT_EQ(ok->getColor(), kOkIdle);
    EXPECT_EQ(ok->getText(), "TXT_BASE_OK");
    EXPECT_EQ(talkWidth(panel), 100) << "the speaker's face";
    EXPECT_EQ(panel->getBox()->getNameLabel()->getString(), "PEOPLE_5022");
    EXPECT_EQ(panel->getBox()->getTextLabel()->getString(), "TXT_NEWUSER_GUIDE_FIGURE4_TXT");
}

// The steps build on each other: the second one taps the card the first one selected, so their
// order matters. Name, intro, face and the colour of OK must hold after every step, also when the
// tap changes nothing.
TEST_F(ChoicePanelsTest, ChoosingARoleShowsItAndPlaysItsVoiceOnlyOnItsFirstTap) {
    NoviceGuideChosseRoleScene* panel = openRolePanel();
    ASSERT_NE(panel, nullptr);
    const auto cards = panel->getCards();
    ASSERT_EQ(cards.size(), 3u);
    struct Step {
        std::size_t card;
        std::vector<std::string> sounds;
        float face;
    } steps[] = {
        {0, {"voice_5001.mp3"}, 110},
        {0, {}, 110},  // the selected card again: the same choice, no sound
        {1, {"voice_5002.mp3"}, 120},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.card);
        // Counted before the tap, so that effectsSince() returns this step's sounds alone. The
        // comparison is exact, so an additional click sound would fail it too.
        const std::size_t before = effectCount();
        choose(cards[step.card]);
        EXPECT_EQ(effectsSince(before), step.sounds);
        for (std::size_t i = 0; i < cards.size(); ++i) EXPECT_EQ(cards[i]->getSelected(), i == step.card) << i;
        EXPECT_EQ(panel->getOkButton()->getColor(), kOkChosen);
        EXPECT_EQ(talkWidth(panel), step.face);
        const std::string id = step.card == 0 ? "5001" : "5002";
        EXPECT_EQ(panel->getBox()->getNameLabel()->getString(), "PEOPLE_" + id);
        EXPECT_EQ(panel->getBox()->getTextLabel()->getString(), "INTRO_" + id);
    }
}

// Covers both ways OK can go: without a card the panel stays and nothing is sent, with a card the
// role is stored, sent once and the cartoon takes over.
TEST_F(ChoicePanelsTest, RoleOkSendsTheChoiceAndGoesOnWithTheCartoonAtPageFour) {
    NoviceGuideChosseRoleScene* panel = openRolePanel();
    ASSERT_NE(panel, nullptr);
    // Lowered first so that the volume of 1 checked at the end can only come from leaving the
    // panel.
    PetSoundManager::getInstance()->setBackgroundMusicVolume(0.5f);
    tapOn(panel->getOkButton());
    // Gives a wrongly sent request time to reach the server. Checked at once, the empty list would
    // prove little.
    frames().runFor(0.5);
    EXPECT_EQ(shown<NoviceGuideChosseRoleScene>(), panel) << "OK without a card does nothing";
    EXPECT_TRUE(server.received(326700).empty());

    choose(panel->getCards()[1]);
    tapOn(panel->getOkButton());
    frames().step();
    NoviceGuideCG* cartoon = shown<NoviceGuideCG>();
    ASSERT_NE(cartoon, nullptr);
    EXPECT_EQ(running()->getChildrenCount(), 1) << "the panel is gone";
    EXPECT_EQ(cartoon->getPage(), 4);
    // The fixture's page 4 has no timeline that starts by itself, so "main2" runs only because the
    // second role was chosen.
    EXPECT_EQ(timelineOf(cartoon->getPageNode())->getRunningSequenceName(), "main2");
    EXPECT_EQ(myAccount->getPpid(), 5002);
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getBackgroundMusicVolume(), 1.f);
    EXPECT_EQ(bodiesAt(server, 326700, 1), std::vector<std::vector<uint8_t>>{body({5002})});
}

// Follows one pet choice from the opening text to the destroyed panel. The account starts at stage
// 1 and waits for step 10011, so stage 2 and the passed step at the end are the work of the
// confirmation.
TEST_F(ChoicePanelsTest, ThePetPanelSendsTheChoiceAndLeavesOnTheServersConfirmation) {
    NoviceScriptManager* novice = myAccount->getPNoviceScriptManager();
    engine::test::guide::awaitSteps(*novice, {10011});
    myAccount->setNewuser(1, false, false);
    NoviceGuideChossePetScene* panel = openPetPanel();
    ASSERT_NE(panel, nullptr);
    const auto cards = panel->getCards();
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0]->getPetInfo()->getPiid(), 1001);
    EXPECT_EQ(panel->getOkButton()->getPosition().x, 1024 - 339 * ui_test::kScale);
    EXPECT_EQ(panel->getBox()->getNameLabel()->getString(), "PEOPLE_5023");
    EXPECT_EQ(panel->getBox()->getTextLabel()->getString(), "TXT_NEWUSER_GUIDE_CHOOSE_PETS3");

    tapOn(panel->getOkButton());
    frames().runFor(0.5);
    EXPECT_TRUE(server.received(326701).empty()) << "OK without a card does nothing";
    EXPECT_EQ(LoadTouchDevour::getInstace()->getOverlay(), nullptr);

    choose(cards[0]);
    choose(cards[1]);
    EXPECT_FALSE(cards[0]->getSelected());
    // An unselected card may have no grey background at all; if it has one, it must be shown grey.
    EXPECT_TRUE(cards[0]->getGreyBackground() == nullptr || cards[0]->getGreyBackground()->isGray());
    EXPECT_TRUE(cards[1]->getSelected());
    EXPECT_EQ(panel->getOkButton()->getColor(), kOkChosen);
    EXPECT_EQ(panel->getBox()->getTextLabel()->getString(), "PETINTRO_1002");

    // The confirmation takes the panel out of its parent, which could destroy it. The extra
    // reference keeps the pointer valid for getParent() and the observer count below.
    panel->retain();
    // Stored before the tap, because the request goes out with the tap and the answer must be
    // ready by then.
    confirmPetsWith(1002);
    tapOn(panel->getOkButton());
    // The overlay must be up right after the tap, before any answer is handled, so that the player
    // cannot press again while the choice is on its way.
    ASSERT_NE(LoadTouchDevour::getInstace()->getOverlay(), nullptr);
    EXPECT_EQ(LoadTouchDevour::getInstace()->getLabel()->getString(), "TXT_SENDING_DATA_WAIT_TIPS");
    EXPECT_EQ(bodiesAt(server, 326701, 1), std::vector<std::vector<uint8_t>>{body({1002})});
    ASSERT_TRUE(until([panel] { return panel->getParent() == nullptr; }));
    EXPECT_EQ(LoadTouchDevour::getInstace()->getOverlay(), nullptr);
    EXPECT_EQ(engine::test::guide::passedSteps(*novice), std::vector<int>{10011});
    EXPECT_EQ(myAccount->getNewuser(), 2);
    EXPECT_NE(myAccount->getPetsManager()->getMyPetBreedInfoForUpid(77), nullptr);
    frames().runFor(0.3);
    EXPECT_TRUE(server.received(326699).empty()) << "stage 2 is not sent";
    const auto logged = events();
    EXPECT_NE(std::find(logged.begin(), logged.end(), "Newuser_2"), logged.end());

    // The panel has left the scene but is still held here, so its observer is still registered.
    // The registration ends with the object, not with its removal from the scene.
    EXPECT_EQ(engine::NotificationCenter::getInstance()->observerCount(NoviceGuideChossePetScene::kChosenNotification), 1);
    panel->release();
    EXPECT_EQ(engine::NotificationCenter::getInstance()->observerCount(NoviceGuideChossePetScene::kChosenNotification), 0)
        << "the destroyed panel observes nothing";
}

// Sends one choice into silence and a second one that is confirmed. The panel has to survive the
// first with its card still selected, since OK is tapped again without choosing anew.
TEST_F(ChoicePanelsTest, AnUnconfirmedPetChoiceLiftsTheOverlayAfterTheTimeOutAndOkMaySendAgain) {
    struct Limit {
        Limit() {
            // Replaces the time-out alone and passes other keys on to the loaded tables. The
            // destructor takes the lookup out again even when an ASSERT leaves the test early, so
            // later tests do not inherit the short limit.
            NetGlobals::setLookup([](const std::string& key) {
                return key == "GLOBAL_NETWORK_MESSAGE2_TIMEOUT" ? std::string("3")
                                                                : ScDataManager::getInstance()->getGlobalValueByKey(key);
            });
        }
        ~Limit() { NetGlobals::setLookup(nullptr); }
    } limit;
    myAccount->setNewuser(1, false, false);
    NoviceGuideChossePetScene* panel = openPetPanel();
    ASSERT_NE(panel, nullptr);
    panel->retain();
    choose(panel->getCards()[0]);
    tapOn(panel->getOkButton());  // the server does not confirm
    ASSERT_NE(LoadTouchDevour::getInstace()->getOverlay(), nullptr);
    // 2.5 s lies below the limit of 3 s. The further second brings the wait to about 3.5 s, past
    // the limit, so the two checks enclose the time-out.
    frames().runFor(2.5);
    EXPECT_NE(LoadTouchDevour::getInstace()->getOverlay(), nullptr) << "still waiting";
    frames().runFor(1);
    EXPECT_EQ(LoadTouchDevour::getInstace()->getOverlay(), nullptr) << "silence lifts the overlay";
    EXPECT_EQ(ui_test::lastToastText(), "TXT_GET_DATA_FAILED");
    EXPECT_NE(panel->getParent(), nullptr);

    // From here the server answers, so the same panel and the same card now lead to a confirmed
    // choice.
    confirmPetsWith(1001);
    tapOn(panel->getOkButton());
    EXPECT_EQ(bodiesAt(server, 326701, 2).size(), 2u);
    ASSERT_TRUE(until([panel] { return panel->getParent() == nullptr; }));
    EXPECT_EQ(LoadTouchDevour::getInstace()->getOverlay(), nullptr);
    EXPECT_EQ(myAccount->getNewuser(), 2);
    panel->release();
}

// A listener on a layer added before the panel counts the touches that get through. The panel must
// stop them there and yet let its own cards receive theirs.
TEST_F(ChoicePanelsTest, ThePetPanelKeepsTouchesFromTheLayerBehindButNotFromItsCards) {
    auto* behind = engine::Layer::create();
    running()->addChild(behind);
    int reached = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&reached](engine::Touch*, engine::Event*) {
        ++reached;
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, behind);
    NoviceGuideChossePetScene* panel = openPetPanel();
    ASSERT_NE(panel, nullptr);
    const engine::Vec2 emptySpot(10, 10);

    touches.tap(emptySpot);
    frames().step();
    EXPECT_EQ(reached, 0);
    choose(panel->getCards()[0]);
    EXPECT_TRUE(panel->getCards()[0]->getSelected());
    EXPECT_EQ(reached, 0);

    // The counterpart of the zeros above: the same tap now arrives, which shows that the listener
    // worked and that the panel was what held the touches back.
    panel->removeFromParent();
    frames().step();
    touches.tap(emptySpot);
    frames().step();
    EXPECT_EQ(reached, 1) << "without the panel the layer behind is reached";
}

// At the time of the dialog two things hold touches back, the pet panel and the overlay raised by
// the unanswered OK. The dialog's button must still get its tap, or the player would be stuck.
TEST_F(ChoicePanelsTest, TheNetworkErrorDialogOverThePetPanelTakesItsOwnTap) {
    myAccount->setNewuser(1, false, false);
    NoviceGuideChossePetScene* panel = openPetPanel();
    ASSERT_NE(panel, nullptr);
    choose(panel->getCards()[0]);
    tapOn(panel->getOkButton());  // the server does not confirm
    MsgError::lostConnect(kLostConnectHeartbeat);  // the heartbeat reply stayed away
    auto* dialog = dynamic_cast<CommonDialog*>(WindowManager::getInstance()->getTopWindow());
    ASSERT_NE(dialog, nullptr);
    // tapOn() aims at where the button is at that moment, so the dialog has to be at rest first.
    frames().runFor(1);  // slid in
    ASSERT_NE(dialog->getLeftButton(), nullptr);
    tapOn(dialog->getLeftButton());
    frames().runFor(0.5);
    EXPECT_EQ(WindowManager::getInstance()->getOpenWindowCount(), 0) << "OK closes the dialog and restarts";
}

// A face wider than 320 scaled units is shifted left by the excess; a narrower one stays at 0. At
// a scale of 1, width 640 gives 320 - 640 = -320 and width 800 gives -480, while 100 stays at 0.
TEST_F(ChoicePanelsTest, ThePetTalkSpriteEndsAt320WhenItIsWider) {
    const float right = 320 * ui_test::kScale;
    for (const int width : {100, 640, 800}) {
        SCOPED_TRACE(width);
        // Rewrites the face of speaker 5023 before the panel opens, because the panel takes its
        // face from this file when it is built.
        fixtures().scene("res/all/people_npc_lee_face.ccbi", faceJson(width));
        NoviceGuideChossePetScene* panel = openPetPanel();
        ASSERT_NE(panel, nullptr);
        const engine::Node* face = panel->getTalkSprite()->getCharacter();
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->getPositionX(), width > right ? right - width : 0.f);
        EXPECT_EQ(face->getScale(), ui_test::kScale);
        EXPECT_EQ(timelineOf(const_cast<engine::Node*>(face))->getRunningSequenceName(), "normal");
        panel->removeFromParent();
    }
}

TEST_F(ChoicePanelsTest, AnEmptyOrMalformedListShowsNoCardAndOkDoesNothing) {
    // A good value is a string that holds a JSON array of numbers. These are an empty array, plain
    // text, an object, an array of strings, a bare number and an array that is not wrapped in a
    // string.
    const char* lists[] = {R"("[]")", R"("not a list")", R"("{\"a\":1}")", R"("[\"5001\"]")", "5001", "[]"};
    for (const char* list : lists) {
        SCOPED_TRACE(list);
        // Both panels get the same bad list. The call also reloads the tables and starts a fresh
        // tutorial account, so no choice carries over between rounds.
        writeGuideTables(list, list, R"("[]")");
        NoviceGuideChosseRoleScene* role = openRolePanel();
        ASSERT_NE(role, nullptr);
        EXPECT_TRUE(role->getCards().empty());
        tapOn(role->getOkButton());
        frames().step();
        EXPECT_EQ(shown<NoviceGuideChosseRoleScene>(), role);

        NoviceGuideChossePetScene* pet = openPetPanel();
        ASSERT_NE(pet, nullptr);
        EXPECT_TRUE(pet->getCards().empty());
        tapOn(pet->getOkButton());
        EXPECT_EQ(LoadTouchDevour::getInstace()->getOverlay(), nullptr);
    }
    // One wait after the loop is enough to catch a stray request from any of the rounds, as the
    // server keeps what it has received.
    frames().runFor(0.3);
    EXPECT_TRUE(server.received(326700).empty());
    EXPECT_TRUE(server.received(326701).empty());
}

}  // namespace
}  // namespace guide_test
