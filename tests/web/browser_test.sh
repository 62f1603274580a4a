#!/bin/sh
# Runs browser_test.js on the browser build in $1 (output in $2), or says why it cannot and
# exits 77, which CTest reports as skipped.
web=$1 out=$2
here=$(dirname "$0")
if [ ! -f "$web/housestack.js" ] || [ ! -f "$web/housestack.wasm" ]; then
  echo "skipped: no browser build in $web (make web builds one)"
  exit 77
fi
if ! command -v chromium >/dev/null 2>&1; then
  echo "skipped: no chromium on PATH (make web installs Debian's chromium)"
  exit 77
fi
if ! node --experimental-websocket -e 'process.exit(typeof WebSocket === "function" ? 0 : 1)' 2>/dev/null; then
  echo "skipped: this Node.js has no WebSocket (20 or newer is needed)"
  exit 77
fi
echo "the browser build in $web, made $(date -r "$web/housestack.wasm" '+%Y-%m-%d %H:%M:%S')"
exec node --experimental-websocket "$here/browser_test.js" "$web" "$out"
