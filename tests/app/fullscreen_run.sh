#!/bin/sh
# fullscreen_run.sh HOUSESTACK DIR: the game in a window on a bare X server (Xvfb, no window
# manager), F11 pressed for real. Passes when full screen covers the display with the game drawn
# in it and a click there drops a house, and a second F11 gives the window its size back.
# Skipped (77) without Xvfb, xdotool, xwd or ImageMagick.
exe=$1; dir=$2
for tool in Xvfb xdotool xwd convert; do
    command -v "$tool" >/dev/null 2>&1 || { echo "fullscreen_run: no $tool, skipped"; exit 77; }
done
rm -rf "$dir"; mkdir -p "$dir"
xpid=; gpid=
cleanup() {
    [ -n "$gpid" ] && kill "$gpid" 2>/dev/null
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
    wait 2>/dev/null
}
trap cleanup EXIT
fail() { echo "fullscreen_run: $*" >&2; cat "$dir/out" >&2 2>/dev/null; exit 1; }

# A display number of its own, so that runs side by side do not meet.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" >/dev/null 2>&1 &
xpid=$!
i=0
until [ -s "$dir/display" ]; do
    i=$((i + 1)); [ $i -gt 100 ] && fail "Xvfb did not start"
    sleep 0.05
done
DISPLAY=:$(cat "$dir/display"); export DISPLAY
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

"$exe" --scene GameScene --window 360x640 --mute --report --log-level warning --data-dir "$dir/data" >"$dir/out" 2>&1 &
gpid=$!
geometry() { xdotool getwindowgeometry --shell "$wid" | sed -n 's/^\(WIDTH\|HEIGHT\)=//p' | tr '\n' 'x' | sed 's/x$//'; }
i=0
until wid=$(xdotool search --pid "$gpid" 2>/dev/null | head -n 1) && [ -n "$wid" ] && grep -q '^game start' "$dir/out"; do
    i=$((i + 1)); [ $i -gt 200 ] && fail "the game's window never came up"
    kill -0 "$gpid" 2>/dev/null || fail "the game stopped"
    sleep 0.05
done
[ "$(geometry)" = "360x640" ] || fail "the window starts at $(geometry)"

xdotool key --window "$wid" F11
sleep 1.5
[ "$(geometry)" = "1280x1024" ] || fail "after F11 the window is $(geometry), not the display's 1280x1024"
# The middle of the screen shows the sky, not black.
xwd -root -silent | convert xwd:- "$dir/full.png" || fail "no screen grab"
mean=$(convert "$dir/full.png" -crop 400x300+440+250 +repage -format "%[fx:mean]" info:)
awk "BEGIN { exit !($mean > 0.3) }" || fail "the middle of the full screen is dark (mean $mean): the game is not drawn there"
# A click on the field there drops the hanging house.
xdotool mousemove 640 700 click 1
i=0
until grep -q '^landing n=1 ' "$dir/out"; do
    i=$((i + 1)); [ $i -gt 100 ] && fail "a click in full screen dropped no house"
    sleep 0.05
done

xdotool key --window "$wid" F11
sleep 1.5
[ "$(geometry)" = "360x640" ] || fail "after the second F11 the window is $(geometry), not 360x640"
kill -0 "$gpid" 2>/dev/null || fail "the game stopped"
echo "fullscreen: F11 on a bare X server covers the display, takes clicks and gives the window back"
exit 0
