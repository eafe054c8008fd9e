#!/usr/bin/env bash
# The engine keeps its functions short: none over 120 lines (see scripts/long-functions.py).
set -euo pipefail
cd "$(dirname "$0")/.."
exec python3 scripts/long-functions.py --max 120 engine "$@"
