#!/usr/bin/env bash
# Builds Housestack for the browser (WebAssembly through Debian's emscripten package).
#
#   scripts/build-web.sh [build-dir]     (default: build-web; `make web` calls it)
#
# Emscripten's own ports of SDL and friends are fetched from the net on first use and its cache
# is read-only here, so the libraries come from Debian's source packages instead: fetched and
# built once into $HS_WEB_CACHE (default ~/.cache/housestack-web), outside the source tree.
# The font is cut from the installed font package into the build, never into git.
# Prints the folder to serve at the end.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build-web}
case $BUILD in /*) ;; *) BUILD=$ROOT/$BUILD ;; esac
CACHE=${HS_WEB_CACHE:-$HOME/.cache/housestack-web}
SRC=$CACHE/src
LIBBUILD=$CACHE/build
PREFIX=$CACHE/prefix
JOBS=${JOBS:-$(nproc)}
FONT=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc

log() { echo "build-web: $*"; }

# --- tools -----------------------------------------------------------------------------------
need=()
# chromium: the browser test of the suite plays the page in it (tests/web).
# fonttools: the page's font is cut down to the characters the game's texts use.
# brotli: the page's large files get compressed copies; g++ paints the page's icons.
for p in emscripten dpkg-dev cmake make nlohmann-json3-dev fonts-wqy-microhei fonttools chromium brotli g++; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
if [ ${#need[@]} -gt 0 ]; then
  log "installing ${need[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}"
fi
# apt-get source needs deb-src lines; they go in a file of their own, for the suites already used.
SRCLIST=/etc/apt/sources.list.d/housestack-src.sources
if ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  log "adding deb-src entries in $SRCLIST"
  $SUDO tee "$SRCLIST" >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  $SUDO apt-get update -qq
fi
# The Node.js on PATH may not be Debian's, which would miss the JavaScript modules emscripten's
# optimiser loads from Debian's node folder.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# --- library sources -------------------------------------------------------------------------
mkdir -p "$SRC" "$LIBBUILD" "$PREFIX"
# fetch <debian source package> <folder the upstream tarball unpacks to (glob)>
fetch() {
  local pkg=$1 pattern=$2
  local dir
  dir=$(cd "$SRC" && ls -d $pattern 2>/dev/null | head -1 || true)
  if [ -z "$dir" ]; then
    log "fetching the source of $pkg" >&2  # stdout is the folder's name
    (cd "$SRC" && apt-get source -qq --download-only "$pkg" >/dev/null 2>&1 || true
     tarball=$(ls ${pkg}_*.orig.tar.* 2>/dev/null | grep -v '\.asc$' | grep -v -- '-ft2' | head -1)
     [ -n "$tarball" ] || { echo "build-web: apt-get source $pkg gave no tarball" >&2; exit 1; }
     tar xf "$tarball")
    dir=$(cd "$SRC" && ls -d $pattern | head -1)
  fi
  echo "$SRC/$dir"
}

# cmake_lib <name> <source> [cmake args...]: configure, build and install into the prefix once.
cmake_lib() {
  local name=$1 src=$2; shift 2
  if [ -f "$PREFIX/.done-$name" ]; then return; fi
  log "building $name"
  local t0=$SECONDS
  emcmake cmake -S "$src" -B "$LIBBUILD/$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$LIBBUILD/$name.log" 2>&1 ||
    { tail -30 "$LIBBUILD/$name.log"; exit 1; }
  { cmake --build "$LIBBUILD/$name" -j "$JOBS" && cmake --install "$LIBBUILD/$name"; } \
    >>"$LIBBUILD/$name.log" 2>&1 || { tail -30 "$LIBBUILD/$name.log"; exit 1; }
  touch "$PREFIX/.done-$name"
  log "$name built in $((SECONDS - t0)) s"
}

T_LIBS=$SECONDS
SDL_SRC=$(fetch libsdl2 'SDL2-2.*')
FT_SRC=$(fetch freetype 'freetype-2.*')
TTF_SRC=$(fetch libsdl2-ttf 'SDL2_ttf-2.*')
IMG_SRC=$(fetch libsdl2-image 'SDL2_image-2.*')
B2_SRC=$(fetch box2d 'box2d-2.*')
SSL_SRC=$(fetch openssl 'openssl-3.*')

build_libcrypto() {
  # libcrypto alone: no assembler, threads, sockets, engines or shared objects in the browser.
  if [ -f "$PREFIX/.done-libcrypto" ]; then return; fi
  log "building libcrypto"
  local t0=$SECONDS
  rm -rf "$LIBBUILD/openssl" && cp -a "$SSL_SRC" "$LIBBUILD/openssl"
  (cd "$LIBBUILD/openssl" &&
   ./Configure linux-generic32 no-asm no-threads no-shared no-dso no-engine no-sock \
     no-afalgeng no-async no-ui-console no-tests no-module no-secure-memory \
     --prefix="$PREFIX" --openssldir="$PREFIX/ssl" CC=emcc AR=emar RANLIB=emranlib &&
   make -j "$JOBS" CROSS_COMPILE= build_generated &&
   make -j "$JOBS" CROSS_COMPILE= libcrypto.a) >"$LIBBUILD/openssl.log" 2>&1 ||
    { tail -30 "$LIBBUILD/openssl.log"; exit 1; }
  mkdir -p "$PREFIX/include" "$PREFIX/lib"
  cp -r "$LIBBUILD/openssl/include/openssl" "$PREFIX/include/"
  cp "$LIBBUILD/openssl/libcrypto.a" "$PREFIX/lib/"
  touch "$PREFIX/.done-libcrypto"
  log "libcrypto built in $((SECONDS - t0)) s"
}

# The four independent libraries at once (their configure steps are slow: every check runs
# the browser compiler), then the two that stand on SDL2 and FreeType.
pids=()
cmake_lib sdl2 "$SDL_SRC" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF & pids+=($!)
cmake_lib freetype "$FT_SRC" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON & pids+=($!)
cmake_lib box2d "$B2_SRC" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
  -DBOX2D_BUILD_DOCS=OFF & pids+=($!)
build_libcrypto & pids+=($!)
failed=0
for p in "${pids[@]}"; do wait "$p" || failed=1; done
[ $failed -eq 0 ] || { echo "build-web: a library failed to build (logs in $LIBBUILD)" >&2; exit 1; }

pids=()
cmake_lib sdl2_ttf "$TTF_SRC" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
  -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" -DFREETYPE_INCLUDE_DIRS="$PREFIX/include/freetype2" \
  -DFREETYPE_LIBRARY="$PREFIX/lib/libfreetype.a" & pids+=($!)
# Pictures are only written (PNG screenshots): the built-in stb and miniz code does, no libpng.
cmake_lib sdl2_image "$IMG_SRC" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_PNG=ON \
  -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" & pids+=($!)
for p in "${pids[@]}"; do wait "$p" || failed=1; done
[ $failed -eq 0 ] || { echo "build-web: a library failed to build (logs in $LIBBUILD)" >&2; exit 1; }

# nlohmann::json is header-only: the installed headers are copied, so no host include folder
# ever reaches the browser compiler.
if [ ! -f "$PREFIX/include/nlohmann/json.hpp" ]; then
  mkdir -p "$PREFIX/include" && cp -r /usr/include/nlohmann "$PREFIX/include/"
fi
log "libraries ready in $PREFIX ($((SECONDS - T_LIBS)) s)"

if [ "${HS_WEB_LIBS_ONLY:-0}" = 1 ]; then exit 0; fi

# --- the game --------------------------------------------------------------------------------
[ -f "$FONT" ] || { echo "build-web: font $FONT missing (fonts-wqy-microhei)" >&2; exit 1; }
T_GAME=$SECONDS
# The font, cut to what the game can show (cmake/cut_font.py, the cut the desktop build falls
# back to): every character written in its sources and configuration, printable ASCII, and the
# punctuation and full-width forms of Chinese text. The whole font is 2.3 MB of a 3.5 MB
# download; the cut one is written again only when the characters change.
python3 "$ROOT/cmake/cut_font.py" "$ROOT" "$FONT" "$BUILD/font"
# The icons of the page's manifest, painted from the game's emblem by the game's own drawing code
# with this machine's compiler (a few seconds; again only when that code changes).
ICON_SRC=("$ROOT/web/paint_icons.cpp" "$ROOT/assets/logo_art.cpp" "$ROOT/assets/crane_art.cpp" "$ROOT/assets/raster.cpp"
          "$ROOT/engine/render/texture.cpp" "$ROOT/engine/core/math.cpp")
ICON_DEPS=("${ICON_SRC[@]}" "$ROOT/assets/raster.h" "$ROOT/assets/art_parts.h" "$ROOT/engine/core/math.h")
mkdir -p "$BUILD/icons"
stale=0
[ -f "$BUILD/icons/icon-512.pam" ] || stale=1
for f in "${ICON_DEPS[@]}"; do if [ "$f" -nt "$BUILD/icons/icon-512.pam" ]; then stale=1; fi; done
if [ $stale = 1 ]; then
  log "painting the page's icons"
  c++ -std=c++20 -O2 -I"$ROOT" "${ICON_SRC[@]}" -o "$BUILD/icons/paint_icons"
  "$BUILD/icons/paint_icons" "$BUILD/icons"
fi
emcmake cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DHS_WEB=ON \
  -DHS_WEB_PREFIX="$PREFIX" -DHS_WEB_FONT="$BUILD/font/housestack.ttf" -DHS_WEB_ICONS="$BUILD/icons" \
  -DHS_BUILD_TESTS=OFF -DHS_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target web_page
log "game built in $((SECONDS - T_GAME)) s"
log "serve it: python3 scripts/serve-web.py $BUILD/web   (http://127.0.0.1:8000/; --bind 0.0.0.0 for a phone on the network)"
