#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the development run need.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

PACKAGES=(
  build-essential cmake ninja-build pkg-config git ccache
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  qt6-svg-dev qt6-translations-l10n libqt6svg6 qt6-qpa-plugins
  libgl-dev libxkbcommon-dev libxcb1-dev libacl1-dev libssl-dev openssl
  dbus dbus-x11 power-profiles-daemon python3 python3-dbusmock python3-dbus python3-gi
  mingw-w64 wine wine64 wine32:i386 xvfb xauth x11-utils imagemagick
  hyperfine libbenchmark-dev fonts-dejavu-core clang-format
  openbox xdotool trayer libsm-dev libice-dev
  xdg-utils file poppler-utils osslsigncode desktop-file-utils libxml2-utils polkitd
  clang-14 libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  # wine32 runs the i686 test driver; its i386 packages need the architecture enabled.
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
  fi
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
