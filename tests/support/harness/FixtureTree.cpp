// test::FixtureTree: the folder, path checks, and the plain, JSON and PNG writers.
#include "support/harness/FixtureTree.h"

#include "engine/files/FileUtils.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <stdexcept>
#include <vector>
#include <zlib.h>

namespace engine::test {

namespace fs = std::filesystem;

namespace {

// The trees alive in this process with the process that made each. A test that ends the
// process (std::exit) while a tree is alive skips its destructor; the exit handler removes it
// then. A forked child (a death test) leaves the trees of its parent alone.
struct LiveTrees {
    std::mutex mutex;
    std::map<std::string, pid_t> roots;
};

void removeLeftovers();

LiveTrees& liveTrees() {
    // Never destroyed: the exit handler may run after the statics are gone.
    static LiveTrees* const trees = [] {
        auto* made = new LiveTrees();
        std::atexit(removeLeftovers);
        return made;
    }();
    return *trees;
}

void removeLeftovers() {
    LiveTrees& trees = liveTrees();
    std::lock_guard lock(trees.mutex);
    for (const auto& [root, maker] : trees.roots) {
        if (maker != ::getpid()) continue;
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    trees.roots.clear();
}

void makeDir(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) throw std::runtime_error("fixture: cannot create " + path + ": " + ec.message());
}

void putU32(std::string& out, uint32_t v) {
    out.push_back(char((v >> 24) & 0xff));
    out.push_back(char((v >> 16) & 0xff));
    out.push_back(char((v >> 8) & 0xff));
    out.push_back(char(v & 0xff));
}

void putChunk(std::string& out, const char type[4], const std::string& data) {
    putU32(out, static_cast<uint32_t>(data.size()));
    std::string body(type, 4);
    body += data;
    out += body;
    putU32(out, static_cast<uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(body.data()),
                                            static_cast<uInt>(body.size()))));
}

std::string encodePng(int width, int height) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("fixture: png size must be positive");
    std::string ihdr;
    putU32(ihdr, static_cast<uint32_t>(width));
    putU32(ihdr, static_cast<uint32_t>(height));
    ihdr += std::string("\x08\x06\x00\x00\x00", 5); // 8-bit RGBA, deflate, no filter method, no interlace

    // Transparent rows, each led by filter type 0, compressed one row at a time.
    const std::vector<unsigned char> row(static_cast<size_t>(width) * 4 + 1, 0);
    z_stream z{};
    if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) throw std::runtime_error("fixture: deflateInit failed");
    std::string idat;
    std::vector<unsigned char> out(64 * 1024);
    for (int y = 0; y < height; ++y) {
        z.next_in = const_cast<Bytef*>(row.data());
        z.avail_in = static_cast<uInt>(row.size());
        const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
        int rc = Z_OK;
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            rc = deflate(&z, flush);
            idat.append(reinterpret_cast<const char*>(out.data()), out.size() - z.avail_out);
        } while (z.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
    }
    deflateEnd(&z);

    std::string png("\x89PNG\r\n\x1a\n", 8);
    putChunk(png, "IHDR", ihdr);
    putChunk(png, "IDAT", idat);
    putChunk(png, "IEND", "");
    return png;
}

} // namespace

FixtureTree::FixtureTree() {
    std::string pattern = (fs::temp_directory_path() / "engine-fixture-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error(std::string("fixture: mkdtemp failed: ") + std::strerror(errno));
    _root = pattern + "/";
    _packaged = _root + "packaged/";
    _sandbox = _root + "sandbox/";
    _writable = _sandbox + "files/";
    try {
        makeDir(_packaged);
        makeDir(_writable);
    } catch (...) {
        // No destructor runs for a constructor that throws.
        std::error_code ec;
        fs::remove_all(_root, ec);
        throw;
    }
    LiveTrees& trees = liveTrees();
    std::lock_guard lock(trees.mutex);
    trees.roots[_root] = ::getpid();
}

FixtureTree::~FixtureTree() {
    // Only the folder this tree made: its name was produced by mkdtemp above.
    if (_root.find("engine-fixture-") == std::string::npos) return;
    {
        LiveTrees& trees = liveTrees();
        std::lock_guard lock(trees.mutex);
        trees.roots.erase(_root);
    }
    std::error_code ec;
    fs::remove_all(_root, ec);
}

std::string FixtureTree::path(const std::string& relative, Where where) const {
    if (relative.empty() || relative.front() == '/')
        throw std::invalid_argument("fixture: path must be relative: \"" + relative + "\"");
    for (const auto& part : fs::path(relative))
        if (part == "..") throw std::invalid_argument("fixture: path climbs out: \"" + relative + "\"");
    return (where == Where::Packaged ? _packaged : _writable) + relative;
}

void FixtureTree::install() {
    FileUtils::getInstance()->reset();  // search paths back to [packaged root]
    FileUtils::getInstance()->setDefaultResourceRootPath(_packaged);
    FileUtils::getInstance()->setSandboxRoot(_sandbox);
}

void FixtureTree::installWritableFirst() {
    install();
    // Downloaded files win over the packaged ones.
    FileUtils::getInstance()->setSearchPaths({_writable});
}

std::string FixtureTree::file(const std::string& relative, std::string_view bytes, Where where) {
    const std::string full = path(relative, where);
    makeDir(fs::path(full).parent_path().string());
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("fixture: cannot write " + full);
    // A fixture file lands as a download would: past the file service, so it is told.
    FileUtils::getInstance()->filesChanged();
    return full;
}

std::string FixtureTree::json(const std::string& relative, std::string_view text, Where where) {
    return file(relative, text, where);
}

std::string FixtureTree::png(const std::string& relative, int width, int height, Where where) {
    return file(relative, encodePng(width, height), where);
}

} // namespace engine::test
