// Audio engine: recorded requests, file resolution, music state and volume clamping.
#include "engine/audio/AudioEngine.h"
#include "engine/files/FileUtils.h"
#include "support/harness/EngineEnv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine::test {
namespace {

// Runs the shared audio engine through effect, music and volume requests, then judges it by the
// records in calls() and by its state getters. Effect ids and the call log live in the engine
// itself, so the exact ids and sizes expected here hold only when a test starts from a freshly
// reset engine. File lookups go through the fixtures, which decide whether a request counts as
// resolved.
class AudioEngineTest : public EngineEnv {
protected:
    AudioEngine* audio() { return AudioEngine::getInstance(); }
};

TEST_F(AudioEngineTest, EffectsRecordArgumentsResolutionAndSequentialIds) {
    fixtures().file("res/sound/click.ogg", "x");
    EXPECT_EQ(audio()->playEffect("res/sound/click.ogg"), 1u);
    // A file that cannot be found still takes the next id and is still recorded; only its resolved
    // flag differs.
    EXPECT_EQ(audio()->playEffect("res/sound/missing.ogg", true, 1.5f, -0.5f, 0.25f), 2u);
    audio()->stopEffect(2);
    audio()->pauseAllEffects();
    audio()->resumeAllEffects();
    audio()->stopAllEffects();

    const auto& calls = audio()->calls();
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].op, "playEffect");
    EXPECT_TRUE(calls[0].resolved);
    EXPECT_FALSE(calls[0].loop);
    // The first request gave nothing but a path, so these values pin the default arguments.
    EXPECT_EQ(calls[0].pitch, 1.f);
    EXPECT_EQ(calls[0].pan, 0.f);
    EXPECT_EQ(calls[0].gain, 1.f);
    EXPECT_EQ(calls[1].file, "res/sound/missing.ogg");
    EXPECT_FALSE(calls[1].resolved);
    EXPECT_TRUE(calls[1].loop);
    EXPECT_EQ(calls[1].pitch, 1.5f);
    EXPECT_EQ(calls[1].pan, -0.5f);
    EXPECT_EQ(calls[1].gain, 0.25f);
    EXPECT_EQ(calls[1].id, 2u);
    EXPECT_EQ(calls[2].op, "stopEffect");
    EXPECT_EQ(calls[2].id, 2u);
    EXPECT_EQ(calls[3].op, "pauseAllEffects");
    EXPECT_EQ(calls[4].op, "resumeAllEffects");
    EXPECT_EQ(calls[5].op, "stopAllEffects");
    EXPECT_EQ(audio()->callsOf("playEffect").size(), 2u);
}

TEST_F(AudioEngineTest, AFileThatArrivesOrGoesIsSeenOnceTheFileServiceIsTold) {
    fixtures().installWritableFirst();
    // Asked for while the file is absent, so an engine that held on to this failed lookup would
    // get the next request wrong.
    audio()->playEffect("res/sound/late.ogg");
    const std::string full = fixtures().file("res/sound/late.ogg", "x", Where::Writable);  // the fixture tells it
    audio()->playEffect("res/sound/late.ogg");
    // Deleting through FileUtils is what lets the file service learn of it; the third request must
    // then be unresolved again.
    ASSERT_TRUE(FileUtils::getInstance()->removeFile(full));
    audio()->playEffect("res/sound/late.ogg");
    const auto& calls = audio()->calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_FALSE(calls[0].resolved);
    EXPECT_TRUE(calls[1].resolved);
    EXPECT_FALSE(calls[2].resolved);
}

TEST_F(AudioEngineTest, ALongRunKeepsTheLatestCallsAndNoMore) {
    // Five times the limit forces old records out. The size may lie between one and two limits,
    // which leaves room for dropping them in batches.
    for (unsigned i = 1; i <= 5 * AudioEngine::kMaxCalls; ++i) audio()->playEffect("res/sound/click.ogg");
    const auto& calls = audio()->calls();
    EXPECT_GE(calls.size(), AudioEngine::kMaxCalls);
    EXPECT_LE(calls.size(), 2 * AudioEngine::kMaxCalls);
    // Starts at 1 because each record is compared with the one before it. Consecutive ids show
    // that only the oldest records were dropped.
    for (size_t i = 1; i < calls.size(); ++i) ASSERT_EQ(calls[i].id, calls[i - 1].id + 1) << "in order, none lost between";
    EXPECT_EQ(calls.back().id, 5 * AudioEngine::kMaxCalls);
}

TEST_F(AudioEngineTest, MusicPlayingFlagFollowsPauseResumeStopAndRewind) {
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    // Nothing loaded: resume and rewind cannot start anything.
    audio()->resumeBackgroundMusic();
    audio()->rewindBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());

    audio()->playBackgroundMusic("home.mp3", true);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    EXPECT_EQ(audio()->getCurrentMusic(), "home.mp3");
    EXPECT_TRUE(audio()->calls().back().loop);
    audio()->pauseBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    audio()->resumeBackgroundMusic();
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->stopBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    // A plain stop keeps the track name, which is why the rewind below can start it again.
    // Stopping with true clears the name, and resume then has nothing to start.
    EXPECT_EQ(audio()->getCurrentMusic(), "home.mp3");
    audio()->rewindBackgroundMusic();
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());

    audio()->stopBackgroundMusic(true);
    EXPECT_EQ(audio()->getCurrentMusic(), "");
    EXPECT_TRUE(audio()->calls().back().releaseData);
    audio()->resumeBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, VolumesAreClampedButTheRequestIsRecordedAsAsked) {
    struct Row {
        float asked;
        float kept;
    };
    const Row rows[] = {{0.5f, 0.5f}, {1.5f, 1.f}, {-0.2f, 0.f}, {0.f, 0.f}, {1.f, 1.f},
                        {std::numeric_limits<float>::quiet_NaN(), 0.f}};
    for (const Row& row : rows) {
        audio()->setBackgroundMusicVolume(row.asked);
        audio()->setEffectsVolume(row.asked);
        EXPECT_EQ(audio()->getBackgroundMusicVolume(), row.kept) << row.asked;
        EXPECT_EQ(audio()->getEffectsVolume(), row.kept) << row.asked;
        // The effects volume was set last, so this is its record; the record of the music volume
        // is not checked.
        const float recorded = audio()->calls().back().volume;
        // NaN is unequal even to itself, so the last row needs the isnan branch.
        EXPECT_TRUE(recorded == row.asked || (std::isnan(recorded) && std::isnan(row.asked)));
    }
}

TEST_F(AudioEngineTest, ResetForgetsCallsStateAndIds) {
    audio()->preloadEffect("a.ogg");
    audio()->playEffect("a.ogg");
    audio()->playBackgroundMusic("m.mp3");
    audio()->setEffectsVolume(0.3f);
    AudioEngine::reset();
    EXPECT_TRUE(audio()->calls().empty());
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_EQ(audio()->getCurrentMusic(), "");
    EXPECT_EQ(audio()->getEffectsVolume(), 1.f);
    // An effect was already played before the reset, so an id counter that survived it would give
    // more than 1 here.
    EXPECT_EQ(audio()->playEffect("a.ogg"), 1u);
}

}  // namespace
}  // namespace engine::test
