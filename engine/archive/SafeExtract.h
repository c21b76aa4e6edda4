// Safe extraction: entry names checked against their destination, whole archives staged and moved in.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace engine {

/**
 * Builds the target path of an archive entry: `destDir` + "/" + the entry's name with "."
 * components and doubled slashes dropped. Refused (false and one log line; `out` left as it
 * was) when the name is empty or ".", has a ".." component, starts with "/", holds a
 * backslash or NUL, starts with a drive prefix ("C:"), or resolves (through links that exist
 * on disk) outside `destDir`; and when `destDir` does not lie inside the sandbox (the writable
 * folder itself may be the destination). This is the only way the game's own zip and 7z loops
 * build a target path.
 */
bool safeEntryPath(const std::string& destDir, const std::string& entryName, std::string& out);

/**
 * The clean relative form of an archive entry name, "." components and doubled slashes dropped
 * ("a/b.sc" for "./a//b.sc"): the key ExtractedFiles uses. False for a name safeEntryPath refuses
 * whatever the disk holds (empty or ".", a ".." component, absolute, a backslash or NUL, a drive
 * prefix). Looks at no file, so it says nothing about links below a destination.
 */
bool cleanEntryName(const std::string& entryName, std::string& rel);

/**
 * safeEntryPath for many names below one destination, with the same answers and log lines.
 * When the sandbox and the destination are their own resolved forms, a folder below the
 * destination that one lstat found real is remembered, so a batch of names looks at each
 * folder once instead of once per name; everything else (and every name the short way does
 * not accept) takes safeEntryPath itself. Meant for one pass of reads, or of real folders made
 * and checked files moved in: nothing the pass does turns a remembered folder into a link.
 */
class EntryPaths {
public:
    explicit EntryPaths(const std::string& destDir);
    bool check(const std::string& entryName, std::string& out);

private:
    bool plainBelow(const std::string& rel);

    std::string _destDir;
    std::string _dest;  // lexical form
    bool _plain = false;
    std::unordered_set<std::string> _folders;  // relative prefixes seen as real folders
};

struct ExtractOptions {
    std::optional<std::string> password;
    uint64_t maxTotalBytes = uint64_t{2} << 30;  // 2 GiB of extracted data
    bool zipOnly = false;                         // refuse a 7z archive
    bool digests = false;                         // fill ExtractResult::files
    // The destination is the caller's own staging folder, which nothing else reads or writes
    // until the call has returned. When it is an empty real folder the entries are written
    // straight into it instead of into a second staging folder that then replaces it, and a
    // failure empties it again (a killed run leaves what it wrote, for the caller's clean-up).
    bool privateDestination = false;
};

/** One file an extraction wrote: its final size and the SHA-1 of its bytes (40 lowercase hex). */
struct ExtractedFile {
    uint64_t bytes = 0;
    std::string sha1;
};

/** By clean relative name below the destination ("a/b.sc" for "./a//b.sc"). */
using ExtractedFiles = std::unordered_map<std::string, ExtractedFile>;

struct ExtractResult {
    bool ok = false;
    std::string error;      // why it failed; "" on success
    std::string entry;      // the entry that failed, when one did
    size_t entries = 0;     // entries extracted
    uint64_t bytes = 0;     // data bytes extracted
    // With ExtractOptions::digests, on success: every file the archive put below the
    // destination, as it was written (a later entry of the same name replaces an earlier one).
    ExtractedFiles files;
    // After a walk of the archive, its reader with the decoder's memory and the archive's
    // descriptor: let go with the result, or kept by a caller with something more urgent to
    // do first, since the allocator may hand the freed pages back to the system then (seen:
    // 0.1-0.6 ms).
    std::shared_ptr<void> reading;
    explicit operator bool() const { return ok; }
};

/**
 * Extracts a zip or 7z archive below `destDir` (inside the sandbox; made with its missing
 * parents). Every entry is first written into a fresh staging folder next to `destDir` and
 * moved into place only when the whole archive has been read (a missing destination is that
 * staging folder renamed; see also ExtractOptions::privateDestination): a refused entry (see
 * safeEntryPath; links, devices and FIFOs too), an entry that cannot be opened or read
 * (corrupt data, missing or wrong password), a damaged archive, more than maxTotalBytes of
 * data (stopped before anything past the limit is written), or an existing folder where the
 * archive has a file (or the reverse) fails the whole extraction with one log line, and
 * `destDir` is left as it was. The staging folder ".extract-<run tag>-XXXXXX" carries the
 * run's tag (RunOwner.h), so a start after a killed run can remove it. Folders get mode 0755, files
 * 0644; existing files are replaced. Safe on any thread.
 */
ExtractResult extractAll(const std::string& archivePath, const std::string& destDir, const ExtractOptions& options = {});

} // namespace engine
