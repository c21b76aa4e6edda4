// Benchmark: the whole start to the town entry against the demo server, frames back to back on the manual clock, against
// what the handshake's order makes unavoidable, measured in the same run: the table decoding, the servers' own answers,
// and the floor of unpacking the same packs and writing the same saves on the same file system.
#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "DemoStart.h"
#include "App/GameApplication.h"
#include "Foundation/ScDataManager.h"
#include "engine/files/FileUtils.h"
#include "engine/files/LateClose.h"
#include "serving/AnswerTime.h"
#include "platform/Entries.h"
#include "support/harness/FrameDriver.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kGoal = 2.0;

double since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

/** Seconds libarchive alone takes to extract `archive` below the fresh folder `into`: no
 *  checks of names, no staging, no digests. */
double extractAlone(const std::string& archive, const std::string& into) {
    const auto t0 = Clock::now();
    ::archive* in = archive_read_new();
    archive_read_support_format_7zip(in);
    archive_read_support_format_zip(in);
    ::archive* out = archive_write_disk_new();
    archive_write_disk_set_options(out, ARCHIVE_EXTRACT_PERM);
    if (archive_read_open_filename(in, archive.c_str(), 64 * 1024) != ARCHIVE_OK) {
        throw std::runtime_error("libarchive cannot open " + archive);
    }
    archive_entry* entry = nullptr;
    int r = ARCHIVE_OK;
    while ((r = archive_read_next_header(in, &entry)) == ARCHIVE_OK) {
        archive_entry_set_pathname(entry, (into + "/" + archive_entry_pathname(entry)).c_str());
        if (archive_read_extract2(in, entry, out) != ARCHIVE_OK) throw std::runtime_error("libarchive cannot extract " + archive);
    }
    if (r != ARCHIVE_EOF) throw std::runtime_error("libarchive cannot read " + archive);
    archive_write_free(out);
    archive_read_free(in);
    return since(t0);
}

/** Seconds that writing one new file of each size below `into` takes, with one write and one
 *  fsync each. */
double saveAlone(const std::vector<std::size_t>& sizes, const std::string& into) {
    const auto t0 = Clock::now();
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const std::vector<char> bytes(sizes[i], 'x');
        const std::string path = into + "/save-" + std::to_string(i);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0) {
            throw std::runtime_error("the reference save failed at " + path);
        }
        ::close(fd);
    }
    return since(t0);
}

void MainJobRun(benchmark::State& state) {
    const bench::DemoStart demo("main-job-run");
    for (auto _ : state) {
        const double loadsBefore = ScDataManager::loadSeconds();
        const auto answersBefore = engine::test::serversAnswerTime();
        const std::size_t savesBefore = engine::FileUtils::savedSizes().size();
        const double mainCpuBefore = bench::threadCpuSeconds();
        const auto start = Clock::now();
        app_native_init();
        if (!engine::platform::start()) throw std::runtime_error("no application");
        engine::test::FrameDriver frames;
        const int stepped = bench::DemoStart::stepToTown(frames);
        const double wall = since(start);
        const double mainCpu = bench::threadCpuSeconds() - mainCpuBefore;
        if (!bench::DemoStart::inTown()) throw std::runtime_error("the start did not reach the town");
        const double loads = ScDataManager::loadSeconds() - loadsBefore;
        const double answers = std::chrono::duration<double>(engine::test::serversAnswerTime() - answersBefore).count();
        const std::vector<std::size_t> all = engine::FileUtils::savedSizes();
        const std::vector<std::size_t> saves(all.begin() + static_cast<std::ptrdiff_t>(savesBefore), all.end());

        // The floors, on the file system the start wrote to, each into a folder of its own; the
        // folder flushes the start left to its background thread end first, so they slow no floor.
        engine::finishLateCloses();
        const std::vector<std::string> packs = demo.packsUnpacked();
        const std::string floors = demo.freshFolder("floors");
        double unpack = 0;
        for (std::size_t i = 0; i < packs.size(); ++i) {
            const std::string into = floors + "/pack-" + std::to_string(i);
            std::filesystem::create_directory(into);
            unpack += extractAlone(packs[i], into);
        }
        const double save = saveAlone(saves, floors);

        const double unavoidable = loads + answers + unpack + save;
        state.counters["wall_over_unavoidable"] = wall / unavoidable;
        state.counters["goal_max_ratio"] = kGoal;
        state.counters["wall_ms"] = wall * 1e3;
        state.counters["unavoidable_ms"] = unavoidable * 1e3;
        // Each part of the unavoidable work, and the client's own remainder (the launch, the scenes,
        // the town build, applying the lists, and what the unpacking and saves cost above their floor),
        // as shares of the wall time.
        state.counters["loads_share"] = loads / wall;
        state.counters["server_answers_share"] = answers / wall;
        state.counters["unpack_floor_share"] = unpack / wall;
        state.counters["saves_floor_share"] = save / wall;
        state.counters["client_remainder_share"] = (wall - unavoidable) / wall;
        // The share of the wall the game's thread spent on a processor, the frames it stepped while
        // waiting included: the rest of the wall it stood blocked (a flush) or waited for a processor.
        state.counters["main_thread_cpu_share"] = mainCpu / wall;
        state.counters["packs"] = static_cast<double>(packs.size());
        state.counters["saves"] = static_cast<double>(saves.size());
        state.counters["frames"] = stepped;
    }
}
BENCHMARK(MainJobRun)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
