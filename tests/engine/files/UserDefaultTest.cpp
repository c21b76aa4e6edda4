// UserDefault: round trip across a restart, kinds that do not convert, malformed files, writes.
#include "engine/files/UserDefault.h"

#include "engine/files/FileUtils.h"
#include "support/harness/EngineEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdio>

namespace engine::test {
namespace {

namespace fs = std::filesystem;

// Exercises the UserDefault singleton against a real JSON file in the fixture's writable folder.
// Tests seed or inspect that file directly, and restart() drops the instance so that the next
// settings() call has to load from disk again. Setters are expected to write at once, while
// flush() matters only when an earlier write failed. Log counts separate a quiet default from a
// reported problem.
class UserDefaultTest : public EngineEnv {
protected:
    UserDefaultTest() { withView(false); }
    // Fetched anew on each call, because a reference kept across restart() would point to a
    // destroyed instance.
    UserDefault& settings() { return *UserDefault::getInstance(); }
    std::string file() { return fixtures().writablePath() + "UserDefault.json"; }
    // Gives an empty string when the file cannot be opened, so a missing file and an empty one
    // look alike; tests that care about the difference use fs::exists.
    std::string contents() {
        std::string out;
        if (FILE* f = std::fopen(file().c_str(), "rb")) {
            char buf[4096];
            for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
            std::fclose(f);
        }
        return out;
    }
    void restart() { UserDefault::destroyInstance(); }
};

TEST_F(UserDefaultTest, ValuesSurviveARestart) {
    EXPECT_EQ(settings().getFilePath(), file());
    EXPECT_EQ(settings().getIntegerForKey("setting_lastrmid"), 0);
    EXPECT_EQ(settings().getIntegerForKey("setting_lastrmid", -1), -1);
    EXPECT_TRUE(settings().getBoolForKey("isUnZip", true));
    // Asking for absent keys must not create the file or store the defaults.
    EXPECT_FALSE(fs::exists(file()));

    settings().setIntegerForKey("setting_lastrmid", 1234);
    settings().setBoolForKey("isUnZip", true);
    settings().setIntegerForKey(nullptr, 5);
    // Returns the default 9 and not the 5 set just above, so a null key is ignored on both sides.
    EXPECT_EQ(settings().getIntegerForKey(nullptr, 9), 9);
    restart();

    EXPECT_EQ(settings().getIntegerForKey("setting_lastrmid", -1), 1234);
    EXPECT_TRUE(settings().getBoolForKey("isUnZip", false));
    // Members come out in key order, not in the order they were set, and without spaces.
    EXPECT_EQ(contents(), R"({"isUnZip":true,"setting_lastrmid":1234})");
    EXPECT_TRUE(logs().lines().empty());
}

TEST_F(UserDefaultTest, ValuesThatDoNotConvertGiveTheDefault) {
    fixtures().file("UserDefault.json",
                    R"({"int": 5, "integral": 7.0, "fraction": 7.5, "text": "12", "badText": "12x",
                        "big": 3000000000, "yes": true, "textNo": "false", "textYes": "true",
                        "list": [1], "map": {}, "nul": null})",
                    Where::Writable);
    constexpr int kNone = -1;  // does not convert: each default comes back
    struct Row {
        const char* key;
        int asInt;
        // 1 for true, 0 for false, or kNone.
        int asBool;
    };
    // Conversion is all or nothing: 7.0 reads as 7 but 7.5 is not rounded, "12" reads as 12 but
    // "12x" is not cut short, and 3000000000 does not fit an int. Numbers do not turn into bools,
    // nor bools into numbers.
    const Row rows[] = {
        {"int", 5, kNone},        {"integral", 7, kNone},  {"fraction", kNone, kNone}, {"text", 12, kNone},
        {"badText", kNone, kNone}, {"big", kNone, kNone},  {"yes", kNone, 1},          {"textNo", kNone, 0},
        {"textYes", kNone, 1},    {"list", kNone, kNone},  {"map", kNone, kNone},      {"nul", kNone, kNone},
        {"missing", kNone, kNone},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(settings().getIntegerForKey(row.key, -1), row.asInt) << row.key;
        // A second, different default shows whether the result was stored or fell back: "fraction"
        // gives -1 and then -2, while "int" gives 5 both times.
        EXPECT_EQ(settings().getIntegerForKey(row.key, -2), row.asInt == kNone ? -2 : row.asInt) << row.key;
        EXPECT_EQ(settings().getBoolForKey(row.key, true), row.asBool == kNone ? true : row.asBool == 1) << row.key;
        EXPECT_EQ(settings().getBoolForKey(row.key, false), row.asBool == kNone ? false : row.asBool == 1) << row.key;
    }
}

TEST_F(UserDefaultTest, MembersOfOtherKindsAreKeptWhenRewriting) {
    fixtures().file("UserDefault.json", R"({"other": [1, "two"], "n": 1})", Where::Writable);
    settings().setIntegerForKey("n", 2);
    EXPECT_EQ(contents(), R"({"n":2,"other":[1,"two"]})");
}

TEST_F(UserDefaultTest, MalformedFilesStartEmpty) {
    // An empty file counts as malformed, and so does valid JSON whose root is not an object.
    for (const char* text : {"", "{", "[1, 2]", "\"text\"", "{\"a\": 1} trailing", "{\"a\": 1, \"a\" 2}"}) {
        // Must come before the read, or the instance from the previous round would still answer
        // with its stored 3.
        restart();
        logs().clear();
        fixtures().file("UserDefault.json", text, Where::Writable);
        EXPECT_EQ(settings().getIntegerForKey("a", -1), -1) << text;
        EXPECT_EQ(logs().count("malformed"), 1) << text;
        settings().setIntegerForKey("a", 3);
        EXPECT_EQ(contents(), R"({"a":3})") << text;
    }
}

TEST_F(UserDefaultTest, WritesOnlyWhatChanged) {
    settings().setIntegerForKey("k", 1);
    ASSERT_TRUE(fs::exists(file()));
    // With the file gone, any write at all would show up by bringing it back.
    fs::remove(file());
    settings().flush();
    settings().setIntegerForKey("k", 1);
    EXPECT_FALSE(fs::exists(file()));  // nothing changed, nothing written

    settings().setIntegerForKey("k", 2);
    EXPECT_EQ(contents(), R"({"k":2})");
}

TEST_F(UserDefaultTest, FailedWriteIsRetriedByFlush) {
    // A folder in the file's place makes the rename fail.
    fs::create_directories(file() + "/blocker");
    settings().setBoolForKey("isUnZip", true);
    EXPECT_EQ(logs().count("cannot replace"), 1);
    // The value stays readable in memory although it never reached the disk.
    EXPECT_TRUE(settings().getBoolForKey("isUnZip", false));

    fs::remove_all(file());
    // No setter runs in between, so the instance itself must remember that a write is still owed.
    // Once it succeeds, the next flush() has nothing left to write.
    settings().flush();
    EXPECT_EQ(contents(), R"({"isUnZip":true})");
    fs::remove(file());
    settings().flush();
    EXPECT_FALSE(fs::exists(file()));
}

TEST_F(UserDefaultTest, WithoutASandboxValuesStayInMemory) {
    // The reset comes before the restart so that the new instance is created with no writable path
    // to use.
    FileUtils::getInstance()->reset();
    restart();
    EXPECT_EQ(settings().getFilePath(), "");
    settings().setIntegerForKey("setting_lastrmid", 8);
    EXPECT_EQ(settings().getIntegerForKey("setting_lastrmid"), 8);
    // Logged once, although a set and two reads happen without a sandbox.
    EXPECT_EQ(logs().count("no sandbox"), 1);
    EXPECT_FALSE(fs::exists(file()));
}

} // namespace
} // namespace engine::test
