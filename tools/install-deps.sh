#!/usr/bin/env bash
# Installs every Debian 12 package that building, running and testing Dovrin needs.
# Quiet and quick when everything is there already.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6svg6 qt6-svg-dev qt6-qpa-plugins
  libjpeg62-turbo-dev libjpeg-turbo-progs libexif-dev
  googletest libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth x11-utils xdotool trayer openbox imagemagick fonts-dejavu-core
  dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0
  qt6-wayland sway swaybg grim wtype
  xdg-desktop-portal xdg-desktop-portal-gnome xdg-desktop-portal-gtk gsettings-desktop-schemas
  dconf-service dconf-gsettings-backend dconf-cli
  libglib2.0-bin dbus-bin xfdesktop4 xfconf x11-apps x11-xserver-utils
  python3 python3-pyatspi
  orca speech-dispatcher speech-dispatcher-espeak-ng
  libarchive-dev liblzma-dev zlib1g-dev nlohmann-json3-dev
  desktop-file-utils appstream dpkg-dev file
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
    || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
  "${missing[@]}"
