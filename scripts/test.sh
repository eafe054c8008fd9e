#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset default -DCONFETTO_WERROR="${CONFETTO_WERROR:-OFF}" >/dev/null
cmake --build --preset default
ctest --preset default
