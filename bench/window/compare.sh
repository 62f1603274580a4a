#!/usr/bin/env bash
# The game's CPU in a window against the floor program's, side by side: each round plays the
# game (the bot, GameScene, phone mode) and then runs the floor program at the game's window
# size and frame rate, both under one Xvfb server, and the medians of the rounds are compared.
#   bench/window/compare.sh [BUILD_DIR] [ROUNDS] [FRAMES]
# CPU is read from /proc over a window of steady play (start-up and loading left out) and
# given in percent of one core. Needs xvfb-run. Prints one line per round and a summary line.
set -euo pipefail
build=${1:-build}
rounds=${2:-5}
frames=${3:-1200}
game=$build/app/housestack
floor=$build/bench/floor_program
for f in "$game" "$floor"; do
  [ -x "$f" ] || { echo "compare.sh: $f is missing: build first (make build)" >&2; exit 2; }
done
command -v xvfb-run > /dev/null || { echo "compare.sh: xvfb-run is missing (apt-get install xvfb)" >&2; exit 2; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# The game's start size on a 1280×1024 screen (90 % of its height, the design's 9:16).
size=518x922
# CPU of a process over a window of its run, in percent of one core: from /proc, between
# `skip` seconds after its start (start-up and loading left out) and `skip + span`.
window_cpu() {
  local skip=$1 span=$2; shift 2
  "$@" > "$data/out" 2>&1 &
  local pid=$!
  sleep "$skip"
  local t0 c0 t1 c1 tck
  tck=$(getconf CLK_TCK)
  read -r c0 < <(awk '{print $14 + $15}' "/proc/$pid/stat" 2>/dev/null || echo x)
  t0=$(date +%s.%N)
  sleep "$span"
  read -r c1 < <(awk '{print $14 + $15}' "/proc/$pid/stat" 2>/dev/null || echo x)
  t1=$(date +%s.%N)
  wait "$pid" || true
  [ "$c0" != x ] && [ "$c1" != x ] || { echo "compare.sh: the run ended before its window was measured" >&2; cat "$data/out" >&2; exit 1; }
  awk -v a="$c0" -v b="$c1" -v t="$tck" -v s="$t0" -v e="$t1" 'BEGIN {printf "%.1f", 100 * (b - a) / t / (e - s)}'
}
inner() {
  # One program under its own Xvfb server; prints its windowed CPU.
  xvfb-run -a -s "-screen 0 1280x1024x24" bash -c "$(declare -f window_cpu); data='$data'; window_cpu $skip $span $*"
}
skip=5
span=$(awk -v f="$frames" -v s="$skip" 'BEGIN {printf "%d", f / 60 - s - 2}')
[ "$span" -ge 3 ] || { echo "compare.sh: FRAMES too few for a measured window (at least $(( (skip + 5) * 60 )))" >&2; exit 2; }
games=() floors=()
for ((i = 1; i <= rounds; i++)); do
  g=$(inner "$game" --autoplay --scene GameScene --frames "$frames" --data-dir "$data" --log-level error)
  houses=$(grep -o 'houses=[0-9]*' "$data/out" | tail -1 | cut -d= -f2 || true)
  [ "${houses:-0}" -gt 0 ] || { echo "compare.sh: the game landed no house:" >&2; cat "$data/out" >&2; exit 1; }
  f=$(inner "$floor" --window "$size" --frames "$frames" --fps 60)
  grep -q '^floor frames=' "$data/out" || { echo "compare.sh: the floor program did not run:" >&2; cat "$data/out" >&2; exit 1; }
  echo "round $i: game ${g}% (houses=$houses), floor ${f}%"
  games+=("$g") floors+=("$f")
done
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
mg=$(median "${games[@]}") mf=$(median "${floors[@]}")
echo "summary game_cpu_percent=$mg floor_cpu_percent=$mf ratio=$(awk -v g="$mg" -v f="$mf" 'BEGIN {printf "%.2f", g / f}') rounds=$rounds window_s=$span size=$size load=\"$(cut -d' ' -f1-3 /proc/loadavg)\" cores=$(nproc)"
