#!/usr/bin/env bash
# Builds the fuzz targets of the asan preset (clang, libFuzzer, address + undefined-behaviour
# sanitizers; the build the sanitizer tests run in, so CI compiles the game once for both) and runs
# every fuzz target from its seed corpus, several at once, long enough for a resource that leaks
# once per input to run out (each target gets a small open-file limit, so a leaked descriptor
# stops it well within its time; the targets that build and drop whole scenes or connections per
# input run longer, since memory that grows per input shows only after a minute or so). Exits
# non-zero when any target reports a crash, a leak, a sanitizer finding or a time-out; the input
# that did it is kept in build/asan/artifacts/.
#   FUZZ_SECONDS  seconds per target (default 20)    FUZZ_PARALLEL  targets at once (default nproc)
#   FUZZ_LONG_SECONDS  seconds for the long targets (default 60)
#   FUZZ_LONG_TARGETS  the long targets (default "bridge_inbound channel_login_answer")
#   FUZZ_OPEN_FILES  open-file limit of each target (default 256)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-20}
long_seconds=${FUZZ_LONG_SECONDS:-60}
long_targets=${FUZZ_LONG_TARGETS:-bridge_inbound channel_login_answer}
cores=$(nproc 2>/dev/null || echo 8)
# libFuzzer runs one input at a time, so one target per core.
parallel=${FUZZ_PARALLEL:-$cores}
open_files=${FUZZ_OPEN_FILES:-256}
jobs=${FUZZ_BUILD_JOBS:-$cores}
# The long targets first, so that the short ones run beside them.
targets=$( (for t in $long_targets; do [ -d "fuzz/corpus/$t" ] && echo "$t"; done; ls fuzz/corpus) | awk '!seen[$0]++')

echo "== fuzz: configure and build" >&2
cmake --preset asan >/dev/null
# shellcheck disable=SC2046
cmake --build --preset asan -j "$jobs" --target $(printf 'fuzz_%s ' $targets)

export ASAN_OPTIONS=${FUZZ_ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${FUZZ_UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
mkdir -p build/asan/artifacts
work=$(mktemp -d "${TMPDIR:-/tmp}/fuzz-smoke-XXXXXX")
trap 'rm -rf "$work"' EXIT

# run_target NAME: new inputs go to a scratch folder, so the seed corpus is only read.
run_target() {
    local name=$1 time=$seconds
    case " $long_targets " in *" $name "*) time=$long_seconds ;; esac
    mkdir -p "$work/$name"
    ulimit -n "$open_files"
    if build/asan/fuzz/"fuzz_$name" -max_total_time="$time" -timeout=20 -rss_limit_mb=2048 \
        -artifact_prefix="build/asan/artifacts/$name-" "$work/$name" "fuzz/corpus/$name" >"$work/$name.log" 2>&1; then
        echo "ok   $name $(grep -o 'cov: [0-9]*' "$work/$name.log" | tail -n 1)" >&2
    else
        echo "FAIL $name" >&2
        tail -n 40 "$work/$name.log" >&2
        touch "$work/$name.failed"
    fi
}

echo "== fuzz: ${seconds} s per target (${long_seconds} s for ${long_targets}), ${parallel} at once" >&2
for name in $targets; do
    run_target "$name" &
    while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
done
wait
if compgen -G "$work/*.failed" >/dev/null; then
    echo "== fuzz: failed: $(cd "$work" && ls -- *.failed | sed 's/\.failed$//' | tr '\n' ' ')" >&2
    exit 1
fi
echo "== fuzz: every target ran clean" >&2
