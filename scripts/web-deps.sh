#!/usr/bin/env bash
# Builds every library the browser version links, for WebAssembly, from the Debian source
# packages of the libraries the desktop links, with Debian's emscripten. The results go to a
# cache folder keyed by the source versions and by this script, so a second run reuses them.
# Prints the folder (prefix with include/ and lib/). Needs scripts/web-install.sh first.
# The cache folder is $ZOLBAR_WEB_CACHE (scripts/web-env.sh).
#
# The machine's apt configuration is left alone: the source lists live in the cache, made from
# the machine's own Debian sources with deb-src types. Emscripten runs with a copy of its
# configuration whose cache folder is writable (Debian's is frozen); no "ports" are used.
#   ZOLBAR_COMPILE_JOBS  compilers at once (all cores by default)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/web-env.sh"
cache="$ZOLBAR_WEB_CACHE"
jobs="${ZOLBAR_COMPILE_JOBS:-$(nproc)}"
mkdir -p "$cache"
log() { echo "web-deps: $*" >&2; }

# --- emscripten with a writable cache ------------------------------------------------------
# Debian ships its system libraries prebuilt in its frozen cache; the copy starts from them, so
# only variants the game asks for that Debian lacks get built (once).
em="$cache/emscripten"
if [ ! -f "$EM_CONFIG" ]; then
  rm -rf "$em"
  mkdir -p "$em"
  cp -a /usr/share/emscripten/cache "$em/cache"
  # Emscripten's own SDL (its headers come before every other include folder, its package
  # file asks for the SDL port, which downloads) would stand in for the SDL built here.
  rm -rf "$em/cache/sysroot/include/SDL" "$em/cache/sysroot/lib/cmake/SDL2" \
    "$em/cache/sysroot/bin/sdl-config" "$em/cache/sysroot/bin/sdl2-config"*
  sed -e '/^FROZEN_CACHE/d' /usr/share/emscripten/.emscripten > "$em/config.tmp"
  printf "\nCACHE = '%s'\n" "$em/cache" >> "$em/config.tmp"
  mv "$em/config.tmp" "$EM_CONFIG"
fi

# --- the source packages, through a private apt state --------------------------------------
apt_dir="$cache/apt"
mkdir -p "$apt_dir/lists/partial"
. /etc/os-release
# One-line deb-src entries for the machine's own Debian sources of this release (both formats).
{
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^[[:space:]]*deb[[:space:]]\+/deb-src /p' /etc/apt/sources.list |
      grep -w -- "$VERSION_CODENAME[^ ]*" || true
  fi
  for f in /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]\+/deb-src /p' "$f" | grep -w -- "$VERSION_CODENAME[^ ]*" || true
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v code="$VERSION_CODENAME" '
      function flush(   n, s, i, m, u, j) {
        if (types ~ /(^| )deb( |$)/ && enabled != "no") {
          n = split(suites, s, " ")
          for (i = 1; i <= n; i++) if (index(s[i], code) == 1) {
            m = split(uris, u, " ")
            for (j = 1; j <= m; j++)
              print "deb-src" (key ? " [signed-by=" key "]" : "") " " u[j] " " s[i] " " comps
          }
        }
        types = suites = uris = comps = key = enabled = ""
      }
      /^[[:space:]]*$/ { flush(); next }
      /^[[:space:]]*#/ { next }
      { k = $1; sub(/:$/, "", k); $1 = ""; v = substr($0, 2) }
      k == "Types" { types = v } k == "Suites" { suites = v } k == "URIs" { uris = v }
      k == "Components" { comps = v } k == "Signed-By" { key = v } k == "Enabled" { enabled = v }
      END { flush() }' "$f"
  done
} | sort -u > "$apt_dir/sources.list.new"
if [ ! -s "$apt_dir/sources.list.new" ]; then
  log "no Debian sources for $VERSION_CODENAME in the machine's apt configuration"
  exit 1
fi
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=-"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
          -o "Debug::NoLocking=1")
# The private folders are ours, not apt's download user's.
[ "$(id -u)" -eq 0 ] && apt_opts+=(-o "APT::Sandbox::User=root")
mkdir -p "$apt_dir/cache/archives/partial"
# The lists are fetched again when the sources changed or are a day old.
if ! cmp -s "$apt_dir/sources.list.new" "$apt_dir/sources.list" ||
   [ -z "$(find "$apt_dir/lists" -maxdepth 1 -name '*Sources*' -mmin -1440 -print -quit)" ]; then
  mv "$apt_dir/sources.list.new" "$apt_dir/sources.list"
  apt-get "${apt_opts[@]}" update -qq >&2
else
  rm "$apt_dir/sources.list.new"
fi

# The source packages of the libraries the game links, in build order.
packages=(libsdl2 freetype libsdl2-ttf libsdl2-image libogg libvorbis libsdl2-mixer box2d fmtlib
          spdlog sqlite3)
declare -A version
for p in "${packages[@]}"; do
  # The version apt-get source would take: the .dsc it would fetch.
  dsc=$(apt-get "${apt_opts[@]}" source --print-uris "$p" 2>/dev/null | awk '$2 ~ /\.dsc$/ { print $2; exit }')
  if [ -z "$dsc" ]; then
    log "no source package $p in the Debian sources"
    exit 1
  fi
  v=${dsc#"${p}_"}
  version[$p]=${v%.dsc}
done

# The folder is keyed by every source version and the compiler; inside it each library keeps a
# stamp of the recipe it was built with (its options, this script's flags, its patches), so a
# changed recipe rebuilds that library alone.
key=$( { for p in "${packages[@]}"; do echo "$p ${version[$p]}"; done
         emcc --version | head -1; } | sha256sum | cut -c1-16)
prefix="$cache/deps-$key"
stamps="$prefix/.stamps"
recipe() {  # the stamp file of package $1 built with the options after it
  local p=$1
  shift
  echo "$stamps/$p-$( { echo "$flags $*"; cat "$here"/../web/patches/"$p"-*.patch 2>/dev/null || true; } |
    sha256sum | cut -c1-12)"
}
flags="-O2"
if [ -f "$prefix/.done" ] && [ "$(cat "$prefix/.done")" = "$(sha256sum < "$0" | cut -c1-16)" ]; then
  echo "$prefix"
  exit 0
fi

log "building the browser's libraries into $prefix"
start=$(date +%s)
src="$cache/src"
work="$cache/build-$key"
mkdir -p "$src" "$work" "$prefix" "$stamps"

fetch() {  # the unpacked source tree of package $1, fetched once per version
  local p=$1 dir="$src/${1}_${version[$1]}"
  if [ ! -d "$dir/tree" ]; then
    rm -rf "$dir" && mkdir -p "$dir"
    (cd "$dir" && apt-get "${apt_opts[@]}" source -qq "$p" > "$dir/fetch.log" 2>&1) || {
      cat "$dir/fetch.log" >&2; exit 1; }
    # The newest source, as asked above: the version its .dsc is named after.
    [ -f "$dir/${p}_${version[$p]}.dsc" ] || { log "$p: the sources changed while fetching"; exit 1; }
    local tree
    tree=$(find "$dir" -mindepth 1 -maxdepth 1 -type d | head -1)
    mv "$tree" "$dir/tree"
  fi
  echo "$dir/tree"
}

cmake_build() {  # package, then its CMake options
  local p=$1
  shift
  local stamp tree
  stamp=$(recipe "$p" "$@")
  [ -f "$stamp" ] && return 0
  tree=$(fetch "$p")
  log "$p ${version[$p]}"
  rm -rf "$work/$p"
  emcmake cmake -S "$tree" -B "$work/$p" -G Ninja -Wno-dev \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags -fexceptions" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@" > "$work/$p.configure.log" 2>&1 || {
    tail -40 "$work/$p.configure.log" >&2; exit 1; }
  cmake --build "$work/$p" -j "$jobs" > "$work/$p.build.log" 2>&1 || { tail -40 "$work/$p.build.log" >&2; exit 1; }
  cmake --install "$work/$p" > /dev/null
  rm -f "$stamps/$p"-*
  touch "$stamp"
}

# SDL: video (WebGL), events, audio (Web Audio), gamepads, timers; nothing of the desktop's
# drivers, no tests. SDL's own patches for the browser are applied to the Debian tree.
sdl_tree=$(fetch libsdl2)
for patch in "$here"/../web/patches/libsdl2-*.patch; do
  [ -f "$patch" ] || continue
  stamp="$sdl_tree/.$(basename "$patch").applied"
  [ -f "$stamp" ] || { patch -d "$sdl_tree" -p1 -s < "$patch" && touch "$stamp"; }
done
cmake_build libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
  -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_POWER=OFF -DSDL_SENSOR=OFF -DSDL_LOCALE=OFF \
  -DSDL_LOADSO=OFF -DSDL_THREADS=OFF -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=ON -DSDL_DUMMYVIDEO=OFF \
  -DSDL_OFFSCREEN=OFF -DSDL_OPENGL=OFF -DSDL_OPENGLES=ON -DSDL_CCACHE=OFF -DSDL_ASSERTIONS=release

cmake_build freetype -DFT_DISABLE_ZLIB=TRUE -DFT_DISABLE_BZIP2=TRUE -DFT_DISABLE_PNG=TRUE \
  -DFT_DISABLE_HARFBUZZ=TRUE -DFT_DISABLE_BROTLI=TRUE

cmake_build libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF

# The art is SVG and PNG: the library's own decoders (nanosvg, stb_image) read both.
cmake_build libsdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF

# The music streams decode through vorbisfile, as on the desktop.
# Its size checks read the compiled test program, which a WebAssembly build does not give back.
cmake_build libogg -DINSTALL_DOCS=OFF -DINSTALL_PKG_CONFIG_MODULE=OFF \
  -DHAVE_INT16_SIZE=TRUE -DINT16_SIZE=2 -DHAVE_UINT16_SIZE=TRUE -DUINT16_SIZE=2 \
  -DHAVE_INT32_SIZE=TRUE -DINT32_SIZE=4 -DHAVE_UINT32_SIZE=TRUE -DUINT32_SIZE=4 \
  -DHAVE_INT64_SIZE=TRUE -DINT64_SIZE=8 -DHAVE_SHORT_SIZE=TRUE -DSHORT_SIZE=2 \
  -DHAVE_INT_SIZE=TRUE -DINT_SIZE=4 -DHAVE_LONG_SIZE=TRUE -DLONG_SIZE=4 \
  -DHAVE_LONG_LONG_SIZE=TRUE -DLONG_LONG_SIZE=8
cmake_build libvorbis

# Effects are Ogg Vorbis: the mixer's own decoder (stb_vorbis) reads them; no other format.
cmake_build libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVE=ON

cmake_build box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

cmake_build fmtlib -DFMT_TEST=OFF -DFMT_DOC=OFF -DFMT_OS=ON
cmake_build spdlog -DSPDLOG_FMT_EXTERNAL=ON -DSPDLOG_BUILD_EXAMPLE=OFF -DSPDLOG_BUILD_TESTS=OFF \
  -DSPDLOG_BUILD_BENCH=OFF -DSPDLOG_NO_THREAD_ID=ON

# SQLite: the source tree makes its one-file form with the machine's own compiler and tclsh,
# then that file is compiled for the browser (one thread, no extensions to load).
sqlite_options="-DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_DEPRECATED -DSQLITE_OMIT_WAL -DSQLITE_DEFAULT_MEMSTATUS=0"
stamp=$(recipe sqlite3 "$sqlite_options")
if [ ! -f "$stamp" ]; then
  sqlite_tree=$(fetch sqlite3)
  log "sqlite3 ${version[sqlite3]}"
  rm -rf "$work/sqlite3" && mkdir -p "$work/sqlite3"
  (cd "$work/sqlite3" && "$sqlite_tree/configure" --disable-tcl --disable-readline > configure.log 2>&1 &&
     make -j "$jobs" sqlite3.c > make.log 2>&1) || { tail -40 "$work/sqlite3/"*.log >&2; exit 1; }
  # No write-ahead log: it needs shared memory between processes, which a page has not; each
  # write is a transaction of its own in a rollback journal.
  # shellcheck disable=SC2086
  emcc $flags $sqlite_options -c "$work/sqlite3/sqlite3.c" -o "$work/sqlite3/sqlite3.o"
  mkdir -p "$prefix/lib" "$prefix/include"
  rm -f "$prefix/lib/libsqlite3.a"
  emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite3/sqlite3.o"
  cp "$work/sqlite3/sqlite3.h" "$prefix/include/"
  rm -f "$stamps/sqlite3"-*
  touch "$stamp"
fi

# Header-only libraries come from the Debian packages installed for the desktop build: links to
# their folders only, so that no other header of the machine's reaches the browser's build.
mkdir -p "$prefix/include-host"
for d in nlohmann tweeny CLI; do
  [ -d "/usr/include/$d" ] || { log "missing /usr/include/$d (scripts/install-deps.sh installs it)"; exit 1; }
  ln -sfn "/usr/include/$d" "$prefix/include-host/$d"
done

for p in "${packages[@]}"; do echo "$p ${version[$p]}"; done > "$prefix/versions.txt"
sha256sum < "$0" | cut -c1-16 > "$prefix/.done"
rm -rf "$work"
# Older builds of other versions are of no further use.
find "$cache" -mindepth 1 -maxdepth 1 -name 'deps-*' ! -name "deps-$key" -exec rm -rf {} +
log "built in $(( $(date +%s) - start )) s"
echo "$prefix"
