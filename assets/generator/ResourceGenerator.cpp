// resource-generator: writes the packaged resource root the host runs on (placeholder art, start-up tables, fingerprints).
//
// Usage: resource-generator OUT_DIR
// Writes OUT_DIR/res/... and nothing else; an existing file is replaced. The build runs it, so
// nothing it writes is ever committed. The pictures are transparent placeholders of fixed sizes:
// the engine only reads an image's size. Exit status 0 on success, 1 when a file cannot be written.
#include "Foundation/SHAUtil.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The language whose font pages and fingerprint are packaged; the settings start without a choice.
constexpr const char* kLanguage = "en";
// The login server of the base configuration; the demo server listens there.
constexpr const char* kLoginHost = "127.0.0.1";
constexpr int kLoginPort = 9001;
constexpr int kChannelId = 1;
constexpr int kMainVersion = 1;
constexpr int kTablesVersion = 1;

struct Frame {
    const char* name;
    int w;
    int h;
};

class Writer {
public:
    explicit Writer(fs::path root) : _root(std::move(root)) {}

    void file(const std::string& relative, const std::string& bytes) {
        const fs::path path = _root / relative;
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "resource-generator: cannot write %s\n", path.c_str());
            _ok = false;
        }
    }
    bool ok() const { return _ok; }

private:
    fs::path _root;
    bool _ok = true;
};

void put32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

void chunk(std::string& png, const char* type, const std::string& data) {
    put32(png, static_cast<uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    png += typed;
    put32(png, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

// A transparent 8-bit RGBA PNG of that size.
std::string png(int w, int h) {
    std::string ihdr;
    put32(ihdr, static_cast<uint32_t>(w));
    put32(ihdr, static_cast<uint32_t>(h));
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // depth 8, RGBA, deflate, no filter, no interlace
    const std::string raw(static_cast<size_t>(h) * (1 + static_cast<size_t>(w) * 4), '\0');
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
             static_cast<uLong>(raw.size()));
    packed.resize(size);
    std::string out("\x89PNG\r\n\x1a\n", 8);
    chunk(out, "IHDR", ihdr);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", "");
    return out;
}

// A format-2 sprite sheet whose frames sit in a row, and its texture.
void sheet(Writer& w, const std::string& plist, const std::vector<Frame>& frames) {
    const std::string image = plist.substr(0, plist.rfind('.')) + ".png";
    int width = 0;
    int height = 1;
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n";
    for (const Frame& f : frames) {
        const std::string size = std::to_string(f.w) + "," + std::to_string(f.h);
        xml += std::string("<key>") + f.name + "</key>\n<dict>\n<key>frame</key><string>{{" + std::to_string(width) +
               ",0},{" + size + "}}</string>\n<key>offset</key><string>{0,0}</string>\n<key>rotated</key><false/>\n"
               "<key>sourceColorRect</key><string>{{0,0},{" + size + "}}</string>\n<key>sourceSize</key><string>{" +
               size + "}</string>\n</dict>\n";
        width += f.w;
        if (f.h > height) height = f.h;
    }
    xml += "</dict>\n<key>metadata</key>\n<dict>\n<key>format</key><integer>2</integer>\n<key>textureFileName</key><string>" +
           image.substr(image.rfind('/') + 1) + "</string>\n<key>size</key><string>{" + std::to_string(width) + "," +
           std::to_string(height) + "}</string>\n</dict>\n</dict>\n</plist>\n";
    w.file(plist, xml);
    w.file(image, png(width, height));
}

std::string sha1Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &n, EVP_sha1(), nullptr);
    static const char* const kHex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < n; ++i) {
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 0x0F]);
    }
    return out;
}

// The fingerprint of a set: each file (relative to the set's folder) with its SHA-1, the list's
// own digest with the game's affixes, and the version.
std::string fingerprint(const std::vector<std::pair<std::string, std::string>>& files, int version) {
    std::string list = "[";
    for (const auto& [name, bytes] : files) {
        if (list.size() > 1) list += ",";
        list += "{\"sha\":\"" + sha1Hex(bytes) + "\",\"file\":\"" + name + "\"}";
    }
    list += "]";
    const ListDigestAffixes affixes = SHAUtil::defaultListDigestAffixes();
    return "{\"s_fingerprint\":{\"files\":" + list + ",\"sha\":\"" + sha1Hex(affixes.prefix + list + affixes.suffix) +
           "\",\"version\":" + std::to_string(version) + "}}";
}

void startupTables(Writer& w) {
    // The sound table the sound manager reads on its first use; no sounds yet.
    w.file("res/conf/music.sc", R"({"s_music":{"base":{},"guide":{}}})");
    w.file("res/conf/setting.sc",
           R"({"s_setting":{"sound":{"music":"true","effect":"true"},"language":{"lgkey":""}}})");
    w.file("res/conf/base.sc", std::string(R"({"s_base":{"base":{"lsip":")") + kLoginHost + R"(","port":)" +
                                   std::to_string(kLoginPort) + R"(,"chid":)" + std::to_string(kChannelId) + "}}}");
    w.file("res/conf/version.sc", R"({"s_version":{"MAIN_VERSION":)" + std::to_string(kMainVersion) + "}}");
    w.file("res/conf/controlConf.sc",
           R"({"s_controlConf":{"btnSize":{"BUTTON_SIZE_166X64":"166,64","BUTTON_SIZE_138X47":"138,47"}}})");
    const std::string window = R"({"closeButtonPosition":"0,0","titleBGShadowName":"",)"
                               R"("contentBGMeterial":"res/all/meterial_content_backgroud_01.png",)"
                               R"("spriteBGSize":"600,400","color":"255,255,255,255","spriteBGFrameName":"",)"
                               R"("titlePosY":"0","contentBGSize":"560,320","titleBGFrameName":"",)"
                               R"("closeButtonSize":"60,60","titleMeterialName":"","titleSize":"300,60"})";
    std::string sizes = R"({"s_windowSizeConf":{)";
    bool first = true;
    for (const char* name : {"smallNormalWindow", "bigNormalWindow", "normalDialog", "maxHeightDialog",
                             "bigTabNormalWindow", "middleNormalWindow"}) {
        sizes += (first ? "\"" : ",\"") + std::string(name) + "\":" + window;
        first = false;
    }
    w.file("res/conf/windowSizeConf.sc", sizes + "}}");
}

// A JPEG of only its start and frame header: enough for the image probe to read its size.
std::string jpg(int w, int h) {
    std::string out = {'\xFF', '\xD8', '\xFF', '\xC0', 0, 17, 8};
    for (int v : {h, w}) {
        out += static_cast<char>((v >> 8) & 0xFF);
        out += static_cast<char>(v & 0xFF);
    }
    out += std::string(1, 3) + std::string(9, 1) + "\xFF\xD9";
    return out;
}

// A bitmap font of every printable ASCII glyph, 20 wide, on the page `page`.
std::string fnt(const std::string& page) {
    std::string text = "info face=\"packaged\" size=34 bold=0 italic=0 charset=\"\" unicode=1\n"
                       "common lineHeight=40 base=34 scaleW=256 scaleH=256 pages=1\npage id=0 file=\"" +
                       page + "\"\nchars count=95\n";
    for (int c = 32; c < 127; ++c) {
        text += "char id=" + std::to_string(c) +
                " x=0 y=0 width=20 height=40 xoffset=0 yoffset=0 xadvance=20 page=0 chnl=15\n";
    }
    return text;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: resource-generator OUT_DIR\n");
        return 2;
    }
    Writer w{fs::path(argv[1])};
    startupTables(w);

    const std::string languages =
        std::string(R"({"s_language":{"language":[{"sort":1,"language":["en"],"show":1,"rmid":1,"lgkey":")") +
        kLanguage + R"(","icon":""}]}})";
    w.file("res/sc/language.sc", languages);
    w.file("res/sc/fingerprint.sc", fingerprint({{"language.sc", languages}}, kTablesVersion));

    const std::string lproj = std::string("res/language/") + kLanguage + ".lproj/";
    const std::string fontPage = png(256, 256);
    w.file(lproj + "normalFonts.png", fontPage);
    w.file(lproj + "shadowFonts.png", fontPage);
    w.file(lproj + "normalFonts.fnt", fnt("normalFonts.png"));
    w.file(lproj + "shadowFonts.fnt", fnt("shadowFonts.png"));
    w.file(lproj + "fingerprint.sc",
           fingerprint({{"normalFonts.png", fontPage}, {"shadowFonts.png", fontPage}}, kTablesVersion));

    w.file("res/all/tarnwick_logo.png", png(512, 256));
    sheet(w, "res/all/particle_rescollect.plist", {{"particle_rescollect_star.png", 32, 32}});
    sheet(w, "res/ui/ui-all.plist",
          {{"icon_tutorial_hand.png", 60, 80},
           {"9sprites_tips_background01.png", 21, 30},
           {"9sprites_loading_background01.png", 11, 36}});
    // The loading scene's pictures and the town's walk map.
    w.file("res/all/loading_backgroud.jpg", jpg(1136, 640));
    w.file("res/all/loading_logo_back.png", png(256, 96));
    // The dialogs' content material (a failed login shows one).
    w.file("res/all/meterial_content_backgroud_01.png", png(16, 16));
    w.file("user_map.tmx", R"(<?xml version="1.0" encoding="UTF-8"?>)"
                           R"(<map version="1.0" orientation="isometric" width="1" height="1" tilewidth="64" tileheight="32">)"
                           R"(</map>)");
    return w.ok() ? 0 : 1;
}
