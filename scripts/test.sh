#!/usr/bin/env bash
# The project's test command: installs what it needs, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, runs every test on SQLite, starts a throwaway PostgreSQL and
# runs the database and window tests again on it, runs a short fuzzing smoke test, and
# exits non-zero on any failure.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
bash scripts/deps.sh || exit 1

build=${ZERVA_BUILD_DIR:-$root/build-test}
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZERVA_SANITIZE=ON >/dev/null || exit 1
cmake --build "$build" -j "$jobs" || exit 1

failed=0
run_ctest() {  # label description, rest: ctest args
  local what=$1; shift
  echo "== tests on $what"
  ctest --test-dir "$build" -j "$jobs" --output-on-failure "$@" 2>&1 | tee "$build/ctest-$what.log"
  [ "${PIPESTATUS[0]}" -eq 0 ] || failed=1
}

ZERVA_TEST_DATABASE=sqlite run_ctest sqlite

pgdir=$(mktemp -d /tmp/zerva-pg.XXXXXX)
trap 'bash "$root/scripts/pg-throwaway.sh" stop "$pgdir"; rm -rf "$pgdir"' EXIT
if conninfo=$(bash scripts/pg-throwaway.sh start "$pgdir"); then
  ZERVA_TEST_DATABASE=postgresql ZERVA_TEST_PG_CONNINFO="$conninfo" run_ctest postgresql -L 'db|gui'
else
  echo "could not start PostgreSQL:"; cat "$pgdir"/*.log; failed=1
fi

if [ -f fuzz/CMakeLists.txt ]; then
  echo "== fuzzing smoke run"
  fbuild=$root/build-fuzz
  CC=clang CXX=clang++ cmake -S . -B "$fbuild" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DZERVA_BUILD_FUZZ=ON -DZERVA_BUILD_TESTS=ON >/dev/null \
    && cmake --build "$fbuild" -j "$jobs" --target zerva_fuzz_targets \
    && ctest --test-dir "$fbuild" -L fuzz-smoke --output-on-failure || failed=1
fi

passed=0; total_failed=0
for log in "$build"/ctest-*.log; do
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of' "$log" | tail -1)
  [ -n "$line" ] || continue
  t=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line"); f=$(sed -E 's/.*passed, ([0-9]+) tests failed.*/\1/' <<<"$line")
  passed=$((passed + t - f)); total_failed=$((total_failed + f))
done
echo "tests: $passed passed, $total_failed failed"
exit $failed
