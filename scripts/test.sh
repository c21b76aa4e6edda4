#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the normal build first, then the
# shipped host's release build (built and started), then the address + undefined-behaviour
# sanitizer build, then a short run of every fuzz target, then the thread-sanitizer build's
# thread tests. On a fresh machine every build compiles all afresh, so the headers most files read
# are precompiled (PI_PCH). Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

jobs=$(nproc 2>/dev/null || echo 8)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}

# run_preset PRESET TARGET [ctest arguments...]
run_preset() {
  local preset=$1 target=$2
  shift 2
  echo "== ${preset}: configure and build" >&2
  cmake --preset "$preset" -DPI_PCH=ON >/dev/null
  cmake --build --preset "$preset" -j "$jobs" --target "$target"
  echo "== ${preset}: test" >&2
  ctest --preset "$preset" -j "$jobs" "$@"
}

run_preset default all
# The shipped host is built apart (release, no tests, the shipped checks) and started once.
echo "== release: build the host and run it for a few frames" >&2
cmake --preset release -DPI_PCH=ON >/dev/null
cmake --build --preset release -j "$jobs"
build/release/host/engine-host --res build/release/assets/root --frames 3 </dev/null
run_preset asan all
bash scripts/fuzz-smoke.sh
# The thread sanitizer build runs only the tests that exercise threads (label "threads").
run_preset tsan thread_tests -L threads
