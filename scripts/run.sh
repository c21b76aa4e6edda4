#!/usr/bin/env bash
# Installs what is missing, builds, and starts the host program on the packaged resource root
# that the release build generates (build/release/assets/root) with a fresh sandbox. Extra arguments go
# to the host (for example --frames 600).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# The shipped host: the release build, whose engine carries the shipped checks, not the tests'.
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 8)" --target engine-host packaged_resources
exec build/release/host/engine-host --res build/release/assets/root "$@"
