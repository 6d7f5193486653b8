#!/usr/bin/env bash
# Long fuzzing, outside the normal test run: builds the libFuzzer targets (clang, its own
# build folder) and runs each of them for a while, 10 minutes by default. Each target starts
# from its corpus in the tree (fuzz/corpus*) and, at the end, the inputs that reached new code
# are merged back into that corpus, so the next run (and the short fuzz-smoke tests) start
# where this one stopped. A finding (crash, leak, timeout, out of memory) does not end the
# target's run: its input is kept under the build folder and named in the summary.
#
#   scripts/fuzz-long.sh [SECONDS_PER_TARGET] [TARGET...]
#
# ZERVA_FUZZ_LONG_BUILD_DIR chooses the build folder (build-fuzz-long), ZERVA_FUZZ_JOBS the
# build's parallel jobs (all processors). The exit status is 1 when any target had a finding.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
root=$(pwd)

seconds=${1:-600}
shift $(( $# > 0 ? 1 : 0 ))
if ! [[ $seconds =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/fuzz-long.sh [SECONDS_PER_TARGET] [TARGET...]" >&2
  exit 2
fi
build=${ZERVA_FUZZ_LONG_BUILD_DIR:-$root/build-fuzz-long}
jobs=${ZERVA_FUZZ_JOBS:-$(nproc)}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# The tests' leak rules, with full unwinding so that a named rule sees the frames of a library
# built without frame pointers (fontconfig's configuration, loaded once through poppler).
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:print_suppressions=0:fast_unwind_on_malloc=0}

# target | corpus in the tree | its own options (as the fuzz-smoke tests give them)
targets=(
  "fuzz_scan_params|fuzz/corpus|-max_len=4096 -dict=$root/fuzz/oracle.dict"
  "fuzz_translate|fuzz/corpus|-max_len=4096 -dict=$root/fuzz/oracle.dict"
  "fuzz_numedit|fuzz/corpus-numedit|-max_len=512"
  "fuzz_presumario_linha|fuzz/corpus-presumario|-max_len=2048"
  "fuzz_pdf2txt|fuzz/corpus-pdf2txt|-max_len=65536"
)
chosen=("$@")

echo "== building the fuzz targets in $build"
if ! CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
       -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
       -DZERVA_BUILD_FUZZ=ON -DZERVA_BUILD_TESTS=OFF >/dev/null \
   || ! cmake --build "$build" -j "$jobs" --target zerva_fuzz_targets; then
  echo "fuzz build failed" >&2
  exit 1
fi

summary=()
any_finding=0
for entry in "${targets[@]}"; do
  IFS='|' read -r target corpus options <<<"$entry"
  if [ ${#chosen[@]} -gt 0 ] && ! printf '%s\n' "${chosen[@]}" | grep -qx "$target"; then
    continue
  fi
  program="$build/fuzz/$target"
  work="$build/fuzz-long/$target"
  findings="$work/findings"
  rm -rf "$work"
  mkdir -p "$work/new" "$findings" "$root/$corpus"
  echo "== $target: ${seconds}s from $corpus"
  # One process at a time. A finding ends the fuzzer's process: it starts again on the
  # corpus grown so far for the time left, so the target still gets its whole time.
  executions=0
  coverage=
  status=0
  run=0
  start=$SECONDS
  while left=$(( seconds - (SECONDS - start) )); [ "$left" -gt 0 ]; do
    run=$(( run + 1 ))
    log="$work/fuzz-$run.log"
    # shellcheck disable=SC2086
    "$program" -max_total_time="$left" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 $options \
        -artifact_prefix="$findings/" "$work/new" "$root/$corpus" >"$log" 2>&1
    status=$?
    runs=$(grep -aoE 'stat::number_of_executed_units: [0-9]+' "$log" | tail -1 | awk '{print $2}')
    executions=$(( executions + ${runs:-0} ))
    coverage=$(grep -aoE 'cov: [0-9]+' "$log" | tail -1 | cut -d' ' -f2)
    [ "$status" -eq 0 ] && break
    # A stop that left no input behind is not a finding to go on from.
    [ "$(find "$findings" -type f | wc -l)" -ge "$run" ] || break
  done
  found=$(find "$findings" -type f | wc -l)
  before=$(find "$root/$corpus" -type f | wc -l)
  # Only what reaches code the corpus does not reach yet joins it.
  # shellcheck disable=SC2086
  "$program" -merge=1 $options "$root/$corpus" "$work/new" >"$work/merge.log" 2>&1
  added=$(( $(find "$root/$corpus" -type f | wc -l) - before ))
  line="$target: $executions executions, coverage ${coverage:-?}, $found findings, $added inputs added to $corpus"
  [ "$status" -ne 0 ] && [ "$found" -eq 0 ] && line="$line (the fuzzer ended with status $status: see $log)"
  summary+=("$line")
  if [ "$found" -gt 0 ]; then
    any_finding=1
    find "$findings" -type f | sed 's/^/    finding: /'
  fi
done

echo "== summary (${seconds}s per target)"
printf '%s\n' "${summary[@]}"
exit $any_finding
