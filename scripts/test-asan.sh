#!/usr/bin/env bash
# The sanitizer pass: a Debug build (the asserts run) with AddressSanitizer and
# UndefinedBehaviorSanitizer, and every test on it. Any report fails the run: a leak, a bad
# access or undefined behaviour stops the process that has it.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset asan -DCONFETTO_WERROR="${CONFETTO_WERROR:-OFF}" >/dev/null
cmake --build --preset asan
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# Leaks inside system libraries we do not own (see the file).
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
# Mesa's shader disk cache writes from a thread of its own as a process ends; LeakSanitizer's
# stop of every thread at exit then crashed now and then, depending on what the cache held.
export MESA_SHADER_CACHE_DISABLE=true
ctest --preset asan
