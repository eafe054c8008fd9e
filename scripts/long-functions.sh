#!/usr/bin/env bash
# The engine keeps its functions short: none over 120 lines. RenderSystem.cpp stays listed
# until its camera pass is split; drop the --allow then.
set -euo pipefail
cd "$(dirname "$0")/.."
exec python3 scripts/long-functions.py --max 120 --allow engine/render/RenderSystem.cpp engine "$@"
