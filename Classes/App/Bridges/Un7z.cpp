// Un7z: the 7z signature check and the staged extraction of the engine.
#include "App/Bridges/Un7z.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr unsigned char kSignature[6] = {'7', 'z', 0xBC, 0xAF, 0x27, 0x1C};

// -1 when the file cannot be read, 0 when it is not a 7z archive, 1 when it is.
int probe(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return -1;
    unsigned char head[sizeof(kSignature)] = {};
    const std::size_t got = std::fread(head, 1, sizeof(head), file);
    std::fclose(file);
    // A file shorter than the signature, even an empty one, counts as readable but no archive (0),
    // not as unreadable (-1).
    return got == sizeof(head) && std::memcmp(head, kSignature, sizeof(head)) == 0 ? 1 : 0;
}

} // namespace

Un7z* Un7z::getInstance() {
    static Un7z instance;
    return &instance;
}

int Un7z::uncompress(const std::string& archivePath, const std::string& destinationDir) {
    // The list is dropped on return, and the default options leave out the digests this form has
    // no use for.
    engine::ExtractedFiles unused;
    return run(archivePath, destinationDir, {}, unused);
}

int Un7z::uncompress(const std::string& archivePath, const std::string& destinationDir, engine::ExtractedFiles& files,
                     bool privateDestination, std::shared_ptr<void>* reading) {
    engine::ExtractOptions options;
    // Asks for the SHA-1 values that the caller finds in the files list.
    options.digests = true;
    options.privateDestination = privateDestination;
    return run(archivePath, destinationDir, options, files, reading);
}

int Un7z::run(const std::string& archivePath, const std::string& destinationDir, const engine::ExtractOptions& options,
              engine::ExtractedFiles& files, std::shared_ptr<void>* reading) {
    // Cleared first, so each failing return below leaves the caller an empty list and not one from
    // an earlier run.
    files.clear();
    const int kind = probe(archivePath);
    if (kind < 0) {
        std::printf("can not open input file\n");
        return 1;
    }
    if (kind == 0) return 1;  // no archive database to read
    engine::ExtractResult result = engine::extractAll(archivePath, destinationDir, options);
    // Handed over before the result is checked, so the caller also receives the reader of a failed
    // extraction. When the probe already failed, *reading keeps its old value.
    if (reading != nullptr) *reading = std::move(result.reading);
    if (!result.ok) {
        std::printf("\nERROR #%d\n", 1);
        return 1;
    }
    // Reached only after full success, so a filled list always goes with a return of 0.
    files = std::move(result.files);
    return 0;
}
