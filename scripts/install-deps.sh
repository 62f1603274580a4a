#!/usr/bin/env bash
# Installs the Debian packages Housestack needs to build, test and run.
# Idempotent: only packages that are missing are installed.
set -euo pipefail

PACKAGES=(
  build-essential g++ cmake make pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
  libfontconfig-dev fonts-wqy-microhei
  # The game's own font, cut from fonts-wqy-microhei at build time (cmake/cut_font.py): python3
  # runs the cut, fonttools' pyftsubset does it.
  python3 fonttools
  libbox2d-dev nlohmann-json3-dev
  libssl-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # make fuzz: the loaders' libFuzzer targets are built with clang and its fuzzer runtime.
  clang libclang-rt-14-dev
  # make format-check and make tidy (CI runs both): the layout and the fault checks.
  clang-format clang-tidy
  xvfb xauth x11-utils xdg-utils
  # Looking at the game in a virtual display: screen grabs (xwd), PNG conversion, scripted clicks.
  x11-apps imagemagick xdotool
  # Timing whole runs of the program (the start-up figure in the README).
  hyperfine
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
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "install-deps: missing packages (${missing[*]}) and not root, no sudo; install them by hand" >&2
    exit 1
  fi
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
echo "install-deps: done"
