#!/usr/bin/env bash
# Installs what is missing, builds, starts the demo server on loopback and runs the whole game
# headless against it on the packaged resource root the release build generates
# (build/release/assets/root), with a fresh sandbox unless --sandbox DIR is given.
# The server stops with the host. Its own options are in usage() below (--help prints them).
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  cat <<'TEXT'
usage: bash scripts/run.sh [run.sh options] [host options]

run.sh options:
  --help             this text (nothing is built or started)
  --jobs N           build with N parallel jobs (default: $CMAKE_BUILD_PARALLEL_LEVEL when set,
                     else every core)
  --no-server        run the host alone (nothing else listens on the login port): the network
                     error dialog, whose button "scene" names and "tap X Y" presses
  --login-port N, --game-port N, --chat-port N, --http-port N
                     the demo server's ports (defaults 9001..9004); other than the defaults, the
                     data set is generated for them in build/release/assets/ports-<login>-<http>

Every other argument goes to the host, for example:
  --frames N         stop after N frames
  --sandbox DIR      run on DIR (a second run on it downloads nothing)
  --keep-sandbox     keep the fresh sandbox at exit
  --device k=v       a device record key, e.g. --device UniqueID=demo-tutorial-fresh
Once the host runs, type "help" on standard input for its commands.
TEXT
}

server=1
login=9001 game=9002 chat=9003 http=9004
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-}
host_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --help|-h) usage; exit 0 ;;
    --no-server) server=0 ;;
    --jobs)
      [ $# -ge 2 ] || { echo "run.sh: $1 needs a value" >&2; exit 2; }
      jobs=$2
      shift ;;
    --login-port|--game-port|--chat-port|--http-port)
      [ $# -ge 2 ] || { echo "run.sh: $1 needs a value" >&2; exit 2; }
      case "$1" in --login-port) login=$2 ;; --game-port) game=$2 ;; --chat-port) chat=$2 ;; --http-port) http=$2 ;; esac
      shift ;;
    *) host_args+=("$1") ;;
  esac
  shift
done
jobs=${jobs:-$(nproc 2>/dev/null || echo 8)}
case "$jobs" in
  ''|*[!0-9]*|0) echo "run.sh: --jobs needs a whole number above 0, not \"$jobs\"" >&2; exit 2 ;;
esac

bash scripts/setup.sh
# The shipped host: the release build, whose engine carries the shipped checks, not the tests'.
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target engine-host demo-server packaged_resources

build=build/release
root=$build/assets/root
data=$build/assets/server
if [ "$login" != 9001 ] || [ "$http" != 9004 ]; then
  out=$build/assets/ports-$login-$http
  rm -rf "$out"
  $build/assets/resource-generator "$out/root" "$out/server" "$http" "$login"
  root=$out/root
  data=$out/server
fi

server_pid=
stop_server() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
}
trap stop_server EXIT

if [ "$server" = 1 ]; then
  # The server's lines come through here: the run goes on at its ready line, and ends when the
  # server ends before it (a port in use).
  exec 3< <(exec "$build/server/demo-server" --data "$data" --login-port "$login" --game-port "$game" \
    --chat-port "$chat" --http-port "$http" 2>&1)
  server_pid=$!
  ready=0
  while IFS= read -r line <&3; do
    echo "$line" >&2
    case "$line" in *"demo-server: ready"*) ready=1; break ;; esac
  done
  if [ "$ready" = 0 ]; then
    server_pid=
    exit 1
  fi
  cat <&3 >&2 &
fi

set +e
$build/host/engine-host --res "$root" --xapk "$PWD/$data/expansion.zip" "${host_args[@]}"
code=$?
set -e
exit $code
