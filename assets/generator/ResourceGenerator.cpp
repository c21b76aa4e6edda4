// resource-generator: writes the packaged resource root the host runs on (placeholder art, start-up tables, fingerprints).
//
// Usage: resource-generator OUT_DIR [SERVER_DIR [HTTP_PORT [LOGIN_PORT]]]
// Writes OUT_DIR/res/... and, given SERVER_DIR, the demo server's data folder: SERVER_DIR/packs/
// (the newer data tables, language pack and scene files as 7z archives with their fingerprints)
// and SERVER_DIR/expansion.zip (the expansion file the host passes on). HTTP_PORT (default 9004)
// is the demo server's HTTP port the tables name for the scene files, LOGIN_PORT (default 9001) its
// login port the base configuration names. An existing file is replaced. The build runs it, so
// nothing it writes is ever committed. The pictures are transparent placeholders of fixed sizes:
// the engine only reads an image's size. Exit status 0 on success, 1 when a file cannot be written.
#include "Foundation/SHAUtil.h"

#include <archive.h>
#include <archive_entry.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The language whose texts, font pages and fingerprint are packaged, and which the settings choose.
constexpr const char* kLanguage = "en";
// The login server of the base configuration; the demo server listens there.
constexpr const char* kLoginHost = "127.0.0.1";
constexpr int kDefaultLoginPort = 9001;
constexpr int kChannelId = 1;
constexpr int kMainVersion = 1;
constexpr int kTablesVersion = 1;
// The versions the demo server serves: newer than the packaged ones, so a fresh sandbox downloads.
constexpr int kServedTablesVersion = 2;
constexpr int kServedLanguageVersion = 2;
constexpr int kSceneVersion = 1;
constexpr int kDefaultHttpPort = 9004;
using Files = std::vector<std::pair<std::string, std::string>>;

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

void startupTables(Writer& w, int loginPort) {
    // The sound table the sound manager reads on its first use; no sounds yet.
    w.file("res/conf/music.sc", R"({"s_music":{"base":{},"guide":{}}})");
    w.file("res/conf/setting.sc",
           R"({"s_setting":{"sound":{"music":"true","effect":"true"},"language":{"lgkey":"en"}}})");
    w.file("res/conf/base.sc", std::string(R"({"s_base":{"base":{"lsip":")") + kLoginHost + R"(","port":)" +
                                   std::to_string(loginPort) + R"(,"chid":)" + std::to_string(kChannelId) + "}}}");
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


// A 7z or zip archive of the files, with fixed times so two runs give the same bytes.
bool archiveFile(const fs::path& path, const Files& files, bool zip) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    archive* a = archive_write_new();
    bool ok = (zip ? archive_write_set_format_zip(a) : archive_write_set_format_7zip(a)) == ARCHIVE_OK &&
              archive_write_open_filename(a, path.c_str()) == ARCHIVE_OK;
    for (const auto& [name, bytes] : files) {
        if (!ok) break;
        archive_entry* e = archive_entry_new();
        archive_entry_copy_pathname(e, name.c_str());
        archive_entry_set_mtime(e, 1704067200, 0);
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        archive_entry_set_size(e, static_cast<la_int64_t>(bytes.size()));
        ok = archive_write_header(a, e) == ARCHIVE_OK &&
             archive_write_data(a, bytes.data(), bytes.size()) == static_cast<la_ssize_t>(bytes.size());
        archive_entry_free(e);
    }
    ok = archive_write_close(a) == ARCHIVE_OK && ok;
    archive_write_free(a);
    if (!ok) std::fprintf(stderr, "resource-generator: cannot write %s\n", path.c_str());
    return ok;
}

// A served pack: the archive of the files with their fingerprint, and the fingerprint beside it.
bool pack(const fs::path& serverDir, const std::string& archiveName, const std::string& fingerprintName,
          Files files, int version) {
    const std::string print = fingerprint(files, version);
    files.emplace_back("fingerprint.sc", print);
    Writer w{serverDir / "packs"};
    w.file(fingerprintName, print);
    return archiveFile(serverDir / "packs" / archiveName, files, false) && w.ok();
}

// The global table: every network key the connection reads, and the scene files' address.
std::string globals(int httpPort) {
    return std::string(R"({"s_globals":{"GLOBAL_SOCKET_CONNECT_TRYNUMBER":3,"GLOBAL_SOCKET_CONNECT_TIMEOUT":5,)") +
           R"("GLOBAL_NETWORK_HEART_TIME":30,"GLOBAL_NETWORK_HEART_SIM_MAXTIME":90,)"
           R"("GLOBAL_NETWORK_MESSAGE1_TIMEOUT":20,"GLOBAL_NETWORK_MESSAGE2_TIMEOUT":20,)"
           R"("GLOBAL_CLIENT_NO_TOUCH_TIMEOUT":1800,"GLOBAL_TIME_ONE_DAY":86400,"GLOBAL_CHICKEN_ADDMODE":300,)"
           R"("GLOBAL_QUEUE_WORK_MAX":5,"GLOBAL_UPGRADE_APP_MAIN_URL":"http://127.0.0.1/app",)"
           R"("GLOBAL_ALL_VERSION_NEW_URL":"http://127.0.0.1:)" + std::to_string(httpPort) +
           R"(/packs/scene-<$now>-<$target>.7z"}})";
}

// The "en" text table: the words of the logo and loading scenes, the handshake lines and the dialogs.
std::string texts() {
    static const char* const kRows[][2] = {
        {"TXT_BASE_OK", "OK"},
        {"TXT_BASE_ERROR", "Error"},
        {"TXT_BASE_TIPS", "Tips"},
        {"TXT_BASE_TRY_AGAIN", "Try again"},
        {"TXT_BASE_UNKNOWN_ERROR", "Something went wrong"},
        {"TXT_UNKNOWN_ERROR_CONTENT", "Error code <$1>"},
        {"TXT_LOADING_PROGRESS_LOADING", "Loading"},
        {"TXT_LOADING_PROGRESS_DOWNLOAD_CONTENT", "Downloading content"},
        {"TXT_LOADING_PROGRESS_DOWNLOAD_LANGUAGE", "Downloading language"},
        {"TXT_LOADING_TIPS_BASE", "Tip: tap a building to see what it makes."},
        {"TXT_NETWORK_ERROR_TITLE", "Network error"},
        {"TXT_NETWORK_ERROR_CONTENT", "The server cannot be reached. Check the connection and try again."},
        {"TXT_NETWORK_DOWNLOAD_ERROR_TITLE", "Download failed"},
        {"TXT_NETWORK_DOWNLOAD_ERROR_CONTENT", "The download did not finish."},
        {"TXT_SERVER_CLOSE_NOTE_TITLE", "Maintenance"},
        {"TXT_SERVER_CLOSE_NOTE_CONTENT", "The server is closed for maintenance."},
        {"TXT_SERVER_SHUTDOWN_TIPS", "The server is shutting down."},
        {"TXT_MAIN_VERSION_NEW_TITLE", "New version"},
        {"TXT_MAIN_VERSION_NEW_CONTENT", "A new version is available."},
        {"TXT_OS_HAS_BANNED", "This device is banned."},
        {"TXT_USER_HAS_BANNED", "This account is banned."},
        {"TXT_USER_OTHER_LOGIN_TIPS_TITLE", "Signed in elsewhere"},
        {"TXT_USER_OTHER_LOGIN_TIPS_CONTENT", "The account was signed in on another device."},
        {"TXT_TIMEOUT_NO_TOUCH_TITLE", "Still there?"},
        {"TXT_TIMEOUT_NO_TOUCH_CONTENT", "The game was idle too long."},
        {"TXT_WRONG_OUT_OF_SYNC_TITLE", "Out of sync"},
        {"TXT_WRONG_OUT_OF_SYNC_CONTENT", "The game fell out of sync with the server."},
    };
    std::string out = R"({"s_text":{)";
    bool first = true;
    for (const auto& row : kRows) {
        out += (first ? "\"" : ",\"") + std::string(row[0]) + "\":\"" + row[1] + "\"";
        first = false;
    }
    return out + "}}";
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 5) {
        std::fprintf(stderr, "usage: resource-generator OUT_DIR [SERVER_DIR [HTTP_PORT [LOGIN_PORT]]]\n");
        return 2;
    }
    const int httpPort = argc >= 4 ? std::atoi(argv[3]) : kDefaultHttpPort;
    const int loginPort = argc >= 5 ? std::atoi(argv[4]) : kDefaultLoginPort;
    if (httpPort <= 0 || httpPort > 65535 || loginPort <= 0 || loginPort > 65535) {
        std::fprintf(stderr, "resource-generator: bad port\n");
        return 2;
    }
    Writer w{fs::path(argv[1])};
    startupTables(w, loginPort);

    const std::string languages =
        std::string(R"({"s_language":{"language":[{"sort":1,"language":["en"],"show":1,"rmid":1,"lgkey":")") +
        kLanguage + R"(","icon":""}]}})";
    const std::string tips = R"({"s_loadingTips":{"loading":{"TXT_LOADING_TIPS_BASE":1}}})";
    const Files tables = {{"language.sc", languages}, {"globals.sc", globals(httpPort)}, {"loadingTips.sc", tips}};
    for (const auto& [name, bytes] : tables) w.file("res/sc/" + name, bytes);
    w.file("res/sc/fingerprint.sc", fingerprint(tables, kTablesVersion));

    const std::string lproj = std::string("res/language/") + kLanguage + ".lproj/";
    const std::string fontPage = png(256, 256);
    w.file(lproj + "normalFonts.png", fontPage);
    w.file(lproj + "shadowFonts.png", fontPage);
    w.file(lproj + "normalFonts.fnt", fnt("normalFonts.png"));
    w.file(lproj + "shadowFonts.fnt", fnt("shadowFonts.png"));
    const Files language = {{"text.sc", texts()},
                            {"normalFonts.png", fontPage},
                            {"shadowFonts.png", fontPage},
                            {"normalFonts.fnt", fnt("normalFonts.png")},
                            {"shadowFonts.fnt", fnt("shadowFonts.png")}};
    w.file(lproj + "text.sc", texts());
    w.file(lproj + "fingerprint.sc", fingerprint(language, kTablesVersion));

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
    bool ok = w.ok();
    if (argc >= 3) {
        const fs::path server(argv[2]);
        const Files scenes = {{"scene/demo_town.scene", "placeholder scene of the demo data set\n"}};
        ok = pack(server, "tables.7z", "tables.fingerprint.sc", tables, kServedTablesVersion) && ok;
        ok = pack(server, "en.7z", "en.fingerprint.sc", language, kServedLanguageVersion) && ok;
        ok = pack(server, "scene-0-" + std::to_string(kSceneVersion) + ".7z", "scene.fingerprint.sc", scenes,
                  kSceneVersion) && ok;
        ok = archiveFile(server / "expansion.zip", {{"demo_expansion.txt", "the demo expansion file\n"}}, true) && ok;
    }
    return ok ? 0 : 1;
}
