// Tests of the sound manager: the sound table (deep nesting included), the switches, and what the audio engine is asked to play.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "App/Bridges/PetSoundManager.h"
#include "Foundation/ScDataManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/files/FileUtils.h"
#include "support/harness/EngineEnv.h"

namespace {

// Runs the sound manager against fixture files and reads back what the audio engine was asked to
// do. Every test starts without a manager; the first sound() call builds one, so a test that
// rewrites the table or the settings drops the instance before asking again. A key is looked up in
// the base list, then in the guide list, and a file name without .mp3 goes on through the text
// table before the path prefix is added. The table here mixes good entries with a repeated key, a
// missing key, a missing file and a number.
constexpr const char* kTable = R"({"s_music":{
  "base":["home_music,home.mp3","building_construct,build.mp3","food_collect,food_old.mp3",
          "food_collect,food.mp3","TXT_SOUND_VOICE",",nokey.mp3","nofile,",7,"pet_upgrade,up.mp3"],
  "guide":["guide_step,step.mp3","pet_upgrade,guide_up.mp3"]}})";

class PetSoundManagerTest : public engine::test::EngineEnv {
protected:
    // Both singletons are dropped first, so nothing loaded by an earlier test survives. The
    // globals and text files must be on disk before settings() runs, because that call loads the
    // data keeper; the music table may come last, since no manager exists until a test calls
    // sound().
    void SetUp() override {
        EngineEnv::SetUp();
        fixtures().installWritableFirst();
        PetSoundManager::destroyInstance();
        ScDataManager::destroy();
        fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_MUSIC_IOS_PATH":"res/music/"}})");
        fixtures().json("res/language/en.lproj/text.sc", R"({"s_text":{"TXT_SOUND_VOICE":"voice_en.mp3"}})");
        fixtures().file("res/music/click.mp3", "ID3");
        settings(true, true);
        fixtures().json("res/conf/music.sc", kTable);
    }
    void TearDown() override {
        PetSoundManager::destroyInstance();
        ScDataManager::destroy();
        EngineEnv::TearDown();
    }
    /** Writes the settings table and loads the keeper as the start-up does. */
    void settings(bool music, bool effect) {
        // The switches are written as the strings "true" and "false", not as JSON booleans.
        auto flag = [](bool on) { return on ? "\"true\"" : "\"false\""; };
        fixtures().json("res/conf/setting.sc", std::string(R"({"s_setting":{"sound":{"music":)") + flag(music) +
                                                   R"(,"effect":)" + flag(effect) + R"(},"language":{"lgkey":"en"}}})");
        // A fresh keeper is needed because this helper also runs in the middle of a test, after
        // SetUp has already loaded other values. The sound manager is left alone here, so a caller
        // that wants it to see the new switches must destroy it too.
        ScDataManager::destroy();
        ScDataManager::getInstance()->loadSettingSc();
        ScDataManager::getInstance()->loadLoadingSC();
    }
    static PetSoundManager& sound() { return *PetSoundManager::getInstance(); }
    static engine::AudioEngine& audio() { return *engine::AudioEngine::getInstance(); }
    // Keeps the order of the calls, so comparing the result with a list checks the sequence as
    // well as the files.
    static std::vector<std::string> filesOf(const std::string& op) {
        std::vector<std::string> files;
        for (const auto& call : audio().callsOf(op)) files.push_back(call.file);
        return files;
    }
};

// An entry without a comma becomes its own file name, as TXT_SOUND_VOICE does. Of the two
// food_collect entries the later one wins, giving food.mp3. The entries ",nokey.mp3" and "nofile,"
// lack one half and 7 is no text, so all three vanish without harming pet_upgrade behind them.
TEST_F(PetSoundManagerTest, TableReadsKeyCommaFileAndSkipsBrokenEntries) {
    const PetSoundManager::SoundTable expected{{"home_music", "home.mp3"},
                                               {"building_construct", "build.mp3"},
                                               {"food_collect", "food.mp3"},
                                               {"TXT_SOUND_VOICE", "TXT_SOUND_VOICE"},
                                               {"pet_upgrade", "up.mp3"}};
    EXPECT_EQ(sound().getBaseTable(), expected);
    EXPECT_EQ(sound().getGuideTable(),
              (PetSoundManager::SoundTable{{"guide_step", "step.mp3"}, {"pet_upgrade", "guide_up.mp3"}}));
}

TEST_F(PetSoundManagerTest, EffectsPlayOnceByKeyWithThePathPrefix) {
    EXPECT_NE(sound().playEffect("building_construct"), 0u);
    // guide_step exists only in the guide list, so this shows that the search goes on past the
    // base list. pet_upgrade is in both, and the expected up.mp3 shows that the base list wins
    // over guide_up.mp3.
    sound().playEffect("guide_step");
    sound().playEffect("pet_upgrade");
    // This key maps to itself in the table; the text table then turns it into voice_en.mp3, and
    // the prefix makes it res/music/voice_en.mp3.
    sound().playEffect("TXT_SOUND_VOICE");
    EXPECT_EQ(filesOf("playEffect"), (std::vector<std::string>{"res/music/build.mp3", "res/music/step.mp3",
                                                               "res/music/up.mp3", "res/music/voice_en.mp3"}));
    for (const auto& call : audio().callsOf("playEffect")) {
        EXPECT_FALSE(call.loop);
        EXPECT_FLOAT_EQ(call.pitch, 1.f);
        EXPECT_FLOAT_EQ(call.pan, 0.f);
        EXPECT_FLOAT_EQ(call.gain, 1.f);
    }
}

TEST_F(PetSoundManagerTest, UnknownOrEmptyKeysPlayNothing) {
    // Clears earlier output so that the counts below cover these three calls alone.
    logs().clear();
    EXPECT_EQ(sound().playEffect("no_such_key"), 0u);
    EXPECT_EQ(sound().playEffect(""), 0u);
    sound().playBGMusic("no_such_music", true);
    EXPECT_TRUE(audio().callsOf("playEffect").empty());
    EXPECT_TRUE(audio().callsOf("playBackgroundMusic").empty());
    EXPECT_EQ(logs().count("no_such_key"), 1);
    EXPECT_EQ(logs().count("no_such_music"), 1);
}

TEST_F(PetSoundManagerTest, MusicStopsTheCurrentTrackThenPlaysTheKeysFile) {
    sound().playBGMusic("home_music", true);
    // Exactly two calls: the stop is sent even though no track was playing. The assertion ends the
    // test here if there are fewer, before the indexed reads below.
    ASSERT_EQ(audio().calls().size(), 2u);
    EXPECT_EQ(audio().calls()[0].op, "stopBackgroundMusic");
    EXPECT_EQ(audio().calls()[1].op, "playBackgroundMusic");
    EXPECT_EQ(audio().calls()[1].file, "res/music/home.mp3");
    EXPECT_TRUE(audio().calls()[1].loop);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());

    sound().pauseBGMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    sound().resumeBGMusic();
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    sound().stopBGMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    // Stopping keeps the track's name in the engine, which is how a stop differs here from a
    // release.
    EXPECT_EQ(audio().getCurrentMusic(), "res/music/home.mp3") << "stopped, not released";
    sound().setBackgroundMusicVolume(0.25f);
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.25f);
}

TEST_F(PetSoundManagerTest, SwitchesComeFromTheSettingsAndSilenceTheirKind) {
    settings(false, false);
    // Makes the next sound() call build a manager that reads the switches just written.
    PetSoundManager::destroyInstance();
    EXPECT_EQ(sound().getIsPlayerMusic(), 0);
    EXPECT_EQ(sound().getIsPlayerEffect(), 0);

    sound().playEffect("building_construct");
    EXPECT_TRUE(audio().callsOf("playEffect").empty());
    sound().playBGMusic("home_music", false);
    EXPECT_EQ(audio().callsOf("stopBackgroundMusic").size(), 1u) << "music off still stops the music";
    EXPECT_TRUE(audio().callsOf("playBackgroundMusic").empty());

    // The setters act on the living manager, with no reload. The engine's record still covers the
    // whole test, so the single file expected for each kind also proves that the muted calls above
    // played nothing.
    sound().setIsPlayerEffect(1);
    sound().setIsPlayerMusic(1);
    sound().playEffect("building_construct");
    sound().playBGMusic("home_music", false);
    EXPECT_EQ(filesOf("playEffect"), (std::vector<std::string>{"res/music/build.mp3"}));
    EXPECT_EQ(filesOf("playBackgroundMusic"), (std::vector<std::string>{"res/music/home.mp3"}));
}

TEST_F(PetSoundManagerTest, MissingOrMalformedTableLeavesBothListsEmpty) {
    // In turn: empty text, broken JSON, a list where s_music should be an object, a list at the
    // root, and a string where the base list should be. Dropping the instance on each round keeps
    // one round's result from hiding the next one's.
    for (const char* text : {"", "{not json", R"({"s_music":[1,2]})", R"([1])", R"({"s_music":{"base":"x"}})"}) {
        fixtures().json("res/conf/music.sc", text);
        PetSoundManager::destroyInstance();
        EXPECT_TRUE(sound().getBaseTable().empty()) << text;
        EXPECT_TRUE(sound().getGuideTable().empty()) << text;
        EXPECT_EQ(sound().playEffect("building_construct"), 0u) << text;
    }
    EXPECT_TRUE(audio().callsOf("playEffect").empty());
}

TEST_F(PetSoundManagerTest, DeeplyNestedTablesAreReadWithoutRecursion) {
    // A reader that called itself once per level would need 400000 stack frames here and would run
    // out of stack.
    const std::string open(400000, '[');
    const std::string close(400000, ']');
    // A nested entry is no text and is skipped; a table never closed is no table.
    fixtures().json("res/conf/music.sc", R"({"s_music":{"base":["home_music,home.mp3",)" + open + close +
                                             R"(],"guide":[)" + open + close + "]}}");
    PetSoundManager::destroyInstance();
    EXPECT_EQ(sound().getBaseTable(), (PetSoundManager::SoundTable{{"home_music", "home.mp3"}}));
    EXPECT_TRUE(sound().getGuideTable().empty());

    // The brackets are never closed, so even the good home_music entry in front of them is lost: a
    // table is taken whole or not at all.
    fixtures().json("res/conf/music.sc", R"({"s_music":{"base":["home_music,home.mp3",)" + open);
    PetSoundManager::destroyInstance();
    EXPECT_TRUE(sound().getBaseTable().empty());
}

// True means that the part occurs nowhere in the text, whatever the position: home.mp3 has .mp3 at
// its end and gives false. A text shorter than the part, such as "mp", gives true, and an empty
// part counts as present, so it gives false.
TEST_F(PetSoundManagerTest, HasPrefixIsTrueWhenThePartIsAbsent) {
    struct Case {
        const char* text;
        const char* part;
        bool result;
    };
    for (const Case c : {Case{"home.mp3", ".mp3", false}, Case{"TXT_SOUND", ".mp3", true}, Case{"mp", ".mp3", true},
                         Case{"", ".mp3", true}, Case{"home.mp3", "", false}}) {
        EXPECT_EQ(PetSoundManager::hasPrefix(c.text, c.part), c.result) << c.text << " / " << c.part;
    }
}

} // namespace
