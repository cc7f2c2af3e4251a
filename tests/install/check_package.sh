#!/usr/bin/env bash
# Makes the Debian package of a build with cpack and checks it with dpkg-deb:
#
#   check_package.sh BUILD_DIR
#
# it holds the programs, the menu entries, the icons, the metainfo and the media below /usr, and
# its dependencies name the libraries the programs link (found by dpkg-shlibdeps).
set -euo pipefail
here=$(dirname "$(realpath "$0")")
source "$here/install_support.sh"

build=$(realpath "$1")
for tool in cpack dpkg-deb dpkg-shlibdeps; do
    command -v "$tool" >/dev/null || fail "$tool is missing (tools/install-deps.sh)"
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) \
    || { tail -n 40 "$work/cpack.log" >&2; fail "cpack -G DEB failed"; }
packages=("$work"/dovrin_*.deb)
[ ${#packages[@]} -eq 1 ] && [ -f "${packages[0]}" ] || fail "cpack made no dovrin_*.deb"
deb=${packages[0]}
echo "-- made ${deb##*/}"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = dovrin ] || fail "the package is named '$(field Package)'"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "wrong architecture"
depends=$(field Depends)
echo "-- Depends: $depends"
for library in libc6 libstdc++6 libjpeg62-turbo libqt6core6 libqt6gui6 libqt6widgets6 libqt6dbus6 qt6-qpa-plugins; do
    [[ ",$depends," =~ [,\ ]"$library"[\ ,\(] ]] || fail "the package does not depend on $library"
done
# Qt's Wayland plugin: without it the calendar runs through XWayland on a Wayland desktop.
recommends=$(field Recommends)
[[ ",$recommends," =~ [,\ ]qt6-wayland[\ ,\(] ]] || fail "the package does not recommend qt6-wayland"

dpkg-deb --contents "$deb" | awk '{ $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }' \
    >"$work/contents"
while IFS= read -r path; do
    grep -qxF "./usr/$path" "$work/contents" || fail "the package lacks /usr/$path"
done < <(expected_files)
echo "PASS"
