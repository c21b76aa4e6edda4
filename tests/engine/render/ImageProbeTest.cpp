// Image probing by content: every recognised format, garbage, and truncated headers.
#include "support/harness/Slurp.h"
#include "engine/render/ImageProbe.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "support/harness/EngineEnv.h"
#include "ImageBytes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace engine::test {
namespace {


// Checks that images are recognised by their bytes, at three levels: a buffer in memory, a file on
// disk, and the texture cache that loads by path. The samples come from the hand-built headers and
// from PNG files written by the fixtures, and many are then cut or altered at known offsets. This
// helper hands a byte string to the in-memory probe; an empty result means that the bytes are not
// a usable image.
std::optional<ImageInfo> probe(const std::string& bytes) {
    return probeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

class ImageProbeTest : public EngineEnv {};

// Width and height differ in every sample, so a probe that swapped them would fail.
struct Good {
    const char* name;
    std::string bytes;
    ImageKind kind;
    int w, h;
};

TEST_F(ImageProbeTest, RecognisesEachFormatAndRejectsEveryTruncation) {
    const std::string png = slurp(fixtures().png("img/a.png", 7, 5));
    const std::vector<Good> goods = {
        {"png", png, ImageKind::PNG, 7, 5},
        {"jpeg baseline", jpegBytes(640, 480), ImageKind::JPEG, 640, 480},
        {"jpeg progressive", jpegBytes(33, 17, 0xC2), ImageKind::JPEG, 33, 17},
        {"pvr v2", pvr2Bytes(64, 32), ImageKind::PVR2, 64, 32},
        {"pvr v3", pvr3Bytes(128, 256), ImageKind::PVR3, 128, 256},
        {"pvr v3 in ccz", cczBytes(pvr3Bytes(16, 8)), ImageKind::PVR_CCZ, 16, 8},
        {"pvr v2 in ccz", cczBytes(pvr2Bytes(4, 2)), ImageKind::PVR_CCZ, 4, 2},
    };
    for (const Good& g : goods) {
        SCOPED_TRACE(g.name);
        const auto info = probe(g.bytes);
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->kind, g.kind);
        EXPECT_EQ(info->width, g.w);
        EXPECT_EQ(info->height, g.h);
    }
    // Cut before the end of the size fields, none of them may be taken for an image.
    const std::vector<std::pair<std::string, size_t>> headers = {
        {png, 24}, {jpegBytes(8, 8), 29}, {pvr2Bytes(8, 8), 52}, {pvr3Bytes(8, 8), 52}};
    for (const auto& [bytes, headerEnd] : headers) {
        // A PNG needs 24 bytes: signature 8, chunk length 4, type 4, width 4, height 4. In the
        // JPEG the start marker and APP0 segment take 20 bytes, and the frame marker, length,
        // precision, height and width end at 29. The PVR headers are required whole, 52 bytes,
        // though their size fields end earlier.
        for (size_t n = 0; n < headerEnd; ++n) EXPECT_FALSE(probe(bytes.substr(0, n))) << "prefix " << n;
    }
}

TEST_F(ImageProbeTest, RejectsGarbageAndBrokenHeaders) {
    std::string zeroWidth = slurp(fixtures().png("img/z.png", 3, 3));
    // The PNG width is the four bytes at offset 16, after the signature and the chunk's length and
    // type.
    zeroWidth.replace(16, 4, std::string(4, '\0'));
    std::string sosFirst = jpegBytes(8, 8);
    sosFirst[3] = '\xDA';  // the APP0 marker turned into a scan start: no frame header before it
    std::string longSegment = jpegBytes(8, 8);
    // This is the high byte of the length, so 16 becomes 0x7F10 = 32528 in a file of 35 bytes.
    longSegment[4] = '\x7F';  // APP0 length far past the end
    std::string ccz = cczBytes(pvr3Bytes(16, 8));
    // The full 16-byte CCZ header and only 6 bytes of the zlib stream.
    const std::string cczCut = ccz.substr(0, 16 + 6);
    std::string cczOtherCodec = ccz;
    // The low byte of the big-endian compression type at offsets 4 and 5.
    cczOtherCodec[5] = 1;  // not zlib
    const std::vector<std::pair<const char*, std::string>> bad = {
        {"empty", ""},
        {"html error page", "<!DOCTYPE html><html><body>404 Not Found</body></html>"},
        {"png zero width", zeroWidth},
        {"jpeg scan before frame", sosFirst},
        {"jpeg segment past end", longSegment},
        {"ccz truncated stream", cczCut},
        {"ccz other compression", cczOtherCodec},
        {"ccz of garbage", cczBytes(std::string(80, 'x'))},
        {"gif", "GIF89a\x10\x00\x10\x00"},
    };
    for (const auto& [name, bytes] : bad) EXPECT_FALSE(probe(bytes)) << name;
    EXPECT_FALSE(probeImage(nullptr, 0));
}

TEST_F(ImageProbeTest, TextureCacheGoesByContentNotExtension) {
    TextureCache* cache = Director::getInstance()->getTextureCache();
    fixtures().file("photo/1001.png", "<html><body>error</body></html>");
    fixtures().png("photo/real.jpg", 12, 9);
    fixtures().file("photo/jpeg.png", jpegBytes(20, 10));
    // Twenty bytes keep the PNG signature and width but lose the height.
    fixtures().file("photo/cut.png", slurp(fixtures().png("photo/whole.png", 4, 4)).substr(0, 20));

    EXPECT_EQ(cache->addImage("photo/1001.png"), nullptr);
    EXPECT_EQ(cache->addImage("photo/cut.png"), nullptr);
    EXPECT_EQ(cache->addImage("photo/missing.png"), nullptr);
    // The error page and the cut PNG; the missing file gets a message of its own.
    EXPECT_EQ(logs().count("not a loadable image"), 2);
    EXPECT_EQ(logs().count("image not found: photo/missing.png"), 1);

    Texture2D* png = cache->addImage("photo/real.jpg");
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->getPixelsWide(), 12);
    EXPECT_EQ(png->getPixelsHigh(), 9);
    Texture2D* jpeg = cache->addImage("photo/jpeg.png");
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(jpeg->getPixelsWide(), 20);
    // The three failed loads leave no entry in the cache.
    EXPECT_EQ(cache->getTextureCount(), 2u);
}

// A file's start is probed first; a JPEG whose frame header lies far in (behind long
// application segments) is still read to it, and one cut before it is still refused.
TEST_F(ImageProbeTest, FilesAreProbedPastTheirStartWhenItAnswersNothing) {
    std::string padded = jpegBytes(300, 200);
    std::string segments;
    for (int i = 0; i < 3; ++i) {
        segments += "\xFF\xE1";
        // A segment's length counts its own two bytes, so 59998 bytes of data follow. With the
        // marker each segment takes 60002 bytes, and the three push the frame header back by
        // 180006.
        putBe16(segments, 60000);
        segments += std::string(60000 - 2, 'x');
    }
    // Offset 2 is just after the start-of-image marker, where segments may begin.
    padded.insert(2, segments);
    // The last 15 bytes are the frame segment, marker included (13), and the end marker (2).
    // Cutting here keeps every padding segment and loses the whole frame header.
    const size_t frameHeader = padded.size() - 15;
    const std::vector<Good> goods = {
        {"png", slurp(fixtures().png("img/a.png", 7, 5)), ImageKind::PNG, 7, 5},
        {"jpeg frame header past the start", padded, ImageKind::JPEG, 300, 200},
        {"pvr v3 in ccz", cczBytes(pvr3Bytes(16, 8)), ImageKind::PVR_CCZ, 16, 8},
    };
    for (size_t i = 0; i < goods.size(); ++i) {
        const Good& g = goods[i];
        SCOPED_TRACE(g.name);
        // The names have no extension, so only the content can decide. Writing them also creates
        // the probe folder that the checks below use.
        const auto info = probeImageFile(fixtures().file("probe/" + std::to_string(i), g.bytes));
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->kind, g.kind);
        EXPECT_EQ(info->width, g.w);
        EXPECT_EQ(info->height, g.h);
    }
    EXPECT_FALSE(probeImageFile(fixtures().file("probe/cut.jpg", padded.substr(0, frameHeader))));
    EXPECT_FALSE(probeImageFile(fixtures().file("probe/empty.png", "")));
    EXPECT_FALSE(probeImageFile(fixtures().packagedRoot() + "probe"));  // a folder
    EXPECT_FALSE(probeImageFile(fixtures().packagedRoot() + "probe/missing.png"));
    // A pipe with no writer: a probe that waited for one would never return.
    const std::string pipe = fixtures().packagedRoot() + "probe/pipe.png";
    // Asserted because, without the pipe, the probe would fail as for a missing file and the check
    // would prove nothing.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(probeImageFile(pipe));
}

}  // namespace
}  // namespace engine::test
