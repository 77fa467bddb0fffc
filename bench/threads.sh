#!/usr/bin/env bash
# make bench, the data pass on several threads: ONEVAR and RTABLE listwise
# (51 variables) on generated files of more than 2 GB, timed at 1, 2, 4 and
# 8 threads (TARN_THREADS) and on every core (the setting unset) beside a
# page-cache read of the same file on as many threads (bench_pread: pread
# of disjoint blocks, for the record), and on every core again while the
# bench keeps as many CPU-bound processes running as there are cores (each
# a shell loop under timeout, so that none outlives the bench by more than
# a couple of minutes; they are ended as soon as the run is over); and
# printer.wrk compared byte for byte for 1, 2, 3, 4, 8 and 15 threads and
# every core, quiet and loaded, on those files and on the NIST sets (cut
# into pieces of 7 bytes, TARN_PIECE, so that even these small files are
# read in many pieces). The runs go in interleaved rounds (BENCH_REPEAT, 5),
# each figure a median over them; the ratios judged are the medians of the
# ratios within each round. The processor time (user and system) of the
# runs shows what the threads cost beside what they save, which a machine
# busy with other work cannot show in the elapsed times. The bare
# one-thread parse (bench_bare) is timed once a file, for the record.
#
# Targets, for a machine of C cores (t8 = the smaller of 8 and C):
#   - ONEVAR at 8 threads at least 1000 * t8 / 8 MB/s;
#   - RTABLE listwise at 8 threads at least 5 * t8 / 8 times as fast as on
#     one;
#   - on every core with C CPU-bound processes beside it, each program at
#     least 40% of its quiet throughput on every core (loaded time at most
#     2.5 times the quiet time; a fair share of the machine is 50%);
#   - peak memory below 64 MB on every core, quiet or loaded, and below
#     32 MB on one thread;
#   - every printer.wrk the same for every thread count.
# A missed target says "NOT met" and the script ends with status 1 after
# printing everything.
#
# Settings: BENCH_SCALE=K divides the cases of both files by K (to try the
# script quickly; the figures are then not the real ones); BENCH_REPEAT=N;
# BENCH_TIGHTEN=F multiplies the ratio targets (a speed-up or share to
# reach is divided by F).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=$(cd "${BUILD:-build}" && pwd)
data=$root/bench/data
run=$data/threads
scale=${BENCH_SCALE:-1}
repeat=${BENCH_REPEAT:-5}
tighten=${BENCH_TIGHTEN:-1}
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
# given as the fourth argument, if any): sets secs, cpu and peak (kB);
# printer.wrk is kept as $run/out.THREADS, or $run/out.NAME when a fifth
# argument names it. A run that fails ends the script.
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
        /usr/bin/time -o time.txt -f "%U %S %M" "$build/$prog" > /dev/null 2>&1); then
        echo "threads: $prog on $threads threads failed" >&2
        exit 2
    fi
    t1=$(now)
    if [ ! -s "$run/printer.wrk" ]; then
        echo "threads: $prog on $threads threads wrote no report" >&2
        exit 2
    fi
    mv "$run/printer.wrk" "$run/out.${5:-$threads}"
    # The elapsed time from the clock to the nanosecond (time's own has
    # hundredths only, too coarse for a pass of a tenth of a second).
    secs=$(awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.4f", b - a}')
    read -r user sys peak < "$run/time.txt"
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

declare -A eight speedup8 share
cores=$(nproc)
t8=$((cores < 8 ? cores : 8))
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

# As many CPU-bound processes as there are cores, each a shell loop that
# timeout ends after spin_bound seconds should the bench not end it first.
spin_bound=120
spinners=()
spin() {
    local i
    for ((i = 0; i < cores; i++)); do
        timeout "$spin_bound" bash -c 'while :; do :; done' &
        spinners+=($!)
    done
    sleep 0.3  # every one of them running
}
unspin() {
    [ ${#spinners[@]} -eq 0 ] && return
    kill "${spinners[@]}" 2> /dev/null || true
    wait "${spinners[@]}" 2> /dev/null || true
    spinners=()
}
trap unspin EXIT

# Peak memory of every run, in kB: of the runs on one thread and on more.
peak_one=0 peak_more=0
note_peak() {  # note_peak THREADS
    if [ "$1" = 1 ]; then
        [ "$peak" -gt "$peak_one" ] && peak_one=$peak
    else
        [ "$peak" -gt "$peak_more" ] && peak_more=$peak
    fi
    return 0
}

# The runs of a file go in rounds: each round times the parallel
# page-cache read and the program at 1, 2, 4 and 8 threads and on every
# core, one after the other, then starts the spinners, times the program
# on every core beside them and ends them; so a change in the machine's
# load between rounds falls on all of them alike. Each figure is the
# median over the rounds; the ratios the targets judge (8 threads against
# 1, loaded against quiet) are the medians of the ratios within each round.
bench_file() {  # bench_file NAME PROGRAM KEYFN FILE VARS
    local name=$1 prog=$2 keyfn=$3 file=$4 vars=$5 bytes keys i t
    bytes=$(stat -c %s "$file")
    ln -sf "$file" "$run/$(basename "$file")"
    keys=$("$keyfn" "$(basename "$file")" "$vars")
    cat "$file" > /dev/null
    local counts="1 2 4 8 all"
    local preads=() speedups=() shares=() loaded=() loaded_cpu=()
    declare -A times cpus
    local bare_t
    bare_t=$(timed "$build/bench/bench_bare" "$file")
    for ((i = 0; i < repeat; i++)); do
        local one quiet
        preads+=("$(timed "$build/bench/bench_pread" "$file")")
        for t in $counts; do
            run_prog "$prog" "$keys" "$t"
            note_peak "$t"
            times[$t]="${times[$t]:-} $secs"
            cpus[$t]="${cpus[$t]:-} $cpu"
            [ "$t" = 1 ] && one=$secs
            [ "$t" = 8 ] && speedups+=("$(awk -v a="$one" -v b="$secs" 'BEGIN {printf "%.4f", a / b}')")
            [ "$t" = all ] && quiet=$secs
        done
        spin
        run_prog "$prog" "$keys" all "" loaded
        unspin
        note_peak all
        loaded+=("$secs") loaded_cpu+=("$cpu")
        shares+=("$(awk -v q="$quiet" -v l="$secs" 'BEGIN {printf "%.4f", q / l}')")
    done
    local pread_t
    pread_t=$(median "${preads[@]}")
    echo "$name on $(basename "$file") ($((bytes / 1000000)) MB), median of $repeat rounds:"
    echo "  page-cache read, pread on $cores threads: $(mbs "$bytes" "$pread_t") MB/s (${pread_t} s); bare one-thread parse: $(mbs "$bytes" "$bare_t") MB/s"
    for t in $counts; do
        local med
        # shellcheck disable=SC2086
        med=$(median ${times[$t]})
        local label="$t thread(s)"
        [ "$t" = all ] && label="every core ($cores threads, TARN_THREADS unset)"
        # shellcheck disable=SC2086
        echo "  $label: $(mbs "$bytes" "$med") MB/s (${med} s; processor time $(median ${cpus[$t]}) s)"
        [ "$t" = 8 ] && eight[$name]=$med
        [ "$t" = all ] && echo "    against the page-cache read: $(awk -v a="$med" -v b="$pread_t" 'BEGIN {printf "%.1f", a / b}') times its time"
    done
    local lmed
    lmed=$(median "${loaded[@]}")
    echo "  every core beside $cores CPU-bound processes: $(mbs "$bytes" "$lmed") MB/s (${lmed} s; processor time $(median "${loaded_cpu[@]}") s)"
    speedup8[$name]=$(median "${speedups[@]}")
    share[$name]=$(median "${shares[@]}")
    echo "  within a round: 8 threads ${speedup8[$name]} times as fast as 1; loaded every core ${share[$name]} of the quiet throughput"
    for t in 3 15; do run_prog "$prog" "$keys" "$t"; done
    local same
    same=$(compare_outputs 2 3 4 8 15 all loaded)
    verdict "$([ "$same" = same ] && echo 1 || echo 0)"
    echo "  printer.wrk for 1, 2, 3, 4, 8 and 15 threads and every core, quiet and loaded: $same   ($said)"
    eval "bytes_$name=$bytes"
}

onevar_file=$(gen $((27200000 / scale)) 10)
rtable_file=$(gen $((5300000 / scale)) 51)
echo
[ "$scale" != 1 ] && echo "(BENCH_SCALE=$scale: small files, figures not the real ones)"
[ "$tighten" != 1 ] && echo "(BENCH_TIGHTEN=$tighten: every ratio target tightened by $tighten)"
# What the machine gives 8 threads now: 8 bare passes at once against one,
# taken just before each file's rounds. On a machine busy with other work
# this is well below 8, and so is every speed-up after it; where one core
# alone runs faster than each of eight together, it is below 8 too.
declare -A machine8
machine_speedup() {  # machine_speedup NAME FILE
    local t0 t1 t2 i f=$2
    t0=$(now)
    "$build/bench/bench_bare" "$f" > /dev/null
    t1=$(now)
    for ((i = 0; i < 8; i++)); do "$build/bench/bench_bare" "$f" > /dev/null & done
    wait
    t2=$(now)
    machine8[$1]=$(awk -v a="$t0" -v b="$t1" -v c="$t2" 'BEGIN {printf "%.1f", 8 * (b - a) / (c - b)}')
    echo "8 bare passes at once did ${machine8[$1]} times the work of one in the same time (the machine's own speed-up for 8 threads now)"
}
machine_speedup onevar "$onevar_file"
bench_file onevar onevar onevar_keys "$onevar_file" 10
machine_speedup rtable "$rtable_file"
bench_file rtable rtable rtable_keys "$rtable_file" 51

# FREQDIST's percentiles and tables of the 10 variables of a file of 500 MB
# (6.8 million cases) and of a tenth of it on every core, in rounds with
# ONEVAR on every core on the same file (the median ratio of the pairs'
# times), then its peak memory and its passes over the data (the opens of
# the file that strace sees, less the three of the dialogs that choose it:
# the name prompt, the check, the names). Targets: at most 3 passes, at most 3 times ONEVAR's time,
# under 64 MB.
freqdist_keys() { printf 'a "%s" <Enter> <Space> y y n%s <F10>\n' "$1" "$(spaces $(($2 * 4)))"; }
freqdist_bench() {  # freqdist_bench FILE VARS
    local file=$1 vars=$2 base keys i ratios=() fdmax=0
    base=$(basename "$file")
    ln -sf "$file" "$run/$base"
    keys=$(freqdist_keys "$base" "$vars")
    cat "$file" > /dev/null
    for ((i = 0; i < repeat; i++)); do
        run_prog onevar "$(onevar_keys "$base" "$vars")" all
        local one=$secs
        run_prog freqdist "$keys" all  # sets peak, its peak memory in kB
        ratios+=("$(awk -v a="$secs" -v b="$one" 'BEGIN {printf "%.4f", a / b}')")
        local medians
        medians=$(grep -c '^Median' "$run/out.all" || true)
        if [ "$medians" != "$vars" ]; then
            echo "threads: freqdist reported the median of $medians variables of $vars" >&2
            exit 2
        fi
        [ "$peak" -gt "$fdmax" ] && fdmax=$peak
    done
    fd_ratio=$(median "${ratios[@]}")
    fd_peak=$fdmax
    fd_passes=
    if command -v strace > /dev/null; then
        (cd "$run" && env -u TARN_THREADS TARN_KEYS=keys.txt strace -f -e trace=open,openat \
            -o strace.txt "$build/freqdist" > /dev/null 2>&1) || true
        fd_passes=$(($(grep -v ENOENT "$run/strace.txt" | grep -c "\"$base\"") - 3))
    fi
}
declare -A fd_ratios fd_peaks fd_pass
for fdfile in "$(gen $((6800000 / scale)) 10)" "$(gen $((680000 / scale)) 10)"; do
    freqdist_bench "$fdfile" 10
    fd_ratios[$fdfile]=$fd_ratio
    fd_peaks[$fdfile]=$fd_peak
    fd_pass[$fdfile]=$fd_passes
    echo "freqdist on $(basename "$fdfile"), every core: $(awk -v r="$fd_ratio" 'BEGIN {printf "%.2f", r}') times ONEVAR's time (median of $repeat pairs), peak memory ${fd_peak} kB, passes over the data: ${fd_passes:-not counted (no strace)}"
done

# The targets for this machine's cores, tightened by BENCH_TIGHTEN.
rate_target=$(awk -v t="$t8" -v f="$tighten" 'BEGIN {printf "%.0f", 1000 * t / 8 / f}')
speedup_target=$(awk -v t="$t8" -v f="$tighten" 'BEGIN {printf "%.2f", 5 * t / 8 / f}')
share_target=$(awk -v f="$tighten" 'BEGIN {printf "%.2f", 0.40 / f}')
ok=0
rate=$(mbs "$bytes_onevar" "${eight[onevar]}")
[ "$rate" -ge "$rate_target" ] && ok=1
verdict $ok
echo "onevar at 8 threads: $rate MB/s   (target >= $rate_target MB/s on $cores cores: $said)"
ok=0
speedup=$(awk -v s="${speedup8[rtable]}" 'BEGIN {printf "%.2f", s}')
awk -v s="$speedup" -v t="$speedup_target" 'BEGIN {exit !(s >= t)}' && ok=1
verdict $ok
echo "rtable listwise, 8 threads against 1: ${speedup} times   (target >= $speedup_target on $cores cores: $said; the machine's own speed-up for 8 threads before these rounds: ${machine8[rtable]})"
for name in onevar rtable; do
    ok=0
    s=$(awk -v s="${share[$name]}" 'BEGIN {printf "%.2f", s}')
    awk -v s="$s" -v t="$share_target" 'BEGIN {exit !(s >= t)}' && ok=1
    verdict $ok
    echo "$name on every core beside $cores CPU-bound processes: $s of its quiet throughput   (target >= $share_target: $said)"
done
ok=0
mem_more=$(awk -v f="$tighten" 'BEGIN {printf "%.0f", 64 * 1024 * f}')
mem_one=$(awk -v f="$tighten" 'BEGIN {printf "%.0f", 32 * 1024 * f}')
[ "$peak_more" -lt "$mem_more" ] && [ "$peak_one" -lt "$mem_one" ] && ok=1
verdict $ok
echo "peak memory: $peak_more kB on several threads, $peak_one kB on one   (target < $mem_more kB and < $mem_one kB: $said)"

for fdfile in "${!fd_ratios[@]}"; do
    name=$(basename "$fdfile")
    ok=0
    t=$(awk -v f="$tighten" 'BEGIN {printf "%.2f", 3 * f}')
    awk -v r="${fd_ratios[$fdfile]}" -v t="$t" 'BEGIN {exit !(r <= t)}' && ok=1
    verdict $ok
    echo "freqdist on $name: $(awk -v r="${fd_ratios[$fdfile]}" 'BEGIN {printf "%.2f", r}') times ONEVAR's time on every core   (target <= $t: $said)"
    ok=0
    t=$(awk -v f="$tighten" 'BEGIN {printf "%.0f", 64 * 1024 * f}')
    [ "${fd_peaks[$fdfile]}" -lt "$t" ] && ok=1
    verdict $ok
    echo "freqdist on $name: peak memory ${fd_peaks[$fdfile]} kB   (target < $t kB: $said)"
    if [ -n "${fd_pass[$fdfile]}" ]; then
        ok=0
        t=$(awk -v f="$tighten" 'BEGIN {printf "%d", 3 * f}')
        [ "${fd_pass[$fdfile]}" -le "$t" ] && [ "${fd_pass[$fdfile]}" -ge 1 ] && ok=1
        verdict $ok
        echo "freqdist on $name: ${fd_pass[$fdfile]} passes over the data   (target <= $t: $said)"
    fi
done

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
