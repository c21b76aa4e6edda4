// SHA-1 of a 64 MiB file through the fingerprint code against OpenSSL's one-shot digest of the same bytes.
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

namespace {

constexpr std::size_t kFileBytes = std::size_t{64} << 20;

// One file for the whole run, removed at exit.
const std::string& benchFile() {
    static const std::string path = [] {
        std::string dir = (std::filesystem::temp_directory_path() / "pi-sha1-bench-XXXXXX").string();
        if (::mkdtemp(dir.data()) == nullptr) std::abort();
        const std::string file = dir + "/data.bin";
        std::vector<char> bytes(kFileBytes);
        uint32_t x = 2463534242u;
        for (char& b : bytes) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            b = static_cast<char>(x);
        }
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        std::atexit([] { std::filesystem::remove_all(std::filesystem::path(benchFile()).parent_path()); });
        return file;
    }();
    return path;
}

std::string throughFingerprintCode() { return SHAUtil::getInstance()->getHashFile(benchFile()); }

// The reference: the file's bytes read whole into a buffer kept across iterations, then
// OpenSSL's own one-shot digest over them.
std::string openSslReference() {
    static std::vector<unsigned char> bytes(kFileBytes);
    FILE* f = std::fopen(benchFile().c_str(), "rb");
    if (f == nullptr) std::abort();
    const std::size_t n = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), n, digest, &length, EVP_sha1(), nullptr);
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
    Clock::duration ours{}, reference{};
    bool oursFirst = true;
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass) {
            const auto start = Clock::now();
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
    state.counters["fingerprint_over_openssl"] = static_cast<double>(ours.count()) / static_cast<double>(reference.count());
    state.counters["target_max"] = 1.1;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes * 2));
}

}  // namespace

BENCHMARK(BM_OpenSslReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FingerprintSha1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FingerprintVsOpenSsl)->Unit(benchmark::kMillisecond);
