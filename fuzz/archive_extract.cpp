// Fuzz target: arbitrary bytes read as a zip or 7z archive and extracted into a throw-away sandbox;
// nothing may be left anywhere but the destination.
#include "FuzzFiles.h"

#include "engine/archive/ArchiveReader.h"
#include "engine/archive/SafeExtract.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

// libarchive sizes some buffers from the archive's own headers (a 7z header may claim up to
// 100 million entries, a calloc of 8 GB): an absurd size must fail that allocation and the read,
// as it does on a device, rather than end the run. Past 2 GB (the fuzzer's own limit) the
// sanitizer refuses it instead of making it.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1:max_allocation_size_mb=2048"; }

namespace {

// Memory-backed when there is one: each input is written and extracted, often.
const std::string& sandbox() { return fuzz_files::sandbox("archive-fuzz", true); }

bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// Reads every entry through the walker, as the game's own loops do.
void walk(const std::string& input, const std::string& dest) {
    engine::ArchiveReader reader;
    if (!reader.open(input)) return;
    char buf[4096];
    size_t budget = 1 << 20;
    int entries = 0;
    for (auto s = reader.goToFirstEntry(); s == engine::ArchiveReader::OK && entries < 64; s = reader.goToNextEntry(), ++entries) {
        engine::ArchiveReader::EntryInfo info;
        if (!reader.getCurrentEntryInfo(info)) continue;
        std::string target;
        if (engine::safeEntryPath(dest, info.name, target) && !startsWith(target, dest + "/")) std::abort();
        if (!reader.openCurrentEntry("pw")) continue;
        for (long long n; budget > 0 && (n = reader.readCurrentEntry(buf, sizeof buf)) > 0;) {
            if (static_cast<size_t>(n) > sizeof buf) std::abort();
            budget -= std::min(budget, static_cast<size_t>(n));
        }
        reader.closeCurrentEntry();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string files = sandbox() + "files/";
    const std::string input = files + "input.bin";
    const std::string dest = files + "out";
    FILE* f = std::fopen(input.c_str(), "wb");
    if (f == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);

    engine::ExtractOptions options;
    options.password = "pw";
    options.maxTotalBytes = 16 << 20;
    options.digests = true;
    const engine::ExtractResult r = engine::extractAll(input, dest, options);
    if (r.ok != r.error.empty()) std::abort();
    if (!r.ok && !r.files.empty()) std::abort();
    // Every file reported lies below the destination with the size reported.
    for (const auto& [rel, file] : r.files) {
        std::error_code sizeError;
        const fs::path path = fs::path(dest) / rel;
        if (file.sha1.size() != 40 || !fs::is_regular_file(fs::symlink_status(path, sizeError)) ||
            fs::file_size(path, sizeError) != file.bytes || sizeError) {
            std::fprintf(stderr, "reported but not written as reported: %s\n", rel.c_str());
            std::abort();
        }
    }
    walk(input, dest);

    // Written in place into an empty folder of the caller's, the same archive gives the same
    // answer and the same files; a failure leaves the folder there and empty.
    const std::string inPlace = files + "private";
    std::error_code ec;
    fs::create_directory(inPlace, ec);
    options.privateDestination = true;
    const engine::ExtractResult p = engine::extractAll(input, inPlace, options);
    bool same = p.ok == r.ok && p.error == r.error && p.entry == r.entry && p.files.size() == r.files.size();
    for (const auto& [rel, file] : r.files) {
        const auto other = p.files.find(rel);
        same = same && other != p.files.end() && other->second.bytes == file.bytes && other->second.sha1 == file.sha1;
    }
    if (!same) {
        std::fprintf(stderr, "in place: \"%s\" at \"%s\" against \"%s\" at \"%s\"\n", p.error.c_str(), p.entry.c_str(),
                     r.error.c_str(), r.entry.c_str());
        std::abort();
    }
    if (!p.ok && (!fs::is_directory(fs::symlink_status(inPlace, ec)) || !fs::is_empty(inPlace, ec))) std::abort();

    // Only the input and the destinations may exist; no staging folder may be left behind.
    for (fs::recursive_directory_iterator it(sandbox(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string q = it->path().string();
        if (q + "/" == files || q == input || q == dest || startsWith(q, dest + "/") || q == inPlace ||
            startsWith(q, inPlace + "/")) {
            continue;
        }
        std::fprintf(stderr, "left outside the destination: %s\n", q.c_str());
        std::abort();
    }
    if (!r.ok && fs::exists(dest)) std::abort();
    fs::remove_all(dest, ec);
    fs::remove_all(inPlace, ec);
    return 0;
}
