#!/usr/bin/env bash
# make bench: ONEVAR's data pass against a bare std::from_chars pass over the
# same file, in the same run. Generates (with a fixed seed, once) a raw data
# file of 1,000,000 cases by 10 variables and one of 100,000 cases, runs each
# program three times on the large file and keeps the best time, and reports
# the ratio and ONEVAR's peak memory on both files.
# Targets: ratio at most 1.5; peak memory under 32 MB, the same for both sizes.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=$(cd "${BUILD:-build}" && pwd)
bin=$build/bench
data=$root/bench/data
mkdir -p "$data"

for cases in 1000000 100000; do
  f=$data/cases$cases.raw
  if [ ! -f "$f" ]; then
    echo "generating $f"
    "$bin/bench_gen" "$f.part" "$cases" 10 19901990
    mv "$f.part" "$f"
  fi
done
big=$data/cases1000000.raw
small=$data/cases100000.raw
echo "data: $(du -m "$big" | cut -f1) MB, $(wc -l < "$big") lines"

run=$data/run
rm -rf "$run"
mkdir -p "$run"
echo "1 1" > "$run/tarn.sys"

# ONEVAR headless: no geometric and harmonic means, the file, any key at the
# diskette prompt, y to the file, y to retain all, n to more files, a key for
# each of the 10 report screens, F10 at the title.
onevar_keys() {
  printf 'n "%s" <Enter> <Space> y y n' "$1"
  for _ in 1 2 3 4 5 6 7 8 9 10; do printf ' <Space>'; done
  printf ' <F10>\n'
}
onevar_keys ../cases1000000.raw > "$run/big.keys"
onevar_keys ../cases100000.raw > "$run/small.keys"

# Prints "seconds peak_kb" of one run of the program given.
measure() {
  local out
  out=$( (cd "$run" && "$bin/bench_runner" "$@" 2>&1 >/dev/null) | grep '^runner:')
  local status
  status=$(echo "$out" | awk '{print $7}')
  if [ "$status" != 0 ]; then
    echo "bench: $* ended with status $status" >&2
    exit 1
  fi
  echo "$out" | awk '{print $3, $5}'
}

cat "$big" > /dev/null  # the file comes from the page cache for every run
best_bare=
best_onevar=
peak_big=0
for i in 1 2 3; do
  read -r t _ < <(measure "$bin/bench_bare" "$big")
  best_bare=$(awk -v a="$t" -v b="${best_bare:-$t}" 'BEGIN{print (a < b ? a : b)}')
  rm -f "$run/printer.wrk"
  read -r t kb < <(TARN_KEYS=big.keys measure "$build/onevar")
  best_onevar=$(awk -v a="$t" -v b="${best_onevar:-$t}" 'BEGIN{print (a < b ? a : b)}')
  peak_big=$kb
done

blocks=$(grep -c 'Variable Name' "$run/printer.wrk" || true)
if [ "$blocks" != 10 ]; then
  echo "bench: ONEVAR's report holds $blocks variables instead of 10" >&2
  exit 1
fi
read -r _ peak_small < <(TARN_KEYS=small.keys measure "$build/onevar")

ratio=$(awk -v a="$best_onevar" -v b="$best_bare" 'BEGIN{printf "%.2f", a / b}')
verdict() { if awk -v c="$1" 'BEGIN{exit !(c)}'; then echo "met"; else echo "NOT met"; fi; }
echo "bare pass (from_chars only):  $best_bare s"
echo "onevar (all 10 variables):    $best_onevar s"
echo "ratio:                        $ratio   (target <= 1.5: $(verdict "$ratio <= 1.5"))"
echo "onevar peak memory:           $((peak_big / 1024)) MB on 1,000,000 cases, $((peak_small / 1024)) MB on 100,000 cases   (target < 32 MB: $(verdict "$peak_big < 32768"))"
echo "V1 of the report:"
grep -m1 -A1 'Variable Name = V1 ' "$run/printer.wrk" | tail -1
