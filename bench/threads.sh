#!/usr/bin/env bash
# make bench, the data pass on several threads: ONEVAR and RTABLE listwise on
# generated files of more than 500 MB, timed at 1, 2, 4 and 8 threads
# (TARN_THREADS) and on every core (the setting unset) beside the page-cache
# read of the same file (cat to /dev/null) and the bare one-thread parse
# (bench_bare), all in one run; and printer.wrk compared byte for byte for 1,
# 2, 3, 8 and 15 threads on those files and on the NIST sets (cut into pieces
# of 7 bytes, TARN_PIECE, so that even these small files are read in many
# pieces). The runs go in interleaved rounds (BENCH_REPEAT, 5), each figure
# a median over them; the processor time (user and system) of the runs shows
# what the threads cost beside what they save, which a machine busy with
# other work cannot show in the elapsed times.
#
# Targets: ONEVAR at 8 threads at least 1000 MB/s, and on every core of a
# machine of 15 cores or more within 2.5 times the time of the page-cache
# read (the cat); RTABLE listwise at 8 threads at least 5 times as fast as
# on one; every printer.wrk the same for every thread count. A missed target
# says "NOT met" and the script ends with status 1 after printing
# everything.
#
# Settings: BENCH_SCALE=K divides the cases of both files by K (to try the
# script quickly; the figures are then not the real ones); BENCH_REPEAT=N.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=$(cd "${BUILD:-build}" && pwd)
data=$root/bench/data
run=$data/threads
scale=${BENCH_SCALE:-1}
repeat=${BENCH_REPEAT:-5}
mkdir -p "$data"
rm -rf "$run"
mkdir -p "$run"
echo "1 1" > "$run/tarn.sys"
if [ ! -x /usr/bin/time ]; then
    echo "threads: /usr/bin/time is needed" >&2
    exit 2
fi

gen() {  # gen CASES VARS: the file's path, generated once with a fixed seed
    local f=$data/$1x$2.raw
    if [ ! -f "$f" ]; then
        echo "threads: generating $(basename "$f")" >&2
        "$build/bench/bench_gen" "$f.part" "$1" "$2" 19901990 >&2
        mv "$f.part" "$f"
    fi
    echo "$f"
}

spaces() { local i; for ((i = 0; i < $1; i++)); do printf ' <Space>'; done; }
onevar_keys() { printf 'n "%s" <Enter> <Space> y y n%s <F10>\n' "$1" "$(spaces "$2")"; }
onevar_means_keys() { printf 'y "%s" <Enter> <Space> y y n%s <F10>\n' "$1" "$(spaces "$2")"; }
rtable_keys() {
    local vars=$2 i pages
    pages=$(((vars + 14) / 15))
    for ((i = 0; i < vars; i++)); do pages=$((pages + (vars - i + 14) / 15)); done
    printf 'a "%s" <Enter> <Space> y n n n%s n <F10>\n' "$1" "$(spaces "$pages")"
}

now() { date +%s.%N; }
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
mbs() { awk -v b="$1" -v t="$2" 'BEGIN {printf "%.0f", b / t / 1e6}'; }

# One run of PROGRAM with KEYS in $run, THREADS threads (and the setting
# given as the fourth argument, if any): sets secs; printer.wrk is kept as
# $run/out.THREADS. A run that fails ends the script.
run_prog() {
    local prog=$1 keys=$2 threads=$3 extra=${4:-} user sys
    rm -f "$run/printer.wrk"
    echo "$keys" > "$run/keys.txt"
    local setting=(TARN_THREADS="$threads")
    # "all": the setting unset, the machine's cores, as a user gets them.
    [ "$threads" = all ] && setting=(-u TARN_THREADS)
    local t0 t1
    t0=$(now)
    if ! (cd "$run" && env $extra "${setting[@]}" TARN_KEYS=keys.txt \
        /usr/bin/time -o time.txt -f "%U %S" "$build/$prog" > /dev/null 2>&1); then
        echo "threads: $prog on $threads threads failed" >&2
        exit 2
    fi
    t1=$(now)
    if [ ! -s "$run/printer.wrk" ]; then
        echo "threads: $prog on $threads threads wrote no report" >&2
        exit 2
    fi
    mv "$run/printer.wrk" "$run/out.$threads"
    # The elapsed time from the clock to the nanosecond (time's own has
    # hundredths only, too coarse for a pass of a tenth of a second).
    secs=$(awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.4f", b - a}')
    read -r user sys < "$run/time.txt"
    cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN {printf "%.2f", u + s}')
}

failed=0
said=
verdict() {
    if [ "$1" = 1 ]; then said="met"; else
        said="NOT met"
        failed=1
    fi
}

# Every out.N the same as out.1: "same", or the thread counts that differ.
compare_outputs() {
    local n differ=
    for n in "$@"; do cmp -s "$run/out.1" "$run/out.$n" || differ="$differ $n"; done
    if [ -z "$differ" ]; then echo same; else echo "differs at$differ"; fi
}

declare -A eight speedup8 tocat
cores=$(nproc)
# Seconds that COMMAND ... takes, to 0.1 ms, started as run_prog starts a
# program (a subshell, env and time before it), so that both times hold the
# same cost of starting.
timed() {
    local t0 t1
    t0=$(now)
    (cd "$run" && env /usr/bin/time -o cmdtime.txt -f "%U %S" "$@" > /dev/null 2>&1)
    t1=$(now)
    awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.4f", b - a}'
}

# The runs of a file go in rounds: each round times the cat, the bare parse
# and the program at 1, 2, 4 and 8 threads and on every core, one after the
# other, so that a change in the machine's load between rounds falls on all
# of them alike. Each figure is the median over the rounds; the ratios the
# targets judge (8 threads against 1, every core against the cat) are the
# medians of the ratios within each round.
bench_file() {  # bench_file NAME PROGRAM KEYFN FILE VARS
    local name=$1 prog=$2 keyfn=$3 file=$4 vars=$5 bytes keys i t
    bytes=$(stat -c %s "$file")
    ln -sf "$file" "$run/$(basename "$file")"
    keys=$("$keyfn" "$(basename "$file")" "$vars")
    cat "$file" > /dev/null
    local counts="1 2 4 8 all"
    local cats=() bares=() speedups=() catratios=()
    declare -A times cpus
    for ((i = 0; i < repeat; i++)); do
        local c one
        c=$(timed cat "$file")
        cats+=("$c")
        bares+=("$(timed "$build/bench/bench_bare" "$file")")
        for t in $counts; do
            run_prog "$prog" "$keys" "$t"
            times[$t]="${times[$t]:-} $secs"
            cpus[$t]="${cpus[$t]:-} $cpu"
            [ "$t" = 1 ] && one=$secs
            [ "$t" = 8 ] && speedups+=("$(awk -v a="$one" -v b="$secs" 'BEGIN {printf "%.4f", a / b}')")
            [ "$t" = all ] && catratios+=("$(awk -v a="$secs" -v b="$c" 'BEGIN {printf "%.4f", a / b}')")
        done
    done
    local cat_t bare_t
    cat_t=$(median "${cats[@]}")
    bare_t=$(median "${bares[@]}")
    echo "$name on $(basename "$file") ($((bytes / 1000000)) MB), median of $repeat rounds:"
    echo "  cat to /dev/null: $(mbs "$bytes" "$cat_t") MB/s; bare one-thread parse: $(mbs "$bytes" "$bare_t") MB/s"
    for t in $counts; do
        local med
        # shellcheck disable=SC2086
        med=$(median ${times[$t]})
        local label="$t thread(s)"
        [ "$t" = all ] && label="every core ($cores threads, TARN_THREADS unset)"
        # shellcheck disable=SC2086
        echo "  $label: $(mbs "$bytes" "$med") MB/s (${med} s; processor time $(median ${cpus[$t]}) s)"
        [ "$t" = 8 ] && eight[$name]=$med
    done
    speedup8[$name]=$(median "${speedups[@]}")
    tocat[$name]=$(median "${catratios[@]}")
    echo "  within a round: 8 threads ${speedup8[$name]} times as fast as 1; every core ${tocat[$name]} times the time of the cat"
    for t in 3 15; do run_prog "$prog" "$keys" "$t"; done
    local same
    same=$(compare_outputs 2 3 4 8 15)
    verdict "$([ "$same" = same ] && echo 1 || echo 0)"
    echo "  printer.wrk for 1, 2, 3, 4, 8 and 15 threads: $same   ($said)"
    eval "bytes_$name=$bytes"
}

onevar_file=$(gen $((6800000 / scale)) 10)
rtable_file=$(gen $((1300000 / scale)) 51)
echo
[ "$scale" != 1 ] && echo "(BENCH_SCALE=$scale: small files, figures not the real ones)"
# What the machine gives 8 threads now: 8 bare passes at once against one,
# taken just before each file's rounds. On a machine busy with other work
# this is well below 8, and so is every speed-up after it; where one core
# alone runs faster than each of eight together, it is below 8 too.
declare -A machine8
machine_speedup() {  # machine_speedup NAME FILE
    local t0 t1 t2 i
    t0=$(now)
    "$build/bench/bench_bare" "$2" > /dev/null
    t1=$(now)
    for ((i = 0; i < 8; i++)); do "$build/bench/bench_bare" "$2" > /dev/null & done
    wait
    t2=$(now)
    machine8[$1]=$(awk -v a="$t0" -v b="$t1" -v c="$t2" 'BEGIN {printf "%.1f", 8 * (b - a) / (c - b)}')
    echo "8 bare passes at once did ${machine8[$1]} times the work of one in the same time (the machine's own speed-up for 8 threads now)"
}
machine_speedup onevar "$onevar_file"
bench_file onevar onevar onevar_keys "$onevar_file" 10
machine_speedup rtable "$rtable_file"
bench_file rtable rtable rtable_keys "$rtable_file" 51

ok=0
rate=$(mbs "$bytes_onevar" "${eight[onevar]}")
[ "$rate" -ge 1000 ] && ok=1
verdict $ok
echo "onevar at 8 threads: $rate MB/s   (target >= 1000 MB/s: $said)"
# With every core of a machine of 15 or more, ONEVAR within 2.5 times the
# time of the page-cache read of the same file. A machine of fewer cores
# shows the figure without a verdict.
ratio=$(awk -v r="${tocat[onevar]}" 'BEGIN {printf "%.2f", r}')
if [ "$cores" -ge 15 ]; then
    ok=0
    awk -v r="$ratio" 'BEGIN {exit !(r <= 2.5)}' && ok=1
    verdict $ok
    echo "onevar on every core ($cores): $ratio times the page-cache read   (target <= 2.5: $said)"
else
    echo "onevar on every core ($cores): $ratio times the page-cache read   (judged on 15 cores or more only)"
fi
ok=0
speedup=$(awk -v s="${speedup8[rtable]}" 'BEGIN {printf "%.2f", s}')
awk -v s="$speedup" 'BEGIN {exit !(s >= 5)}' && ok=1
verdict $ok
echo "rtable listwise, 8 threads against 1: ${speedup} times   (target >= 5: $said; the machine's own speed-up for 8 threads before these rounds: ${machine8[rtable]})"

# The NIST sets, each in pieces of 7 bytes: ONEVAR with the means and RTABLE
# (sets of 2 or more variables), the same printer.wrk on every thread count.
nist_differ=
for f in "$root"/tests/fixtures/nist/*.raw; do
    base=$(basename "$f")
    cp "$f" "$run/$base"
    vars=$(sed -n 2p "$f" | awk '{print $2}')
    progs="onevar"
    [ "$vars" -ge 2 ] && progs="onevar rtable"
    for prog in $progs; do
        if [ "$prog" = onevar ]; then keys=$(onevar_means_keys "$base" "$vars"); else keys=$(rtable_keys "$base" "$vars"); fi
        for t in 1 2 3 8 15; do run_prog "$prog" "$keys" "$t" TARN_PIECE=7; done
        [ "$(compare_outputs 2 3 8 15)" = same ] || nist_differ="$nist_differ $prog:$base"
    done
done
verdict "$([ -z "$nist_differ" ] && echo 1 || echo 0)"
echo "NIST sets in pieces of 7 bytes, printer.wrk for 1, 2, 3, 8 and 15 threads: ${nist_differ:- the same}   ($said)"
rm -f "$run"/*.raw
exit $failed
