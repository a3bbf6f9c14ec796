#!/usr/bin/env bash
# Qt 6.4.2 for Windows (mingw-w64), the version of Debian 12's Linux Qt, in a cache folder outside
# the checkout: $KELVARO_QT_CACHE (default /var/cache/kelvaro, else ~/.cache/kelvaro when that
# cannot be written) /qt-6.4.2-mingw-ARCH. Does nothing when the cache is complete. Otherwise it
# unpacks the team's archive from ../shared/windows-qt/ when its checksum matches and every DLL in
# it reads as a sound PE file, else builds qtbase from Debian's source package (1-2 hours on two
# cores). Prints the Qt folder.
#   tools/windows-qt.sh [--cached] [x86_64|i686]
# --cached: only prints the folder when the cache is complete; exit code 1, building nothing,
# when it is not.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
cached_only=0
if [ "${1:-}" = "--cached" ]; then
    cached_only=1
    shift
fi
arch=${1:-x86_64}
case $arch in x86_64 | i686) ;; *) echo "windows-qt: no target $arch (x86_64 or i686)" >&2; exit 2 ;; esac
version=6.4.2
triple=$arch-w64-mingw32
cache=${KELVARO_QT_CACHE:-/var/cache/kelvaro}
if ! mkdir -p "$cache" 2>/dev/null || [ ! -w "$cache" ]; then
    cache=${XDG_CACHE_HOME:-$HOME/.cache}/kelvaro
    mkdir -p "$cache"
fi
prefix=$cache/qt-$version-mingw-$arch
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi
[ "$cached_only" = 0 ] || exit 1

# Every DLL must read as a PE file with its imports: a damaged one links, then crashes the loader.
sound() {
    local dll
    while IFS= read -r -d '' dll; do
        if ! "$triple-objdump" -p "$dll" >/dev/null 2>&1; then
            echo "windows-qt: $dll is damaged" >&2
            return 1
        fi
    done < <(find "$1" -name '*.dll' -print0)
}

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
host_packages=("g++-mingw-w64-${arch//_/-}-posix" qt6-base-dev qt6-base-dev-tools cmake ninja-build
    dpkg-dev xz-utils)
missing=()
for p in "${host_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    $SUDO apt-get update -q
    $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The build folder stays in the cache until Qt is installed, so a build cut short resumes.
work=$cache/.build-qt-$version-$arch
mkdir -p "$work"
archive=$top/../shared/windows-qt/qt-$version-mingw-$arch.tar.xz
if [ -f "$archive" ] && [ -f "$archive.sha256" ] \
    && (cd "$(dirname "$archive")" && sha256sum --quiet -c "$archive.sha256" >/dev/null 2>&1); then
    rm -rf "$work/qt-$version-mingw-$arch"
    tar xf "$archive" -C "$work"
    if sound "$work/qt-$version-mingw-$arch"; then
        rm -rf "$prefix"
        mv "$work/qt-$version-mingw-$arch" "$prefix"
        touch "$prefix/.complete"
        rm -rf "$work"
        echo "$prefix"
        exit 0
    fi
    echo "windows-qt: the archive has damaged files; building from the sources instead" >&2
fi

src=$work/qtbase-everywhere-src-$version
if [ ! -f "$work/build/build.ninja" ]; then
rm -rf "$work/build" "$src"
# Debian's source package, through a deb-src entry in a private apt state.
mkdir -p "$work/apt/lists/partial"
uris=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
cat >"$work/apt/src.sources" <<SRC
Types: deb-src
URIs: ${uris:-http://deb.debian.org/debian}
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
opts=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$work/apt"
    -o "Dir::State::Lists=$work/apt/lists")
apt-get "${opts[@]}" update -q >/dev/null
(cd "$work" && apt-get "${opts[@]}" source --download-only qt6-base >/dev/null \
    && tar xf qt6-base_$version+dfsg.orig.tar.xz)

# Debian's tarball leaves out the tablet API headers: Wine's (LGPL) stand in, with the two
# naming macros only Wine's own headers define.
(cd "$work" && apt-get download libwine-dev >/dev/null && dpkg-deb -x libwine-dev_*.deb winedev)
mkdir -p "$src/src/3rdparty/wintab"
cp "$work"/winedev/usr/include/wine/wine/windows/{wintab.h,pktdef.h} "$src/src/3rdparty/wintab/"
python3 - "$src/src/3rdparty/wintab/wintab.h" <<'PY'
import sys
p = sys.argv[1]
s = open(p).read()
pre = """#include <windows.h>
#ifndef WINELIB_NAME_AW
# ifdef UNICODE
#  define WINELIB_NAME_AW(f) f##W
# else
#  define WINELIB_NAME_AW(f) f##A
# endif
#endif
#ifndef DECL_WINELIB_TYPE_AW
# define DECL_WINELIB_TYPE_AW(type) typedef WINELIB_NAME_AW(type) type;
#endif
#ifndef API
# define API WINAPI
#endif
"""
s = s.replace("#define __WINE_WINTAB_H\n", "#define __WINE_WINTAB_H\n" + pre, 1)
open(p, "w").write(s)
PY
# Qt 6.4.2 keeps its dynamic-GL branch when OpenGL is off.
sed -i 's/^#if QT_CONFIG(dynamicgl)$/#if QT_CONFIG(dynamicgl) \&\& QT_CONFIG(opengl)/' \
    "$src/src/plugins/platforms/windows/qwindowswindow.cpp"

cat >"$work/toolchain.cmake" <<TC
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR $arch)
set(CMAKE_C_COMPILER $triple-gcc-posix)
set(CMAKE_CXX_COMPILER $triple-g++-posix)
set(CMAKE_RC_COMPILER $triple-windres)
set(CMAKE_FIND_ROOT_PATH /usr/$triple)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
TC
cmake -G Ninja -S "$src" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DFEATURE_sql=OFF -DFEATURE_opengl=OFF \
    -DFEATURE_dbus=OFF -DFEATURE_concurrent=OFF -DINPUT_openssl=no -DFEATURE_schannel=ON >/dev/null
fi
cmake --build "$work/build" --parallel "$(nproc)"
rm -rf "$prefix"
cmake --install "$work/build" >/dev/null
sound "$prefix"
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"
