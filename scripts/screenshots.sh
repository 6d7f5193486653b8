#!/usr/bin/env bash
# The README's pictures: builds zerva-screenshots (Release, in build-release/ unless a folder
# is given) and runs it under Xvfb, so the windows draw as on a clerk's X screen, on a fresh
# demo database. Writes docs/browser.png, docs/gta-editor.png and docs/dia-listing.png.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:-$root/build-release}

bash scripts/deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZERVA_SANITIZE=OFF -DZERVA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target zerva-screenshots

env -u QT_QPA_PLATFORM LANG=C.UTF-8 xvfb-run -a -s "-screen 0 1280x800x24 -dpi 96" \
    "$build/tools/screenshots/zerva-screenshots" "$root/docs"
