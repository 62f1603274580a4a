#!/bin/sh
# The game history as a player keeps it: each headless game that ends goes to DIR/Save/
# GameHistory.json with the height of its summary line, a game cut short (the bot's
# --max-houses) adds nothing, and a damaged history file is kept aside while the next game is
# played and recorded. Usage: history_run.sh HOUSESTACK DIR
set -eu
exe=$1
dir=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
rm -rf "$dir"
mkdir -p "$dir"
data="$dir/data"
history="$data/Save/GameHistory.json"
heights() { sed -n '/"最近"/,/"最佳"/s/.*"高度": \([0-9.]*\).*/\1/p' "$history" | awk '{ printf "%g ", $1 }'; }

"$exe" --headless --autoplay --scene GameScene --seed 3 --data-dir "$data" --log-level warning >"$dir/first.out" 2>&1 ||
  fail "first game exited with $?"
first=$(sed -n 's/.* height_m=\([0-9.]*\) .*/\1/p' "$dir/first.out")
[ -n "$first" ] || fail "no summary line"
[ -f "$history" ] || fail "no history file"
[ "$(heights)" = "$first " ] || fail "history holds '$(heights)', not $first"

"$exe" --headless --autoplay --scene GameScene --seed 4 --data-dir "$data" --log-level warning >"$dir/second.out" 2>&1 ||
  fail "second game exited with $?"
second=$(sed -n 's/.* height_m=\([0-9.]*\) .*/\1/p' "$dir/second.out")
[ "$(heights)" = "$second $first " ] || fail "history holds '$(heights)', not '$second $first'"

"$exe" --headless --autoplay --scene GameScene --seed 5 --max-houses 2 --data-dir "$data" --log-level warning >"$dir/third.out" 2>&1 ||
  fail "a short game exited with $?"
[ "$(heights)" = "$second $first " ] || fail "a game cut short was recorded: '$(heights)'"

printf '{"最近": [{"高度": 3' >"$history"
"$exe" --headless --autoplay --scene GameScene --seed 3 --data-dir "$data" --log-level warning >"$dir/fourth.out" 2>"$dir/fourth.err" ||
  fail "a game with a damaged history exited with $?"
grep -q "GameHistory.json 加载存档时出错: " "$dir/fourth.err" || fail "no error about the damaged file: $(cat "$dir/fourth.err")"
copy=$(ls "$data/Save/" | grep '^GameHistory.json.damaged-' | head -n 1)
[ -n "$copy" ] || fail "the damaged file was not kept"
[ "$(cat "$data/Save/$copy")" = '{"最近": [{"高度": 3' ] || fail "the kept copy differs"
[ "$(heights)" = "$first " ] || fail "after the damage the history holds '$(heights)', not '$first'"
echo "history kept: $first, then $second $first; damaged file kept as $copy"
