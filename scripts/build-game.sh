#!/usr/bin/env bash
# Builds the game program alone (no tests, no benchmarks): scripts/build-game.sh BUILD_DIR [JOBS]
# Shows what it compiles and any error as it goes, and one line when all was up to date.
set -uo pipefail
build=${1:?usage: build-game.sh BUILD_DIR [JOBS]}
jobs=${2:-$(nproc)}
# The targets that were already built say so one by one, and make names every folder it
# enters: noise here. awk exits 1 when it let nothing through.
cmake --build "$build" --target housestack -j "$jobs" 2>&1 |
    awk '/^\[ *[0-9]+%\] Built target / || /^Consolidate compiler generated dependencies/ ||
         /^g?make(\[[0-9]+\])?: (Entering|Leaving) directory/ { next }
         { print; fflush(); shown = 1 }
         END { exit shown ? 0 : 1 }'
status=("${PIPESTATUS[@]}")
if [ "${status[0]}" -ne 0 ]; then
    echo "build-game: the build failed (see above)" >&2
    exit "${status[0]}"
fi
[ "${status[1]}" -eq 0 ] || echo "build-game: $build/app/housestack is up to date"
exit 0
