#!/usr/bin/env bash
# Builds the Qt-free Windows core with mingw-w64 for x86_64 and i686 and runs its test driver
# under Wine, in a prefix of its own below the build folder and on a private X display (the
# window tests need one).
# Usage: tools/win32-tests.sh [build folder]   (default: <repo>/build)
set -euo pipefail

fail() {
    echo "win32-tests: $*" >&2
    exit 1
}

find_tool() {
    local name
    for name in "$@"; do
        if command -v "$name" >/dev/null 2>&1; then
            command -v "$name"
            return 0
        fi
    done
    return 1
}

# Second stage, on the display xvfb-run made: run the drivers, then let the prefix's server
# (and the desktop process it started) end before the display goes away.
if [ "${1:-}" = "--run-drivers" ]; then
    build=$2 wine64=$3 wine32=$4 wineserver=$5 wine32_missing=${6:-}
    status=0
    for arch in x86_64 i686; do
        loader=$wine64
        if [ "$arch" = i686 ]; then
            if [ -z "$wine32" ]; then
                echo "== the i686 driver was built, not run: $wine32_missing"
                continue
            fi
            loader=$wine32
        fi
        echo "== running the $arch driver under $loader"
        if ! "$loader" "$build/win32-$arch/bin/kelvo-wincore-tests.exe"; then
            echo "win32-tests: the $arch driver reported failures" >&2
            status=1
        fi
    done
    "$wineserver" -w
    exit $status
fi

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
mkdir -p "$build"
build=$(cd "$build" && pwd)
source_dir=$root/platform/win32
prefix=$build/win32-wineprefix

for tool in x86_64-w64-mingw32-g++ i686-w64-mingw32-g++ x86_64-w64-mingw32-windres \
    i686-w64-mingw32-windres; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool not found: install the Debian package mingw-w64"
done
for tool in cmake ninja; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool not found"
done
command -v xvfb-run >/dev/null 2>&1 || fail "xvfb-run not found: install the Debian package xvfb"
# Debian keeps the loaders out of PATH; /usr/bin/wine is a wrapper that prefers 32-bit.
wine64=$(find_tool wine64 /usr/lib/wine/wine64) \
    || fail "wine64 not found: install the Debian packages wine and wine64"
# The 32-bit loader runs the i686 driver in the same win64 prefix, through WoW64.
wine32_missing=""
if ! wine32=$(find_tool /usr/lib/wine/wine); then
    wine32=""
    wine32_missing="32-bit Wine is not installed (Debian package wine32:i386)"
elif ! "$wine32" --version >/dev/null 2>&1; then
    # A kernel without IA-32 emulation cannot execute the loader at all.
    wine32=""
    wine32_missing="this system cannot execute the 32-bit Wine loader (IA-32 emulation off?)"
fi
wineserver=$(find_tool wineserver /usr/lib/wine/wineserver) \
    || fail "wineserver not found: install the Debian package wine"

for arch in x86_64 i686; do
    echo "== building the Windows core for $arch"
    cmake -S "$source_dir" -B "$build/win32-$arch" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-$arch.cmake" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || fail "configuring the $arch build failed"
    cmake --build "$build/win32-$arch" -j2 || fail "building for $arch failed"
done

# The installer tests' signatures: a test CA, a publisher and somebody else it certified, and
# the test program signed by each, unsigned, and with a byte changed after signing.
command -v osslsigncode >/dev/null 2>&1 || fail "osslsigncode not found: install the Debian package osslsigncode"
command -v openssl >/dev/null 2>&1 || fail "openssl not found"
pki=$build/win32-pki
rm -rf "$pki" && mkdir -p "$pki"
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$pki/ca.key" -out "$pki/ca.crt" -days 30 \
    -subj "/CN=Kelvaro Test Root" -addext "basicConstraints=critical,CA:TRUE" \
    -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null || fail "making the test CA failed"
openssl x509 -in "$pki/ca.crt" -outform DER -out "$pki/kvtest-ca.cer"
printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n' \
    >"$pki/signer.ext"
for who in publisher:"Kelvaro Test Publisher" other:"Somebody Else"; do
    name=${who%%:*} subject=${who#*:}
    openssl req -newkey rsa:2048 -nodes -keyout "$pki/$name.key" -out "$pki/$name.csr" \
        -subj "/CN=$subject" 2>/dev/null || fail "making the $name key failed"
    openssl x509 -req -in "$pki/$name.csr" -CA "$pki/ca.crt" -CAkey "$pki/ca.key" \
        -CAcreateserial -days 30 -extfile "$pki/signer.ext" -out "$pki/$name.crt" 2>/dev/null \
        || fail "certifying the $name key failed"
done
for arch in x86_64 i686; do
    bin=$build/win32-$arch/bin
    cp "$pki/kvtest-ca.cer" "$bin/"
    cp "$bin/kvtest-installer.exe" "$bin/kvtest-unsigned.exe"
    for who in publisher:signed other:otherpublisher; do
        rm -f "$bin/kvtest-${who#*:}.exe"
        osslsigncode sign -certs "$pki/${who%%:*}.crt" -key "$pki/${who%%:*}.key" -h sha256 \
            -n "Kelvaro test installer" -in "$bin/kvtest-installer.exe" \
            -out "$bin/kvtest-${who#*:}.exe" >/dev/null || fail "signing the test program failed"
    done
    # One byte of the code, well inside the signed image.
    cp "$bin/kvtest-signed.exe" "$bin/kvtest-flipped.exe"
    python3 -c 'import sys; p = sys.argv[1]; b = bytearray(open(p, "rb").read()); b[0x480] ^= 1; open(p, "wb").write(b)' \
        "$bin/kvtest-flipped.exe"
done

export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset WINELOADER
# A prefix made while 32-bit Wine was missing has an empty syswow64, where 32-bit programs cannot
# even load kernel32.dll, and "wineboot -u" does not fill it in: make such a prefix anew.
needs_prefix=""
[ -f "$prefix/system.reg" ] || needs_prefix="creating"
if [ -z "$needs_prefix" ] && [ -n "$wine32" ] \
    && [ ! -f "$prefix/drive_c/windows/syswow64/kernel32.dll" ]; then
    needs_prefix="remaking (for 32-bit programs)"
fi
if [ -n "$needs_prefix" ]; then
    echo "== $needs_prefix the Wine prefix $prefix"
    rm -rf "$prefix"
    "$wine64" wineboot -i >/dev/null 2>&1 || fail "wineboot could not create $prefix"
    "$wineserver" -w
    if [ -n "$wine32" ] && [ ! -f "$prefix/drive_c/windows/syswow64/kernel32.dll" ]; then
        fail "wineboot made $prefix without its 32-bit part"
    fi
fi

xvfb-run -a -s "-screen 0 1024x768x24" \
    bash "$0" --run-drivers "$build" "$wine64" "$wine32" "$wineserver" "$wine32_missing"
