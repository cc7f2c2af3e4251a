#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks what lands there:
#
#   check_install.sh BUILD_DIR
#
# every file in its place; desktop-file-validate accepts both menu entries and the autostart
# entry; appstreamcli accepts the metainfo; the icons are PNGs of their hicolor size and SVGs;
# the media are complete; the programs run from the prefix and point nowhere into the build.
# Exits non-zero at the first check that fails.
set -euo pipefail
here=$(dirname "$(realpath "$0")")
source "$here/install_support.sh"

build=$(realpath "$1")
for tool in desktop-file-validate appstreamcli file readelf; do
    command -v "$tool" >/dev/null || fail "$tool is missing (tools/install-deps.sh)"
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"

install_build "$build" "$prefix" "$work/install.log"

check_files() {
    local path
    while IFS= read -r path; do
        [ -f "$prefix/$path" ] || fail "not installed: $path"
    done < <(expected_files)
    # Nothing is installed outside the prefix.
    while IFS= read -r path; do
        case "$path" in "$prefix"/*) ;; *) fail "installed outside the prefix: $path" ;; esac
    done < <(sed -n 's/^-- \(Installing\|Up-to-date\): //p' "$work/install.log")
    echo "-- every file in its place"
}

check_programs() {
    local name
    for name in "${programs[@]}"; do
        [ -x "$prefix/bin/$name" ] || fail "bin/$name is not executable"
        ! readelf -d "$prefix/bin/$name" | grep -E 'R(UN)?PATH' | grep -qF "$build" \
            || fail "bin/$name looks for libraries in the build folder"
    done
    "$prefix/bin/dovrinctl" decode '^Title^Info^Link^3^0.jpg' | grep -q '"title":"Title"' \
        || fail "the installed dovrinctl does not run"
    echo "-- programs installed and runnable"
}

# desktop-file-validate prints hints as well as errors; an entry passes only when it prints nothing.
validate_entry() {
    local report
    report=$(desktop-file-validate "$1" 2>&1) || fail "desktop-file-validate rejects $1: $report"
    [ -z "$report" ] || fail "desktop-file-validate complains about $1: $report"
}

# The value of a key in a desktop entry.
entry_value() { sed -n "s/^$2=//p" "$1" | head -1; }

check_desktop_entries() {
    local name entry program
    for name in "${desktop_entries[@]}"; do
        entry="$prefix/share/applications/$name"
        validate_entry "$entry"
        program=$(entry_value "$entry" Exec | cut -d' ' -f1)
        [ -x "$prefix/bin/$program" ] || fail "$name starts '$program', which is not installed"
        [ -f "$prefix/share/icons/hicolor/48x48/apps/$(entry_value "$entry" Icon).png" ] \
            || fail "$name names an icon that is not installed"
    done
    grep -qx 'Categories=Office;Calendar;' "$prefix/share/applications/dovrin.desktop" \
        || fail "dovrin.desktop is not in Office;Calendar;"
    grep -q '^Categories=Graphics;' "$prefix/share/applications/fotavel.desktop" \
        || fail "fotavel.desktop is not in Graphics;"

    entry="$prefix/share/dovrin/$autostart"
    validate_entry "$entry"
    [ "$(entry_value "$entry" Exec)" = "dovrin -min" ] \
        || fail "the autostart entry does not start the calendar minimised"
    echo "-- desktop entries valid"
}

check_metainfo() {
    local file="$prefix/share/metainfo/$metainfo" report
    report=$(appstreamcli validate --no-net --no-color "$file" 2>&1) \
        || fail "appstreamcli rejects the metainfo: $report"
    grep -q '<launchable type="desktop-id">dovrin.desktop</launchable>' "$file" \
        || fail "the metainfo does not launch dovrin.desktop"
    echo "-- metainfo valid"
}

check_icons() {
    local name size description
    for name in "${icon_names[@]}"; do
        for size in "${icon_sizes[@]}"; do
            description=$(file -b "$prefix/share/icons/hicolor/${size}x${size}/apps/$name.png")
            [[ "$description" == "PNG image data, $size x $size, "* ]] \
                || fail "$name at ${size}x${size} is $description"
            description=$(file -b "$prefix/share/icons/hicolor/${size}x${size}@2/apps/$name.png")
            [[ "$description" == "PNG image data, $((2 * size)) x $((2 * size)), "* ]] \
                || fail "$name at ${size}x${size}@2 is $description"
        done
        description=$(file -b "$prefix/share/icons/hicolor/scalable/apps/$name.svg")
        [[ "$description" == "SVG Scalable Vector Graphics image"* ]] \
            || fail "the scalable $name icon is $description"
    done
    echo "-- icons at ${icon_sizes[*]}, each also @2, and scalable"
}

check_media() {
    local media="$prefix/share/dovrin/Media" count
    count=$(find "$media/Text" -name '*.TXT' | wc -l)
    [ "$count" -eq 366 ] || fail "$count texts of the day installed, not 366"
    [[ "$(file -b "$media/New Stills/Default.jpg")" == "JPEG image data"* ]] \
        || fail "Default.jpg is not a JPEG"
    [ -z "$(find "$media" -path '*/Stills/*')" ] || fail "pictures are installed with the media"
    echo "-- media: 366 texts, help pages, Default.jpg"
}

check_files
check_programs
check_desktop_entries
check_metainfo
check_icons
check_media
echo "PASS"
