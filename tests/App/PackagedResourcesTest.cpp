// Tests of the generated packaged resource root: it decodes and verifies, and the host starts the game on it without a missing file.
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "Foundation/SHAUtil.h"
#include "Foundation/ScDataManager.h"
#include "engine/files/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "support/harness/EngineEnv.h"

namespace {

// Runs a command and gives its standard output and error together.
std::string run(const std::string& command) {
    // Stays empty when popen fails, so callers that search the text for an expected line then fail
    // on it.
    std::string out;
    // The redirection goes at the end, after a `</dev/null` the command may already carry, and
    // joins both streams in one pipe.
    if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
        char buffer[4096];
        // Appends the count fread gave, not a C string, so a zero byte in the output cuts nothing
        // off. A read of 0 bytes, at the end or on an error, ends the loop.
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        // The exit status is dropped: a command that dies shows only through lines missing from
        // its output.
        pclose(pipe);
    }
    return out;
}

class PackagedResourcesTest : public engine::test::EngineEnv {
protected:
    void SetUp() override {
        EngineEnv::SetUp();
        root = fixtures().root() + "generated";
        // The generator runs again for each test. A fatal failure here makes the test framework
        // skip the test body, so no test reads a half-written root.
        ASSERT_EQ(std::system((std::string(RESOURCE_GENERATOR) + " " + root).c_str()), 0);
    }
    void TearDown() override {
        // Drops the tables read from this test's root before the environment goes, so the next
        // test's keeper loads its own.
        ScDataManager::destroy();
        EngineEnv::TearDown();
    }
    std::string root;
};

TEST_F(PackagedResourcesTest, TheTablesDecodeTheFingerprintsVerifyAndTheSheetsLoad) {
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(root);
    engine::FileUtils::getInstance()->setSearchPaths({});
    ScDataManager* keeper = ScDataManager::getInstance();
    keeper->loadLogoSC();
    EXPECT_EQ(keeper->getLsip(), "127.0.0.1");
    EXPECT_GT(keeper->getPort(), 0);
    EXPECT_GT(keeper->getMainVersion(), 0);
    // Fatal, because the next line indexes element 0.
    ASSERT_EQ(keeper->getAllLanguage().language.size(), 1u);
    EXPECT_EQ(keeper->getAllLanguage().language[0].lgkey, "en");
    EXPECT_EQ(keeper->getButtonSize_166X64().width, 166.f);

    for (const std::string folder : {"res/sc/", "res/language/en.lproj/"}) {
        // The folder ends in a slash, so this gives for example `res/sc/fingerprint.sc`.
        const std::string fingerprint = folder + "fingerprint.sc";
        // Must come first: the version and the file list read below are those of the fingerprint
        // loaded last.
        ASSERT_TRUE(keeper->loadFingerPrintSc(fingerprint)) << fingerprint;
        EXPECT_GT(keeper->getFingerPrintVersion(), 0) << fingerprint;
        EXPECT_TRUE(SHAUtil::getInstance()->checkFingerPrintFileContentSha(fingerprint)) << fingerprint;
        EXPECT_TRUE(SHAUtil::getInstance()->checkScShaByFingerPrint(folder)) << fingerprint;
        // Asks for at least one listed file, so a fingerprint that names nothing does not pass.
        EXPECT_FALSE(keeper->getFingerPrintSc().files.empty()) << fingerprint;
    }
    for (const char* sheet : {"res/all/particle_rescollect.plist", "res/ui/ui-all.plist"}) {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(sheet)) << sheet;
    }
    EXPECT_FALSE(logs().contains("not found")) << ::testing::PrintToString(logs().lines());
}

TEST_F(PackagedResourcesTest, ABattlesSheetGoneAfterItsBattleLeavesEveryFrameOfTheInterfaceSheet) {
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(root);
    engine::FileUtils::getInstance()->setSearchPaths({});
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    const std::string shared = "res/ui/ui-all.plist";
    ASSERT_TRUE(cache->addSpriteFramesWithFile(shared));
    ASSERT_NE(cache->frameNamesOfSheet(shared), nullptr);
    // A copy taken before the battle sheet loads, since the cache's own set may change with the
    // loads and removals that follow.
    const std::set<std::string> names = *cache->frameNamesOfSheet(shared);
    // The battle loads its sheet over the interface sheet and unloads it when it ends.
    ASSERT_TRUE(cache->addSpriteFramesWithFile("res/ui/battle-ui.plist"));
    cache->removeSpriteFramesFromFile("res/ui/battle-ui.plist");
    for (const std::string& name : names) EXPECT_NE(cache->getSpriteFrameByName(name), nullptr) << name;
}

TEST_F(PackagedResourcesTest, TheHostRunsTheStartAndTheLogoSceneOnItWithoutAMissingFile) {
    const std::string sandbox = fixtures().root() + "run";
    ASSERT_EQ(std::system(("mkdir -p " + sandbox).c_str()), 0);
    // Input comes from /dev/null so the host cannot wait on a terminal, and the frame limit makes
    // it end by itself.
    const std::string out =
        run(std::string(ENGINE_HOST_BINARY) + " --res " + root + " --sandbox " + sandbox + " --frames 120 </dev/null");
    EXPECT_NE(out.find("app_native_init"), std::string::npos) << out;
    EXPECT_NE(out.find("bridge message \"CtoJava\""), std::string::npos) << out;
    EXPECT_NE(out.find("stopped after 120 frames"), std::string::npos) << out;
    for (const char* missing : {"not found", "no property list", "no sound table", "cannot"}) {
        EXPECT_EQ(out.find(missing), std::string::npos) << missing << "\n" << out;
    }
}

}  // namespace
