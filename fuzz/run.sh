#!/usr/bin/env bash
# make fuzz: runs every fuzz target of BUILD/fuzz at once, each for SECONDS,
# starting from the seed corpus in fuzz/corpus/<name> and what earlier runs
# found (BUILD/fuzz-corpus/<name>). A crash, a hang, a sanitizer report, a
# disagreement with the reference model or an allocation past the limit
# leaves its input in BUILD/fuzz-crashes/<name>/ and fails the run; add the
# input to fuzz/corpus/<name>/ once the fault is mended, so that make test
# keeps running it.
set -u
build=${1:?build directory}
seconds=${2:-60}
src=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$build" && pwd)
pids=()
names=()
for t in "$src"/*_fuzz.cpp; do
  name=$(basename "$t" _fuzz.cpp)
  rm -rf "$build/fuzz-crashes/$name"
  mkdir -p "$build/fuzz-corpus/$name" "$build/fuzz-crashes/$name"
  (cd "$build/fuzz-crashes/$name" &&
    "$build/fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 \
      -malloc_limit_mb=512 -print_final_stats=1 -artifact_prefix="$build/fuzz-crashes/$name/" \
      "$build/fuzz-corpus/$name" "$src/corpus/$name" >"$build/fuzz-$name.log" 2>&1) &
  pids+=($!)
  names+=("$name")
done
status=0
for i in "${!pids[@]}"; do
  name=${names[$i]}
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz-$name.log" | grep -o '[0-9]*$')
    printf '%-10s %12s inputs, no fault\n' "$name" "${runs:-?}"
  else
    status=1
    printf '%-10s FAULT, see %s\n' "$name" "$build/fuzz-$name.log"
    grep -A30 -m1 'ERROR\|fuzz: \|Test unit written' "$build/fuzz-$name.log" | head -40
  fi
done
exit $status
