#!/usr/bin/env bash
# Makes the Debian package: a Release build in its own folder (default build-package/) and
# cpack -G DEB in it. Prints the path of the .deb as its last line. Install it with
#   sudo apt-get install ./build-package/zerva-lotes-rastreados_*.deb
# The build also carries the test that installs the package on this machine, runs it,
# upgrades it and removes it: ctest --test-dir build-package -L package (root or sudo).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:-$root/build-package}

bash scripts/deps.sh >&2

echo "== build (Release) in $build" >&2
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DZERVA_SANITIZE=OFF -DZERVA_BUILD_TESTS=OFF -DZERVA_PACKAGE_TEST=ON "${launcher[@]}" >&2
cmake --build "$build" -j "${ZERVA_JOBS:-$(nproc)}" >&2

echo "== package" >&2
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB) >&2
ls "$build"/*.deb
