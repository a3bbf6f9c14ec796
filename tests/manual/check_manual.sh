#!/usr/bin/env bash
# Checks one built user's manual with poppler-utils: every chapter is in the text and in the
# contents, the four switches are explained, pages are numbered, every font is embedded and
# every screenshot is in the document at its size.
#   check_manual.sh en|de MANUAL.pdf SCREENSHOT_FOLDER
set -uo pipefail
language=$1 pdf=$2 shots=$3

case $language in
en)
  chapters=("What Kelvaro does" "Levels and activation modes" "First setup" "The main window"
    "The tray icon and its menu" "Command-line switches" "Files and folders" "Updates"
    "Installing and uninstalling")
  footer="Page 2 of"
  ;;
de)
  chapters=("Was Kelvaro tut" "Stufen und Aktivierungsmodi" "Die ersten Einstellungen"
    "Das Hauptfenster" "Das Symbol im Infobereich und sein Menü" "Kommandozeilenschalter"
    "Dateien und Ordner" "Aktualisierungen" "Installieren und Deinstallieren")
  footer="Seite 2 von"
  ;;
*) echo "unknown language $language"; exit 2 ;;
esac

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

[ -s "$pdf" ] || { echo "FAIL: $pdf is missing or empty"; exit 1; }

# Lines as the reader sees them, blanks collapsed.
text=$(pdftotext -enc UTF-8 "$pdf" - | tr -d '\f' | tr -s ' \t' ' ')
contents=$(pdftotext -enc UTF-8 -f 1 -l 1 "$pdf" - | tr -s ' \t' ' ')
for chapter in "${chapters[@]}"; do
  [ "$(grep -cxF -- "$chapter" <<<"$text")" -ge 1 ] || fail "no chapter \"$chapter\""
  grep -qF -- "$chapter" <<<"$contents" || fail "\"$chapter\" is not in the contents"
done
for switch in /red /orange /blue /green; do
  grep -qwF -- "$switch" <<<"$text" || fail "the switch $switch is not explained"
done
for file in kelvo.ini kelvo.ctl "/var/lib/Ostrafen Engineering/kelvo/" \
  'C:\ProgramData\Ostrafen Engineering\kelvo\'; do
  grep -qF -- "$file" <<<"$text" || fail "\"$file\" is not named"
done
grep -qF -- "$footer" <<<"$text" || fail "no page number \"$footer …\" in a footer"

# pdffonts: two header lines, then one line per font; "emb" is the fifth field from the end.
fonts=$(pdffonts "$pdf" | tail -n +3)
[ -n "$fonts" ] || fail "no fonts listed"
while read -r line; do
  [ -z "$line" ] && continue
  emb=$(awk '{ print $(NF - 4) }' <<<"$line")
  [ "$emb" = yes ] || fail "font not embedded: $line"
done <<<"$fonts"

# Every screenshot appears as an image of its own size.
images=$(pdfimages -list "$pdf" | awk 'NR > 2 && $3 == "image" { print $4 "x" $5 }')
for shot in "$shots"/*.png; do
  size=$(file -b "$shot" | sed -n 's/^PNG image data, \([0-9]*\) x \([0-9]*\),.*/\1x\2/p')
  [ -n "$size" ] || { fail "$shot is not a PNG"; continue; }
  grep -qx -- "$size" <<<"$images" || fail "$(basename "$shot") ($size) is not in the PDF"
done
[ "$(ls "$shots"/*.png 2>/dev/null | wc -l)" -ge 5 ] || fail "fewer than five screenshots"

[ "$failures" -eq 0 ] && echo "PASS: $pdf" || exit 1
