#!/bin/sh
# Two builds of confetto-bench, run in turns so both see the same machine load: for each
# benchmark both have in common, the median CPU time of each and their ratio (below 1: the
# second binary is faster). A ratio within the run-to-run spread (the min-max columns) is noise.
#   bench/paired.sh OLD_BENCH NEW_BENCH [FILTER] [ROUNDS]
# FILTER is a benchmark regex (default: physics, logic, interface, levels, audio, analytics);
# ROUNDS defaults to 5.
set -eu
[ $# -ge 2 ] || { echo "usage: bench/paired.sh OLD_BENCH NEW_BENCH [FILTER] [ROUNDS]" >&2; exit 2; }
old=$1
new=$2
filter=${3:-'^(Physics|Engine|UI|Levels|Audio|Analytics)/'}
rounds=${4:-5}
for b in "$old" "$new"; do
  [ -x "$b" ] || { echo "not an executable: $b" >&2; exit 2; }
done
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
i=0
while [ "$i" -lt "$rounds" ]; do
  for side in old new; do
    eval bin=\$$side
    "$bin" --benchmark_filter="$filter" --benchmark_format=json >"$dir/$side-$i.json" 2>/dev/null ||
      { echo "$bin failed" >&2; exit 1; }
  done
  i=$((i + 1))
done
python3 - "$dir" "$rounds" <<'EOF'
import json, statistics, sys
folder, rounds = sys.argv[1], int(sys.argv[2])
times = {"old": {}, "new": {}}
for side in times:
    for i in range(rounds):
        for b in json.load(open(f"{folder}/{side}-{i}.json"))["benchmarks"]:
            unit = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b.get("time_unit", "ns")]
            times[side].setdefault(b["name"], []).append(b["cpu_time"] * unit)
print(f"{'benchmark':48} {'old ms':>9} {'new ms':>9} {'ratio':>6}  new/old min-max")
for name in sorted(set(times["old"]) & set(times["new"])):
    o, n = times["old"][name], times["new"][name]
    mo, mn = statistics.median(o), statistics.median(n)
    print(f"{name:48} {mo / 1e6:9.3f} {mn / 1e6:9.3f} {mn / mo:6.2f}  {min(n) / max(o):.2f}-{max(n) / min(o):.2f}")
EOF
