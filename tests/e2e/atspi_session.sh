# Sourced by the end-to-end scripts that read what a screen reader reads, after x_session.sh and
# use_x_session_for_qt: a session bus of the script's own, the accessibility bus launched on it
# (at-spi-bus-launcher, which starts the registry on first use), Qt's bridge switched on for the
# programs started afterwards, and the Python that has pyatspi.

atspi_bus_launcher=/usr/libexec/at-spi-bus-launcher
atspi_scripts=$(dirname "$(realpath "${BASH_SOURCE[0]}")")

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
# The bus is launched on the script's session bus, started here unless the script has one.
start_accessibility_bus() {
    [ -x "$atspi_bus_launcher" ] \
        || fail "$atspi_bus_launcher is missing (at-spi2-core, tools/install-deps.sh)"
    atspi_python=$(find_atspi_python) \
        || fail "no python3 with pyatspi (python3-pyatspi, tools/install-deps.sh)"
    [ -n "${session_bus_started:-}" ] || start_session_bus
    "$atspi_bus_launcher" --launch-immediately --a11y=1 --screen-reader=1 \
        >"$work/atspi-bus.log" 2>&1 &
    pids+=($!)
    wait_for 20 accessibility_bus_answers || fail "the accessibility bus did not start"
    # Qt's bridge, on whatever the desktop settings say.
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
    step "accessibility bus on $DBUS_SESSION_BUS_ADDRESS, $atspi_python"
}

# --- what has the focus ---------------------------------------------------------------------------
# After start_focus_watcher, the focus log has a line "role<TAB>name<TAB>description" for every
# object that gained the focus, as a screen reader hears of it. Roles and names are matched as
# patterns, names without regard to letter case.
start_focus_watcher() {
    focus_log="$work/focus.log"
    "$atspi_python" "$atspi_scripts/atspi_focus.py" watch "$focus_log" >"$work/watch.log" 2>&1 &
    pids+=($!)
    wait_for 20 test -e "$focus_log" || fail "the focus watcher did not start"
}
focus_count() { wc -l <"$focus_log"; }
focused() { tail -n 1 "$focus_log"; }
# True when one of the lines after line $1 has a role matching $2 and a name matching $3.
focus_reached_since() {
    tail -n +"$(($1 + 1))" "$focus_log" | awk -F'\t' -v role="$2" -v name="$3" \
        '$1 ~ role && tolower($2) ~ tolower(name) { found = 1 } END { exit !found }'
}
focus_moved_since() { [ "$(focus_count)" -gt "$1" ]; }
# True when the object that gained the focus last has the role and name.
focused_is() { focus_reached_since "$(($(focus_count) - 1))" "$1" "$2"; }
# Presses the key (Tab, shift+Tab, an arrow) until an object with the role and name gains the
# focus, unless it has it; each press waits until the focus has moved.
move_focus_to() {  # key role name
    local key=$1 role=$2 name=$3 before
    focused_is "$role" "$name" && return 0
    for _ in $(seq 60); do
        before=$(focus_count)
        xdotool key "$key"
        wait_for 10 focus_moved_since "$before" || fail "$key did not move the focus from: $(focused)"
        focus_reached_since "$before" "$role" "$name" && return 0
    done
    fail "$key did not bring the focus to $role \"$name\"; last: $(focused)"
}
# Waits until the object gains the focus, as a key brings it there.
await_focus() {  # role name what-brought-it
    wait_for 10 focused_is "$1" "$2" || fail "$3 did not bring the focus to $1 \"$2\"; last: $(focused)"
}
