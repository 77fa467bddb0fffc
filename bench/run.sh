#!/usr/bin/env bash
# make bench: each data pass against a bare std::from_chars pass over the same
# file (bench_bare), with verdicts that can fail. For every case of the table
# below it
#   - times the bare pass and the program in turn (bare, program, bare, ...)
#     for BENCH_PAIRS pairs (7) on a generated file, and prints the median of
#     the per-pair time ratios with their spread;
#   - takes the program's peak memory as the largest of all its runs, on that
#     file and on one of a tenth of its cases;
#   - where valgrind is installed, counts with callgrind the instructions a
#     byte of the bare pass and of the program on a file of about 10 MB.
# The ratio targets are judged on the instruction counts, which do not depend
# on the machine's load; without valgrind, on the median time ratio. When a
# target is missed the bench says "NOT met" and, after printing everything,
# ends with status 1.
#
# Adding a case (for instance RTABLE listwise over 200,000 x 51):
#   1. a function that prints the key script of one whole run, from the title
#      menu to F10 there, on the data file named by its first argument (a name
#      relative to the run directory) with as many variables as its second;
#   2. a function that checks, in the run directory $run, that the run wrote
#      what a complete run writes (it gets the number of variables too);
#   3. a line in the table:
#        bench_case NAME PROGRAM CASESxVARS KEYS CHECK TARGET
#      PROGRAM is a program in the build directory; CASESxVARS names the data
#      set (bench_gen makes it, with about one value in a thousand missing,
#      -999); TARGET is the largest allowed ratio of the program's
#      instructions a byte to the bare pass's on the same data.
#
# Settings:
#   BENCH_PAIRS=N     timed pairs per case (7)
#   BENCH_ONLY=REGEX  only the cases whose names match ("threads" names the
#                     data pass on several threads, bench/threads.sh; "csv"
#                     the import and export of CSV, bench/csv.sh)
#   BENCH_SCALE=K     divide the cases of every data set by K (to try the bench
#                     itself quickly; the figures are then not the real ones)
#   BENCH_TIGHTEN=F   multiply every target by F (0.5 shows that a missed
#                     target fails the bench)
#   BENCH_VALGRIND=0  skip the instruction counts even where valgrind exists
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=$(cd "${BUILD:-build}" && pwd)
bin=$build/bench
data=$root/bench/data
run=$data/run
mkdir -p "$data"

pairs=${BENCH_PAIRS:-7}
scale=${BENCH_SCALE:-1}
tighten=${BENCH_TIGHTEN:-1}
memory_mb=32         # peak memory target of every case, in MB
memory_same_kb=1024  # "the same" on both sizes: peaks within this many kB
cg_bytes=10000000    # size of the file the instructions are counted on

# ---- the programs' key scripts and checks ----

# ONEVAR: MEANS (y or n) at the title, the file, any key at the diskette
# prompt, y to the file, y to retain all, n to more files, a key for each
# report screen, F10 at the title.
onevar_keys() {
    local means=$1 file=$2 vars=$3 i
    printf '%s "%s" <Enter> <Space> y y n' "$means" "$file"
    for ((i = 0; i < vars; i++)); do printf ' <Space>'; done
    printf ' <F10>\n'
}
onevar_plain_keys() { onevar_keys n "$@"; }
onevar_means_keys() { onevar_keys y "$@"; }

# A report of one block per variable; with means wanted, their row too.
onevar_check() {
    local vars=$1 want_means=$2
    local blocks means
    blocks=$(grep -c 'Variable Name' "$run/printer.wrk" || true)
    means=$(grep -c 'Geometric mean' "$run/printer.wrk" || true)
    if [ "$blocks" != "$vars" ]; then
        echo "ONEVAR's report holds $blocks variables instead of $vars"
        return 1
    fi
    if [ "$want_means" = y ] && [ "$means" != "$vars" ]; then
        echo "ONEVAR's report shows the means of $means variables instead of $vars"
        return 1
    fi
}
onevar_plain_check() { onevar_check "$1" n; }
onevar_means_check() { onevar_check "$1" y; }

# RTABLE: OPTION (a listwise, b pairwise) at the title, the file, any key at
# the diskette prompt, y to the file, n to deleting, n to reordering, n to
# more files, a key for each page (the summary statistics in pages of 15
# variables; for each variable i its vars - i correlations in pages of 15),
# n to storing, F10 at the title.
rtable_keys() {
    local option=$1 file=$2 vars=$3 i pages
    pages=$(((vars + 14) / 15))
    for ((i = 0; i < vars; i++)); do pages=$((pages + (vars - i + 14) / 15)); done
    printf '%s "%s" <Enter> <Space> y n n n' "$option" "$file"
    for ((i = 0; i < pages; i++)); do printf ' <Space>'; done
    printf ' n <F10>\n'
}
rtable_listwise_keys() { rtable_keys a "$@"; }
rtable_pairwise_keys() { rtable_keys b "$@"; }

# A report of every variable's correlations: vars blocks, vars(vars+1)/2 lines.
rtable_check() {
    local vars=$1 blocks lines
    blocks=$(grep -c 'Correlations between' "$run/printer.wrk" || true)
    lines=$(grep -c '^          Var(' "$run/printer.wrk" || true)
    if [ "$blocks" != "$vars" ] || [ "$lines" != $((vars * (vars + 1) / 2)) ]; then
        echo "RTABLE's report holds $blocks variables and $lines correlations"
        return 1
    fi
}

# LINFIT: raw data input at the input menu, the file, any key at the
# diskette prompt, y to the file, n to deleting, n to reordering (the first
# variable is the dependent one, the other vars - 1 are regressed on), n to
# more files, n to grouping into ordered sets, then a key for every result
# page: spare keys answer no to the residuals and only redraw the input
# menu, where F10 ends.
linfit_keys() {
    local file=$1 vars=$2 i
    printf 'a "%s" <Enter> <Space> y n n n n' "$file"
    for ((i = 0; i < vars; i++)); do printf ' <Space>'; done
    printf ' <F10>\n'
}

# A complete analysis: the data sections and a coefficient row for the
# intercept and for each of the vars - 1 independent variables.
linfit_check() {
    local vars=$1 rows
    rows=$(awk '/SIMULTANEOUS MULTIPLE REGRESSION RESULTS/ { on = 1; next }
                /ANALYSIS OF VARIANCE|SEMI-PARTIAL|SUMMARY STATISTICS/ { on = 0 }
                on && /^ *(Intercept|V[0-9]+) +-?[0-9]/ { n++ }
                END { print n + 0 }' "$run/printer.wrk")
    if ! grep -q 'CORRELATION MATRIX' "$run/printer.wrk" || [ "$rows" != "$vars" ]; then
        echo "LINFIT's report holds $rows coefficient rows instead of $vars"
        return 1
    fi
}

# ---- the table of cases ----

names=() programs=() sets=() keyfns=() checkfns=() targets=()
bench_case() {
    if [ -n "${BENCH_ONLY:-}" ] && ! [[ $1 =~ $BENCH_ONLY ]]; then return; fi
    names+=("$1") programs+=("$2") sets+=("$3") keyfns+=("$4") checkfns+=("$5") targets+=("$6")
}
# Each instruction target lies within 14% above the figure of the code as it
# stands, so that a regression of 15% fails it (and BENCH_TIGHTEN=0.87 fails
# every one): ONEVAR 0.481, with the means 0.547, RTABLE listwise 1.116 and
# pairwise 1.335, LINFIT (double-double sums) 1.510; pairwise 1.197 times
# listwise and LINFIT 1.354 times (compared below). A change that moves a
# figure for good moves its target with it, in the same commit.
bench_case onevar onevar 1000000x10 onevar_plain_keys onevar_plain_check 0.54
bench_case onevar+means onevar 1000000x10 onevar_means_keys onevar_means_check 0.62
bench_case rtable-listwise rtable 200000x51 rtable_listwise_keys rtable_check 1.26
bench_case rtable-pairwise rtable 200000x51 rtable_pairwise_keys rtable_check 1.51
bench_case linfit linfit 200000x51 linfit_keys linfit_check 1.71

ncases=${#names[@]}
if [ "$ncases" = 0 ] && ! [[ threads =~ $BENCH_ONLY ]] && ! [[ csv =~ $BENCH_ONLY ]]; then
    echo "bench: no case matches BENCH_ONLY=$BENCH_ONLY" >&2
    exit 2
fi

# ---- data ----

# The file of a data set SET (CASESxVARS), divided by DIV cases: generated
# once with a fixed seed, so every machine measures the same bytes.
data_file() {
    local set=$1 div=$2
    local cases=$((${set%x*} / scale / div)) vars=${set#*x}
    local f=$data/${cases}x$vars.raw
    if [ ! -f "$f" ]; then
        "$bin/bench_gen" "$f.part" "$cases" "$vars" 19901990 >&2
        mv "$f.part" "$f"
    fi
    echo "$f"
}

# The file of about cg_bytes bytes of a data set, its cases in proportion.
cg_file() {
    local set=$1 big
    big=$(data_file "$set" 1)
    local cases=$((${set%x*} / scale)) vars=${set#*x} size
    size=$(stat -c %s "$big")
    local n=$((cases * cg_bytes / size))
    [ "$n" -lt 1 ] && n=1
    local f=$data/${n}x$vars.raw
    if [ ! -f "$f" ]; then
        "$bin/bench_gen" "$f.part" "$n" "$vars" 19901990 >&2
        mv "$f.part" "$f"
    fi
    echo "$f"
}

rm -rf "$run"
mkdir -p "$run"
echo "1 1" > "$run/tarn.sys"

# ---- measuring ----

# One run of a program in the run directory: sets secs and kb. A run that
# fails ends the bench: its figures would mean nothing.
measure() {
    local out status
    out=$( (cd "$run" && "$bin/bench_runner" "$@" 2>&1 >/dev/null) | grep '^runner:' || true)
    status=$(echo "$out" | awk '{print $7}')
    if [ "$status" != 0 ]; then
        echo "bench: $* ended with status ${status:-unknown}" >&2
        exit 2
    fi
    read -r secs kb <<< "$(echo "$out" | awk '{print $3, $5}')"
}

# One run of case C on FILE (a path under $data): sets secs and kb.
measure_case() {
    local c=$1 file=$2 vars=${sets[$1]#*x}
    rm -f "$run/printer.wrk"
    "${keyfns[$c]}" "../$(basename "$file")" "$vars" > "$run/keys.txt"
    TARN_KEYS=keys.txt measure "$build/${programs[$c]}"
    local why
    if ! why=$("${checkfns[$c]}" "$vars"); then
        echo "bench: ${names[$c]}: $why" >&2
        exit 2
    fi
}

# Instructions a byte of one run under callgrind on BYTES bytes: sets irb.
instructions() {
    local bytes=$1 log=$run/callgrind.log n
    shift
    if ! (cd "$run" && valgrind --tool=callgrind --callgrind-out-file=/dev/null \
        --log-file="$log" "$@" > /dev/null 2>&1); then
        echo "bench: $* failed under callgrind" >&2
        exit 2
    fi
    n=$(awk '/Collected :/ {print $NF}' "$log")
    if [ -z "$n" ]; then
        echo "bench: no instruction count in $log" >&2
        exit 2
    fi
    irb=$(awk -v n="$n" -v b="$bytes" 'BEGIN {printf "%.2f", n / b}')
}

# min, median, max of the numbers given.
spread() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%.3f %.3f %.3f", v[1], m, v[NR]}'; }

le() { awk -v a="$1" -v b="$2" 'BEGIN {exit !(a + 0 <= b + 0)}'; }
lt() { awk -v a="$1" -v b="$2" 'BEGIN {exit !(a + 0 < b + 0)}'; }
mul() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.3f", a * b}'; }

failed=0
verdict() {  # verdict OK: "met" or "NOT met" in $said; a miss fails the bench
    if [ "$1" = 1 ]; then said="met"; else
        said="NOT met"
        failed=1
    fi
}

use_valgrind=0
if [ "${BENCH_VALGRIND:-1}" != 0 ] && command -v valgrind > /dev/null; then use_valgrind=1; fi

results=()
for ((c = 0; c < ncases; c++)); do
    big=$(data_file "${sets[$c]}" 1)
    small=$(data_file "${sets[$c]}" 10)
    cat "$big" "$small" > /dev/null  # every run reads from the page cache
    echo "${names[$c]}: $pairs pairs on $(basename "$big") ($(($(stat -c %s "$big") / 1000000)) MB)" >&2
    ratios=() bare_times=() prog_times=()
    peak_big=0 peak_small=0
    for ((i = 0; i < pairs; i++)); do
        measure "$bin/bench_bare" "$big"
        tb=$secs
        measure_case "$c" "$big"
        tp=$secs
        bare_times+=("$tb") prog_times+=("$tp")
        ratios+=("$(awk -v a="$tp" -v b="$tb" 'BEGIN {printf "%.4f", a / b}')")
        [ "$kb" -gt "$peak_big" ] && peak_big=$kb
    done
    # As many runs on the small file as on the big one (three at least):
    # how many blocks a run touches depends on how the system runs its
    # threads, and the peaks compared are the largest of each.
    for ((i = 0; i < (pairs > 3 ? pairs : 3); i++)); do
        measure_case "$c" "$small"
        [ "$kb" -gt "$peak_small" ] && peak_small=$kb
    done
    ir_bare= ir_prog=
    if [ "$use_valgrind" = 1 ]; then
        cg=$(cg_file "${sets[$c]}")
        bytes=$(stat -c %s "$cg")
        echo "${names[$c]}: instructions on $(basename "$cg") ($bytes bytes)" >&2
        instructions "$bytes" "$bin/bench_bare" "$cg"
        ir_bare=$irb
        rm -f "$run/printer.wrk"
        "${keyfns[$c]}" "../$(basename "$cg")" "${sets[$c]#*x}" > "$run/keys.txt"
        TARN_KEYS=keys.txt instructions "$bytes" "$build/${programs[$c]}"
        ir_prog=$irb
        if ! why=$("${checkfns[$c]}" "${sets[$c]#*x}"); then
            echo "bench: ${names[$c]} under callgrind: $why" >&2
            exit 2
        fi
    fi
    results+=("$c|$(spread "${ratios[@]}")|$(spread "${bare_times[@]}")|$(spread "${prog_times[@]}")|$peak_big|$peak_small|$ir_bare|$ir_prog")
done

# ---- report ----

echo
[ "$scale" != 1 ] && echo "(BENCH_SCALE=$scale: small data sets, figures not the real ones)"
[ "$tighten" != 1 ] && echo "(BENCH_TIGHTEN=$tighten: every target multiplied by $tighten)"
for r in "${results[@]}"; do
    IFS='|' read -r c rs bs ps pk_big pk_small irb irp <<< "$r"
    read -r rmin rmed rmax <<< "$rs"
    read -r _ bmed _ <<< "$bs"
    read -r _ pmed _ <<< "$ps"
    target=$(mul "${targets[$c]}" "$tighten")
    set_cases=$((${sets[$c]%x*} / scale))
    echo "${names[$c]} (${programs[$c]} on ${set_cases}x${sets[$c]#*x}):"
    echo "  time, median of $pairs pairs: bare ${bmed} s, ${programs[$c]} ${pmed} s"
    if [ -n "$irb" ]; then
        ratio=$(awk -v a="$irp" -v b="$irb" 'BEGIN {printf "%.3f", a / b}')
        ok=0; le "$ratio" "$target" && ok=1
        verdict $ok
        echo "  time ratio: median ${rmed} (min ${rmin}, max ${rmax})"
        echo "  instructions a byte: bare ${irb}, ${programs[$c]} ${irp}"
        echo "  instruction ratio: ${ratio}   (target <= ${target}: $said)"
    else
        ok=0; le "$rmed" "$target" && ok=1
        verdict $ok
        echo "  time ratio: median ${rmed} (min ${rmin}, max ${rmax})   (target <= ${target}: $said)"
        echo "  instructions a byte: not counted (no valgrind)"
    fi
    mem_target=$(mul $((memory_mb * 1024)) "$tighten")
    peak=$((pk_big > pk_small ? pk_big : pk_small))
    diff=$((pk_big > pk_small ? pk_big - pk_small : pk_small - pk_big))
    ok=0; lt "$peak" "$mem_target" && [ "$diff" -le "$memory_same_kb" ] && ok=1
    verdict $ok
    echo "  peak memory: ${pk_big} kB on ${set_cases} cases, ${pk_small} kB on $((set_cases / 10)) cases"
    echo "    (target < $(awk -v k="$mem_target" 'BEGIN {printf "%g", k / 1024}') MB and within ${memory_same_kb} kB of each other: $said)"
done
# One case against another on the same data: CASE at most TARGET times
# BASE, on the instruction counts where both have them, else on the median
# time ratios; LABEL names the comparison. Nothing when either did not run.
compare() {
    local case=$1 base=$2 target label=$4 r c rs rmed irp
    local a_t= a_ir= b_t= b_ir= ratio basis ok
    for r in "${results[@]}"; do
        IFS='|' read -r c rs _ _ _ _ _ irp <<< "$r"
        read -r _ rmed _ <<< "$rs"
        if [ "${names[$c]}" = "$case" ]; then a_t=$rmed a_ir=$irp; fi
        if [ "${names[$c]}" = "$base" ]; then b_t=$rmed b_ir=$irp; fi
    done
    if [ -z "$a_t" ] || [ -z "$b_t" ]; then return; fi
    target=$(mul "$3" "$tighten")
    if [ -n "$a_ir" ] && [ -n "$b_ir" ]; then
        ratio=$(awk -v a="$a_ir" -v b="$b_ir" 'BEGIN {printf "%.3f", a / b}') basis=instructions
    else
        ratio=$(awk -v a="$a_t" -v b="$b_t" 'BEGIN {printf "%.3f", a / b}') basis=time
    fi
    ok=0; le "$ratio" "$target" && ok=1
    verdict $ok
    echo "$label ($basis): ${ratio}   (target <= ${target}: $said)"
}
compare rtable-pairwise rtable-listwise 1.36 "rtable pairwise / listwise"
# LINFIT's raw data pass does the work of RTABLE listwise in double-double:
# an exact product and a compensated sum for every pair of variables.
compare linfit rtable-listwise 1.54 "linfit / rtable listwise"
# ONEVAR on one thread with the means against without them, in wall time:
# interleaved pairs on the same file, the median of their ratios at most
# 1.35 (the logarithms and reciprocals of the means go several values at
# a time, stats/means).
means_pairs() {
    local plain= means= c r ratios=() a b
    for ((c = 0; c < ncases; c++)); do
        [ "${names[$c]}" = onevar ] && plain=$c
        [ "${names[$c]}" = onevar+means ] && means=$c
    done
    if [ -z "$plain" ] || [ -z "$means" ]; then return; fi
    big=$(data_file "${sets[$plain]}" 1)
    for ((r = 0; r < pairs; r++)); do
        TARN_THREADS=1 measure_case "$plain" "$big"
        a=$secs
        TARN_THREADS=1 measure_case "$means" "$big"
        b=$secs
        ratios+=("$(awk -v a="$a" -v b="$b" 'BEGIN {printf "%.4f", b / a}')")
    done
    local rmin rmed rmax target ok
    read -r rmin rmed rmax <<< "$(spread "${ratios[@]}")"
    target=$(mul 1.35 "$tighten")
    ok=0; le "$rmed" "$target" && ok=1
    verdict $ok
    echo "onevar with the means / without, one thread (time, $pairs pairs): median ${rmed} (min ${rmin}, max ${rmax})   (target <= ${target}: $said)"
}
means_pairs
# The data pass on several threads, with verdicts of its own (bench/threads.sh);
# BENCH_ONLY=threads runs it alone.
if [ -z "${BENCH_ONLY:-}" ] || [[ threads =~ $BENCH_ONLY ]]; then
    echo
    BUILD=$build ./bench/threads.sh || failed=1
fi
# CSV in and out, with verdicts of its own (bench/csv.sh); BENCH_ONLY=csv
# runs it alone.
if [ -z "${BENCH_ONLY:-}" ] || [[ csv =~ $BENCH_ONLY ]]; then
    echo
    BUILD=$build ./bench/csv.sh || failed=1
fi
if [ "$failed" != 0 ]; then
    echo "bench: a target is NOT met"
    exit 1
fi
echo "bench: every target met"
