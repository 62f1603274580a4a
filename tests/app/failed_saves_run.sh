#!/bin/sh
# Saves that cannot be written, played headless: the settings file's name is taken by a folder,
# so every save of the best height fails. The game plays on, the failure is said once, the
# summary counts the failed saves and the run ends with status 1. Usage: failed_saves_run.sh
# HOUSESTACK DIR
set -u
exe=$1
dir=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
rm -rf "$dir"
mkdir -p "$dir/data/Save/SettingData.json"
"$exe" --headless --autoplay --scene GameScene --seed 3 --max-houses 6 --data-dir "$dir/data" --log-level warning \
  >"$dir/out" 2>"$dir/err"
rc=$?
cat "$dir/out" "$dir/err"
[ "$rc" -eq 1 ] || fail "exit status $rc, expected 1"
n=$(sed -n 's/^summary houses=6 .* failed_saves=\([0-9]*\)$/\1/p' "$dir/out")
[ -n "$n" ] && [ "$n" -ge 2 ] || fail "the summary does not count the failed saves"
[ "$(grep -v '^housestack:' "$dir/err" | grep -c 'SettingData was not saved')" -eq 1 ] || fail "the failure is not said exactly once"
grep -q "^housestack: $n saves failed; the first: SettingData was not saved" "$dir/err" || fail "no closing line"
[ -d "$dir/data/Save/SettingData.json" ] || fail "the folder in the way was replaced"
echo "failed saves: $n counted, said once, status 1"
