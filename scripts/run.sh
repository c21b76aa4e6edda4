#!/usr/bin/env bash
# Installs what is missing, builds, and starts the host program on the packaged resource root
# that the build generates (build/default/assets/root) with a fresh sandbox. Extra arguments go
# to the host (for example --frames 600).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc 2>/dev/null || echo 8)" --target engine-host packaged_resources
exec build/default/host/engine-host --res build/default/assets/root "$@"
