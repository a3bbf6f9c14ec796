#!/usr/bin/env bash
# Installs the Debian packages that are missing.
#   tools/install-deps.sh          what building and running Kelvaro need (tools/build.sh, run.sh)
#   tools/install-deps.sh --test   that and the test toolchain: Wine and mingw-w64 for the Windows
#                                  core, clang for the sanitizers and fuzzing, the desktop tools
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

PACKAGES=(
  build-essential cmake ninja-build pkg-config git ccache
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  qt6-svg-dev qt6-translations-l10n libqt6svg6 qt6-qpa-plugins
  libgl-dev libxkbcommon-dev libxcb1-dev libxcb-res0-dev libacl1-dev libssl-dev openssl libsm-dev libice-dev
  fonts-dejavu-core xdg-utils
  dbus power-profiles-daemon python3 python3-dbusmock python3-dbus python3-gi
)
if [ "${1:-}" = "--test" ]; then
  PACKAGES+=(
    dbus-x11 mingw-w64 wine wine64 wine32:i386 xvfb xauth x11-utils imagemagick
    hyperfine libbenchmark-dev clang-format openbox xdotool trayer
    file poppler-utils osslsigncode desktop-file-utils libxml2-utils polkitd
    clang-14 libclang-rt-14-dev sway qt6-wayland kwin-wayland
  )
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  # wine32 runs the i686 test driver; its i386 packages need the architecture enabled.
  if [[ " ${missing[*]} " == *":i386 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
  fi
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
