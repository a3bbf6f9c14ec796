#!/usr/bin/env bash
# Collects the Windows programs in BUILD/dist as setup ships them: setup.exe, kelvo.exe, the
# manuals, the Qt plugins the programs load, and every DLL these import that is not Windows'
# own, found by walking the import tables rather than listed by hand.
#   tools/windows-dist.sh BUILD QT_PREFIX ARCH     (ARCH: x86_64 or i686)
set -euo pipefail
build=$1 qt=$2 arch=$3
triple=$arch-w64-mingw32
dist=$build/dist
# The plugins the programs load: the platform, the style, TLS for the update check.
plugins=(platforms/qwindows.dll styles/qwindowsvistastyle.dll tls/qschannelbackend.dll)
# Where the DLLs that are not Windows' own come from.
search=("$qt/bin" "/usr/lib/gcc/$triple/12-posix" "/usr/$triple/lib")

rm -rf "$dist"
mkdir -p "$dist"
cp "$build/kelvo.exe" "$build/setup.exe" "$build/app/kelvo_en.pdf" "$build/app/kelvo_de.pdf" "$dist/"
queue=("$dist/kelvo.exe" "$dist/setup.exe")
for plugin in "${plugins[@]}"; do
    mkdir -p "$dist/$(dirname "$plugin")"
    cp "$qt/plugins/$plugin" "$dist/$plugin"
    queue+=("$dist/$plugin")
done
declare -A seen=()
while [ ${#queue[@]} -gt 0 ]; do
    file=${queue[0]}
    queue=("${queue[@]:1}")
    while read -r dll; do
        key=${dll,,}
        [ -n "${seen[$key]:-}" ] && continue
        seen[$key]=1
        for folder in "${search[@]}"; do
            if [ -f "$folder/$dll" ]; then
                cp "$folder/$dll" "$dist/$dll"
                queue+=("$dist/$dll")
                break
            fi
        done
    done < <("$triple-objdump" -p "$file" | sed -n "s/^[[:space:]]*DLL Name: //p")
done
