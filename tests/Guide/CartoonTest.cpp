// Tests of the intro cartoon: bars and caption by window ratio, the pages' captions and events, taps, skips, the role timeline, the switches and leaving.
#include "GuideFixture.h"

#include "Guide/NoviceGuideCG.h"
#include "Guide/NoviceGuideChosseRoleScene.h"
#include "UI/ArrowsSprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"

namespace guide_test {
namespace {

// Starts the cartoon at any page and finds it again through the running scene. The tests then
// advance frames and read the layer's state, the sounds, and the events that were sent out.
class CartoonTest : public GuideTest {
protected:
    // The frame in between lets the director switch scenes; only then can the new layer be looked
    // up. Callers check the result for null before they use it.
    NoviceGuideCG* start(int page) {
        engine::Director::getInstance()->replaceScene(NoviceGuideCG::createNoviceGuideCGScene(page));
        frames().step();
        return cartoon();
    }
    static NoviceGuideCG* cartoon() { return shown<NoviceGuideCG>(); }
    /** Runs frames until the cartoon shows `page`; false when it never does. */
    bool untilPage(int page, int maxFrames = 300) {
        // The layer is looked up anew in every frame, because the cartoon may have given way to
        // another scene while the frames run, and a pointer kept from before would then dangle.
        return frames().runUntil(
            [page] {
                const NoviceGuideCG* shownNow = cartoon();
                return shownNow != nullptr && shownNow->getPage() == page;
            },
            maxFrames);
    }
    /** The text of the label the page put into its place 1234. */
    static std::string pageText(NoviceGuideCG* c) {
        // The place lies two levels below the page node. A page that has no node or lacks one of
        // the levels passes null on to labelText.
        engine::Node* holder = c->getPageNode() ? c->getPageNode()->getChildByTag(NoviceGuideCG::kTextHolderTag) : nullptr;
        engine::Node* place = holder ? holder->getChildByTag(NoviceGuideCG::kTextTag) : nullptr;
        return labelText(place);
    }
    // The hand belongs to a single shared object, so its parent is compared too: a hand shown on
    // some other node doesn't count. Shield and mask must be absent, which means the hand is shown
    // alone.
    static bool handShownIn(engine::Node* parent) {
        engine::Node* hand = ArrowsSprite::getInstance()->getHand();
        return hand != nullptr && hand->getParent() == parent && ArrowsSprite::getInstance()->getShield() == nullptr &&
               ArrowsSprite::getInstance()->getMask() == nullptr;
    }
};

// The limit lies between the ratios 1.769 and 1.77: narrower windows get bars above and below the
// page, wider ones get none. The two middle cases stand right at either side of it.
TEST_F(CartoonTest, BarsAndTheCaptionFollowTheWindowRatio) {
    struct Case {
        float width, height;
        bool bars;
    } cases[] = {{1024, 768, true}, {1769, 1000, true}, {1770, 1000, false}, {2048, 1024, false}};
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        view->setDesignResolutionSize(c.width, c.height, engine::ResolutionPolicy::SHOW_ALL);
        NoviceGuideCG* layer = start(3);
        ASSERT_NE(layer, nullptr);
        // The page is 1024 x 576 and is scaled to fill the width, so the height left over is what
        // the bars have to cover.
        const float scale = c.width / 1024;
        EXPECT_FLOAT_EQ(layer->getPageScale(), scale);
        EXPECT_FLOAT_EQ(layer->getPageNode()->getScale(), scale);
        EXPECT_EQ(layer->getPageNode()->getPosition(), engine::Vec2(c.width / 2, c.height / 2));
        engine::Label* caption = layer->getCaption();
        EXPECT_EQ(caption->getPositionX(), c.width / 2);
        if (c.bars) {
            // For 1024 x 768 the scale is 1 and each bar is (768 - 576) / 2 = 96 high, which puts
            // the centre of the caption at 48.
            const float bar = (c.height - scale * 576) / 2;
            ASSERT_NE(layer->getBottomBar(), nullptr);
            ASSERT_NE(layer->getTopBar(), nullptr);
            EXPECT_EQ(layer->getBottomBar()->getContentSize(), engine::Size(c.width, bar));
            EXPECT_EQ(layer->getBottomBar()->getPosition(), engine::Vec2::ZERO);
            EXPECT_EQ(layer->getTopBar()->getPosition(), engine::Vec2(0, c.height - bar));
            EXPECT_EQ(layer->getTopBar()->getLocalZOrder(), 1);
            EXPECT_FLOAT_EQ(caption->getPositionY(), bar / 2);
            EXPECT_EQ(caption->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
        } else {
            EXPECT_EQ(layer->getBottomBar(), nullptr);
            EXPECT_EQ(layer->getTopBar(), nullptr);
            // With no bar to centre in, the caption stands on its bottom edge a fixed distance
            // above the window's edge, so a caption of several lines grows upwards.
            EXPECT_FLOAT_EQ(caption->getPositionY(), 12 * ui_test::kScale);
            EXPECT_EQ(caption->getAnchorPoint(), engine::Vec2(0.5f, 0.f));
        }
    }
    // The view belongs to the director and outlives this test's layers, so the size is put back
    // for whatever runs next.
    view->setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::SHOW_ALL);
}

// Each page is started directly, without playing the ones before it. Text keys count from 1 and
// pages from 0, so page 2 shows FIGURE3. Page 9 counts as hidden here because its caption appears
// only after the start.
TEST_F(CartoonTest, EachPageShowsItsCaptionOrPutsItsTextIntoThePage) {
    const struct {
        int page;
        const char* caption;  // null: hidden
        const char* inPage;   // the label in the page's place 1234, with its font size
        float fontSize;
    } cases[] = {
        {0, "TXT_NEWUSER_GUIDE_FIGURE1_TXT", "", 0},  {1, nullptr, "", 0},
        {2, nullptr, "TXT_NEWUSER_GUIDE_FIGURE3_TXT", 20}, {3, nullptr, "", 0},
        {4, nullptr, "TXT_NEWUSER_GUIDE_FIGURE5_TXT", 16}, {5, "TXT_NEWUSER_GUIDE_FIGURE6_TXT", "", 0},
        {6, nullptr, "", 0},  {7, nullptr, "", 0},
        {8, "TXT_NEWUSER_GUIDE_FIGURE9_TXT", "", 0},  {9, nullptr, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        NoviceGuideCG* layer = start(c.page);
        ASSERT_NE(layer, nullptr);
        engine::Label* caption = layer->getCaption();
        EXPECT_EQ(caption->isVisible(), c.caption != nullptr);
        EXPECT_EQ(pageText(layer), c.inPage);
        // A font size of 0 in the table marks a page without a text of its own, which skips the
        // label checks.
        if (c.fontSize > 0) {
            // The label is the first child of the place, not the place itself, so position and
            // anchor are relative to the place.
            engine::Node* label = layer->getPageNode()->getChildByTag(NoviceGuideCG::kTextHolderTag)->getChildByTag(
                NoviceGuideCG::kTextTag)->getChildren().at(0);
            // The font is drawn at size 34 and the label is scaled down to the wanted size: 20 /
            // 34 is about 0.59 on page 2 and 16 / 34 about 0.47 on page 4.
            EXPECT_FLOAT_EQ(label->getScale(), c.fontSize / 34) << "the page's scale is the screen's";
            EXPECT_EQ(label->getPosition(), engine::Vec2(0, -20));
            EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(0.5f, 0.f));
        }
        // From here on only the pages with a caption are left, and their fade is followed over
        // time.
        if (c.caption == nullptr) continue;
        EXPECT_EQ(caption->getString(), c.caption);
        EXPECT_EQ(caption->getOpacity(), 0);
        frames().runFor(0.4);
        const int fadingIn = caption->getOpacity();
        EXPECT_GT(fadingIn, 0);
        EXPECT_LT(fadingIn, 255) << "the caption fades in over 1.5 s";
        // The two samples lie about 0.6 s and 0.8 s after the start. Both are past the fade-out of
        // page 5 at 0.5 s and well before the end of the 1.5 s fade-in, so the direction of the
        // change tells the two apart.
        frames().runFor(0.2);
        const int later = caption->getOpacity();
        frames().runFor(0.2);
        if (c.page == 5) {
            EXPECT_LT(caption->getOpacity(), later) << "its \"fadeout\" at 0.5 s fades the caption out";
        } else {
            EXPECT_GT(caption->getOpacity(), later);
        }
    }
}

// Pages 0 and 1 turn by themselves within the same layer, while page 2 holds until a tap, which
// leaves the cartoon for the role panel.
TEST_F(CartoonTest, TheFirstPagesRunToThePanelThatATapOnThirdOpens) {
    NoviceGuideCG* layer = start(0);
    ASSERT_NE(layer, nullptr);
    engine::Label* caption = layer->getCaption();
    EXPECT_TRUE(caption->isVisible());
    ASSERT_TRUE(untilPage(1));
    EXPECT_FALSE(caption->isVisible()) << "page 1 shows no text";
    ASSERT_TRUE(untilPage(2));
    EXPECT_EQ(pageText(layer), "TXT_NEWUSER_GUIDE_FIGURE3_TXT");
    // The wait begins partway through page 2, so some time has to pass before the flag and the
    // hand can be checked.
    frames().runFor(0.6);
    EXPECT_TRUE(layer->isWaiting());
    EXPECT_TRUE(handShownIn(layer));
    frames().runFor(2);
    EXPECT_EQ(cartoon(), layer) << "page 2 stays after its timeline until a tap";
    EXPECT_EQ(layer->getPage(), 2);

    // The count is taken right before the tap, so the sounds of the earlier pages don't mix with
    // the click.
    const std::size_t clicks = effectCount();
    touches.tap(engine::Vec2(300, 300));
    frames().step();
    EXPECT_EQ(effectsSince(clicks), std::vector<std::string>{"click.mp3"});
    EXPECT_FALSE(layer->isWaiting());
    EXPECT_EQ(ArrowsSprite::getInstance()->getHand(), nullptr);
    ASSERT_TRUE(until([] { return shown<NoviceGuideChosseRoleScene>() != nullptr; }, 90));
    EXPECT_EQ(cartoon(), nullptr);
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.5f);
    // The order matters as well as the names. The start event comes once, ahead of page 0's own
    // event, and the event for the panel closes the list.
    EXPECT_EQ(events(), (std::vector<std::string>{"Newuser_Illustration_Start", "Newuser_Illustration_1",
                                                  "Newuser_Illustration_2", "Newuser_Illustration_3",
                                                  "Newuser_Illustration_People"}));
}

// Skipping is possible only in a window inside the page's timeline. A tap before it does nothing,
// and a tap within it fades the page out and then turns to the next one.
TEST_F(CartoonTest, ATapWhileSkippingIsAllowedFadesThePageAndGoesOn) {
    NoviceGuideCG* layer = start(1);
    ASSERT_NE(layer, nullptr);
    const std::size_t before = effectCount();
    touches.tap(engine::Vec2(300, 300));
    frames().step();
    EXPECT_EQ(effectCount(), before) << "nothing to skip yet";

    frames().runFor(0.3);
    EXPECT_TRUE(layer->isSkipAllowed());
    EXPECT_TRUE(handShownIn(layer));
    touches.tap(engine::Vec2(300, 300));
    frames().step();
    EXPECT_EQ(effectsSince(before), std::vector<std::string>{"click.mp3"});
    // Permission and hand go away with the tap itself and not with the end of the fade, so a
    // second tap finds nothing left to skip.
    EXPECT_FALSE(layer->isSkipAllowed());
    EXPECT_EQ(ArrowsSprite::getInstance()->getHand(), nullptr);
    // One second is long enough for the timeline of page 1 to end during the fade. If that end
    // also turned the page, the cartoon would move on too early or skip a page.
    frames().runFor(1);
    EXPECT_EQ(layer->getPage(), 1) << "the end of the faded page's timeline turns nothing";
    EXPECT_LT(layer->getPageNode()->getColor().r, 255) << "the page is tinted towards black";
    // The fade then finishes and turns exactly one page, still in the same layer.
    ASSERT_TRUE(untilPage(2, 30));
    EXPECT_EQ(cartoon(), layer);

    // Without a tap, "skipover" takes the hand away again.
    layer = start(1);
    frames().runFor(0.3);
    EXPECT_TRUE(handShownIn(layer));
    // Together with the 0.3 s before, this is 0.9 s into the page, past the end of the window.
    frames().runFor(0.6);
    EXPECT_FALSE(layer->isSkipAllowed());
    EXPECT_EQ(ArrowsSprite::getInstance()->getHand(), nullptr);
}

// The role id picks the timeline, 5002 to 5004 giving main2 to main4. Both 5001 and 0, an account
// with no role yet, play main1.
TEST_F(CartoonTest, PageFourPlaysTheChosenRolesTimelineAndWaitsForATap) {
    const struct {
        int ppid;
        const char* timeline;
    } cases[] = {{5002, "main2"}, {5003, "main3"}, {5004, "main4"}, {5001, "main1"}, {0, "main1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ppid);
        // Events sent in the previous round would otherwise still be in the list, which is
        // compared as a whole below.
        engine::platform::FakeJavaSide::getInstance().clearOutgoing();
        // The id has to be set before the page starts, because the running timeline is checked
        // straight after the start.
        myAccount->setPpid(c.ppid);
        NoviceGuideCG* layer = start(4);
        ASSERT_NE(layer, nullptr);
        engine::AnimationManager* t = timelineOf(layer->getPageNode());
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getRunningSequenceName(), c.timeline);
        EXPECT_EQ(pageText(layer), "TXT_NEWUSER_GUIDE_FIGURE5_TXT");
        EXPECT_FALSE(layer->getCaption()->isVisible());
        EXPECT_EQ(events(), std::vector<std::string>{"Newuser_Illustration_5"}) << "no start event after the panel";
    }
    // This is the cartoon left over from the last case of the loop, still near the start of page
    // 4.
    NoviceGuideCG* layer = cartoon();
    engine::AnimationManager* t = timelineOf(layer->getPageNode());
    frames().runFor(0.6);
    EXPECT_TRUE(layer->isWaiting());
    EXPECT_TRUE(t->isPaused());
    EXPECT_TRUE(handShownIn(layer));
    frames().runFor(2);
    EXPECT_EQ(layer->getPage(), 4) << "the paused timeline never ends";

    // The tap only resumes the timeline; the page turns when that timeline reaches its end, which
    // is why some frames are needed before page 5.
    touches.tap(engine::Vec2(300, 300));
    frames().step();
    EXPECT_FALSE(t->isPaused());
    EXPECT_FALSE(layer->isWaiting());
    ASSERT_TRUE(untilPage(5, 30));
    EXPECT_TRUE(layer->getCaption()->isVisible());
    EXPECT_EQ(layer->getCaption()->getString(), "TXT_NEWUSER_GUIDE_FIGURE6_TXT");
}

// The town scene is built while the cartoon still shows, kept as the next scene for a moment, and
// then switched to. The account's stage and the message to the server follow the switch, not the
// building.
TEST_F(CartoonTest, TheLastPageHoldsTheTutorialTownAndSetsStageOne) {
    readTownMapOnce();
    PathInfo::getInstance()->setCpidVec({101});
    NoviceGuideCG* layer = start(9);
    ASSERT_NE(layer, nullptr);
    frames().runFor(0.3);
    EXPECT_TRUE(layer->getCaption()->isVisible());
    EXPECT_EQ(layer->getCaption()->getString(), "TXT_NEWUSER_GUIDE_FIGURE10_TXT");

    // This waits for the scene to be prepared, not shown, so the checks below can look at the
    // state in between, where the stage is still 0.
    ASSERT_TRUE(frames().runUntil([layer] { return layer->getNextScene() != nullptr; }, 60));
    EXPECT_EQ(cartoon(), layer) << "the town waits 0.1 s";
    EXPECT_EQ(myAccount->getNewuser(), 0);
    ASSERT_TRUE(until([] { return dynamic_cast<OperationScene*>(running()) != nullptr; }, 30));
    const auto* town = dynamic_cast<OperationScene*>(running());
    ASSERT_NE(town, nullptr);
    EXPECT_TRUE(town->isNoviceGuide());
    EXPECT_EQ(myAccount->getNewuser(), 1);
    // Exactly one message with the single value 1 must arrive, matching the stage just set. A
    // second report would make the list longer and fail.
    EXPECT_EQ(bodiesAt(server, 326699, 1), std::vector<std::vector<uint8_t>>{body({1})});
    EXPECT_EQ(events(), (std::vector<std::string>{"Newuser_Illustration_10", "Newuser_Illustration_End", "Newuser_1"}));
}

// Covers the same short wait as the test above, but the cartoon is left before its time runs out.
// The prepared switch has to die with the layer, or the town would open over the scene that
// replaced it.
TEST_F(CartoonTest, LeavingTheCartoonCancelsItsSwitchAndReleasesUnusedTextures) {
    readTownMapOnce();
    PathInfo::getInstance()->setCpidVec({101});
    NoviceGuideCG* layer = start(9);
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(frames().runUntil([layer] { return layer->getNextScene() != nullptr; }, 60));
    // No node uses this picture, so only the cache keeps it. That makes it a clear sign of whether
    // leaving the cartoon removes unused textures.
    fixtures().png("res/all/left_over.png", 8, 8);
    engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
    ASSERT_NE(cache->addImage("res/all/left_over.png"), nullptr);

    leaveForEmptyScene();
    EXPECT_EQ(cartoon(), nullptr);
    EXPECT_EQ(cache->getTextureForKey("res/all/left_over.png"), nullptr);
    // This is several times the 0.1 s wait, so a switch still pending would have taken place by
    // now.
    frames().runFor(0.5);
    EXPECT_EQ(dynamic_cast<OperationScene*>(running()), nullptr);
    // The stage and the server message belong to entering the town, so neither may appear when the
    // switch is cancelled.
    EXPECT_EQ(myAccount->getNewuser(), 0);
    EXPECT_TRUE(server.received(326699).empty());
}

// Runs once in silence and once with other music playing, and counts the calls that start music.
// Music that already plays must not be started over or replaced.
TEST_F(CartoonTest, TheMusicStartsOnlyWhenNoneIsPlaying) {
    for (const bool playing : {false, true}) {
        SCOPED_TRACE(playing);
        engine::AudioEngine* audio = engine::AudioEngine::getInstance();
        // The first round leaves its own music running, so each round has to begin by stopping it.
        audio->stopBackgroundMusic(true);
        PetSoundManager::getInstance()->setIsPlayerMusic(1);
        if (playing) audio->playBackgroundMusic("res/music/other.mp3", true);
        // Counted after the test's own call, so that the music it starts itself is not taken for
        // the cartoon's.
        const std::size_t before = audio->callsOf("playBackgroundMusic").size();
        start(0);
        const auto calls = audio->callsOf("playBackgroundMusic");
        ASSERT_EQ(calls.size(), before + (playing ? 0 : 1));
        if (!playing) {
            EXPECT_EQ(calls.back().file, "res/music/illustration.mp3");
            EXPECT_TRUE(calls.back().loop);
        }
    }
}

// The file for page 4 is replaced before the cartoon starts on page 3, so the failure comes in the
// middle of a run, when one page turns to the next. File names count from 1, hence the 5.
TEST_F(CartoonTest, APageFileThatCannotBeReadLeavesThePageEmptyAndLogsItsName) {
    fixtures().scene("res/all/begining_story_5.ccbi", R"({"sceneFile": 1, "root": 3})");
    NoviceGuideCG* layer = start(3);
    ASSERT_NE(layer, nullptr);
    // Clearing the log first ties the message found below to the turn to page 4.
    logs().clear();
    ASSERT_TRUE(untilPage(4, 60));
    EXPECT_EQ(layer->getPageNode(), nullptr);
    EXPECT_TRUE(logs().contains("begining_story_5.ccbi"));
    // With no page node there is no timeline to resume or to end, so neither the tap nor the
    // passing time turns the page, and the layer stays where it is.
    touches.tap(engine::Vec2(300, 300));
    frames().runFor(2);
    EXPECT_EQ(cartoon(), layer);
    EXPECT_EQ(layer->getPage(), 4);
}

}  // namespace
}  // namespace guide_test
