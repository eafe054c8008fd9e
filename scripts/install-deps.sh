#!/usr/bin/env bash
# The one list of every Debian package the project builds, runs or tests with.
# Idempotent: installs only what is missing, and refreshes the package lists only then.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri
  libglm-dev libbullet-dev libopenal-dev libsndfile1-dev libfluidsynth-dev timgm6mb-soundfont
  libfreetype-dev fonts-comfortaa fonts-dejavu-core
  libstb-dev libsqlite3-dev nlohmann-json3-dev
  libspdlog-dev libfmt-dev libcli11-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth
  clang-format ccache   # the CI format check; rebuilds that share one compiler cache
  clang libclang-rt-14-dev   # scripts/fuzz.sh: libFuzzer targets
  time   # bench/startup.sh: CPU time of a run
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#PACKAGES[@]} packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
