#!/usr/bin/env bash
# Builds the C and C++ libraries of the browser build with Emscripten, from Debian's source
# packages: SDL2, SDL2_mixer (WAV only), Bullet (float; collision, dynamics, linear math),
# Recast and Detour, SQLite (the amalgamation, no threads), and GoogleTest from Debian's
# googletest package. Everything lands in build/web-libs/prefix; each library is rebuilt only
# when its source version or its build settings change (a stamp per library).
#
# Needs what web/deps.sh installs (the deb-src line among it). JOBS sets the parallel jobs.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=$ROOT/build/web-libs
SRC=$OUT/src
PREFIX=$OUT/prefix
STAMPS=$OUT/stamps
JOBS=${JOBS:-3}
export EM_CACHE=${EM_CACHE:-}   # Debian's Emscripten uses its own, prebuilt cache
mkdir -p "$SRC" "$PREFIX" "$STAMPS"

CFLAGS_WEB="-O2"
CMAKE_WEB=(-G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_C_FLAGS_RELEASE=$CFLAGS_WEB -DNDEBUG"
    "-DCMAKE_CXX_FLAGS_RELEASE=$CFLAGS_WEB -DNDEBUG" -DCMAKE_INSTALL_PREFIX="$PREFIX"
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=BOTH)

# The version apt would fetch for a source package.
source_version() {
    apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ { print $2; exit }'
}

# Unpacks source package $1 into $SRC/$1 (once per version); the folder is left in $SOURCE_DIR.
# Returns 1 when the mirror does not have the source package's files.
fetch_source() {
    local pkg=$1 version dir
    version=$(source_version "$pkg")
    if [ -z "$version" ]; then
        echo "build-libs: no source package '$pkg' (is the deb-src line there? run web/deps.sh)" >&2
        exit 1
    fi
    dir=$SRC/$pkg
    if [ "$(cat "$dir/.version" 2>/dev/null)" != "$version" ]; then
        rm -rf "$dir" "$SRC/$pkg.download"
        mkdir -p "$SRC/$pkg.download"
        if ! (cd "$SRC/$pkg.download" && apt-get source -qq --download-only "$pkg=$version" >download.log 2>&1 &&
            dpkg-source --no-check -x ./*.dsc unpacked >>download.log 2>&1); then
            grep -E '^E:' "$SRC/$pkg.download/download.log" >&2 || tail -5 "$SRC/$pkg.download/download.log" >&2
            rm -rf "$SRC/$pkg.download"
            return 1
        fi
        mv "$SRC/$pkg.download/unpacked" "$dir"
        rm -rf "$SRC/$pkg.download"
        echo "$version" > "$dir/.version"
    fi
    SOURCE_DIR=$dir
}

# Runs build step $2 for library $1 unless its stamp says the same version and settings.
build_once() {
    local name=$1 step=$2 key=$3
    if [ "$(cat "$STAMPS/$name" 2>/dev/null)" = "$key" ]; then return 0; fi
    echo "build-libs: building $name for the web"
    local start=$SECONDS
    "$step" || exit 1
    echo "$key" > "$STAMPS/$name"
    echo "build-libs: $name done in $((SECONDS - start)) s"
}

cmake_build() {  # source dir, build dir, extra cmake arguments...
    local src=$1 bld=$2
    shift 2
    rm -rf "$bld"
    emcmake cmake -S "$src" -B "$bld" "${CMAKE_WEB[@]}" "$@" >"$bld.log" 2>&1 || { tail -30 "$bld.log"; exit 1; }
    cmake --build "$bld" -j "$JOBS" >>"$bld.log" 2>&1 || { tail -30 "$bld.log"; exit 1; }
    cmake --install "$bld" >>"$bld.log" 2>&1 || { tail -30 "$bld.log"; exit 1; }
}

SDL_ARGS=(-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF -DSDL_PTHREADS=OFF)
build_sdl2() { fetch_source libsdl2 && cmake_build "$SOURCE_DIR" "$OUT/sdl2" "${SDL_ARGS[@]}"; }

MIXER_ARGS=(-DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF
    -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_INSTALL=ON
    -DSDL2_DIR="$PREFIX/lib/cmake/SDL2")
build_mixer() { fetch_source libsdl2-mixer && cmake_build "$SOURCE_DIR" "$OUT/sdl2-mixer" "${MIXER_ARGS[@]}"; }

BULLET_ARGS=(-DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF
    -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON -DUSE_GLUT=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF
    -DBULLET2_MULTITHREADING=OFF)
# Only the core libraries are linked (collision, dynamics, linear math); the demos and extras
# are not built.
build_bullet() { fetch_source bullet && cmake_build "$SOURCE_DIR" "$OUT/bullet" "${BULLET_ARGS[@]}"; }

RECAST_ARGS=(-DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF)
build_recast() {
    rm -f "$STAMPS/recast.missing"
    if ! fetch_source recastnavigation; then
        # Nothing of the game uses navigation meshes yet; the browser build then leaves that
        # module out (CMake says so) instead of failing.
        echo "build-libs: WARNING: no Recast/Detour source to be had; the browser build leaves out engine/nav" >&2
        touch "$STAMPS/recast.missing"
        return 0
    fi
    cmake_build "$SOURCE_DIR" "$OUT/recast" "${RECAST_ARGS[@]}"
}

# The amalgamation is generated on the host (SQLite's own tools, tclsh) and compiled with emcc.
SQLITE_DEFINES="-DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_FOREIGN_KEYS=0
    -DSQLITE_DQS=0 -DSQLITE_OMIT_DEPRECATED -DSQLITE_OMIT_SHARED_CACHE"
build_sqlite() {
    local src bld=$OUT/sqlite
    fetch_source sqlite3 || exit 1
    src=$SOURCE_DIR
    rm -rf "$bld" && mkdir -p "$bld"
    (cd "$bld" && "$src/configure" --disable-tcl >"$bld.log" 2>&1 && make sqlite3.c >>"$bld.log" 2>&1) ||
        { tail -30 "$bld.log"; exit 1; }
    emcc $CFLAGS_WEB -DNDEBUG $SQLITE_DEFINES -c "$bld/sqlite3.c" -o "$bld/sqlite3.o"
    emar rcs "$PREFIX/lib/libsqlite3.a" "$bld/sqlite3.o"
    mkdir -p "$PREFIX/include" && cp "$bld/sqlite3.h" "$PREFIX/include/"
}

GTEST_SRC=/usr/src/googletest
GTEST_ARGS=(-Dgtest_disable_pthreads=ON -DCMAKE_CXX_FLAGS=-fexceptions -DINSTALL_GTEST=ON -DBUILD_GMOCK=ON)
build_gtest() { cmake_build "$GTEST_SRC" "$OUT/googletest" "${GTEST_ARGS[@]}"; }

emcc_version=$(emcc -dumpversion)
build_once sdl2 build_sdl2 "$(source_version libsdl2) $emcc_version ${SDL_ARGS[*]} $CFLAGS_WEB"
build_once sdl2-mixer build_mixer "$(source_version libsdl2-mixer) $(cat "$STAMPS/sdl2") ${MIXER_ARGS[*]}"
build_once bullet build_bullet "$(source_version bullet) $emcc_version ${BULLET_ARGS[*]} $CFLAGS_WEB"
build_once recast build_recast "$(source_version recastnavigation) $emcc_version ${RECAST_ARGS[*]} $CFLAGS_WEB"
build_once sqlite build_sqlite "$(source_version sqlite3) $emcc_version $SQLITE_DEFINES $CFLAGS_WEB"
build_once googletest build_gtest "$(dpkg-query -W -f='${Version}' googletest) $emcc_version ${GTEST_ARGS[*]} $CFLAGS_WEB"
# A source package the mirror did not have is asked for again next time.
if [ -f "$STAMPS/recast.missing" ]; then rm -f "$STAMPS/recast"; fi
