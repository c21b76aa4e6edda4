// CSHA1: SHA-1 (FIPS 180-1) over OpenSSL's digest, with file hashing in fixed chunks and text reports.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct evp_md_ctx_st;

class CSHA1 {
public:
    enum REPORT_TYPE { REPORT_HEX = 0, REPORT_DIGIT = 1, REPORT_HEX_SHORT = 2 };

    /** Files are read in chunks of this many bytes; a file is never held whole in memory. */
    static constexpr std::size_t kFileChunk = 524800;
    static constexpr std::size_t kDigestSize = 20;

    CSHA1();
    ~CSHA1();
    CSHA1(const CSHA1&) = delete;
    CSHA1& operator=(const CSHA1&) = delete;

    /** Starts a new digest. */
    void Reset();
    void Update(const uint8_t* data, std::size_t length);
    /** Ends the digest; the reports read it until the next Reset. */
    void Final();
    /**
     * Feeds the file at the full `path` (binary) and returns whether its end was reached;
     * false when it cannot be opened or a read fails. Call Final afterwards.
     */
    bool HashFile(const std::string& path);

    /**
     * The digest as text into `buffer` of `size` bytes (terminated; cut when too small):
     * REPORT_HEX "AB CD ..." (uppercase pairs, single spaces), REPORT_DIGIT "171 205 ..."
     * (decimal, single spaces), REPORT_HEX_SHORT 40 uppercase hex characters. Any other type
     * writes nothing and gives false.
     */
    bool ReportHash(char* buffer, std::size_t size, int type) const;
    bool ReportHashStl(std::string& out, int type) const;
    /** The 20 digest bytes of the last Final. */
    const std::array<uint8_t, kDigestSize>& GetHash() const { return _digest; }
    /** The last digest as 40 lowercase hex characters. */
    std::string lowerHex() const;

private:
    evp_md_ctx_st* _ctx;
    std::array<uint8_t, kDigestSize> _digest{};
    std::unique_ptr<uint8_t[]> _chunk;  // left unfilled: a small file touches only the pages it reads into
};
