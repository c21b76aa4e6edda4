// SHA-1 digests and reports, and the three checks of a downloaded set against its fingerprint file.
#include <cctype>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Foundation/CSHA1.h"
#include "Foundation/KeeperFixture.h"
#include "Foundation/SHAUtil.h"
#include "support/tables/FingerprintFiles.h"

namespace keeper_test {
namespace {

namespace tables = engine::test::tables;

TEST(Sha1, KnownDigestsAndTheirReportForms) {
    EXPECT_EQ(SHAUtil::getInstance()->getHashString("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(SHAUtil::getInstance()->getHashString(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");

    CSHA1 sha;
    sha.Update(reinterpret_cast<const uint8_t*>("abc"), 3);
    sha.Final();
    const struct {
        int type;
        bool ok;
        const char* text;
    } reports[] = {
        {CSHA1::REPORT_HEX, true, "A9 99 3E 36 47 06 81 6A BA 3E 25 71 78 50 C2 6C 9C D0 D8 9D"},
        {CSHA1::REPORT_DIGIT, true, "169 153 62 54 71 6 129 106 186 62 37 113 120 80 194 108 156 208 216 157"},
        {CSHA1::REPORT_HEX_SHORT, true, "A9993E364706816ABA3E25717850C26C9CD0D89D"},
        {3, false, ""},
        {-1, false, ""},
    };
    for (const auto& r : reports) {
        std::string text;
        EXPECT_EQ(sha.ReportHashStl(text, r.type), r.ok) << r.type;
        EXPECT_EQ(text, r.text) << r.type;
    }
    char small[8];
    ASSERT_TRUE(sha.ReportHash(small, sizeof small, CSHA1::REPORT_HEX_SHORT));
    EXPECT_STREQ(small, "A9993E3");
}

TEST_F(KeeperTest, FileDigestsSpanSeveralChunksAndFailEmpty) {
    // Two whole chunks and a tail, with bytes that differ per position.
    std::string bytes(2 * CSHA1::kFileChunk + 17, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 131) >> 3);
    const std::string path = fixtures().file("big.bin", bytes);
    const std::string exact = fixtures().file("chunk.bin", bytes.substr(0, CSHA1::kFileChunk));
    EXPECT_EQ(SHAUtil::getInstance()->getHashFile(path), tables::sha1Hex(bytes));
    EXPECT_EQ(SHAUtil::getInstance()->getHashFile(exact), tables::sha1Hex(bytes.substr(0, CSHA1::kFileChunk)));
    EXPECT_EQ(SHAUtil::getInstance()->getHashFile(fixtures().path("missing.bin")), "");
    EXPECT_EQ(SHAUtil::getInstance()->getHashFile(fixtures().packagedRoot()), "");  // a folder
    EXPECT_EQ(SHAUtil::getInstance()->getHashFile(""), "");
}

TEST_F(KeeperTest, LoadedFingerprintVersionReadsZeroWhenNegative) {
    json("res/sc/fingerprint.sc", R"({"s_fingerprint":{"files":[{"file":"a.sc","sha":"x"}],"sha":"s","version":-5}})");
    ASSERT_TRUE(keeper().loadFingerPrintSc("res/sc/fingerprint.sc"));
    EXPECT_EQ(keeper().getFingerPrintVersion(), 0);
    EXPECT_EQ(keeper().getFingerPrintSc().version, -5);
    EXPECT_EQ(keeper().getFingerPrintSHA(), "s");

    json("res/sc/bad.sc", R"({"s_fingerprint":{"version":"7"}})");
    EXPECT_FALSE(keeper().loadFingerPrintSc("res/sc/bad.sc"));
    EXPECT_FALSE(keeper().loadFingerPrintSc("res/sc/none.sc"));
    EXPECT_EQ(keeper().getFingerPrintSHA(), "s");
    EXPECT_EQ(keeper().getFingerPrintSc().files.size(), 1u);
}

class Fingerprints : public KeeperTest {
protected:
    SHAUtil& sha() { return *SHAUtil::getInstance(); }

    // A downloaded data-table set in the writable folder with its generated fingerprint.
    std::string makeSet() {
        json("res/sc/petsInfo.sc", R"({"s_petsInfo":{}})", Where::Writable);
        json("res/sc/sub/item.sc", R"({"s_itemInfo":{}})", Where::Writable);
        const std::string text = tables::fingerprintOfFolder(fixtures().writablePath() + "res/sc", 3);
        json("res/sc/fingerprint.sc", text, Where::Writable);
        return text;
    }
    void TearDown() override {
        sha().setListDigestAffixes(SHAUtil::defaultListDigestAffixes());
        KeeperTest::TearDown();
    }
};

TEST_F(Fingerprints, AGeneratedSetPassesAllThreeChecks) {
    const std::string text = makeSet();
    ASSERT_TRUE(keeper().loadFingerPrintSc("res/sc/fingerprint.sc"));
    EXPECT_EQ(keeper().getFingerPrintVersion(), 3);
    EXPECT_EQ(keeper().getFingerPrintSc().files.size(), 2u);
    EXPECT_TRUE(sha().checkFingerFileByServerSha("res/sc/fingerprint.sc", tables::base64(tables::sha1Hex(text))));
    EXPECT_TRUE(sha().checkFingerPrintFileContentSha("res/sc/fingerprint.sc"));
    EXPECT_TRUE(sha().checkScShaByFingerPrint("res/sc/"));
    EXPECT_TRUE(sha().checkScShaByFingerPrint(fixtures().writablePath() + "res/sc/"));  // a full-path prefix

    // The forms over a text already read give the same answers.
    keeper().freeData();
    ASSERT_TRUE(keeper().loadFingerPrintText(text, "fingerprint.sc"));
    EXPECT_EQ(keeper().getFingerPrintVersion(), 3);
    EXPECT_EQ(keeper().getFingerPrintSc().files.size(), 2u);
    EXPECT_TRUE(sha().checkFingerPrintTextContentSha(text));
    EXPECT_FALSE(keeper().loadFingerPrintText(R"({"s_fingerprint":{"version":"7"}})", "bad.sc"));
    EXPECT_FALSE(keeper().loadFingerPrintText("", "empty.sc"));
    EXPECT_EQ(keeper().getFingerPrintVersion(), 3);  // a text that does not decode keeps the loaded one
}

TEST_F(Fingerprints, ServerHashMustBeTheBase64OfTheExactLowercaseDigest) {
    const std::string text = makeSet();
    const std::string digest = tables::sha1Hex(text);
    std::string upper = digest;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const struct {
        std::string hash;
        bool ok;
    } cases[] = {
        {tables::base64(digest), true},
        {tables::base64(digest + std::string(1, '\0') + "junk"), true},  // read up to the zero byte
        {tables::base64(digest + "\n"), false},
        {tables::base64(upper), false},
        {digest, false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sha().checkFingerFileByServerSha("res/sc/fingerprint.sc", c.hash), c.ok) << c.hash;
        EXPECT_EQ(SHAUtil::digestMatchesServerSha(digest, c.hash), c.ok) << c.hash;
    }
    EXPECT_FALSE(sha().checkFingerFileByServerSha("res/sc/none.sc", ""));
    // No digest (a file that could not be read) matches even an empty hash.
    EXPECT_FALSE(SHAUtil::digestMatchesServerSha("", ""));
    EXPECT_FALSE(SHAUtil::digestMatchesServerSha("", tables::base64("")));
}

TEST_F(Fingerprints, ContentCheckUsesTheConfiguredAffixes) {
    makeSet();
    ASSERT_TRUE(keeper().loadFingerPrintSc("res/sc/fingerprint.sc"));
    EXPECT_EQ(SHAUtil::defaultListDigestAffixes().prefix.size(), 13u);
    EXPECT_EQ(SHAUtil::defaultListDigestAffixes().suffix.size(), 6u);
    EXPECT_TRUE(sha().checkFingerPrintFileContentSha("res/sc/fingerprint.sc"));
    sha().setListDigestAffixes({"other-prefix!", "other!"});
    EXPECT_FALSE(sha().checkFingerPrintFileContentSha("res/sc/fingerprint.sc"));

    // A file made with the other pair passes under it.
    json("res/sc/fingerprint.sc", tables::fingerprintOfFolder(fixtures().writablePath() + "res/sc", 3), Where::Writable);
    ASSERT_TRUE(keeper().loadFingerPrintSc("res/sc/fingerprint.sc"));
    EXPECT_TRUE(sha().checkFingerPrintFileContentSha("res/sc/fingerprint.sc"));
}

TEST_F(Fingerprints, ContentCheckFailsOnEveryDamagedForm) {
    const std::vector<tables::FingerprintRow> rows = {{"a]b.sc", tables::sha1Hex("x")}};
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"bracket in a file name", tables::fingerprintText(rows, 1)},
        {"no list", R"({"s_fingerprint":{"sha":"abc","version":1}})"},
        {"close before open", R"(]{"s_fingerprint":{"files":[]}})"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json("res/sc/fp.sc", c.text);
        keeper().freeData();
        keeper().loadFingerPrintSc("res/sc/fp.sc");
        EXPECT_FALSE(sha().checkFingerPrintFileContentSha("res/sc/fp.sc"));
        EXPECT_FALSE(sha().checkFingerPrintTextContentSha(c.text));
    }
    EXPECT_FALSE(sha().checkFingerPrintFileContentSha("res/sc/missing.sc"));

    // A file that fails to decode leaves the old "sha", which the new list cannot match.
    makeSet();
    ASSERT_TRUE(keeper().loadFingerPrintSc("res/sc/fingerprint.sc"));
    json("res/sc/fingerprint.sc", R"({"s_fingerprint":{"files":[],"version":"x"}})", Where::Writable);
    EXPECT_FALSE(keeper().loadFingerPrintSc("res/sc/fingerprint.sc"));
    EXPECT_FALSE(sha().checkFingerPrintFileContentSha("res/sc/fingerprint.sc"));
}

TEST_F(Fingerprints, PerFileCheckFailsOnAnyMismatchAndNeverOnAnEmptyList) {
    const std::string good = tables::sha1Hex(R"({"s_petsInfo":{}})");
    std::string upper = good;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    json("res/sc/petsInfo.sc", R"({"s_petsInfo":{}})");
    const struct {
        const char* name;
        std::vector<tables::FingerprintRow> rows;
        bool ok;
    } cases[] = {
        {"empty list", {}, true},
        {"matching packaged file", {{"petsInfo.sc", good}}, true},
        {"uppercase sha", {{"petsInfo.sc", upper}}, false},
        {"missing file", {{"petsInfo.sc", good}, {"gone.sc", good}}, false},
        {"missing file with an empty sha", {{"gone.sc", ""}}, false},
        {"wrong digest", {{"petsInfo.sc", tables::sha1Hex("other")}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json("res/sc/fp.sc", tables::fingerprintText(c.rows, 1));
        ASSERT_TRUE(keeper().loadFingerPrintSc("res/sc/fp.sc"));
        EXPECT_EQ(sha().checkScShaByFingerPrint("res/sc/"), c.ok);
    }

    // The downloaded file is the one checked when both exist.
    json("res/sc/fp.sc", tables::fingerprintText({{"petsInfo.sc", good}}, 1));
    ASSERT_TRUE(keeper().loadFingerPrintSc("res/sc/fp.sc"));
    json("res/sc/petsInfo.sc", "changed", Where::Writable);
    EXPECT_FALSE(sha().checkScShaByFingerPrint("res/sc/"));
}

TEST_F(Fingerprints, NoFingerprintLoadedPassesThePerFileCheckOnly) {
    // Kept as stated: the caller runs all three, and the content check fails without a file.
    EXPECT_TRUE(sha().checkScShaByFingerPrint("res/sc/"));
    EXPECT_FALSE(sha().checkFingerPrintFileContentSha("res/sc/fingerprint.sc"));
}

}  // namespace
}  // namespace keeper_test
