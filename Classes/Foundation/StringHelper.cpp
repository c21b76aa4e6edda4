// StringHelper: text helpers, the entry-by-entry zip extraction and the file-name scrambler.
#include "Foundation/StringHelper.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include "engine/archive/ArchiveReader.h"
#include "engine/archive/SafeExtract.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

// Cuts, replaces and encodes byte strings, unpacks zip archives to disk, and turns a text into a
// hex file name. The text helpers build on one another: split runs a Tokenizer, ParseStringToSize
// runs split, and easyEncrypt rotates with shiftBuf, XORs, then prints through all_escape. unzip
// walks the archive in order and hands file entries to writeEntry, with one buffer and one running
// byte total for the whole walk. The scrambler key sits behind a mutex and outlives a call;
// easyEncrypt does not read it but takes its key as an argument.
bool StringHelper::Tokenizer::nextToken(const std::string& delimiters) {
    if (_position >= _text.size()) {
        _position = _text.size();
        return false;
    }
    const std::size_t start = _text.find_first_not_of(delimiters, _position);
    if (start == std::string::npos) {
        _position = _text.size();
        return false;
    }
    const std::size_t end = _text.find_first_of(delimiters, start);
    if (end == std::string::npos) {
        _token = _text.substr(start);
        _position = _text.size();
    } else {
        _token = _text.substr(start, end - start);
        // Stays on the delimiter that ended the token; the next call skips it together with any
        // that follow, so "a,,b" gives "a" and "b".
        _position = end;
    }
    return true;
}

std::string StringHelper::replaceAll(const std::string& text, const std::string& from, const std::string& to) {
    // An empty pattern matches without moving start forward, so the loop below would never end.
    if (from.empty()) return text;
    std::string out;
    std::size_t start = 0;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
        out.append(text, start, at - start).append(to);
        // Moves past the match in the source, not in the output: "aaa" with "aa" to "b" matches at
        // 0, sets start to 2 and ends as "ba".
        start = at + from.size();
    }
    return out.append(text, start, std::string::npos);
}

std::string StringHelper::toLower(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        // The plain range test ignores the locale and leaves the bytes of multi-byte characters
        // alone.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

void StringHelper::split(std::vector<std::string>& out, const std::string& text, const std::string& delimiters) {
    // The tokenizer works on its own copies, so growing `out` cannot disturb the walk even if
    // `text` is one of its elements.
    Tokenizer tokens(text, delimiters);
    while (tokens.nextToken()) out.push_back(tokens.getToken());
}

namespace {
// atoi without its undefined overflow: out-of-range values are clamped.
int decimalPrefix(const std::string& text) {
    errno = 0;
    const long v = std::strtol(text.c_str(), nullptr, 10);
    // Matters where long is wider than int: "99999999999" becomes 2147483647. Where both are 32
    // bits, strtol has already clamped.
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int>(v);
}
}  // namespace

engine::Size StringHelper::ParseStringToSize(const std::string& text) {
    std::vector<std::string> parts;
    split(parts, text, ",");
    // Empty tokens are dropped, so the first non-empty part is the width: "480,320" gives 480 by
    // 320, and "480" gives 480 by 0.
    const float w = parts.size() > 0 ? static_cast<float>(decimalPrefix(parts[0])) : 0.f;
    const float h = parts.size() > 1 ? static_cast<float>(decimalPrefix(parts[1])) : 0.f;
    return {w, h};
}

void StringHelper::all_escape(const unsigned char* bytes, std::size_t length, std::string& out) {
    static const char* const kHex = "0123456789ABCDEF";
    out.clear();
    if (bytes == nullptr) return;
    out.reserve(length * 2);
    for (std::size_t i = 0; i < length; ++i) {
        // High half first, so the byte 0x2F is written as "2F".
        out.push_back(kHex[bytes[i] >> 4]);
        out.push_back(kHex[bytes[i] & 0x0F]);
    }
}

std::string StringHelper::percentEncoded(const std::string& text) {
    char* escaped = curl_easy_escape(nullptr, text.c_str(), static_cast<int>(text.size()));
    if (escaped == nullptr) return std::string();
    // Copied before curl_free, because the escaped buffer belongs to curl's allocator.
    std::string out(escaped);
    curl_free(escaped);
    return out;
}

std::string StringHelper::truncateUtf8(const std::string& text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    // text[cut] is the first byte left out, and exists because the text is longer than maxBytes.
    // For "aé" (61 C3 A9) and 2 bytes, cut goes from 2 to 1 and "a" remains.
    std::size_t cut = maxBytes;
    // Step back over continuation bytes so the cut falls before a character's first byte.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut);
}

namespace {

constexpr std::size_t kUnzipChunk = 5 * 1024 * 1024;

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        // write may take fewer bytes than asked, so the loop advances by what was taken; an
        // interrupted call is simply repeated.
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Failed spoils the result but lets the walk go on to the next entry; Stop ends the whole walk.
enum class EntryOutcome { Written, Failed, Stop };

// Copies the open entry into a new file at `target`; the parent folder must already exist.
EntryOutcome writeEntry(engine::ZipReader& zip, const std::string& target, std::vector<char>& buffer,
                        uint64_t& total, uint64_t maxTotal) {
    // O_NOFOLLOW: a link planted at the target is never written through.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        engine::log("unzip: cannot create \"%s\": %s", target.c_str(), std::strerror(errno));
        return EntryOutcome::Stop;
    }
    bool ok = true;
    for (;;) {
        const long long n = zip.readCurrentEntry(buffer.data(), buffer.size());
        if (n == 0) break;
        // total never exceeds maxTotal, so the subtraction cannot wrap, whereas adding n first
        // could. With a limit of 100 and 90 already counted, a chunk of 11 stops here and one of
        // 10 passes.
        if (n > 0 && static_cast<uint64_t>(n) > maxTotal - total) {
            // Stopped before anything past the limit is written, as the staged extraction does.
            ::close(fd);
            engine::log("unzip: \"%s\" holds more than %llu bytes", target.c_str(),
                        static_cast<unsigned long long>(maxTotal));
            return EntryOutcome::Stop;
        }
        if (n > 0) total += static_cast<uint64_t>(n);
        // The sign test comes first, so a read error never reaches the cast, where it would turn
        // into a huge size.
        if (n < 0 || !writeAll(fd, buffer.data(), static_cast<std::size_t>(n))) {
            ok = false;
            break;
        }
    }
    // close stands on the left so that it runs even after a failure; its own error counts too,
    // since a write problem may surface only there.
    ok = ::close(fd) == 0 && ok;
    if (!ok) engine::log("unzip: entry not written whole: \"%s\"", target.c_str());
    return ok ? EntryOutcome::Written : EntryOutcome::Failed;
}

}  // namespace

bool StringHelper::unzip(const std::string& archive, const std::string& folder, const char* password,
                         uint64_t maxTotalBytes) {
    engine::ZipReader zip;
    uint64_t total = 0;
    if (!zip.open(archive)) return false;
    // Written past the file service: it is told, so no remembered answer hides the new files.
    struct Told {
        // Runs on every return after a successful open, including the early one on Stop, when some
        // files may already be on disk.
        ~Told() { engine::FileUtils::getInstance()->filesChanged(); }
    } told;
    bool result = true;
    std::vector<char> buffer(kUnzipChunk);
    engine::ArchiveReader::Status status = zip.goToFirstEntry();
    while (status == engine::ArchiveReader::OK) {
        engine::ArchiveReader::EntryInfo info;
        std::string target;
        if (!zip.openCurrentEntry(password)) {
            // A skipped entry would leave the set incomplete while reporting success.
            engine::log("unzip: cannot open an entry of \"%s\"", archive.c_str());
            result = false;
        } else if (!zip.getCurrentEntryInfo(info)) {
            result = false;
        } else if (info.type != engine::ArchiveReader::EntryType::File &&
                   info.type != engine::ArchiveReader::EntryType::Directory) {
            engine::log("unzip: refused link or special entry \"%s\"", info.name.c_str());
            result = false;
        } else if (!engine::safeEntryPath(folder, info.name, target)) {
            // This test must precede the branches below: it fills `target`, and it refuses the
            // empty name on which back() would be undefined.
            result = false;
        } else if (info.isDirectory || info.name.back() == '/') {
            if (!engine::FileUtils::getInstance()->createDirectory(target)) result = false;
        } else {
            const EntryOutcome outcome = writeEntry(zip, target, buffer, total, maxTotalBytes);
            if (outcome == EntryOutcome::Stop) {
                zip.closeCurrentEntry();
                zip.close();
                return false;
            }
            if (outcome == EntryOutcome::Failed) result = false;
        }
        zip.closeCurrentEntry();
        status = zip.goToNextEntry();
    }
    zip.close();
    // The loop also ends when moving to the next entry fails, so a clean result alone does not
    // prove that the whole archive was seen.
    return result && status == engine::ArchiveReader::END_OF_LIST;
}

void StringHelper::shiftBuf(const unsigned char* src, std::size_t len, std::size_t n, unsigned char* dst) {
    if (len == 0) return;
    if (n >= len) {
        std::memcpy(dst, src, len);
        return;
    }
    // The tail goes first, then the head: "abcde" with n = 3 becomes "de" followed by "abc".
    std::memcpy(dst, src + n, len - n);
    std::memcpy(dst + (len - n), src, n);
}

bool StringHelper::easyEncrypt(const char* text, const char* key, std::string& out) {
    const std::size_t n = text != nullptr ? std::strlen(text) : 0;
    const std::size_t keyLength = key != nullptr ? std::strlen(key) : 0;
    std::vector<unsigned char> rotated(n);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    // Texts of 3 bytes or fewer keep their order. A null text has n = 0 and takes neither branch,
    // so its pointer is never read.
    if (n > 3) {
        shiftBuf(bytes, n, 3, rotated.data());
    } else if (n > 0) {
        std::memcpy(rotated.data(), bytes, n);
    }
    if (keyLength > 0) {
        // The key index wraps: "abcd" rotates to "dabc", and with the key "pet" the last byte
        // meets 'p' again, giving "14041613".
        for (std::size_t i = 0; i < n; ++i) rotated[i] ^= static_cast<unsigned char>(key[i % keyLength]);
    }
    all_escape(rotated.data(), n, out);
    return true;
}

namespace {
std::mutex g_keyMutex;
std::string& scramblerKey() {
    // Built on first use, so it exists even for a caller that runs during static initialization.
    static std::string key = "pet";
    return key;
}
}  // namespace

std::string StringHelper::nameScramblerKey() {
    std::lock_guard<std::mutex> lock(g_keyMutex);
    // The return value is copied while the lock is still held; handing out the reference would let
    // a reader race with setNameScramblerKey.
    return scramblerKey();
}

void StringHelper::setNameScramblerKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(g_keyMutex);
    scramblerKey() = key;
}
