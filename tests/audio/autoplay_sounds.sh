#!/bin/sh
# autoplay_sounds.sh HOUSESTACK DATA_DIR: plays one headless game with the bot at the info log
# level and passes when the log shows, in this order, the game music starting, the music
# stopping at game over and the failure sound.
out=$("$1" --headless --autoplay --seed 3 --data-dir "$2" --log-level info 2>&1) || { printf '%s\n' "$out"; exit 1; }
at() { printf '%s\n' "$out" | grep -n -e "$1" | head -n 1 | cut -d: -f1; }
start=$(at '音乐开始: 游戏界面')
stop=$(at '停止播放音乐: 游戏界面')
fail=$(at '游戏失败音效: 失败')
printf 'music start: line %s, music stop: line %s, failure sound: line %s\n' "${start:-none}" "${stop:-none}" "${fail:-none}"
[ -n "$start" ] && [ -n "$stop" ] && [ -n "$fail" ] && [ "$start" -lt "$stop" ] && [ "$stop" -lt "$fail" ] || {
    printf '%s\n' "$out" | tail -n 20
    echo "autoplay_sounds: the game sounds are missing from the log or out of order" >&2
    exit 1
}
