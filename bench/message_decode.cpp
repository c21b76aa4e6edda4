// Benchmark: decoding the largest login lists through MessageCodec against the protobuf runtime's own parse of the same bytes.
#include "Message/MessageCodec.h"

#include "user_loading.pb.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// 2,000 pet rows with every field set, as a veteran account's login sends them.
std::string petList() {
    // The fixed seed and the plain remainders below give the same rows in every run, so timings of
    // different runs compare the same bytes.
    std::mt19937 random(7);
    LOADING::mUserPets list;
    for (int i = 0; i < 2000; ++i) {
        auto* row = list.add_petlist();
        row->set_upid(100000 + i);
        row->set_piid(1001 + static_cast<int>(random() % 400));
        row->set_state(static_cast<int>(random() % 4));
        row->set_bdid(static_cast<int>(random() % 500));
        row->set_name("UmV4IHRoZSBncmVhdA==");
        row->set_quality("[3,5,2,8]");
        row->set_exp(static_cast<int>(random() % 100000));
        row->set_masteryslots("[0,-1,2001,7]");
        row->set_learnmastery("[7,12,2001]");
        row->set_getway(1);
        row->set_feedingtime(1700000000 + static_cast<int>(random() % 100000));
        row->set_belove(static_cast<int>(random() % 2));
        row->set_lovetime(static_cast<int>(random() % 3600));
        row->set_newstate(0);
        row->set_helps("[123456,1700000000,1]");
    }
    // The codec under test also writes the body, and both decoders then read these same bytes.
    return MessageCodec::encode(list);
}

// 500 buildings with every field set.
std::string buildingList() {
    // A generator of its own keeps these rows independent of how many numbers the pet list draws.
    std::mt19937 random(11);
    LOADING::mUserBuilding list;
    for (int i = 0; i < 500; ++i) {
        auto* row = list.add_buildlist();
        row->set_bdid(5000 + i);
        row->set_iid(3000 + static_cast<int>(random() % 200));
        row->set_buildingid(static_cast<int>(random() % 300));
        row->set_state(static_cast<int>(random() % 3));
        row->set_destroy(0);
        row->set_x(static_cast<int>(random() % 4000));
        row->set_y(static_cast<int>(random() % 4000));
        row->set_finishtime(1700000000 + static_cast<int>(random() % 100000));
        row->set_collecttime(1700000000 + static_cast<int>(random() % 100000));
        row->set_ripetime(static_cast<int>(random() % 86400));
        row->set_resources(static_cast<int>(random() % 10000));
        row->set_help("[654321,1700000000,0]");
    }
    return MessageCodec::encode(list);
}

// Both in the same iterations, alternating which goes first (goal: at most 1.1). Each result
// is checked after its clock stopped, so a failed or empty parse cannot pass for a fast one.
template <class M>
void pairedDecode(benchmark::State& state, const std::string& bytes, int (M::*count)() const) {
    // Both messages are reused across iterations, so memory they keep from an earlier round can
    // serve the next. A decode that added to old rows instead of replacing them would fail the
    // size check in the second round.
    M codec, runtime;
    Clock::duration codecTime{}, runtimeTime{};
    bool codecFirst = true;
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass) {
            // True in exactly one of the two passes: with codecFirst set the codec runs in pass 0
            // and the runtime in pass 1, otherwise the other way round.
            if (codecFirst == (pass == 0)) {
                const auto t0 = Clock::now();
                const bool ok = MessageCodec::decode(bytes.data(), bytes.size(), codec);
                codecTime += Clock::now() - t0;
                // Comparing the size the message would encode to with the body's length catches a
                // decode that returns true but drops a field or a row.
                if (!ok || (codec.*count)() == 0 || codec.ByteSizeLong() != bytes.size()) {
                    state.SkipWithError("MessageCodec did not read the body");
                }
            } else {
                const auto t0 = Clock::now();
                const bool ok = runtime.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()));
                runtimeTime += Clock::now() - t0;
                if (!ok || (runtime.*count)() == 0 || runtime.ByteSizeLong() != bytes.size()) {
                    state.SkipWithError("the runtime did not read the body");
                }
            }
        }
        // Swapping the order each iteration spreads the gain of finding the bytes already in the
        // cache over both sides.
        codecFirst = !codecFirst;
    }
    // Each iteration reads the body twice, once per decoder, so the reported throughput is that of
    // both together.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size() * 2));
    // Below 1 the codec is the faster one: 90 us against 100 us gives 0.9. A runtime total of zero
    // reports 0 instead of dividing by it.
    state.counters["codec_over_runtime"] =
        runtimeTime.count() > 0 ? static_cast<double>(codecTime.count()) / static_cast<double>(runtimeTime.count()) : 0;
    state.counters["target_max"] = 1.1;
}

void BM_Pets2000CodecVsRuntime(benchmark::State& state) {
    // Static, so the list is built once even when the library calls this function again with
    // another iteration count.
    static const std::string bytes = petList();
    pairedDecode<LOADING::mUserPets>(state, bytes, &LOADING::mUserPets::petlist_size);
}
BENCHMARK(BM_Pets2000CodecVsRuntime)->Unit(benchmark::kMicrosecond);

void BM_Buildings500CodecVsRuntime(benchmark::State& state) {
    static const std::string bytes = buildingList();
    // The row counter is passed as a member pointer because each list type names its own, which
    // lets one template serve both.
    pairedDecode<LOADING::mUserBuilding>(state, bytes, &LOADING::mUserBuilding::buildlist_size);
}
BENCHMARK(BM_Buildings500CodecVsRuntime)->Unit(benchmark::kMicrosecond);

}  // namespace
