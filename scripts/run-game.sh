#!/usr/bin/env bash
# Runs the game binary with the given arguments: scripts/run-game.sh BINARY [ARGS...]
# Without a display it says how to run anyway instead of failing obscurely; it never starts a
# virtual display on its own.
set -u
if [ $# -lt 1 ]; then
    echo "usage: $0 BINARY [ARGS...]" >&2
    exit 2
fi
bin=$1
shift
if [ ! -x "$bin" ]; then
    echo "run-game: $bin is not built (run: make build)" >&2
    exit 2
fi
headless=0
for a in "$@"; do
    case "$a" in --headless|--help|--version) headless=1 ;; esac
done
if [ $headless -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    if command -v xvfb-run > /dev/null 2>&1; then
        echo "run-game: no display; try: xvfb-run -s '-screen 0 1080x1920x24' $bin $* -- or add: --headless --frames 120 --screenshot out.png" >&2
    else
        echo "run-game: no display; try: $bin --headless --frames 120 --screenshot out.png $*" >&2
    fi
    exit 2
fi
exec "$bin" "$@"
