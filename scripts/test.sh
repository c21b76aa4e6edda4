#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the release build first (the shipped
# host, built with its tests, which run there; the host is started for a few frames), then the
# address + undefined-behaviour sanitizer build, then the thread-sanitizer build's thread tests
# beside a short run of every fuzz target. The explorer's fixed walks (label "explorer") run in
# the release and the sanitizer build with the rest. On a fresh machine every build compiles all
# afresh, so the headers most files read are precompiled (PI_PCH). Exits non-zero on any failure.
#
# The tests mostly wait on frames and loopback sockets and leave cores idle, so the next build
# runs beside them at a lower priority: the sanitizer build beside the release tests, the
# thread-sanitizer build beside the sanitizer tests. The fuzz targets run for a fixed time each,
# so they go beside the thread tests, the last phase, rather than hold back a build. The normal
# (default) preset is the developers' quick build; CI tests the shipped flags instead of both.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

jobs=$(nproc 2>/dev/null || echo 8)
start=$(date +%s)
# say TEXT: a phase line with the seconds since the start, so a slow phase shows in CI's log.
say() { echo "== [$(($(date +%s) - start)) s] $*" >&2; }
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}

# build PRESET [TARGET...]: configure and build, at a lower priority when BACKGROUND is set.
build() {
  local preset=$1
  shift
  local nice=() targets=()
  if [ -n "${BACKGROUND:-}" ]; then nice=(nice -n 10); fi
  if [ "$#" -gt 0 ]; then targets=(--target "$@"); fi
  say "${preset}: configure and build"
  cmake --preset "$preset" -DPI_PCH=ON >/dev/null
  "${nice[@]}" cmake --build --preset "$preset" -j "$jobs" "${targets[@]}"
  say "${preset}: built"
}

# test_preset PRESET [ctest arguments...]
test_preset() {
  local preset=$1
  shift
  say "${preset}: test"
  ctest --preset "$preset" -j "$jobs" "$@"
  say "${preset}: tests passed"
}

# The fuzz smoke run (its build is a no-op by then, as the sanitizer build made the targets).
fuzz_smoke() {
  nice -n 5 bash scripts/fuzz-smoke.sh
  say "fuzz: clean"
}

# wait_all PID...: waits for every job and fails when any failed.
wait_all() {
  local rc=0 pid
  for pid in "$@"; do
    wait "$pid" || rc=1
  done
  return "$rc"
}

build release all
say "release: run the host for a few frames"
build/release/host/engine-host --res build/release/assets/root --frames 3 </dev/null

test_preset release &
normal_tests=$!
BACKGROUND=1 build asan &
builds=$!
wait_all "$normal_tests" "$builds"

# The thread-sanitizer build makes only the programs of the tests that exercise threads (label
# "threads"), the only ones it runs.
test_preset asan &
asan_tests=$!
BACKGROUND=1 build tsan thread_tests &
tsan_build=$!
wait_all "$asan_tests" "$tsan_build"

test_preset tsan -L threads &
tsan_tests=$!
fuzz_smoke &
fuzz=$!
wait_all "$tsan_tests" "$fuzz"
