#!/usr/bin/env bash
# The Windows programs of a dist folder under Wine, in a private prefix below it: kelvo.exe's
# switches write and remove kelvo.ctl in the data folder below C:\ProgramData.
#   tools/windows-smoke.sh DIST
set -euo pipefail
dist=$(realpath "$1")
[ -f "$dist/kelvo.exe" ] || { echo "windows-smoke: no kelvo.exe in $dist" >&2; exit 1; }
wine64=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
export WINEPREFIX=$dist/../wine-smoke WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset WINELOADER DISPLAY
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    "$wine64" wineboot -i >/dev/null 2>&1 || { echo "windows-smoke: wineboot failed" >&2; exit 1; }
    "$wineserver" -w
fi
data="$WINEPREFIX/drive_c/ProgramData/Ostrafen Engineering/kelvo"
fail() {
    echo "windows-smoke: $*" >&2
    "$wineserver" -k 2>/dev/null || true
    exit 1
}
rm -f "$data/kelvo.ctl"
status=0
# Without a display the switch needs none; the scheme may not activate (Wine's powrprof knows
# few schemes): 2 says so and leaves the file as asked.
QT_QPA_PLATFORM=offscreen "$wine64" "$dist/kelvo.exe" /red >"$dist/../smoke.log" 2>&1 || status=$?
[ "$status" = 0 ] || [ "$status" = 2 ] || fail "kelvo.exe /red ended with $status: $(cat "$dist/../smoke.log")"
[ "$(tr -d '\r\n' <"$data/kelvo.ctl" 2>/dev/null)" = RED ] || fail "kelvo.exe /red did not write RED"
status=0
QT_QPA_PLATFORM=offscreen "$wine64" "$dist/kelvo.exe" /green >>"$dist/../smoke.log" 2>&1 || status=$?
[ "$status" = 0 ] || [ "$status" = 2 ] || fail "kelvo.exe /green ended with $status"
[ ! -e "$data/kelvo.ctl" ] || fail "kelvo.exe /green left kelvo.ctl"
"$wineserver" -w
echo "windows-smoke: kelvo.exe /red and /green work under Wine"
