#!/bin/sh
# signal_run.sh SIGNAL RC SHOT COMMAND...: starts the autoplay run COMMAND, waits until it has
# printed its first landing line (so it is playing, not starting up), sends SIGNAL (TERM, INT),
# and passes only when the run exits with RC, says it was stopped by SIG<SIGNAL>, prints a
# summary line ending as "interrupted", and leaves the PNG screenshot SHOT.
sig=$1; want_rc=$2; shot=$3; shift 3
out=$(mktemp); trap 'rm -f "$out"' EXIT
rm -f "$shot"
"$@" > "$out" 2>&1 &
pid=$!
i=0
until grep -q '^landing n=1 ' "$out"; do
    i=$((i + 1))
    if [ $i -gt 1200 ] || ! kill -0 $pid 2>/dev/null; then
        cat "$out"
        echo "signal_run: the run never started playing" >&2
        kill -KILL $pid 2>/dev/null
        exit 1
    fi
    sleep 0.05
done
kill -s "$sig" $pid
wait $pid; rc=$?
cat "$out"
fail() { echo "signal_run: $*" >&2; exit 1; }
[ "$rc" -eq "$want_rc" ] || fail "exit code $rc, expected $want_rc"
grep -Eq "^summary houses=[0-9]+ .* ended=interrupted frames=[1-9][0-9]* sim_s=" "$out" || fail "no summary ending as interrupted"
grep -q "^housestack: stopped by SIG$sig after [0-9]* frames" "$out" || fail "no line saying SIG$sig stopped it"
[ "$(head -c 4 "$shot" 2>/dev/null | tail -c 3)" = "PNG" ] || fail "no screenshot at $shot"
exit 0
