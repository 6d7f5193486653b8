#!/usr/bin/env bash
# The project's test command: installs what it needs, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer (the benchmark programs too, compiled but not run), runs every
# test on SQLite, starts a throwaway PostgreSQL and runs the database and window tests again
# on it, runs a short fuzzing smoke test, makes the Debian package and tests it installed on
# this machine (scripts/package-check.sh; ZERVA_SKIP_PACKAGE=1 leaves that step out), and
# exits non-zero on any failure. The last line is always "tests: N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

build=${ZERVA_BUILD_DIR:-$root/build-test}
fbuild=${ZERVA_FUZZ_BUILD_DIR:-$root/build-fuzz}
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

failed=0        # any failure at all: the exit status
step_failures=0 # failed steps that are not tests (deps, build, server start)
runs=()         # the ctest runs made, each with its JUnit report ctest-<name>.xml
mkdir -p "$build"
rm -f "$build"/ctest-*.log "$build"/ctest-*.xml

# A count of the first <testsuite> element of a JUnit report (0 when absent).
junit_count() {  # attribute, report
  local n
  # ctest puts the element's attributes on lines of their own
  n=$(tr '\n\t' '  ' <"$2" | grep -o '<testsuite [^>]*>' | head -1 | sed -nE "s/.* $1=\"([0-9]+)\".*/\1/p")
  echo "${n:-0}"
}

# From ctest's own JUnit reports: a skipped or disabled test is neither passed nor failed.
summary() {
  local passed=0 total_failed=$step_failures what xml t f s d
  for what in "${runs[@]}"; do
    xml="$build/ctest-$what.xml"
    t=0
    [ -f "$xml" ] && t=$(junit_count tests "$xml")
    if [ "$t" -eq 0 ]; then
      # ctest ran but reported nothing (crashed, or found no tests): count it as a failure.
      total_failed=$((total_failed + 1)); continue
    fi
    f=$(junit_count failures "$xml")
    s=$(junit_count skipped "$xml")
    d=$(junit_count disabled "$xml")
    passed=$((passed + t - f - s - d)); total_failed=$((total_failed + f))
  done
  echo "tests: $passed passed, $total_failed failed"
}
step_failed() {  # message
  echo "FAILED: $1"
  failed=1; step_failures=$((step_failures + 1))
}

run_ctest() {  # name, directory, rest: ctest args
  local what=$1 dir=$2; shift 2
  echo "== tests on $what"
  runs+=("$what")
  ctest --test-dir "$dir" --output-on-failure --output-junit "$build/ctest-$what.xml" "$@" 2>&1 \
    | tee "$build/ctest-$what.log"
  [ "${PIPESTATUS[0]}" -eq 0 ] || failed=1
}

if ! bash scripts/deps.sh; then
  step_failed "installing the packages"; summary; exit 1
fi

echo "== build (AddressSanitizer + UndefinedBehaviorSanitizer)"
# The benchmark programs are compiled too (not run): a renamed member they use fails here.
if ! cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZERVA_SANITIZE=ON -DZERVA_BUILD_BENCH=ON >/dev/null \
   || ! cmake --build "$build" -j "$jobs"; then
  step_failed "build"; summary; exit 1
fi

ZERVA_TEST_DATABASE=sqlite run_ctest sqlite "$build" -j "$jobs"

pgdir=$(mktemp -d /tmp/zerva-pg.XXXXXX)
trap 'bash "$root/scripts/pg-throwaway.sh" stop "$pgdir"; rm -rf "$pgdir"' EXIT
if conninfo=$(bash scripts/pg-throwaway.sh start "$pgdir"); then
  ZERVA_TEST_DATABASE=postgresql ZERVA_TEST_PG_CONNINFO="$conninfo" \
    run_ctest postgresql "$build" -j "$jobs" -L 'db|gui'
else
  cat "$pgdir"/*.log
  step_failed "starting PostgreSQL"
fi
bash scripts/pg-throwaway.sh stop "$pgdir"

echo "== fuzzing smoke run (clang, libFuzzer)"
if CC=clang CXX=clang++ cmake -S . -B "$fbuild" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DZERVA_BUILD_FUZZ=ON -DZERVA_BUILD_TESTS=ON >/dev/null \
     && cmake --build "$fbuild" -j "$jobs" --target zerva_fuzz_targets; then
  # Full unwinding: the named third-party leak rule must see the frames of a library built
  # without frame pointers (fontconfig, reached from poppler).
  LSAN_OPTIONS="$LSAN_OPTIONS:fast_unwind_on_malloc=0" run_ctest fuzz "$fbuild" -L fuzz-smoke
else
  step_failed "fuzz build"
fi

if [ "${ZERVA_SKIP_PACKAGE:-0}" != 1 ]; then
  echo "== package (Release build, cpack, installed, run under Xvfb, upgraded, removed)"
  pbuild=${ZERVA_PACKAGE_BUILD_DIR:-$root/build-package}
  start=$(date +%s)
  if bash scripts/make-package.sh "$pbuild" >/dev/null; then
    run_ctest package "$pbuild" -L package
  else
    step_failed "making the package"
  fi
  echo "package step: $(($(date +%s) - start)) s"
fi

summary
exit $failed
