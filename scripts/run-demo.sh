#!/usr/bin/env bash
# The README's first command. On a fresh Debian 12 machine: installs what is needed, makes
# a normal Release build, and opens the tracked-lot window on the demo database (created
# with its demo data in the user's data folder on the first run). Arguments are passed to
# zerva-host (--language 3, --company 2, --modeless, --database URL; see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${ZERVA_DEMO_BUILD_DIR:-$root/build-release}

bash scripts/deps.sh

echo "== build (Release) in $build"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZERVA_SANITIZE=OFF -DZERVA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target zerva-host LotesRastreados

host="$build/bin/zerva-host"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  # No screen (a server, a container): a virtual one, so the window still opens.
  echo "== no display found: the window opens on a virtual screen (xvfb-run); set DISPLAY to see it"
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$host" "$@"
fi
exec "$host" "$@"
