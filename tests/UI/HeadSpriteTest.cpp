// Tests of the avatar pictures against the loopback HTTP server: one lookup per player, the reply kinds, retries, stale
// entries, photos and their files, and the end of sprites and jobs.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Foundation/ZBase64.h"
#include "MarksFixture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "support/fakes/HttpFakes.h"
#include "support/fakes/LoopbackHttpServer.h"
#include "support/harness/Slurp.h"

namespace {

using namespace std::chrono_literals;
using engine::test::LoopbackHttpServer;
namespace fs = std::filesystem;

// Runs avatar sprites and their download jobs against a local HTTP server over the curl transport.
// A test scripts the server's reply, creates sprites through a helper, steps frames until no job
// is alive, then checks the requests sent, the cache entry and what the sprite shows. A lookup
// reply names either a built-in avatar or a photo address, and a photo leads to a second download
// that is stored on disk. The head cache is shared by the sprites, so entries written by one
// affect the next.
constexpr int kMaxFrames = 100000;  // a guard against a hang, not a time limit
const engine::Size kAvatar7(40, 20);
const engine::Size kAvatar0(30, 30);

// Replies are built as readable JSON and encoded here, since the lookup expects its body in
// Base64. The length is passed on its own, so the text needs no terminator.
std::string base64(const std::string& text) {
    return ZBase64().Encode(reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
}

class HeadSpriteTest : public ui_test::MarksTest {
  protected:
    void SetUp() override {
        MarksTest::SetUp();
        engine::test::useCurlTransport();
        // The address is a template whose placeholders are filled in for each lookup. The player's
        // placeholder appears twice, to prove that every occurrence is replaced and not just the
        // first.
        globals(server.url("/photo") + "?u=<$uid>&k=<$key>&t=<$tuid>&again=<$tuid>");
    }
    void TearDown() override {
        // Jobs are ended while the curl transport is still in place; only then is the fake one
        // restored and the base fixture taken down.
        settleJobs();
        engine::test::fakeHttp();
        MarksTest::TearDown();
    }
    /** Frames until every job has ended (or the guard runs out). */
    bool settleJobs() {
        // The result tells whether the job count reached zero, so callers assert on it; running
        // out of frames gives false.
        return frames().runUntil([] { return HeadSpriteDown::liveCount() == 0; }, kMaxFrames, 1ms);
    }
    HeadSprite* sprite(const std::string& uid) {
        HeadSprite* s = HeadSprite::createUid(uid, 60);
        if (s != nullptr) scene->addChild(s);
        return s;
    }
    static const HeadInfoData* entry(const std::string& uid) {
        return HeadSpriteCache::getInstance()->getHeadInfoDataByUid(uid);
    }
    std::string photoFolder() const { return HeadSpriteDown::photoFolder(); }

    LoopbackHttpServer server;
};

// The first sprite starts the lookup, and the other two wait for the same answer: three sprites,
// one request.
TEST_F(HeadSpriteTest, ThreeSpritesOfOnePlayerShareOneLookupAndAppearWithTheAnsweredAvatar) {
    server.serve("/photo", 200, "eyJ0eXBlIjowLCJwaG90byI6N30=");
    HeadSprite* a = sprite("5");
    HeadSprite* b = sprite("5");
    HeadSprite* c = sprite("5");
    EXPECT_FALSE(a->isVisible());
    ASSERT_TRUE(settleJobs());
    frames().run(2);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].method, "GET");
    EXPECT_EQ(server.requests()[0].target, "/photo?u=77&k=s3cr3t&t=5&again=5");
    for (HeadSprite* s : {a, b, c}) {
        EXPECT_TRUE(s->isVisible());
        EXPECT_EQ(s->getContentSize(), kAvatar7);
        // The size passed at creation, 60, is divided by the picture's width of 40. The scale is
        // 1.5, and the 40 by 20 picture appears as 60 by 30.
        EXPECT_FLOAT_EQ(s->getScale(), 60.f / 40.f);
    }
    ASSERT_NE(entry("5"), nullptr);
    EXPECT_EQ(entry("5")->state, HeadInfoData::kAvatar);
    EXPECT_EQ(entry("5")->value, "7");
    // The account's key travels in the query string, so it must not appear in the log.
    EXPECT_FALSE(logs().contains("s3cr3t"));
}

// Only the empty body earns a second request. The other bodies fail at some stage of reading, from
// Base64 through JSON to the field types, and are not asked for again. In each case the sprite
// stays hidden and the entry stays pending.
TEST_F(HeadSpriteTest, EveryOtherReplyEndsTheJobAndLeavesThePlayerPending) {
    struct Row {
        const char* what;
        std::string body;
        std::size_t lookups;
    };
    const std::vector<Row> rows = {
        {"an empty body is asked once more", "", 2},
        {"another type number", base64(R"({"type":5,"photo":7})"), 1},
        {"not Base64 of anything", "!!!!", 1},
        {"not JSON", base64("type=0"), 1},
        {"a JSON array", base64("[0,7]"), 1},
        {"type as text", base64(R"({"type":"0","photo":7})"), 1},
        {"photo missing", base64(R"({"type":0})"), 1},
        {"photo null", base64(R"({"type":0,"photo":null})"), 1},
        {"photo an object", base64(R"({"type":1,"photo":{}})"), 1},
    };
    int player = 100;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row gets a player of its own, from 101 upwards, so an entry left pending by an
        // earlier row cannot suppress the lookup.
        const std::string uid = std::to_string(++player);
        server.serve("/photo", 200, row.body);
        // The server keeps its request list across rows, so only the difference belongs to this
        // one.
        const std::size_t before = server.requests().size();
        HeadSprite* s = sprite(uid);
        ASSERT_TRUE(settleJobs());
        frames().run(2);
        EXPECT_EQ(server.requests().size() - before, row.lookups);
        EXPECT_FALSE(s->isVisible());
        ASSERT_NE(entry(uid), nullptr);
        EXPECT_EQ(entry(uid)->state, HeadInfoData::kPending);
    }
}

// The whole id has to be a number, so "5x" is refused despite its leading digit. A refused id
// still yields a sprite, but no job, no request and no cache entry, so nothing is left pending for
// it.
TEST_F(HeadSpriteTest, IdsThatAreNoNonZeroNumberSendNothingAndStayHidden) {
    server.serve("/photo", 200, "eyJ0eXBlIjowLCJwaG90byI6N30=");
    for (const char* uid : {"0", "abc", "", "5x"}) {
        SCOPED_TRACE(uid);
        HeadSprite* s = sprite(uid);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(HeadSpriteDown::liveCount(), 0);
        frames().run(3);
        EXPECT_FALSE(s->isVisible());
        EXPECT_EQ(entry(uid), nullptr);
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(HeadSpriteTest, AStaleEntryStartsANewLookupOnTheNextDisplayAndAFrameWithoutPictureFallsBackToZero) {
    // The photo number comes as text here and is accepted, unlike a type given as text. Avatar 9
    // has no picture, so the sprite shows the one of avatar 0, which is 30 by 30.
    server.serve("/photo", 200, base64(R"({"type":0,"photo":"9"})"));
    sprite("5");
    ASSERT_TRUE(settleJobs());
    ASSERT_EQ(server.requests().size(), 1u);

    HeadSprite* fresh = sprite("5");  // within the cache time: shown from the cache
    EXPECT_TRUE(fresh->isVisible());
    EXPECT_EQ(fresh->getContentSize(), kAvatar0);
    EXPECT_EQ(HeadSpriteDown::liveCount(), 0);

    // The clock is moved past the cache time instead of waiting. Displaying the player again then
    // puts the entry back to pending and starts a second lookup, and the new sprite stays hidden
    // until that is answered.
    frames().clock().advance(601);
    HeadSprite* late = sprite("5");
    EXPECT_FALSE(late->isVisible());
    EXPECT_EQ(entry("5")->state, HeadInfoData::kPending);
    ASSERT_TRUE(settleJobs());
    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_TRUE(late->isVisible());
}

TEST_F(HeadSpriteTest, RefreshingAPendingPlayerKeepsTheSpriteShownAndStillStartsAJob) {
    server.serve("/photo", 200, "eyJ0eXBlIjowLCJwaG90byI6N30=");
    HeadSprite* s = sprite("5");
    ASSERT_TRUE(settleJobs());
    ASSERT_TRUE(s->isVisible());
    // The pending entry is planted without any job behind it. A refresh that trusted the state
    // alone would wait for an answer nobody had asked for.
    HeadSpriteCache::getInstance()->addHeadInfoData({"", 0x7fffffff, "6", HeadInfoData::kPending});

    // The sprite keeps showing player 5 while player 6 is fetched, because a pending entry gives
    // it no reason to hide. Its uid changes at once, before the reply.
    s->updateHeadByUidByRemove("6");
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(HeadSpriteDown::liveCount(), 1);
    EXPECT_EQ(s->getUid(), "6");
    ASSERT_TRUE(settleJobs());
    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(entry("6")->state, HeadInfoData::kAvatar);

    // A shown player is hidden while it is fetched anew.
    server.serve("/photo", 200, "");
    // Player 6 now has a finished entry, so the same call hides the sprite. The job started here
    // is still running when the body ends, and TearDown waits for it.
    s->updateHeadByUidByRemove("6");
    EXPECT_FALSE(s->isVisible());
}

// Two players whose lookups give the same address share one file, because the file name is derived
// from the address and not from the player.
TEST_F(HeadSpriteTest, PhotosAreStoredUnderTheirScrambledNameSharedByPlayersAndShown) {
    const std::string picture = engine::test::slurp(fixtures().png("src/photo.png", 50, 25));
    const std::string address = server.url("/p/me.png");
    server.serve("/p/me.png", 200, picture);
    server.serve("/photo", 200, base64(R"({"type":1,"photo":")" + address + R"("})"));
    HeadSprite* a = sprite("5");
    // The first player's photo is finished before the second is asked for, so the second meets a
    // file that is already stored.
    ASSERT_TRUE(settleJobs());
    HeadSprite* b = sprite("6");
    ASSERT_TRUE(settleJobs());
    frames().run(2);

    const std::string name = HeadSpriteDown::photoFileName(address);
    EXPECT_FALSE(name.empty());
    // The name may hold only digits and the letters A to F, so no slash or dot from the address
    // can reach the file system.
    EXPECT_EQ(name.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    // The folder lies beside the writable directory, not inside it. For a path that ends in a
    // slash, the first parent_path drops just that slash and the second goes up one level.
    EXPECT_EQ(photoFolder(),
              fs::path(fixtures().writablePath()).parent_path().parent_path().string() + "/Documents/photo/");
    std::vector<std::string> files;
    for (const auto& f : fs::directory_iterator(photoFolder())) files.push_back(f.path().filename().string());
    // Comparing the whole listing also proves that no temporary or duplicate file stays behind.
    EXPECT_EQ(files, std::vector<std::string>{name});
    for (HeadSprite* s : {a, b}) {
        EXPECT_TRUE(s->isVisible());
        EXPECT_EQ(s->getContentSize(), engine::Size(50, 25));
        EXPECT_FLOAT_EQ(s->getScale(), 60.f / 50.f);
    }
    EXPECT_EQ(entry("5")->state, HeadInfoData::kPhoto);
    EXPECT_EQ(entry("5")->value, photoFolder() + name);

    // A destroyed sprite drops its notices and the photos it loaded.
    engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
    // Photo textures are cached under their full path. The check before the removal is needed, or
    // the null result at the end would prove nothing.
    ASSERT_NE(cache->getTextureForKey(photoFolder() + name), nullptr);
    a->removeFromParent();
    b->removeFromParent();
    frames().run(1);
    EXPECT_EQ(HeadSpriteCache::getInstance()->noticeCount("5"), 0u);
    EXPECT_EQ(cache->getTextureForKey(photoFolder() + name), nullptr);
}

// With an address supplied at creation the lookup is skipped: the single request goes straight to
// the picture.
TEST_F(HeadSpriteTest, AGivenAddressIsDownloadedWithoutALookupAndASwitchShowsTheNewPlayer) {
    const std::string picture = engine::test::slurp(fixtures().png("src/given.png", 20, 40));
    server.serve("/p/given.png", 200, picture);
    server.serve("/photo", 200, "eyJ0eXBlIjowLCJwaG90byI6N30=");
    HeadSprite* s = HeadSprite::create("9", server.url("/p/given.png"), 60);
    scene->addChild(s);
    ASSERT_TRUE(settleJobs());
    frames().run(2);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].target, "/p/given.png");
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(s->getContentSize(), engine::Size(20, 40));

    // Switching players must also move the registration for notices. If the one for player 9
    // stayed, a late answer for 9 could still reach a sprite that now stands for 5.
    s->updateHeadByUid("5", "");
    EXPECT_FALSE(s->isVisible());  // the shown player's picture goes while the new one is fetched
    EXPECT_EQ(HeadSpriteCache::getInstance()->noticeCount("9"), 0u);
    EXPECT_EQ(HeadSpriteCache::getInstance()->noticeCount("5"), 1u);
    ASSERT_TRUE(settleJobs());
    frames().run(2);
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(s->getContentSize(), kAvatar7);
}

TEST_F(HeadSpriteTest, ADownloadThatIsNoImageOrAMissingPhotoFileIsNeverShown) {
    server.serve("/p/bad.png", 200, "<html>not a picture</html>");
    // The lookup itself succeeds and names a photo; it is the downloaded content that cannot be
    // read as an image.
    server.serve("/photo", 200, base64(R"({"type":1,"photo":")" + server.url("/p/bad.png") + R"("})"));
    HeadSprite* bad = sprite("5");
    ASSERT_TRUE(settleJobs());
    frames().run(2);
    EXPECT_FALSE(bad->isVisible());

    server.serve("/photo", 200, "eyJ0eXBlIjowLCJwaG90byI6N30=");
    HeadSprite* shown = sprite("6");
    ASSERT_TRUE(settleJobs());
    ASSERT_TRUE(shown->isVisible());
    // The finished avatar entry is replaced by one that points to a file that does not exist. The
    // update then fails to load it and must leave the current picture in place instead of blanking
    // the sprite.
    HeadSpriteCache::getInstance()->addHeadInfoData({photoFolder() + "GONE", 0x7fffffff, "6", HeadInfoData::kPhoto});
    shown->updateHead();
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->getContentSize(), kAvatar7);
    EXPECT_FALSE(shown->updateTexture(photoFolder() + "GONE"));
}

// A job can be ended while its request is under way. The request still reaches the server, but its
// reply must not touch the entry, which stays pending.
TEST_F(HeadSpriteTest, AJobEndedBeforeItsReplyIsNeverCalledBack) {
    server.serve("/photo", 200, "eyJ0eXBlIjowLCJwaG90byI6N30=");
    HeadSpriteDown* job = HeadSpriteDown::create();
    job->downloadByUid("8", "");
    EXPECT_EQ(HeadSpriteDown::liveCount(), 1);
    job->deleteThis();
    EXPECT_EQ(HeadSpriteDown::liveCount(), 0);
    // Waiting for the server to see the request makes sure that a reply is really sent; the 30
    // frames after it give that reply time to arrive.
    ASSERT_TRUE(frames().runUntil([&] { return !server.requests().empty(); }, kMaxFrames, 1ms));
    frames().run(30);
    EXPECT_EQ(entry("8")->state, HeadInfoData::kPending);
    // The request manager has to drop the request even though its job is gone.
    EXPECT_EQ(HttpRequestManager::getInstance()->getRequestCount(), 0u);
}

}  // namespace
