#!/usr/bin/env bash
# make bench, CSV in and out: tarn import of a CSV of about 200 MB (10
# columns of numbers, one cell in a hundred empty) and tarn export of the
# same data as a raw data file, each timed against ONEVAR's data pass on one
# thread (TARN_THREADS=1) over that raw data file, in interleaved pairs
# (ONEVAR, import, ONEVAR, export, ...).
#
# Targets:
#   - import and export each at most 5 times ONEVAR's one-thread pass: the
#     median of the pairs' time ratios;
#   - where valgrind is installed, the same on instructions counted with
#     callgrind on files of about 10 MB, against targets close to today's
#     figures (import 3.43 and export 2.49 times ONEVAR's: 3.6 and 2.6), so
#     that a slip shows;
#   - peak memory under 32 MB, and the same (within 1 MB) on a file of a
#     tenth of the rows: the programs read a row at a time.
# A missed target prints "NOT met" and ends with status 1.
#
# Settings: BENCH_PAIRS=N (7), BENCH_SCALE=K divides the rows by K (to try
# the script quickly; the figures are then not the real ones),
# BENCH_TIGHTEN=F multiplies every target by F, BENCH_VALGRIND=0.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=$(cd "${BUILD:-build}" && pwd)
data=$root/bench/data
run=$data/csv
pairs=${BENCH_PAIRS:-7}
scale=${BENCH_SCALE:-1}
tighten=${BENCH_TIGHTEN:-1}
time_target=5
import_ir_target=3.6
export_ir_target=2.6
memory_mb=32
memory_same_kb=1024
mkdir -p "$data"
rm -rf "$run"
mkdir -p "$run"
echo "1 1" > "$run/tarn.sys"

vars=10
# The raw data file and the CSV of CASES rows, made once with a fixed seed;
# the CSV is the export of the raw data file (checked below to read back).
gen() {
    local cases=$1 raw=$data/${1}x${vars}m100.raw
    local csv=${raw%.raw}.csv
    if [ ! -f "$raw" ]; then
        echo "csv: generating $(basename "$raw")" >&2
        "$build/bench/bench_gen" "$raw.part" "$cases" "$vars" 19901990 100 >&2
        mv "$raw.part" "$raw"
    fi
    if [ ! -f "$csv" ]; then
        "$build/export" "$raw" -o "$csv.part" > /dev/null
        mv "$csv.part" "$csv"
    fi
    echo "$raw"
}

big=$(gen $((2800000 / scale)))
small=$(gen $((280000 / scale)))
cgf=$(gen $((135000 / scale)))

onevar_keys() {
    local i
    printf 'n "%s" <Enter> <Space> y y n' "$1"
    for ((i = 0; i < vars; i++)); do printf ' <Space>'; done
    printf ' <F10>\n'
}

# One run through the runner in $run: sets secs and kb; a failed run ends
# the bench.
measure() {
    local out status
    out=$( (cd "$run" && "$build/bench/bench_runner" "$@" 2>&1 >/dev/null) | grep '^runner:' || true)
    status=$(echo "$out" | awk '{print $7}')
    if [ "$status" != 0 ]; then
        echo "csv: $* ended with status ${status:-unknown}" >&2
        exit 2
    fi
    read -r secs kb <<< "$(echo "$out" | awk '{print $3, $5}')"
}

onevar_run() {  # onevar_run RAW
    rm -f "$run/printer.wrk"
    onevar_keys "$1" > "$run/keys.txt"
    TARN_THREADS=1 TARN_KEYS=keys.txt measure "$build/onevar"
    local blocks
    blocks=$(grep -c 'Variable Name' "$run/printer.wrk" || true)
    if [ "$blocks" != "$vars" ]; then
        echo "csv: ONEVAR's report holds $blocks variables instead of $vars" >&2
        exit 2
    fi
}
import_run() { measure "$build/import" "${1%.raw}.csv" -o "$run/in.dat" --force; }
export_run() { measure "$build/export" "$1" -o "$run/out.csv" --force; }

# What import wrote reads as the raw data file it came from: the same
# values case by case (compared as numbers, as the programs read them).
check_import() {
    local raw=$1 bad
    bad=$(paste -d '|' <(tail -n +4 "$raw") <(tail -n +6 "$run/in.dat") | awk -F '|' '
        { n = split($1, x, " "); m = split($2, y, " ")
          if (n != m) { print NR; exit }
          for (i = 1; i <= n; i++) if (x[i] + 0 != y[i] + 0) { print NR; exit } }')
    if [ -n "$bad" ]; then
        echo "csv: the import of $(basename "${raw%.raw}.csv") differs from $(basename "$raw") at case $bad" >&2
        exit 2
    fi
}

le() { awk -v a="$1" -v b="$2" 'BEGIN {exit !(a + 0 <= b + 0)}'; }
lt() { awk -v a="$1" -v b="$2" 'BEGIN {exit !(a + 0 < b + 0)}'; }
mul() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.3f", a * b}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.3f", a / b}'; }
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

failed=0
verdict() {
    if [ "$1" = 1 ]; then said="met"; else
        said="NOT met"
        failed=1
    fi
}

cat "$big" "${big%.raw}.csv" > /dev/null
echo "csv: $pairs pairs each on $(basename "$big") ($(($(stat -c %s "$big") / 1000000)) MB) and its CSV ($(($(stat -c %s "${big%.raw}.csv") / 1000000)) MB)" >&2
imp_r=() exp_r=() ov_t=() imp_t=() exp_t=()
imp_kb=0 exp_kb=0
for ((i = 0; i < pairs; i++)); do
    onevar_run "$big"; t0=$secs
    import_run "$big"; t1=$secs; [ "$kb" -gt "$imp_kb" ] && imp_kb=$kb
    onevar_run "$big"; t2=$secs
    export_run "$big"; t3=$secs; [ "$kb" -gt "$exp_kb" ] && exp_kb=$kb
    ov_t+=("$t0" "$t2") imp_t+=("$t1") exp_t+=("$t3")
    imp_r+=("$(ratio "$t1" "$t0")") exp_r+=("$(ratio "$t3" "$t2")")
done
check_import "$big"
if ! cmp -s "${big%.raw}.csv" "$run/out.csv"; then
    echo "csv: the export of $(basename "$big") is not the CSV made from it" >&2
    exit 2
fi
imp_small=0 exp_small=0
for ((i = 0; i < 3; i++)); do
    import_run "$small"; [ "$kb" -gt "$imp_small" ] && imp_small=$kb
    export_run "$small"; [ "$kb" -gt "$exp_small" ] && exp_small=$kb
done

ir() {  # instructions of one run under callgrind
    local log=$run/callgrind.log
    if ! (cd "$run" && valgrind --tool=callgrind --callgrind-out-file=/dev/null \
        --log-file="$log" "$@" > /dev/null 2>&1); then
        echo "csv: $* failed under callgrind" >&2
        exit 2
    fi
    awk '/Collected :/ {print $NF}' "$log"
}
ir_ov= ir_imp= ir_exp=
if [ "${BENCH_VALGRIND:-1}" != 0 ] && command -v valgrind > /dev/null; then
    echo "csv: instructions on $(basename "$cgf") and its CSV" >&2
    onevar_keys "$cgf" > "$run/keys.txt"
    ir_ov=$(TARN_THREADS=1 TARN_KEYS=keys.txt ir "$build/onevar")
    ir_imp=$(ir "$build/import" "${cgf%.raw}.csv" -o "$run/in.dat" --force)
    ir_exp=$(ir "$build/export" "$cgf" -o "$run/out.csv" --force)
fi

echo
[ "$scale" != 1 ] && echo "(BENCH_SCALE=$scale: small data sets, figures not the real ones)"
[ "$tighten" != 1 ] && echo "(BENCH_TIGHTEN=$tighten: every target multiplied by $tighten)"
echo "csv in and out ($(basename "$big"), one ONEVAR pass on one thread a pair):"
echo "  time, median of $pairs pairs: onevar $(median "${ov_t[@]}") s, import $(median "${imp_t[@]}") s, export $(median "${exp_t[@]}") s"
mem_target=$(mul $((memory_mb * 1024)) "$tighten")
for prog in import export; do
    if [ $prog = import ]; then rs=("${imp_r[@]}") irp=$ir_imp irt=$import_ir_target pk=$imp_kb pks=$imp_small
    else rs=("${exp_r[@]}") irp=$ir_exp irt=$export_ir_target pk=$exp_kb pks=$exp_small; fi
    r=$(median "${rs[@]}")
    target=$(mul "$time_target" "$tighten")
    ok=0; le "$r" "$target" && ok=1
    verdict $ok
    echo "  $prog / onevar one thread, time: median $r   (target <= $target: $said)"
    if [ -n "$irp" ]; then
        irr=$(ratio "$irp" "$ir_ov")
        target=$(mul "$irt" "$tighten")
        ok=0; le "$irr" "$target" && ok=1
        verdict $ok
        echo "  $prog / onevar one thread, instructions: $irr ($irp / $ir_ov)   (target <= $target: $said)"
    fi
    diff=$((pk > pks ? pk - pks : pks - pk))
    peak=$((pk > pks ? pk : pks))
    ok=0; lt "$peak" "$mem_target" && [ "$diff" -le "$memory_same_kb" ] && ok=1
    verdict $ok
    echo "  $prog peak memory: $pk kB on the big file, $pks kB on a tenth   (target < $(awk -v k="$mem_target" 'BEGIN {printf "%g", k / 1024}') MB and within $memory_same_kb kB: $said)"
done
exit $failed
