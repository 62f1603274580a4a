#!/bin/sh
# The levels as a player meets them across runs of the program: a seed gives a windy level the
# same game every time (and its wind changes where the houses land), clearing level 1 opens
# level 2 for the next start, the menu's grid shows it, and a damaged progress file is set aside
# so that the grid starts again from level 1 with a message (level 2 is then locked).
# Usage: levels_run.sh HOUSESTACK DIR
set -eu
exe=$1
dir=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
rm -rf "$dir"
mkdir -p "$dir"
data="$dir/data"
progress="$data/Save/Progress.json"
landings() { grep '^landing\|^perfect' "$1"; }

for i in 1 2; do
  "$exe" --headless --autoplay --scene GameScene --level 20 --seed 4 --max-houses 6 --data-dir "$dir/wind$i" \
    --log-level error >"$dir/wind$i.out" 2>/dev/null || fail "level 20 exited with $?"
done
grep -q "summary .* level=20 " "$dir/wind1.out" || fail "level 20 was not played: $(tail -n 1 "$dir/wind1.out")"
landings "$dir/wind1.out" >"$dir/wind1.lines"
landings "$dir/wind2.out" >"$dir/wind2.lines"
cmp -s "$dir/wind1.lines" "$dir/wind2.lines" || fail "the same seed gave another windy game"
calm="$dir/calm.json"
sed '/"关卡": 20,/s/"风力": [0-9.]*, "阵风": [0-9.]*/"风力": 0, "阵风": 0/' "$(dirname "$0")/../../game/LevelTable.json" >"$calm"
"$exe" --headless --autoplay --scene GameScene --level 20 --seed 4 --max-houses 6 --levels "$calm" --data-dir "$dir/calm" \
  --log-level error >"$dir/calm.out" 2>/dev/null || fail "the calm table exited with $?"
landings "$dir/calm.out" >"$dir/calm.lines"
cmp -s "$dir/wind1.lines" "$dir/calm.lines" && fail "the wind changed no landing"

"$exe" --headless --autoplay --level 2 --seed 2 --data-dir "$data" --log-level warning >"$dir/locked.out" 2>&1 &&
  fail "a locked level was played"
grep -q "autoplay: level 2 is locked in these saves" "$dir/locked.out" || fail "no word of the lock: $(cat "$dir/locked.out")"
"$exe" --headless --autoplay --level 1 --seed 2 --data-dir "$data" --log-level warning >"$dir/one.out" 2>&1 ||
  fail "level 1 from the menu exited with $?"
grep -q "summary .* level=1 cleared=1 stars=[1-3] " "$dir/one.out" || fail "level 1 not cleared: $(grep summary "$dir/one.out")"
grep -q '"已通过": true' "$progress" || fail "the clear is not in the progress file: $(cat "$progress")"
"$exe" --headless --autoplay --level 2 --seed 2 --max-houses 3 --data-dir "$data" --log-level warning >"$dir/two.out" 2>&1 ||
  fail "level 2 after a restart exited with $?"
grep -q "summary houses=3 .* level=2 " "$dir/two.out" || fail "level 2 was not played after the restart"

printf '{"版本": 1, "关卡": [{"关卡": 1, "已通' >"$progress"
"$exe" --headless --autoplay --level 2 --seed 2 --data-dir "$data" --log-level warning >"$dir/damaged.out" 2>&1 &&
  fail "level 2 was played from a damaged progress file"
grep -q "Progress.json .*kept as .*Progress.json.damaged-" "$dir/damaged.out" &&
  grep -q "关卡进度: .*Progress.json could not be read and was set aside; the levels start again from level 1" "$dir/damaged.out" ||
  fail "no warning about the damaged file: $(cat "$dir/damaged.out")"
copy=$(ls "$data/Save/" | grep '^Progress.json.damaged-' | head -n 1)
[ -n "$copy" ] || fail "the damaged file was not kept"
[ "$(cat "$data/Save/$copy")" = '{"版本": 1, "关卡": [{"关卡": 1, "已通' ] || fail "the kept copy differs"
echo "levels: windy games repeat, level 1 opens level 2 across a restart, damage kept as $copy"
