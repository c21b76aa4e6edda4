#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the release build first (the shipped
# host, built with its tests, which run there; the host is started for a few frames), then the
# address + undefined-behaviour sanitizer build, then a short run of every fuzz target, then the
# thread-sanitizer build's thread tests. The explorer's fixed walks (label "explorer") run in the
# release and the sanitizer build with the rest. On a fresh machine every build compiles all
# afresh, so the headers most files read are precompiled (PI_PCH). Exits non-zero on any failure.
#
# The tests mostly wait on frames and loopback sockets and leave most cores idle, so the next
# builds run beside them at a lower priority: the sanitizer build beside the release tests, the
# fuzz targets and the thread-sanitizer build beside the sanitizer tests. The normal (default)
# preset is the developers' quick build; CI tests the shipped flags instead of building both.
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

# The fuzz smoke run (its build is a no-op by then), then the thread-sanitizer build, which runs
# only the tests that exercise threads (label "threads").
fuzz_then_tsan_build() {
  nice -n 5 bash scripts/fuzz-smoke.sh
  say "fuzz: clean"
  build tsan thread_tests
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

test_preset asan &
asan_tests=$!
BACKGROUND=1 fuzz_then_tsan_build &
fuzz=$!
wait_all "$asan_tests" "$fuzz"

test_preset tsan -L threads
