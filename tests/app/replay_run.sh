#!/bin/sh
# Replays through the program: the committed replay plays back headless at 30, 60 and 144 frames
# a second with every landing matched; a game recorded here replays; a damaged replay, a bad
# link and an unwritable --record path each exit 2 with one line, and the saves stay as they
# were. Usage: replay_run.sh HOUSESTACK REPLAY DIR
set -eu
exe=$1
replay=$2
dir=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
rm -rf "$dir"
mkdir -p "$dir"

for fps in 30 60 144; do
  "$exe" --headless --fps "$fps" --replay "$replay" --data-dir "$dir/data" --log-level warning >"$dir/r$fps.out" 2>&1 ||
    fail "replay at $fps Hz exited with $?: $(cat "$dir/r$fps.out")"
  grep -q '^replay matched=yes landings=8 end=left steps=946 ' "$dir/r$fps.out" || fail "at $fps Hz: $(cat "$dir/r$fps.out")"
done
# A replay sets no record of its own.
settings="$dir/data/Save/SettingData.json"
[ ! -f "$settings" ] || grep -q '"最高记录": 0$' "$settings" || fail "a replay raised the best height: $(cat "$settings")"

"$exe" --headless --autoplay --scene GameScene --seed 11 --max-houses 4 --record "$dir/mine.json" \
  --data-dir "$dir/play" --log-level warning >"$dir/play.out" 2>&1 || fail "the recorded game exited with $?"
grep -q '"format": "housestack-replay"' "$dir/mine.json" || fail "no replay written: $(cat "$dir/mine.json")"
"$exe" --headless --fps 144 --replay "$dir/mine.json" --data-dir "$dir/play" --log-level warning >"$dir/mine.out" 2>&1 ||
  fail "the recorded game did not replay: $(cat "$dir/mine.out")"
grep -q '^replay matched=yes landings=4 ' "$dir/mine.out" || fail "$(cat "$dir/mine.out")"

# A windy level replays with its wind and its houses, and the watcher's progress stays as it was.
"$exe" --headless --autoplay --scene GameScene --level 12 --bot-error-ms 20 --seed 5 --max-houses 5 \
  --record "$dir/windy.json" --data-dir "$dir/windy" --log-level warning >"$dir/windy.out" 2>&1 ||
  fail "the windy game exited with $?"
grep -q '"level": 12' "$dir/windy.json" || fail "the windy replay lost its level: $(cat "$dir/windy.json")"
for fps in 30 144; do
  "$exe" --headless --fps "$fps" --replay "$dir/windy.json" --data-dir "$dir/watcher" --log-level warning \
    >"$dir/windy$fps.out" 2>&1 || fail "the windy replay at $fps Hz: $(cat "$dir/windy$fps.out")"
  grep -q '^replay matched=yes landings=5 ' "$dir/windy$fps.out" || fail "windy at $fps Hz: $(cat "$dir/windy$fps.out")"
done
[ ! -f "$dir/watcher/Save/Progress.json" ] || ! grep -q '"关卡": 12' "$dir/watcher/Save/Progress.json" ||
  fail "watching a replay counted for the level: $(cat "$dir/watcher/Save/Progress.json")"

# Bad input: status 2, one line, nothing written or changed.
cp -r "$dir/play" "$dir/before"
printf '{"format": "housestack-replay", "formatVersion": 1, "seed": "x"' >"$dir/damaged.json"
check_refused() {
  what=$1; expect=$2; shift 2
  status=0
  "$exe" --headless "$@" --data-dir "$dir/play" >"$dir/bad.out" 2>&1 || status=$?
  [ "$status" -eq 2 ] || fail "$what: exit $status: $(cat "$dir/bad.out")"
  grep -q "$expect" "$dir/bad.out" || fail "$what: $(cat "$dir/bad.out")"
  diff -r "$dir/before" "$dir/play" >/dev/null || fail "$what changed the saves"
}
check_refused "a damaged file" "housestack: --replay: .*damaged.json: the replay is not readable JSON" --replay "$dir/damaged.json"
check_refused "a missing file" "housestack: --replay: cannot open the replay $dir/none.json" --replay "$dir/none.json"
check_refused "a link without a game" "housestack: --replay: the link carries no game" --replay "https://example.invalid/?level=2"
check_refused "a changed code" "housestack: --replay: the challenge code is damaged" --replay "c=AQGA0KzzDgcFMC4xLjAEAD4AZgJ9AL4GYucBthOsAgVmbG9vcn2w9A"
check_refused "an unwritable --record" "housestack: --record: cannot write /nonexistent-hs/r.json" --autoplay --record /nonexistent-hs/r.json
echo "ok"
