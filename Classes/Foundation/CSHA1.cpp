// CSHA1: the digest itself is OpenSSL's; this adds the chunked file feed and the report forms.
#include "Foundation/CSHA1.h"

#include <cstdio>
#include <memory>

#include <openssl/evp.h>

#include "engine/base/Sha1.h"

// Computes a SHA-1 digest from memory blocks or whole files and writes it out as text. One OpenSSL
// context collects the input from Update and HashFile until Final stores the result in _digest,
// which the report methods only read. The constructor already resets, so a new object can be fed
// at once; after Final, call Reset before feeding more.
CSHA1::CSHA1() : _ctx(EVP_MD_CTX_new()) { Reset(); }

CSHA1::~CSHA1() { EVP_MD_CTX_free(_ctx); }

// The stored digest is zeroed too, so a report made before the next Final shows zeros, not the
// previous result.
void CSHA1::Reset() {
    _digest.fill(0);
    EVP_DigestInit_ex(_ctx, engine::sha1Method(), nullptr);
}

void CSHA1::Update(const uint8_t* data, std::size_t length) {
    if (data == nullptr || length == 0) return;
    EVP_DigestUpdate(_ctx, data, length);
}

void CSHA1::Final() {
    unsigned int n = 0;
    EVP_DigestFinal_ex(_ctx, _digest.data(), &n);
}

// Neither resets nor finishes, so several inputs can feed one digest. After a failed read, the
// bytes already fed stay in it.
bool CSHA1::HashFile(const std::string& path) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return false;
    if (!_chunk) _chunk = std::make_unique_for_overwrite<uint8_t[]>(kFileChunk);
    // The chunk is our own buffer; stdio's would only add a copy.
    std::setvbuf(file.get(), nullptr, _IONBF, 0);
    for (;;) {
        const std::size_t n = std::fread(_chunk.get(), 1, kFileChunk, file.get());
        Update(_chunk.get(), n);
        // A short read means end or error, told apart below. A file of exactly 524800 bytes needs
        // a second read, which returns 0.
        if (n < kFileChunk) break;
    }
    return std::feof(file.get()) != 0 && std::ferror(file.get()) == 0;
}

bool CSHA1::ReportHashStl(std::string& out, int type) const {
    // Tested before the clear, so a refused type leaves the caller's string untouched.
    if (type < REPORT_HEX || type > REPORT_HEX_SHORT) return false;
    out.clear();
    char part[8];
    for (std::size_t i = 0; i < kDigestSize; ++i) {
        const unsigned v = _digest[i];
        if (type == REPORT_HEX) {
            std::snprintf(part, sizeof part, i == 0 ? "%02X" : " %02X", v);
        } else if (type == REPORT_DIGIT) {
            std::snprintf(part, sizeof part, i == 0 ? "%u" : " %u", v);
        } else {
            std::snprintf(part, sizeof part, "%02X", v);
        }
        out += part;
    }
    return true;
}

bool CSHA1::ReportHash(char* buffer, std::size_t size, int type) const {
    std::string text;
    if (buffer == nullptr || size == 0 || !ReportHashStl(text, type)) return false;
    std::snprintf(buffer, size, "%s", text.c_str());
    return true;
}

std::string CSHA1::lowerHex() const {
    static const char* const kHex = "0123456789abcdef";
    std::string out;
    out.reserve(2 * kDigestSize);
    for (const uint8_t b : _digest) {
        // High half first: 0xAB gives 'a', then 'b'.
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 0x0F]);
    }
    return out;
}
