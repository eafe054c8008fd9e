#!/bin/sh
# Start-up to the first frame: wall and CPU time (all threads, the GL driver's included) of
# `--headless --frames 1` from a fresh data folder. Given two binaries, their runs alternate
# so both see the same machine load, and the ratio of the medians compares them (below 1: the
# second starts faster). CPU time is the steadier figure on a busy machine.
#   bench/startup.sh [RUNS] [build/bin/confetto [OTHER_BINARY]]   (default 15 runs)
# Copy a binary from before a change into the same bin folder to compare (it finds the
# build's generated assets next to itself).
set -eu
runs=${1:-15}
[ $# -gt 0 ] && shift
bins=${*:-build/bin/confetto}
out=$(mktemp)
one=$(mktemp)
trap 'rm -f "$out" "$one"' EXIT
i=0
while [ "$i" -lt "$runs" ]; do
  for b in $bins; do
    data=$(mktemp -d)
    /usr/bin/time -f "%e %U %S" -o "$one" "$b" --headless --frames 1 --seed 1 --data-dir "$data" \
      >/dev/null 2>&1 || { echo "$b failed"; exit 1; }
    rm -rf "$data"
    awk -v b="$b" '{printf "%s %.0f %.0f\n", b, $1 * 1000, ($2 + $3) * 1000}' "$one" >>"$out"
  done
  i=$((i + 1))
done
# Median, lowest and highest of column $2 of the binary's runs.
stats() {
  awk -v b="$1" -v c="$2" '$1 == b {print $c}' "$out" | sort -n |
    awk '{v[NR] = $1} END {printf "%d %d %d", v[int((NR + 1) / 2)], v[1], v[NR]}'
}
firstWall=""
firstCpu=""
for b in $bins; do
  set -- $(stats "$b" 2)
  wall=$1 wallMin=$2
  set -- $(stats "$b" 3)
  cpu=$1 cpuMin=$2
  [ -z "$firstWall" ] && firstWall=$wall && firstCpu=$cpu
  echo "startup binary=$b runs=$runs wall_median_ms=$wall wall_min_ms=$wallMin cpu_median_ms=$cpu cpu_min_ms=$cpuMin" \
    "wall_ratio=$(awk -v a="$wall" -v f="$firstWall" 'BEGIN {printf "%.3f", a / f}')" \
    "cpu_ratio=$(awk -v a="$cpu" -v f="$firstCpu" 'BEGIN {printf "%.3f", a / f}')"
done
