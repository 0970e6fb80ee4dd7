#!/bin/sh
# The Meta-analyse presses of a program that has just opened its study file,
# each beside the bare pass, each series in a program of its own (the memory
# of a program is fresh only for its first press): the 1st, 2nd, 3rd and 4th
# press (or bare pass) at 20,000 and 32,767 studies, free and pinned to one
# core (taskset -c 0), on the machine as it is ("quiet") and loaded by a busy
# worker held on each core (stress-ng --cpu 1 under taskset, one per core, so
# that the core of a pinned series is always shared). The two series of a
# case run one after the other, REPS times, so that both meet the same load;
# the median of each figure is kept.
#
# Prints one Markdown table: for each case the press's time on the wall, the
# CPU time of all the program's threads and the page faults of the press,
# the same of the bare pass, and the ratios of the two; then the load
# averages of the machine before and after each half. Exits 1 when a press
# takes more than twice as long as its bare pass on the wall.
#
#   sh bench/run_meta_analysis.sh
#
# It builds bench_meta_analysis first (in build/, RelWithDebInfo) unless BIN
# names the program. Settings: SIZES ("20000 32767"), PRESSES ("1 2 3 4"),
# CORES ("free pinned"), MACHINE ("quiet loaded"), REPS (3). The whole table
# starts about 200 programs and takes some 10 to 20 minutes.
set -e
cd "$(dirname "$0")/.."
SIZES="${SIZES:-20000 32767}"
PRESSES="${PRESSES:-1 2 3 4}"
CORES="${CORES:-free pinned}"
MACHINE="${MACHINE:-quiet loaded}"
REPS="${REPS:-3}"
if [ -z "$BIN" ]; then
    BIN=build/bin/bench_meta_analysis
    [ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build -j"${JOBS:-$(nproc)}" --target bench_meta_analysis >/dev/null
fi
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

stress=
start_stress() {
    core=0
    while [ "$core" -lt "$(nproc)" ]; do
        taskset -c "$core" stress-ng --cpu 1 --quiet &
        stress="$stress $!"
        core=$((core + 1))
    done
    sleep 3
}
stop_stress() {
    for pid in $stress; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    stress=
}
trap stop_stress EXIT
trap 'stop_stress; exit 130' INT TERM

# One series in a program of its own: "wall cpu faults" in ms, ms, faults.
series() { # benchmark studies press cores
    filter="^$1/studies:$2/press:$3/"
    if [ "$4" = pinned ]; then
        out=$(taskset -c 0 "$BIN" --benchmark_filter="$filter" --benchmark_format=csv 2>/dev/null)
    else
        out=$("$BIN" --benchmark_filter="$filter" --benchmark_format=csv 2>/dev/null)
    fi
    line=$(printf '%s\n' "$out" | grep "^\"$1/" | tail -n 1)
    # name,iterations,real_time,cpu_time,time_unit,...,error_occurred,error_message,faults
    printf '%s\n' "$line" | awk -F, '$9 != "" || $3 == "" { exit 1 } { print $3, $4, $NF }' || {
        echo "$1/studies:$2/press:$3 did not run: $line" >&2
        return 2
    }
}

median() { # values...
    printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

rows=
loads=
over=0
for machine in $MACHINE; do
    if [ "$machine" = loaded ]; then
        start_stress
    fi
    before=$(uptime | sed 's/.*load average: //')
    for cores in $CORES; do
        for n in $SIZES; do
            for p in $PRESSES; do
                pw= pc= pf= bw= bc= bf=
                r=0
                while [ "$r" -lt "$REPS" ]; do
                    res=$(series BM_BareStudyNthPass "$n" "$p" "$cores")
                    set -- $res
                    bw="$bw $1" bc="$bc $2" bf="$bf $3"
                    res=$(series BM_MetaAnalyseNthPress "$n" "$p" "$cores")
                    set -- $res
                    pw="$pw $1" pc="$pc $2" pf="$pf $3"
                    r=$((r + 1))
                done
                # shellcheck disable=SC2086
                set -- "$(median $pw)" "$(median $pc)" "$(median $pf)" "$(median $bw)" "$(median $bc)" "$(median $bf)"
                row=$(awk -v n="$n" -v p="$p" -v c="$cores" -v m="$machine" -v pw="$1" -v pc="$2" -v pf="$3" \
                          -v bw="$4" -v bc="$5" -v bf="$6" 'BEGIN {
                    printf "| %d | %d | %s | %s | %.0f | %.0f | %.0f | %.0f | %.0f | %.0f | %.2f | %.2f |",
                           n, p, c, m, pw, pc, pf, bw, bc, bf, pw / bw, pc / bc }')
                rows="$rows$row
"
                if awk -v pw="$1" -v bw="$4" 'BEGIN { exit !(pw > 2 * bw) }'; then
                    over=1
                fi
                echo "$row" >&2
            done
        done
    done
    after=$(uptime | sed 's/.*load average: //')
    loads="$loads- $machine: load averages (1, 5, 15 min) $before before, $after after
"
    stop_stress
done

echo "| Studies | Press | Cores | Machine | Press wall ms | Press CPU ms | Press faults | Bare wall ms | Bare CPU ms | Bare faults | Wall ratio | CPU ratio |"
echo "|---:|---:|---|---|---:|---:|---:|---:|---:|---:|---:|---:|"
printf '%s' "$rows"
echo
printf '%s' "$loads"
echo "- $(nproc) cores; medians of $REPS programs per series; CPU counts every thread of the program."
exit "$over"
