// Tests of the 7z extractor, the local reminders, the photo picker and the HTTP name-lookup answer.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "App/Bridges/HttpDnsAnswer.h"
#include "App/Bridges/LocalNotificationManager.h"
#include "App/Bridges/PhotoPicker.h"
#include "App/Bridges/Un7z.h"
#include "platform/Entries.h"
#include "platform/JavaSide.h"
#include "support/harness/EngineEnv.h"
#include "support/harness/Slurp.h"

namespace {

using engine::platform::JArg;
using engine::platform::JavaSide;
using engine::platform::JResult;
using engine::test::FixtureTree;
using Method = FixtureTree::SevenZipMethod;
namespace fs = std::filesystem;

// Exercises four separate bridges. Packs are written into the sandbox and unpacked again,
// reminders are read back from the calls that JavaSide recorded, picked images are raised as
// platform events, and lookup answers are parsed as plain strings. The groups depend on each other
// for nothing; all but the lookup answers run on a fixture built over EngineEnv. This first
// fixture keeps both the packs and the output folder under the writable path, so a listing of the
// sandbox taken before and after an unpack shows whether files were added.
class Un7zTest : public engine::test::EngineEnv {
protected:
    std::string dest() { return fixtures().writablePath() + "res/out"; }
    // Returns the path of the finished pack. An entry gives its path, its content, whether it is a
    // folder, and a link target that is empty for ordinary entries. Packing again under the same
    // name is how the tests reuse a path.
    std::string pack(const std::string& name, const std::vector<FixtureTree::ArchiveEntry>& entries,
                     Method method = Method::LZMA2) {
        return fixtures().sevenZip("packs/" + name, entries, method, engine::test::Where::Writable);
    }
    /** Every path below the sandbox, relative to it. */
    std::vector<std::string> sandboxFiles() {
        // Lists regular files only, so folders do not show up in the comparison.
        std::vector<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(fixtures().sandboxRoot())) {
            if (e.is_regular_file()) out.push_back(fs::relative(e.path(), fixtures().sandboxRoot()).string());
        }
        return out;
    }
};

TEST_F(Un7zTest, PacksOfBothMethodsUnpackWithTheirFolders) {
    for (Method method : {Method::LZMA, Method::LZMA2}) {
        SCOPED_TRACE(method == Method::LZMA ? "LZMA" : "LZMA2");
        // Without this the second method could pass on files left by the first.
        fs::remove_all(dest());
        // The three entries cover a file at the top, a folder with nothing in it, and a file whose
        // parent folders have no entries of their own and so must be created on the way.
        const std::string path = pack("ok.7z",
                                      {{"petsInfo.sc", "{\"s_petsInfo\":[]}", false, ""},
                                       {"empty", "", true, ""},
                                       {"deep/er/t.txt", std::string(70000, 'z'), false, ""}},
                                      method);
        EXPECT_EQ(Un7z::getInstance()->uncompress(path, dest()), 0);
        EXPECT_EQ(engine::test::slurp(dest() + "/petsInfo.sc"), "{\"s_petsInfo\":[]}");
        EXPECT_TRUE(fs::is_directory(dest() + "/empty"));
        EXPECT_EQ(engine::test::slurp(dest() + "/deep/er/t.txt"), std::string(70000, 'z'));
    }
}

TEST_F(Un7zTest, DamagedOrHostilePacksFailAndWriteNothing) {
    // A valid pack whose bytes are cut or altered in the rows below, so that the damage is the one
    // thing wrong with it.
    const std::string good = engine::test::slurp(pack("good.7z", {{"a.txt", std::string(4000, 'a'), false, ""}}));
    // A row gives either raw bytes or a list of entries to pack. The altered byte has index 40,
    // past the 32-byte signature header of the 7z format, and XOR with 0x55 is sure to change it
    // while the length stays the same. The path rows try a parent step, an absolute path, a climb
    // hidden behind a folder (a/../../b goes down one and up two, ending one above the target), a
    // backslash as separator, and a link that points outside. In the "../evil" row the harmless
    // ok.txt comes first, and it must not be written either.
    struct Row {
        const char* what;
        std::string bytes;  // empty: a pack of `entries`
        std::vector<FixtureTree::ArchiveEntry> entries;
    } rows[] = {
        {"cut in half", good.substr(0, good.size() / 2), {}},
        {"a body byte changed", good.substr(0, 40) + std::string(1, static_cast<char>(good[40] ^ 0x55)) + good.substr(41), {}},
        {"not a 7z at all", "PK\x03\x04 pretending", {}},
        {"empty file", std::string(), {{"placeholder", "", false, ""}}},
        {"../evil", "", {{"ok.txt", "ok", false, ""}, {"../evil", "x", false, ""}}},
        {"/abs", "", {{"/abs", "x", false, ""}}},
        {"a/../../b", "", {{"a/../../b", "x", false, ""}}},
        {"..\\c", "", {{"..\\c", "x", false, ""}}},
        {"a link out", "", {{"link", "", false, "../../outside"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fs::remove_all(dest());
        std::string path;
        // This row also has empty bytes, so it is told apart by its label; its placeholder entry
        // is never packed. If the label changes here or in the table alone, the row turns into an
        // ordinary pack that holds one empty file.
        if (std::string(row.what) == "empty file") {
            path = fixtures().file("packs/empty.7z", "", engine::test::Where::Writable);
        } else if (row.bytes.empty()) {
            path = pack("hostile.7z", row.entries);
        } else {
            path = fixtures().file("packs/bad.7z", row.bytes, engine::test::Where::Writable);
        }
        // Taken after the pack was written and the target removed, so the pack itself belongs to
        // both listings and any difference comes from the unpacking.
        const auto before = sandboxFiles();
        EXPECT_NE(Un7z::getInstance()->uncompress(path, dest()), 0);
        EXPECT_EQ(sandboxFiles(), before) << "nothing written anywhere";
        EXPECT_FALSE(fs::exists(fixtures().root() + "/evil"));
        EXPECT_FALSE(fs::exists(fixtures().sandboxRoot() + "/b"));
    }
    // A path with no file behind it is also reported as a nonzero result.
    EXPECT_NE(Un7z::getInstance()->uncompress(fixtures().writablePath() + "packs/missing.7z", dest()), 0);
}

// ---- local reminders ----------------------------------------------------------------------

class LocalNotificationTest : public engine::test::EngineEnv {
protected:
    void SetUp() override {
        EngineEnv::SetUp();
        // The signature stands for a string, a byte array and three ints, with no result. The
        // handler does nothing, because JavaSide keeps the record of calls that the tests read.
        JavaSide::getInstance().registerStatic(LocalNotificationManager::kPushClass, "addNoticfy",
                                               "(Ljava/lang/String;[BIII)V",
                                               [](const std::vector<JArg>&) { return JResult(); });
    }
};

TEST_F(LocalNotificationTest, KindTextsMapToTheirNumbers) {
    // The order is what is tested: a kind's number is its index plus one, so FARMLAND at index 0
    // is 1 and ONLINE_30 at index 16 is 17. Inserting a kind in the middle would shift every
    // number after it.
    const std::vector<std::string> kinds = {
        "NOTIFICATION_STATE_FARMLAND",          "NOTIFICATION_STATE_UPGRADE",
        "NOTIFICATION_STATE_ACADEMY",           "NOTIFICATION_STATE_PETS_LOVE",
        "NOTIFICATION_STATE_CHICKENTIME",       "NOTIFICATION_STATE_MYSTERIOUS_TREE_FREE",
        "NOTIFICATION_STATE_TASK_CHICKEN",      "NOTIFICATION_STATE_HEART_GIFTBAG",
        "NOTIFICATION_STATE_GEM_GIFTBAG",       "NOTIFICATION_STATE_GEM_TREE_COLLECT",
        "NOTIFICATION_STATE_HEART_TREE_COLLECT", "NOTIFICATION_STATE_ONLINE_1",
        "NOTIFICATION_STATE_ONLINE_2",          "NOTIFICATION_STATE_ONLINE_3",
        "NOTIFICATION_STATE_ONLINE_7",          "NOTIFICATION_STATE_ONLINE_14",
        "NOTIFICATION_STATE_ONLINE_30",
    };
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(LocalNotificationManager::kindNumber(kinds[i]), static_cast<int>(i) + 1) << kinds[i];
    }
    // The digits in the name are not the number sent: ONLINE_7 is 15 and ONLINE_14 is 16.
    EXPECT_EQ(LocalNotificationManager::kindNumber("NOTIFICATION_STATE_ONLINE_14"), 16);
    EXPECT_EQ(LocalNotificationManager::kindNumber("NOTIFICATION_STATE_ONLINE_7"), 15);
    // Only an exact match counts. A kind not in the list, other letter case, a trailing space or a
    // trailing newline all give -1.
    for (const char* other : {"", "NOTIFICATION_STATE_ONLINE_4", "notification_state_farmland",
                              "NOTIFICATION_STATE_FARMLAND ", "NOTIFICATION_STATE_ONLINE_1\n"}) {
        EXPECT_EQ(LocalNotificationManager::kindNumber(other), -1) << other;
    }
}

TEST_F(LocalNotificationTest, TheJavaCallCarriesTheTextBytesDelayAndKind) {
    // The text travels as bytes, so four-byte UTF-8 characters and an embedded zero arrive
    // unchanged; that row passes the length 10 because a string built from the bare literal would
    // end at the zero. An unknown kind is still sent, as -1. The largest unsigned delay,
    // 4294967295, is held at 2147483647, the top of a Java int, where a plain conversion would
    // give -1.
    struct Row {
        std::string text;
        unsigned int delay;
        std::string kind;
        int32_t javaDelay;
        int32_t number;
    } rows[] = {
        {"Your farm is ripe", 3600, "NOTIFICATION_STATE_FARMLAND", 3600, 1},
        {"Ferme pr\xc3\xaate \xe2\x9c\xbf \xf0\x9f\x90\xb1", 0, "NOTIFICATION_STATE_ONLINE_14", 0, 16},
        {std::string("nul\0inside", 10), 7, "something else", 7, -1},
        {"", 4294967295u, "NOTIFICATION_STATE_ONLINE_30", 2147483647, 17},
    };
    for (const Row& row : rows) {
        // Leaves just this row's call in the record, as the count of one below expects.
        JavaSide::getInstance().clearCalls();
        LocalNotificationManager::getInstance()->addNoticfy(row.text, row.delay, row.kind);
        const auto calls = JavaSide::getInstance().callsOf("addNoticfy");
        ASSERT_EQ(calls.size(), 1u);
        ASSERT_TRUE(calls[0].found);
        EXPECT_EQ(calls[0].classPath, LocalNotificationManager::kPushClass);
        // The first argument is an empty string and the last is 0 in every row; text, delay and
        // kind fill the three between.
        const std::vector<JArg> expected = {JArg(std::string()),
                                            JArg(std::vector<uint8_t>(row.text.begin(), row.text.end())),
                                            JArg(row.javaDelay), JArg(row.number), JArg(int32_t{0})};
        EXPECT_EQ(calls[0].args, expected) << row.kind;
    }
}

TEST_F(LocalNotificationTest, WithoutTheJavaMethodNothingHappens) {
    // Class, name and signature must match those given in SetUp for the entry to be removed.
    JavaSide::getInstance().unregisterStatic(LocalNotificationManager::kPushClass, "addNoticfy",
                                             "(Ljava/lang/String;[BIII)V");
    LocalNotificationManager::getInstance()->addNoticfy("x", 1, "NOTIFICATION_STATE_UPGRADE");
    LocalNotificationManager::getInstance()->registerForRemoteNoticfy();
    const auto calls = JavaSide::getInstance().callsOf("addNoticfy");
    // The attempt is recorded even though no method was found, and registering for remote
    // reminders adds no addNoticfy call of its own.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0].found);
}

// ---- photo picker ---------------------------------------------------------------------------

class PhotoPickerTest : public engine::test::EngineEnv {
protected:
    void SetUp() override {
        EngineEnv::SetUp();
        PhotoPicker::destroyInstance();
    }
    void TearDown() override {
        // The stored callback refers to vectors local to the test, which are gone by now, so the
        // picker that holds it must not live on into another test.
        PhotoPicker::destroyInstance();
        EngineEnv::TearDown();
    }
};

TEST_F(PhotoPickerTest, PickedImagesReachTheStoredCallbackOnly) {
    PhotoPicker* picker = PhotoPicker::getInstance();
    // An image that arrives without a callback is dropped, not kept for later: before.jpg is
    // missing from the list checked below.
    engine::platform::raiseImagePicked("/photos/before.jpg");  // no callback yet
    std::vector<std::string> got;
    // The image pointer is really a C string with the file's path. The callback stays in place
    // after its first use, which is why both one.jpg and two.jpg arrive.
    picker->callImagePickerWithPhotoAndCamera([&got](void* image) { got.emplace_back(static_cast<const char*>(image)); });
    // Null must be stopped before the callback, which would otherwise build a string from a null
    // pointer.
    engine::platform::raiseImagePicked(nullptr);
    engine::platform::raiseImagePicked("/photos/one.jpg");
    engine::platform::raiseImagePicked("/photos/two.jpg");
    EXPECT_EQ(got, (std::vector<std::string>{"/photos/one.jpg", "/photos/two.jpg"}));

    std::vector<std::string> second;
    // Fills the same single slot as the picker call above, so the older callback hears nothing of
    // three.jpg.
    picker->setListener([&second](void* image) { second.emplace_back(static_cast<const char*>(image)); });
    engine::platform::raiseImagePicked("/photos/three.jpg");
    EXPECT_EQ(second, std::vector<std::string>{"/photos/three.jpg"});
    EXPECT_EQ(got.size(), 2u) << "the earlier callback was replaced";
}

TEST_F(PhotoPickerTest, TheSettersKeepTheirValues) {
    PhotoPicker* picker = PhotoPicker::getInstance();
    picker->setImageWidth(256.f);
    picker->setImageQuality(0.8f);
    picker->setTextCamera("Take a photo");
    picker->setTextPhotoPicker("Choose from photos");
    picker->setTextCancel("Cancel");
    // Called between the setters and the getters to show that it leaves the stored values alone.
    picker->uesrImageClicked();
    EXPECT_EQ(picker->getImageWidth(), 256.f);
    EXPECT_EQ(picker->getImageQuality(), 0.8f);
    EXPECT_EQ(picker->getTextCamera(), "Take a photo");
    EXPECT_EQ(picker->getTextPhotoPicker(), "Choose from photos");
    EXPECT_EQ(picker->getTextCancel(), "Cancel");
}

// ---- the HTTP name-lookup answer ------------------------------------------------------------

TEST(HttpDnsAnswerTest, TheFirstItemCountsOnlyWhenItIsAnAddressOrAPlainHostName) {
    struct Row {
        std::string body;
        std::string host;
    } rows[] = {
        {"1.2.3.4", "1.2.3.4"},
        {"1.2.3.4\n", "1.2.3.4"},
        {"  1.2.3.4 ;5.6.7.8", "1.2.3.4"},
        {"1.2.3.4,5.6.7.8", "1.2.3.4"},
        {"2001:db8::1;1.2.3.4", "2001:db8::1"},
        {"cdn-2.example.net", "cdn-2.example.net"},
        {"a.b/c", ""},
        {"", ""},
        {";1.2.3.4", ""},
        {"\n", ""},
        {"evil.example/x?", ""},
        {"host name", ""},
        {"user@host", ""},
        {"[::1]", ""},
        {"1.2.3.4:80", ""},
        {std::string("1.2.3.4\0x", 9), ""},
        {"{\"ip\":\"1.2.3.4\"}", ""},
        {"h\xc3\xa9te.example", ""},
    };
    for (const Row& row : rows) EXPECT_EQ(firstHttpDnsHost(row.body), row.host) << row.body;
    EXPECT_TRUE(isIpv6Literal("::1"));
    EXPECT_FALSE(isIpv6Literal("1.2.3.4"));
}

}  // namespace
