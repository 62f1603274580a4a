#!/usr/bin/env bash
# Runs the game binary with the given arguments: scripts/run-game.sh BINARY [ARGS...]
# Without a display it prints commands that run the game anyway, ready to paste, and exits with
# status 3; it never starts a virtual display on its own.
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

# A display is there when DISPLAY names an X server that answers, or Wayland is set.
why=""
if [ -n "${WAYLAND_DISPLAY:-}" ]; then
    :
elif [ -z "${DISPLAY:-}" ]; then
    why="neither DISPLAY nor WAYLAND_DISPLAY is set"
elif command -v xdpyinfo > /dev/null 2>&1 && ! xdpyinfo > /dev/null 2>&1; then
    why="no X server answers on DISPLAY=$DISPLAY"
fi

if [ $headless -eq 0 ] && [ -n "$why" ]; then
    # Absolute, quoted paths so the lines work pasted anywhere.
    abs=$(cd "$(dirname "$bin")" && pwd)/$(basename "$bin")
    q() { printf '%q' "$1"; }
    args=""
    for a in "$@"; do args="$args $(q "$a")"; done
    shot=${TMPDIR:-/tmp}/housestack.png
    echo "run-game: no display ($why), so no window can open. Either of these runs the game:"
    echo
    echo "  # headless: the bot plays 10 seconds and the last frame is saved"
    echo "  $(q "$abs")$args --headless --autoplay --frames 600 --screenshot $(q "$shot")"
    echo
    echo "  # in a window on a virtual display (nothing shows; see README, Looking at it without a screen)"
    echo "  xvfb-run -a -s '-screen 0 1080x1920x24' $(q "$abs")$args"
    if ! command -v xvfb-run > /dev/null 2>&1; then
        echo "  (xvfb-run is in the Debian package xvfb: make deps installs it)"
    fi
    exit 3
fi
exec "$bin" "$@"
