#!/bin/sh
# expect_run.sh RC REGEX COMMAND...: runs COMMAND, shows what it printed, and passes only when it
# exits with RC and its output (stdout and stderr) matches the extended regex REGEX ('' = any).
want_rc=$1; regex=$2; shift 2
out=$("$@" 2>&1); rc=$?
printf '%s\n' "$out"
if [ "$rc" -ne "$want_rc" ]; then
    echo "expect_run: exit code $rc, expected $want_rc" >&2
    exit 1
fi
if [ -n "$regex" ] && ! printf '%s\n' "$out" | grep -Eq -- "$regex"; then
    echo "expect_run: no line matches: $regex" >&2
    exit 1
fi
exit 0
