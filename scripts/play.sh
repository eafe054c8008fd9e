#!/usr/bin/env bash
# Installs what is missing, builds and starts the game; extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target confetto
exec ./build/bin/confetto "$@"
