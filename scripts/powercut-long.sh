#!/usr/bin/env bash
# The long power-cut run, outside the normal test run: the clerk's program is killed hard 20
# times (or KILLS) during a reader burst and 20 times during a pre-summary import, on SQLite
# and on a throwaway PostgreSQL. The normal run (scripts/test.sh) kills 3 times per scenario.
#
#   scripts/powercut-long.sh [KILLS]
#
# Builds the test and its clerk program in the test build (build-test, or ZERVA_BUILD_DIR).
# ZERVA_DURABILITY_SEED repeats the kill moments of an earlier run (each run prints its seeds).
# The exit status is non-zero when any run failed.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
root=$(pwd)

kills=${1:-20}
if ! [[ $kills =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/powercut-long.sh [KILLS]" >&2
  exit 2
fi
build=${ZERVA_BUILD_DIR:-$root/build-test}
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export ZERVA_POWERCUT_KILLS=$kills

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZERVA_SANITIZE=ON >/dev/null || exit 1
fi
cmake --build "$build" -j "$(nproc)" --target durability_powercut_test zerva_durability_clerk || exit 1
test_bin="$build/tests/durability/durability_powercut_test"

failed=0
echo "== SQLite, $kills kills per scenario"
ZERVA_TEST_DATABASE=sqlite "$test_bin" --gtest_filter='PowerCut.*' || failed=1

pgdir=$(mktemp -d /tmp/zerva-pg-powercut.XXXXXX)
trap 'bash "$root/scripts/pg-throwaway.sh" stop "$pgdir"; rm -rf "$pgdir"' EXIT
if conninfo=$(bash scripts/pg-throwaway.sh start "$pgdir"); then
  echo "== PostgreSQL, $kills kills per scenario"
  ZERVA_TEST_DATABASE=postgresql ZERVA_TEST_PG_CONNINFO="$conninfo" "$test_bin" --gtest_filter='PowerCut.*' || failed=1
else
  cat "$pgdir"/*.log
  echo "FAILED: starting PostgreSQL"
  failed=1
fi
exit $failed
