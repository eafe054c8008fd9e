#!/bin/sh
# Builds the libFuzzer targets with clang (build-fuzz/) and runs each for SECONDS (default 60),
# side by side, starting from the seed corpus in fuzz/corpus. Exits non-zero when any target
# finds a crash, a hang or a leak; the input that does it is left in build-fuzz/findings/.
#   scripts/fuzz.sh 600
set -eu
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCONFETTO_FUZZ=ON >/dev/null
cmake --build "$build" -j4 --target fuzz_records fuzz_content fuzz_script

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
mkdir -p "$build/findings" "$build/logs"
pids=""
for name in records content script; do
  work="$build/corpus/$name"
  mkdir -p "$work"
  max_len=4096
  [ "$name" = content ] && max_len=32768
  "$build/bin/fuzz_$name" "$work" "$root/fuzz/corpus/$name" -max_total_time="$seconds" \
      -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$build/findings/$name-" >"$build/logs/$name.log" 2>&1 &
  pids="$pids $!:$name"
done
status=0
for entry in $pids; do
  pid=${entry%%:*}; name=${entry#*:}
  if wait "$pid"; then
    echo "fuzz_$name: nothing found in ${seconds}s ($(grep -o 'stat::number_of_executed_units: [0-9]*' "$build/logs/$name.log" | grep -o '[0-9]*$') runs)"
  else
    echo "fuzz_$name: FOUND a problem; see $build/logs/$name.log and $build/findings/"
    status=1
  fi
done
exit $status
