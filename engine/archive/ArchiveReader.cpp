// ArchiveReader: libarchive's forward-only reading behind a cursor that can rewind and re-key.
#include "engine/archive/ArchiveReader.h"

#include "engine/base/Log.h"

#include <archive.h>
#include <archive_entry.h>

#include <iconv.h>

#include <cstring>

namespace engine {
namespace {

// The first read of an entry checks the password and the start of the data; its bytes are
// kept for the caller's first reads.
constexpr size_t kProbeBytes = 64 * 1024;

ArchiveReader::EntryType typeOf(archive_entry* entry) {
    // Checked before the file type, since a hard link can carry the type of a regular file and
    // would pass for one.
    if (archive_entry_hardlink(entry) != nullptr) return ArchiveReader::EntryType::HardLink;
    switch (archive_entry_filetype(entry)) {
    case AE_IFREG: return ArchiveReader::EntryType::File;
    case AE_IFDIR: return ArchiveReader::EntryType::Directory;
    case AE_IFLNK: return ArchiveReader::EntryType::SymbolicLink;
    default: return ArchiveReader::EntryType::Other;
    }
}

// libarchive reads 7z names from UTF-16 through iconv, and glibc unloads its UTF-16 module
// once the last handle on it is closed, to load it again for the next archive. One handle
// opened for the process and never closed keeps the module loaded between archives.
void holdNameConversion() {
    // A static local is initialised once even when readers on several threads get here together.
    static const iconv_t held = iconv_open("UTF-8", "UTF-16LE");
    (void)held;
}

} // namespace

void ArchiveReader::warmUp() {
    holdNameConversion();
    if (archive* a = archive_read_new()) {
        archive_read_support_format_zip(a);
        archive_read_support_format_7zip(a);
        archive_read_free(a);
    }
}

ArchiveReader::ArchiveReader() = default;

ArchiveReader::ArchiveReader(bool zipOnly) : _zipOnly(zipOnly) {}

ArchiveReader::~ArchiveReader() { close(); }

// Any earlier archive and its password are dropped first, so one reader can serve several
// archives. No entry is current afterwards; goToFirstEntry() starts the walk.
bool ArchiveReader::open(const std::string& path) {
    close();
    _path = path;
    if (path.empty() || !reopen()) {
        log("archive: cannot open \"%s\"", path.c_str());
        close();
        return false;
    }
    return true;
}

void ArchiveReader::close() {
    closeCurrentEntry();
    if (_archive != nullptr) archive_read_free(_archive);
    _archive = nullptr;
    _entry = nullptr;
    _index = -1;
    _broken = false;
    _password.reset();
    _path.clear();
}

// Puts a new libarchive handle in front of the first header. Formats and password are registered
// before the file is opened. _index and _broken are left to the callers, which must set them to
// match the new position.
bool ArchiveReader::reopen() {
    holdNameConversion();
    if (_archive != nullptr) archive_read_free(_archive);
    // The entry belongs to the handle just freed.
    _entry = nullptr;
    _archive = archive_read_new();
    if (_archive == nullptr) return false;
    archive_read_support_format_zip(_archive);
    if (!_zipOnly) archive_read_support_format_7zip(_archive);
    if (_password) archive_read_add_passphrase(_archive, _password->c_str());
    if (archive_read_open_filename(_archive, _path.c_str(), 64 * 1024) != ARCHIVE_OK) {
        archive_read_free(_archive);
        _archive = nullptr;
        return false;
    }
    return true;
}

// Reads one header and keeps _index as the zero-based number of the current entry. A failure sets
// _broken, which makes further steps return ERROR until goToFirstEntry() or open() starts afresh.
ArchiveReader::Status ArchiveReader::advance() {
    closeCurrentEntry();
    _entry = nullptr;
    if (_archive == nullptr || _broken) return ERROR;
    archive_entry* entry = nullptr;
    const int r = archive_read_next_header(_archive, &entry);
    if (r == ARCHIVE_EOF) return END_OF_LIST;
    // A warning still delivers a usable entry, so the walk goes on.
    if (r != ARCHIVE_OK && r != ARCHIVE_WARN) {
        _broken = true;
        return ERROR;
    }
    _entry = entry;
    ++_index;
    return OK;
}

ArchiveReader::Status ArchiveReader::goToFirstEntry() {
    if (_path.empty()) return ERROR;
    closeCurrentEntry();
    // A freshly opened archive still stands before its first header and is used as it is, which
    // spares a second opening.
    if (_index >= 0 || _archive == nullptr || _broken) {
        _broken = false;
        if (!reopen()) return ERROR;
    }
    _index = -1;
    return advance();
}

ArchiveReader::Status ArchiveReader::goToNextEntry() {
    if (_index < 0) return ERROR;
    return advance();
}

bool ArchiveReader::openCurrentEntry(const char* password) {
    closeCurrentEntry();
    if (_entry == nullptr) return false;
    const bool encrypted = archive_entry_is_data_encrypted(_entry) != 0;
    if (encrypted && password == nullptr) return false;
    // A password already given to this handle needs no new pass, so entries sharing one password
    // cost at most one reopening.
    if (encrypted && (!_password || *_password != password)) {
        // libarchive takes passwords before the first header: read up to here again with it.
        _password = std::string(password);
        const long target = _index;
        if (!reopen()) {
            _broken = true;
            return false;
        }
        _index = -1;
        // With entry 4 current, _index goes from -1 through five headers back to 4. Falling short
        // leaves no valid position, hence _broken.
        while (_index < target) {
            if (advance() != OK) {
                _broken = true;
                return false;
            }
        }
    }
    if (!_pending) _pending = std::make_unique_for_overwrite<uint8_t[]>(kProbeBytes);
    const la_ssize_t n = archive_read_data(_archive, _pending.get(), kProbeBytes);
    // The entry stays closed here, so readCurrentEntry() returns -1. A count of 0 is no failure:
    // an empty entry opens and then reads as ended.
    if (n < 0) return false;
    _pendingSize = static_cast<size_t>(n);
    _pendingAt = 0;
    _entryOpen = true;
    _entryFailed = false;
    return true;
}

bool ArchiveReader::getCurrentEntryInfo(EntryInfo& info) const {
    if (_entry == nullptr) return false;
    const char* name = archive_entry_pathname_utf8(_entry);
    // The UTF-8 form is null when the name cannot be converted; the stored bytes are tried then.
    if (name == nullptr) name = archive_entry_pathname(_entry);
    if (name == nullptr || std::strlen(name) > kMaxNameLength) return false;
    info.name = name;
    info.uncompressedSize =
        archive_entry_size_is_set(_entry) && archive_entry_size(_entry) > 0 ? static_cast<uint64_t>(archive_entry_size(_entry)) : 0;
    info.type = typeOf(_entry);
    info.isDirectory = info.type == EntryType::Directory;
    info.encrypted = archive_entry_is_data_encrypted(_entry) != 0;
    return true;
}

// Hands out the probe's bytes first and then reads on from the archive, never mixing both in one
// call. An entry of 100 KiB read with a 256 KiB buffer gives 64 KiB, then 36 KiB, then 0, so a
// short count does not mean the end.
long long ArchiveReader::readCurrentEntry(void* buf, size_t n) {
    if (!_entryOpen || _entryFailed || (buf == nullptr && n > 0)) return -1;
    if (_pendingAt < _pendingSize) {
        const size_t take = std::min(n, _pendingSize - _pendingAt);
        std::memcpy(buf, _pending.get() + _pendingAt, take);
        _pendingAt += take;
        return static_cast<long long>(take);
    }
    if (n == 0) return 0;
    const la_ssize_t got = archive_read_data(_archive, buf, n);
    if (got < 0) {
        // Remembered so that later calls fail too and do not read on past damaged data.
        _entryFailed = true;
        return -1;
    }
    return static_cast<long long>(got);
}

// Resets only the reading state. The probe buffer is kept for the next entry, and libarchive skips
// unread data when the next header is read.
void ArchiveReader::closeCurrentEntry() {
    _entryOpen = false;
    _entryFailed = false;
    _pendingSize = 0;
    _pendingAt = 0;
}

} // namespace engine
