# Sourced by the install and package checks: what an installation holds, and how a test makes one.

programs=(dovrin fotavel dovrinctl)
desktop_entries=(dovrin.desktop fotavel.desktop)
metainfo=example.dovrin.Dovrin.metainfo.xml
icon_names=(dovrin fotavel)
icon_sizes=(16 22 24 32 48 64 128 256)
help_pages=(Help.html fotavelhelp.htm)
autostart=dovrin-autostart.desktop

# The files below the prefix (or /usr), one path a line.
expected_files() {
    local name size
    for name in "${programs[@]}"; do echo "bin/$name"; done
    for name in "${desktop_entries[@]}"; do echo "share/applications/$name"; done
    echo "share/metainfo/$metainfo"
    for name in "${icon_names[@]}"; do
        for size in "${icon_sizes[@]}"; do
            echo "share/icons/hicolor/${size}x${size}/apps/$name.png"
            echo "share/icons/hicolor/${size}x${size}@2/apps/$name.png"
        done
        echo "share/icons/hicolor/scalable/apps/$name.svg"
    done
    for name in "${help_pages[@]}"; do echo "share/dovrin/Media/Html/$name"; done
    echo "share/dovrin/Media/Text/1.TXT"
    echo "share/dovrin/Media/Text/366.TXT"
    echo "share/dovrin/Media/New Stills/Default.jpg"
    echo "share/dovrin/$autostart"
}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Installs the build $1 into the prefix $2, writing cmake's report to the file $3.
install_build() {
    cmake --install "$1" --prefix "$2" >"$3" 2>&1 || { cat "$3" >&2; fail "cmake --install failed"; }
}
