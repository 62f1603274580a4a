#!/bin/sh
# The best height as a player keeps it: a headless game saves it in DIR/Save/SettingData.json, a
# second, shorter game leaves it standing, and a damaged settings file is kept aside while a
# normal game is played. Usage: saves_survive_run.sh HOUSESTACK DIR
set -eu
exe=$1
dir=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
rm -rf "$dir"
mkdir -p "$dir"
data="$dir/data"
settings="$data/Save/SettingData.json"

"$exe" --headless --autoplay --scene GameScene --seed 3 --data-dir "$data" --log-level warning >"$dir/first.out" 2>"$dir/first.err" ||
  fail "first game exited with $?"
best=$(sed -n 's/.* height_m=\([0-9.]*\) .*/\1/p' "$dir/first.out")
[ -n "$best" ] || fail "no summary line"
[ -f "$data/Save/FileData.json" ] || fail "no save list"
[ "$(cat "$data/Save/FileData.json")" = "[]" ] || fail "save list is not an empty array"
members=$(grep -c '^    "' "$settings")
[ "$members" -eq 8 ] || fail "SettingData.json has $members members"
order=$(sed -n 's/^    "\([^"]*\)".*/\1/p' "$settings" | tr '\n' ' ')
[ "$order" = "显示Log MainVolume MusicVolume SFXVolume UIVolume 音乐静音 音效静音 最高记录 " ] || fail "member order: $order"
stored=$(sed -n 's/^    "最高记录": \([0-9.]*\)$/\1/p' "$settings")
# The summary writes a whole height without its ".0"; the record keeps a number either way.
awk -v a="$stored" -v b="$best" 'BEGIN { exit !(a != "" && a + 0 == b + 0) }' ||
  fail "最高记录 is not $best: $(cat "$settings")"

cp "$settings" "$dir/kept.json"
"$exe" --headless --autoplay --scene GameScene --seed 3 --max-houses 2 --data-dir "$data" --log-level warning >"$dir/second.out" 2>&1 ||
  fail "second game exited with $?"
cmp -s "$settings" "$dir/kept.json" || fail "a shorter game changed the record: $(cat "$settings")"

printf '{"显示Log": true, "最高记录": 12' >"$settings"
"$exe" --headless --autoplay --scene GameScene --seed 3 --max-houses 3 --data-dir "$data" --log-level warning >"$dir/third.out" 2>"$dir/third.err" ||
  fail "a game with a damaged settings file exited with $?"
grep -q "summary houses=3 " "$dir/third.out" || fail "no normal game after the damaged file"
grep -q "SettingData.json 加载存档时出错: " "$dir/third.err" || fail "no error about the damaged file: $(cat "$dir/third.err")"
copy=$(ls "$data/Save/" | grep '^SettingData.json.damaged-' | head -n 1)
[ -n "$copy" ] || fail "the damaged file was not kept"
[ "$(cat "$data/Save/$copy")" = '{"显示Log": true, "最高记录": 12' ] || fail "the kept copy differs"

rm -rf "$dir/nowhere"
printf 'x' >"$dir/nowhere"
"$exe" --headless --autoplay --scene GameScene --seed 3 --max-houses 2 --data-dir "$dir/nowhere/sub" --log-level warning >"$dir/fourth.out" 2>"$dir/fourth.err" ||
  fail "a game without a writable data folder exited with $?"
[ "$(grep -c 'Saving is off' "$dir/fourth.err")" -eq 1 ] || fail "saving off not said exactly once: $(cat "$dir/fourth.err")"
echo "saves survive: best $best kept, damaged file kept as $copy"
