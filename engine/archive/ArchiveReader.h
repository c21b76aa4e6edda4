// ArchiveReader and ZipReader: forward-only entry walkers over zip and 7z archives (libarchive).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct archive;
struct archive_entry;

namespace engine {

/**
 * Walks the entries of an archive one by one. ArchiveReader takes zip or 7z, chosen by the
 * content; ZipReader takes zip only. Not thread-safe as an object, but separate readers may
 * run on separate threads (the downloaders unpack on their workers).
 *
 * Bad input never crashes: a file that is no archive fails open(); a damaged directory ends
 * the walk with ERROR; damaged or wrongly decrypted data makes openCurrentEntry() false or
 * readCurrentEntry() -1. libarchive reads forward only, so the walker reopens the archive and
 * skips back to the current entry when goToFirstEntry() comes again or a new password is given.
 */
class ArchiveReader {
public:
    enum Status { OK, END_OF_LIST, ERROR };
    enum class EntryType { File, Directory, SymbolicLink, HardLink, Other };

    /** Longest entry name getCurrentEntryInfo accepts, in bytes. */
    static constexpr size_t kMaxNameLength = 512;

    struct EntryInfo {
        std::string name;             // as stored (UTF-8 where the archive says so), "/" separated
        uint64_t uncompressedSize = 0;  // 0 when the archive does not say
        bool isDirectory = false;
        EntryType type = EntryType::File;
        bool encrypted = false;
    };

    ArchiveReader();
    ~ArchiveReader();
    ArchiveReader(const ArchiveReader&) = delete;
    ArchiveReader& operator=(const ArchiveReader&) = delete;

    /**
     * Does once, ahead of the first archive, what the first open would otherwise pay for on
     * the way: loading the name conversion module and libarchive's format readers. Any thread.
     */
    static void warmUp();

    /** False (with a log line) when the file is missing or not an archive of the accepted kinds. */
    bool open(const std::string& path);
    void close();
    bool isOpen() const { return _archive != nullptr; }

    /** Moves to the first entry, reopening the archive when the walk has begun. */
    Status goToFirstEntry();
    /** ERROR before goToFirstEntry() and after an ERROR. */
    Status goToNextEntry();

    /**
     * Prepares the current entry's data. False for an encrypted entry without a password or
     * with a wrong one, and for data that cannot be decoded at its start. `password` may be null.
     */
    bool openCurrentEntry(const char* password = nullptr);
    /** False without a current entry, for a name longer than kMaxNameLength or an unreadable name. */
    bool getCurrentEntryInfo(EntryInfo& info) const;
    /** Bytes read into `buf` (at most n), 0 at the end, -1 on error or without an open entry. */
    long long readCurrentEntry(void* buf, size_t n);
    void closeCurrentEntry();

protected:
    explicit ArchiveReader(bool zipOnly);

private:
    bool reopen();
    Status advance();

    bool _zipOnly = false;
    std::string _path;
    struct archive* _archive = nullptr;
    struct archive_entry* _entry = nullptr;
    long _index = -1;
    bool _broken = false;
    std::optional<std::string> _password;
    bool _entryOpen = false;
    bool _entryFailed = false;
    // The probe's bytes: allocated once and left unfilled, as each entry overwrites them.
    std::unique_ptr<uint8_t[]> _pending;
    size_t _pendingSize = 0;
    size_t _pendingAt = 0;
};

/** The zip-only walker the game's own unzip loop is written against. */
class ZipReader : public ArchiveReader {
public:
    ZipReader() : ArchiveReader(true) {}
};

} // namespace engine
