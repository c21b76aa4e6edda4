// The explorer's tests and options: the fixed seeds CI walks, a chosen seed walked longer, and a step list replayed.
#include "ExplorerWalk.h"

#include <gtest/gtest.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define EXPLORER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define EXPLORER_ASAN 1
#endif
#ifdef EXPLORER_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

using explorer::Start;

struct Options {
    std::optional<uint64_t> seed;
    int steps = 300;
    Start start = Start::Town;
    std::optional<std::string> replay;
    int shrinkBudget = 60;
    bool shrinkGiven = false;  // CI's walks shrink less unless a budget is given
    std::vector<std::string> goOn;  // failures walked past: their lines hold one of these
};

Options& options() {
    static Options o;
    return o;
}

struct Walk {
    Start start;
    uint64_t seed;
    int steps;
};

std::ostream& operator<<(std::ostream& out, const Walk& w) {
    return out << explorer::name(w.start) << " seed " << w.seed << ", " << w.steps << " steps";
}

// The walks CI takes: a few hundred steps from the town, and shorter ones from each tutorial account.
const std::vector<Walk>& ciWalks() {
    static const std::vector<Walk> walks = [] {
        std::vector<Walk> w;
        for (uint64_t seed : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 26}) w.push_back({Start::Town, seed, 300});
        for (Start s : {Start::Fresh, Start::Pets, Start::Academy}) {
            for (uint64_t seed : {1, 2, 3, 4}) w.push_back({s, seed, 150});
        }
        return w;
    }();
    return walks;
}

class Explorer : public explorer::ExplorerEnv {
protected:
    /** Walks from the seed; on a failure prints the seed and the steps, shrinks them and prints the shorter list. */
    void explore(Start start, uint64_t seed, int count, int shrinkBudget) {
        const std::vector<explorer::Step> steps = explorer::drawSteps(seed, count);
        const explorer::WalkResult result = walk(start, steps, options().goOn);
        ASSERT_TRUE(result.started) << result.why;
        const std::string head = std::string("explorer: ") + explorer::name(start) + " seed " + std::to_string(seed) +
                                 ", " + std::to_string(count) + " steps";
        std::string seen;
        for (const std::string& s : result.seen) seen += (seen.empty() ? "" : ", ") + s;
        if (!result.failure) {
            std::fprintf(stderr, "%s: passed in %d frames%s; on screen: %s\n", head.c_str(), result.frames,
                         result.noted > 0 ? (", " + std::to_string(result.noted) + " known failures walked past").c_str() : "",
                         seen.c_str());
            return;
        }
        const int upTo = result.failedAt + 1;
        std::string report = head + ": FAILED at step " + std::to_string(upTo) + ": " +
                             explorer::name(result.failure.what) + ": " + result.failure.detail + "\nthe steps:\n" +
                             explorer::describe(steps, result, upTo) + "replay: --start " + explorer::name(start) +
                             " --replay '" + explorer::toText(std::vector<explorer::Step>(steps.begin(), steps.begin() + upTo)) +
                             "'\n";
        std::fputs(report.c_str(), stderr);
        const std::vector<explorer::Step> taken(steps.begin(), steps.begin() + upTo);
        const std::vector<explorer::Step> shrunk = explorer::shrink(start, taken, result.failure.what,
                                                                    shrinkBudget, explorer::withoutIdle(taken, result));
        report += "shrunk to " + std::to_string(shrunk.size()) + " steps: --start " + explorer::name(start) +
                  " --replay '" + explorer::toText(shrunk) + "'\n";
        ADD_FAILURE() << report;
    }
};

class ExplorerCi : public Explorer, public ::testing::WithParamInterface<Walk> {};

TEST_P(ExplorerCi, KeepsEveryInvariant) {
    const Walk& w = GetParam();
    // A CI run that breaks shrinks a little, so that the run stays short; the printed steps replay it whole.
    explore(w.start, w.seed, w.steps, options().shrinkGiven ? options().shrinkBudget : 16);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ExplorerCi, ::testing::ValuesIn(ciWalks()),
                         [](const ::testing::TestParamInfo<Walk>& p) {
                             return std::string(explorer::name(p.param.start)) + "_seed" + std::to_string(p.param.seed);
                         });

// Skipped unless a seed is given (--seed N, or EXPLORER_SEED).
TEST_F(Explorer, ChosenSeed) {
    if (!options().seed) GTEST_SKIP() << "no seed given";
    explore(options().start, *options().seed, options().steps, options().shrinkBudget);
}

// Skipped unless a step list is given (--replay "..."); prints the invariant it broke, for the
// shrinker. With --shrink N it replays and shrinks the list in child processes instead, so that a
// list that ends the process (a sanitizer report, a frame that never returns) shrinks too.
TEST_F(Explorer, Replay) {
    if (!options().replay) GTEST_SKIP() << "no step list given";
    const std::optional<std::vector<explorer::Step>> steps = explorer::fromText(*options().replay);
    ASSERT_TRUE(steps.has_value()) << "not a step list: " << *options().replay;
    if (options().shrinkGiven) {
        const auto [broke, at] = explorer::replayApart(options().start, {*steps}).front();
        std::fprintf(stderr, "explorer: the list breaks %s at step %d\n", explorer::name(broke), at + 1);
        if (broke == explorer::Broken::None) return;
        const std::vector<explorer::Step> shrunk =
            explorer::shrink(options().start, *steps, broke, options().shrinkBudget);
        ADD_FAILURE() << explorer::name(broke) << "; shrunk to " << shrunk.size() << " steps: --start "
                      << explorer::name(options().start) << " --replay '" << explorer::toText(shrunk) << "'";
        return;
    }
    const explorer::WalkResult result = walk(options().start, *steps, options().goOn);
    ASSERT_TRUE(result.started) << result.why;
    std::fprintf(stderr, "explorer: result %s %d\n", explorer::name(result.failure.what), result.failedAt);
    if (result.failure) {
        std::fprintf(stderr, "explorer: %s: %s\nthe steps:\n%s", explorer::name(result.failure.what),
                     result.failure.detail.c_str(), explorer::describe(*steps, result, result.failedAt + 1).c_str());
    }
}

#ifdef EXPLORER_ASAN
void onSanitizerDeath() {
    std::fprintf(stderr, "explorer: result crash -1\n%s\n", explorer::trail().c_str());
    std::fflush(stderr);
}
#endif

// Reads the explorer's own options (and their EXPLORER_* variables); leaves the rest for GoogleTest.
bool readOptions(int& argc, char** argv) {
    Options& o = options();
    if (const char* s = std::getenv("EXPLORER_SEED")) o.seed = std::strtoull(s, nullptr, 10);
    if (const char* s = std::getenv("EXPLORER_STEPS")) o.steps = std::atoi(s);
    if (const char* s = std::getenv("EXPLORER_START")) {
        if (auto start = explorer::startFromName(s)) o.start = *start;
    }
    if (const char* s = std::getenv("EXPLORER_SHRINK")) {
        o.shrinkBudget = std::atoi(s);
        o.shrinkGiven = true;
    }
    // "a|b": failures whose line holds a or b are printed and walked past.
    if (const char* s = std::getenv("EXPLORER_GO_ON")) {
        std::istringstream parts(s);
        for (std::string part; std::getline(parts, part, '|');) {
            if (!part.empty()) o.goOn.push_back(part);
        }
    }
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool valued = arg == "--seed" || arg == "--steps" || arg == "--start" || arg == "--replay" || arg == "--shrink";
        if (!valued) {
            argv[kept++] = argv[i];
            continue;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "explorer: %s needs a value\n", arg.c_str());
            return false;
        }
        const std::string value = argv[++i];
        if (arg == "--seed") o.seed = std::strtoull(value.c_str(), nullptr, 10);
        if (arg == "--steps") o.steps = std::atoi(value.c_str());
        if (arg == "--shrink") {
            o.shrinkBudget = std::atoi(value.c_str());
            o.shrinkGiven = true;
        }
        if (arg == "--replay") o.replay = value;
        if (arg == "--start") {
            const auto start = explorer::startFromName(value);
            if (!start) {
                std::fprintf(stderr, "explorer: --start takes town, fresh, pets or academy\n");
                return false;
            }
            o.start = *start;
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    return o.steps > 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (!readOptions(argc, argv)) return 2;
    ::testing::InitGoogleTest(&argc, argv);
    // A chosen seed or step list runs alone.
    if (options().replay) ::testing::GTEST_FLAG(filter) = "Explorer.Replay";
    else if (options().seed) ::testing::GTEST_FLAG(filter) = "Explorer.ChosenSeed";
#ifdef EXPLORER_ASAN
    __sanitizer_set_death_callback(&onSanitizerDeath);
#endif
    return RUN_ALL_TESTS();
}
