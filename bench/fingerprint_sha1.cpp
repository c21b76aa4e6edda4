// SHA-1 of a 64 MiB file through the fingerprint code against OpenSSL's incremental digest streaming the same file.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include "Foundation/SHAUtil.h"
#include "TemporaryFolder.h"

namespace {

constexpr std::size_t kFileBytes = std::size_t{64} << 20;

// One file for the whole run, removed at exit with its folder.
const std::string& benchFile() {
    // Declared before path, whose initializer needs the folder to exist. The first call writes the
    // file and later calls only return its path.
    static const bench::TemporaryFolder folder("pi-sha1-bench");
    static const std::string path = [] {
        const std::string file = folder.path() + "/data.bin";
        std::vector<char> bytes(kFileBytes);
        // A fixed, nonzero start gives the same bytes in each run; from zero, the shifts and xors
        // below would yield zeros for ever.
        uint32_t x = 2463534242u;
        for (char& b : bytes) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            b = static_cast<char>(x);
        }
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before anyone reads it.
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }();
    return path;
}

std::string throughFingerprintCode() { return SHAUtil::getInstance()->getHashFile(benchFile()); }

// The reference: the file digested as it streams, as the fingerprint code does, through a
// 64 KiB buffer kept across iterations and OpenSSL's incremental digest.
std::string openSslReference() {
    static std::vector<unsigned char> chunk(std::size_t{64} << 10);
    FILE* f = std::fopen(benchFile().c_str(), "rb");
    if (f == nullptr) std::abort();
    // Without stdio's own buffer, fread need not copy the data twice. This has to come before the
    // first read.
    std::setvbuf(f, nullptr, _IONBF, 0);
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    EVP_DigestInit_ex(context, EVP_sha1(), nullptr);
    // The last read may be short, so n and not the buffer size is passed on; a return of 0 ends
    // the loop.
    for (std::size_t n; (n = std::fread(chunk.data(), 1, chunk.size(), f)) > 0;) EVP_DigestUpdate(context, chunk.data(), n);
    std::fclose(f);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(context, digest, &length);
    EVP_MD_CTX_free(context);
    // These are the raw 20 bytes, not hex. A digest may contain zero bytes, so the length is given
    // explicitly.
    return std::string(reinterpret_cast<char*>(digest), length);
}

void BM_OpenSslReference(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(openSslReference());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
}

void BM_FingerprintSha1(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(throughFingerprintCode());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
}

// Both in the same iterations, alternating which goes first, so the ratio shares one machine state.
void BM_FingerprintVsOpenSsl(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    std::string hex;
    // Taken as unsigned char so that b >> 4 stays within 0 to 15 for bytes of 0x80 and above; 0x3f
    // becomes "3f".
    for (unsigned char b : openSslReference()) {
        static const char digits[] = "0123456789abcdef";
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    // Checked once ahead of the timing, since a ratio between different digests would mean
    // nothing. These calls also get the file written and the chunk buffer allocated before the
    // first timed pass.
    if (hex != throughFingerprintCode()) {
        state.SkipWithError("the two digests differ");
        return;
    }
    Clock::duration ours{}, reference{};
    bool oursFirst = true;
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass) {
            const auto start = Clock::now();
            // With oursFirst true, pass 0 runs the fingerprint code and pass 1 the reference; with
            // false the order is reversed. Either way each runs once per iteration.
            if (oursFirst == (pass == 0)) {
                benchmark::DoNotOptimize(throughFingerprintCode());
                ours += Clock::now() - start;
            } else {
                benchmark::DoNotOptimize(openSslReference());
                reference += Clock::now() - start;
            }
        }
        oursFirst = !oursFirst;
    }
    // Both counts are in the same clock ticks, so the unit cancels: 1.05 means five percent slower
    // than the reference.
    state.counters["fingerprint_over_openssl"] = static_cast<double>(ours.count()) / static_cast<double>(reference.count());
    state.counters["target_max"] = 1.05;
    // Doubled because each iteration digests the file twice, once per side.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes * 2));
}

}  // namespace

BENCHMARK(BM_OpenSslReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FingerprintSha1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FingerprintVsOpenSsl)->Unit(benchmark::kMillisecond);
