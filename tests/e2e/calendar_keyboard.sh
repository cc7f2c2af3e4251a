#!/usr/bin/env bash
# The real calendar used with the keyboard alone, on a real X server (Xvfb with openbox) with an
# accessibility bus, on which the script hears what a screen reader hears: every object that
# gains the focus, with its role, name and description. Keys only, no clicks:
#   1. Tab to the month grid (today's cell has the focus), Right: tomorrow's cell has it.
#   2. Tab to OPTIONS, Space: the Options window; Tab to its grid, Right to tomorrow; Tab and the
#      arrows to the period " day ", Space, which keeps the focus; Tab to the picture box: the first letter
#      of a title chooses a picture; Tab to ALLOCATE, Space: tomorrow's cell tells of the picture. Escape
#      closes the window, and the main window's picture title names the picture.
#   3. Tab to NOTES, Space: the side panel; Tab to the telephone book, Shift+Tab round to Add,
#      Space: the entry dialog; a name, Tab, a number, Tab to OK, Enter.
#   4. Escape ends the calendar: the data file holds the entry, and dovrinctl finds the picture
#      on tomorrow.
# The demo folder is the program folder. Each step waits for what it needs: the focus to reach
# an object, a window to open or close, a name to show, the program to end.
#
#   calendar_keyboard.sh DOVRIN DOVRIN_DEMO DOVRINCTL WINDOW_POINT
#
# Exits non-zero at the first step that does not happen.
set -euo pipefail

dovrin=$(realpath "$1")
demo=$(realpath "$2")
dovrinctl=$(realpath "$3")
window_point=$(realpath "$4")
here=$(dirname "$(realpath "$0")")
source "$here/x_session.sh"
source "$here/window_points.sh"
source "$here/calendar_window.sh"
source "$here/atspi_session.sh"
require_tools Xvfb openbox xdotool xprop dbus-daemon

# A Python that has the AT-SPI bindings (the one on PATH may be another than the system's).
atspi_python() {
    local python
    for python in python3 /usr/bin/python3; do
        "$python" -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null \
            && { echo "$python"; return 0; }
    done
    return 1
}
python=$(atspi_python) || fail "no Python with the AT-SPI bindings (tools/install-deps.sh)"
atspi() { "$python" "$here/atspi_focus.py" "$@"; }

# --- X server, window manager, accessibility bus, the demo folder ------------------------------
start_x_server
use_x_session_for_qt
export TZ=UTC
start_openbox

# A session bus of the script's own: the accessibility bus starts from it on demand, and Qt
# programs show their widgets there.
bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) || fail "no session bus"
export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
pids+=("$(sed -n 2p <<<"$bus")")
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
atspi_python=$python
start_focus_watcher
step "accessibility bus and focus watcher"

home="$work/home"
"$demo" "$home" >"$work/demo.log" 2>&1 || fail "the demo tool failed"
export DOVRIN_HOME="$home"

# The kind of allocation whose picture the calendar shows on a day (2: a day of its own), or
# nothing for a picture drawn at random; dovrinctl asks the calendar's own chooser.
json_field() { "$python" -c 'import json, sys; print(json.load(sys.stdin)[sys.argv[1]] or "")' "$1"; }
shown_kind() {
    local still
    still=$("$dovrinctl" show "$1" | json_field still) || fail "dovrinctl show $1 failed"
    [ -z "$still" ] || "$dovrinctl" decode "$still" | json_field kind
}
# The day the keys go to: the first after today that has no picture of its own, since ALLOCATE
# would clear one there (the demo gives today and the longest night theirs).
moves=
for days in 1 2 3 4 5 6; do
    [ "$(shown_kind "$(date -d "+$days days" +%F)")" = 2 ] || { moves=$days; break; }
done
[ -n "$moves" ] || fail "the demo has a day picture on every one of the next six days"
full_date() { date -d "$1" '+%A, %B %-d, %Y'; }
today_name=$(full_date today)
target_name=$(full_date "+$moves days")
target_iso=$(date -d "+$moves days" +%F)
picture="Dunes in the afternoon"

month_table='^[A-Z][a-z]+ [0-9]+$'
exactly() { echo "^$1\$"; }

options_window() { xdotool search --onlyvisible --name '^Options$' 2>/dev/null | head -1; }
entry_dialog() { xdotool search --onlyvisible --name '^Add/Edit entry$' 2>/dev/null | head -1; }
window_width() { xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p'; }
narrow_width=$(layout_size main | cut -d' ' -f1)
panel_shown() { [ "$(window_width)" -gt "$narrow_width" ]; }
description_has() { atspi describe "$1" | grep -qF "$2"; }
dump() { "$dovrinctl" db dump; }

# --- 1. the grid: today, then the day the keys go to ------------------------------------------
start_calendar keyboard
# The text of the day opens over the picture with the focus; a key closes it, and the focus goes
# back to the Month spin, where the window starts: the side panel is hidden then.
month_spin_focused() { atspi focused | grep -qP '^spin button\tMonth\t'; }
for _ in 1 2 3; do
    wait_for 10 month_spin_focused && break
    xdotool key shift
done
month_spin_focused || fail "the Month spin does not have the focus: $(atspi focused)"
# Year and Today come before the grid.
move_focus_to Tab '^table$' "$month_table"
await_focus '^table cell$' "$(exactly "$today_name")" Tab
step "Tab: the grid, today's cell ($today_name)"
for _ in $(seq "$moves"); do xdotool key Right; done
await_focus '^table cell$' "$(exactly "$target_name")" Right
step "Right: $target_name"

# --- 2. Options: the same day, the period "day", a picture, ALLOCATE ---------------------------
move_focus_to Tab '^push button$' '^options$'
xdotool key space
wait_for 20 prints_something options_window || fail "Space on OPTIONS opened no Options window"
options=$(options_window)
wait_for 10 has_focus "$options" || fail "the Options window did not take the focus"
step "Space on OPTIONS: the Options window"
# Each opening starts on today.
move_focus_to Tab '^table$' "$month_table"
await_focus '^table cell$' "$(exactly "$today_name")" Tab
for _ in $(seq "$moves"); do xdotool key Right; done
await_focus '^table cell$' "$(exactly "$target_name")" Right
step "Options: Right to $target_name ($(atspi describe "$target_name"))"
# One button of the period group is in the Tab order; the arrows go to the others.
move_focus_to Tab '^radio button$' ''
move_focus_to Right '^radio button$' '^ *day *$'
xdotool key space
# Keys keep the focus where they are: Tab goes on to the picture box.
wait_for 10 focused_is '^radio button$' '^ *day *$' || fail "Space on the period \"day\" moved the focus"
move_focus_to Tab '^combo box$' ''
# One letter, the only title that begins with it: a type-ahead of several letters starts
# afresh after a pause, which a busy machine makes between any two of them.
xdotool key d
move_focus_to Tab '^push button$' '^allocate$'
xdotool key space
wait_for 10 description_has "$target_name" "Picture: $picture" \
    || fail "after ALLOCATE the cell says: $(atspi describe "$target_name")"
step "ALLOCATE: the cell says \"$(atspi describe "$target_name")\""
xdotool key Escape
wait_for 10 prints_nothing options_window || fail "Escape did not close the Options window"
wait_for 10 has_focus "$window" || fail "the calendar window did not get the focus back"
wait_for 30 atspi shows "$picture" || fail "the main window does not name $picture"
step "Escape: the main window shows $picture"

# --- 3. the side panel: a telephone entry -------------------------------------------------------
move_focus_to Tab '^push button$' '^notes$'
xdotool key space
wait_for 10 panel_shown || fail "Space on NOTES did not open the side panel"
step "Space on NOTES: the side panel"
# The telephone book's list makes it the target of Add.
move_focus_to Tab '^tree' ''
move_focus_to shift+Tab '^push button$' '^add$'
xdotool key space
wait_for 10 prints_something entry_dialog || fail "Space on Add opened no entry dialog"
wait_for 10 has_focus "$(entry_dialog)" || fail "the entry dialog did not take the focus"
xdotool type --delay 20 "Keyboard Kim"
xdotool key Tab
xdotool type --delay 20 "555 0303"
xdotool key Tab Return
wait_for 10 prints_nothing entry_dialog || fail "the entry dialog did not close with OK"
step "Add: a telephone entry typed"

# --- 4. the end: what the data file and the calendar's chooser hold ----------------------------
take_focus "$window" || fail "the calendar window did not take the focus"
xdotool key Escape
wait_for 15 not_running "$calendar" || fail "Escape did not end the calendar"
dump | grep -q '"Keyboard Kim"' || fail "the data file has no entry: $(dump)"
dump | grep -q '"555 0303"' || fail "the data file has no number: $(dump)"
"$dovrinctl" show "$target_iso" | grep -qF "^$picture^" \
    || fail "on $target_iso the calendar shows $("$dovrinctl" show "$target_iso")"
step "saved: the entry, and $picture on $target_iso"
echo "PASS"
