#!/bin/sh
# The yardstick loop side by side: pv27-run --bench-loop and SimH's PDP-11 simulator (Debian
# package simh, command pdp11) on bench/loop.simh, each as a whole process, in turn A B A B ...,
# RUNS times each (default 5). Prints every run and then each one's best in instructions per second
# and the ratio of the bests. A run that does not end in the loop's end state stops the script.
#
#   bench/versus-simh.sh [PV27_RUN] [RUNS]
set -eu

here=$(cd "$(dirname "$0")" && pwd)
pv27_run=${1:-$here/../build-bench/tools/pv27-run/pv27-run}
runs=${2:-5}
count=170030004

if ! command -v pdp11 >/dev/null 2>&1; then
    echo "versus-simh: SimH's pdp11 is not installed (apt-get install simh)" >&2
    exit 2
fi
if [ ! -x "$pv27_run" ]; then
    echo "versus-simh: no pv27-run at $pv27_run (make bench builds it)" >&2
    exit 2
fi

out=$(mktemp)
trap 'rm -f "$out"' EXIT

# Wall seconds of one whole process, with its output kept for the end-state check.
seconds_of() {
    start=$(date +%s%N)
    "$@" >"$out" 2>&1 || true
    end=$(date +%s%N)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", (b - a) / 1e9 }'
}

best_pv27=0
best_simh=0
i=1
while [ "$i" -le "$runs" ]; do
    s=$(seconds_of "$pv27_run" --bench-loop)
    grep -q 'instructions per second' "$out" && ! grep -q 'wrong end state' "$out" ||
        { cat "$out" >&2; echo "versus-simh: pv27-run did not finish the loop" >&2; exit 1; }
    pv27=$(awk -v c="$count" -v s="$s" 'BEGIN { printf "%.0f", c / s }')

    s2=$(seconds_of pdp11 "$here/loop.simh")
    grep -q 'R0:[[:space:]]*123175' "$out" ||
        { cat "$out" >&2; echo "versus-simh: SimH did not end with R0 = 123175" >&2; exit 1; }
    simh=$(awk -v c="$count" -v s="$s2" 'BEGIN { printf "%.0f", c / s }')

    echo "run $i: pv27 $s s = $pv27 instructions/s, SimH $s2 s = $simh instructions/s"
    [ "$pv27" -gt "$best_pv27" ] && best_pv27=$pv27
    [ "$simh" -gt "$best_simh" ] && best_simh=$simh
    i=$((i + 1))
done

echo "best of $runs, whole processes: pv27 $best_pv27, SimH $best_simh instructions per second"
awk -v a="$best_pv27" -v b="$best_simh" 'BEGIN { printf "pv27 / SimH = %.2f\n", a / b }'
