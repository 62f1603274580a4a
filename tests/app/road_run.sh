#!/bin/sh
# The road played three times from the start scene: three summaries, each game through the menu,
# and the menu after them shows the best of the three heights. Usage: road_run.sh HOUSESTACK DIR
set -eu
exe=$1
dir=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
rm -rf "$dir"
mkdir -p "$dir"
"$exe" --headless --autoplay --autoplay-games 3 --seed 11 --data-dir "$dir/data" --log-level warning >"$dir/out" 2>"$dir/err" ||
  fail "the run exited with $?"
[ "$(grep -c '^summary ' "$dir/out")" -eq 3 ] || fail "not three summaries: $(cat "$dir/out")"
best=$(sed -n 's/^summary .* height_m=\([0-9.]*\) .*/\1/p' "$dir/out" | sort -g | tail -n 1)
shown=$(sed -n 's/^menu record="吉尼斯纪录:  \([0-9.]*\)m" games=3 .*/\1/p' "$dir/out")
[ -n "$shown" ] || fail "no menu line after three games: $(tail -n 3 "$dir/out")"
[ "$shown" = "$best" ] || fail "the menu shows $shown, the best game made $best"
[ "$(grep -c '实际场景加载完成' "$dir/err")" -ge 7 ] || fail "not every scene change went through the loading screen"
echo "road: three games, the menu shows the best, $best m"
