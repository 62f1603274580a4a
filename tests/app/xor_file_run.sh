#!/bin/sh
# housestack --xor-file PATH: the file changes, keeps its size and its mode, and a second run
# restores it byte for byte; every size around a kilobyte, the empty file included.
set -u
prog=$1
dir=$2
rm -rf "$dir" && mkdir -p "$dir" || exit 1
for n in 0 1 1023 1024 1025 5000; do
    f=$dir/file_$n.bin
    head -c "$n" /dev/urandom > "$f.orig" || exit 1
    cp "$f.orig" "$f"
    chmod 600 "$f"
    out=$("$prog" --xor-file "$f" 2>&1) || { echo "size $n: first run failed: $out"; exit 1; }
    [ "$(wc -c < "$f")" -eq "$n" ] || { echo "size $n: size changed"; exit 1; }
    [ "$(stat -c %a "$f")" = 600 ] || { echo "size $n: mode 600 became $(stat -c %a "$f")"; exit 1; }
    if [ "$n" -gt 0 ] && cmp -s "$f" "$f.orig"; then echo "size $n: not scrambled"; exit 1; fi
    out=$("$prog" --xor-file "$f" 2>&1) || { echo "size $n: second run failed: $out"; exit 1; }
    cmp "$f" "$f.orig" || { echo "size $n: not restored"; exit 1; }
done
# Nothing but the files themselves is left in the folder.
[ "$(ls -A "$dir" | wc -l)" -eq 12 ] || { echo "stray files:"; ls -A "$dir"; exit 1; }
echo "xor-file: all sizes restored"
