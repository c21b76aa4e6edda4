// Un7z: unpacks a downloaded 7z pack into a folder of the writable tree.
#pragma once

#include "engine/archive/SafeExtract.h"

#include <memory>
#include <string>

/**
 * The process-wide extractor. Every entry is checked against the destination and the whole
 * pack is staged before anything is moved into place, so a damaged pack or one with a
 * hostile entry name ("../x", "/x", "a\\b", links) leaves the destination as it was. Safe
 * on any thread (the downloaders unpack on their workers).
 */
class Un7z {
public:
    static Un7z* getInstance();

    /**
     * Extracts every entry of the 7z archive at `archivePath` below `destinationDir` (inside
     * the sandbox; made when missing). 0 on success; 1 when the file cannot be read ("can not
     * open input file" on the standard output), is no 7z archive, or an entry fails ("ERROR #1").
     */
    int uncompress(const std::string& archivePath, const std::string& destinationDir);
    /**
     * As above; on success `files` holds every file written, with its size and SHA-1. With
     * `privateDestination`, the destination is the caller's own staging folder (see
     * engine::ExtractOptions::privateDestination). A non-null `reading` takes the archive's
     * reader (engine::ExtractResult::reading) for the caller to let go of when it suits.
     */
    int uncompress(const std::string& archivePath, const std::string& destinationDir, engine::ExtractedFiles& files,
                   bool privateDestination = false, std::shared_ptr<void>* reading = nullptr);

    Un7z(const Un7z&) = delete;
    Un7z& operator=(const Un7z&) = delete;

private:
    Un7z() = default;
    int run(const std::string& archivePath, const std::string& destinationDir, const engine::ExtractOptions& options,
            engine::ExtractedFiles& files, std::shared_ptr<void>* reading = nullptr);
};
