#!/usr/bin/env bash
# Builds kelvo.exe and setup.exe for Windows with mingw-w64 against the cached Qt for Windows
# (tools/windows-qt.sh makes it once), and collects them as setup ships them in
# build-windows-ARCH/dist. The pictures, catalogues and manuals come from the Linux build's
# own tools in build/.
#   tools/build-windows.sh [x86_64|i686]
set -euo pipefail
cd "$(dirname "$0")/.."
arch=${1:-x86_64}
case $arch in x86_64 | i686) ;; *) echo "build-windows: no target $arch (x86_64 or i686)" >&2; exit 2 ;; esac
qt=$(bash tools/windows-qt.sh "$arch")

bash tools/install-deps.sh --test
. tools/configure.sh
configure_build build "build-windows: configuring the Linux build failed"
cmake --build build --parallel "$(nproc)" --target kelvaro_iconrender manualpdf manualshots

out=build-windows-$arch
# The compilers Qt for Windows was built with (the posix thread model): the toolchain file Qt
# remembers lies in its build folder, which is gone once Qt is installed.
mkdir -p "$out"
cat >"$out/mingw-toolchain.cmake" <<TC
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR $arch)
set(CMAKE_C_COMPILER $arch-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER $arch-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER $arch-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/$arch-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
TC
configure_build "$out" "build-windows: configuring the Windows build failed" \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/$out/mingw-toolchain.cmake" -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -DKELVARO_HOST_BUILD="$PWD/build"
cmake --build "$out" --parallel "$(nproc)"
bash tools/windows-dist.sh "$out" "$qt" "$arch"
echo "build-windows: $out/dist"
