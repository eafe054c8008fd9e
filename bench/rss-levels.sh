#!/bin/sh
# Peak memory of the bot over many levels: caches must hold only what the current scene uses,
# so the peak after 500 levels stays within 10% of the peak after 50.
#   bench/rss-levels.sh [build/bin/confetto] [LEVELS...]   (default 50 500)
set -eu
game=${1:-build/bin/confetto}
[ $# -gt 0 ] && shift
levels=${*:-50 500}
first=""
for n in $levels; do
  data=$(mktemp -d)
  "$game" --no-render --autoplay --levels "$n" --seed 1 --data-dir "$data" >/dev/null 2>&1 &
  pid=$!
  peak=0
  # VmHWM is the process's own peak; the last reading before it ends is the run's peak.
  while kill -0 "$pid" 2>/dev/null; do
    kb=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
    [ -n "$kb" ] && peak=$kb
    sleep 0.2
  done
  wait "$pid" || { echo "the $n-level run failed"; rm -rf "$data"; exit 1; }
  rm -rf "$data"
  [ -z "$first" ] && first=$peak
  echo "levels=$n peak_rss_kb=$peak ratio_to_first=$(awk -v a="$peak" -v b="$first" 'BEGIN {printf "%.3f", a / b}')"
done
