#!/usr/bin/env bash
# The German catalogues against the sources.
#   translations.sh check LUPDATE    fails when a translatable text of the sources has no German
#                                    translation in its catalogue; the catalogues stay as they are
#   translations.sh update LUPDATE   adds the new texts to the catalogues (cmake target lupdate);
#                                    texts the sources no longer hold are kept
set -euo pipefail
mode=${1:-}
lupdate=${2:-}
[ -n "$mode" ] && [ -x "$lupdate" ] || { echo "usage: $0 check|update LUPDATE" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# Each catalogue with the folders whose texts it translates.
catalogues=(
    "kelvo_de.ts:app common platform/linux platform/win32"
    "kelvo_install_de.ts:installer"
)

status=0
for entry in "${catalogues[@]}"; do
    ts=${entry%%:*}
    read -r -a folders <<<"${entry#*:}"
    if [ "$mode" = update ]; then
        "$lupdate" -silent -locations none "${folders[@]}" -ts "resources/translations/$ts"
        continue
    fi
    work=$(mktemp -d)
    cp "resources/translations/$ts" "$work/$ts"
    "$lupdate" -silent -locations none "${folders[@]}" -ts "$work/$ts"
    missing=$(python3 - "$work/$ts" <<'PY'
import sys
import xml.etree.ElementTree as ET
for context in ET.parse(sys.argv[1]).getroot().iter("context"):
    for message in context.iter("message"):
        translation = message.find("translation")
        if translation is not None and translation.get("type") == "unfinished":
            print("  %s: %r" % (context.findtext("name"), message.findtext("source")))
PY
)
    rm -rf "$work"
    if [ -n "$missing" ]; then
        echo "$ts lacks a translation of:"
        echo "$missing"
        status=1
    else
        echo "$ts translates every text of ${folders[*]}"
    fi
done
exit $status
