# Sourced by the end-to-end scripts that read what a screen reader reads, after x_session.sh and
# use_x_session_for_qt: a session bus of the script's own, the accessibility bus launched on it
# (at-spi-bus-launcher, which starts the registry on first use), Qt's bridge switched on for the
# programs started afterwards, and the Python that has pyatspi.

atspi_bus_launcher=/usr/libexec/at-spi-bus-launcher

# The first Python 3 that imports pyatspi (Debian's own, where another one comes first on PATH).
find_atspi_python() {
    local candidate
    for candidate in python3 /usr/bin/python3; do
        if command -v "$candidate" >/dev/null &&
            "$candidate" -c 'import pyatspi' >/dev/null 2>&1; then
            command -v "$candidate"
            return 0
        fi
    done
    return 1
}

# True once the accessibility bus has an address that its registry answers on.
accessibility_bus_answers() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null 2>&1 || return 1
    "$atspi_python" -c 'import pyatspi; pyatspi.Registry.getDesktop(0).childCount' \
        >/dev/null 2>&1
}

# Sets $atspi_python and DBUS_SESSION_BUS_ADDRESS, and the variables that make Qt talk to it.
start_accessibility_bus() {
    [ -x "$atspi_bus_launcher" ] \
        || fail "$atspi_bus_launcher is missing (at-spi2-core, tools/install-deps.sh)"
    atspi_python=$(find_atspi_python) \
        || fail "no python3 with pyatspi (python3-pyatspi, tools/install-deps.sh)"
    start_session_bus
    "$atspi_bus_launcher" --launch-immediately --a11y=1 --screen-reader=1 \
        >"$work/atspi-bus.log" 2>&1 &
    pids+=($!)
    wait_for 20 accessibility_bus_answers || fail "the accessibility bus did not start"
    # Qt's bridge, on whatever the desktop settings say.
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
    step "accessibility bus on $DBUS_SESSION_BUS_ADDRESS, $atspi_python"
}
