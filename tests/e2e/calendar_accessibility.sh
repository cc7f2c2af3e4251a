#!/usr/bin/env bash
# What a screen reader reads of the real programs: Xvfb with openbox, a session bus of the
# script's own with the accessibility bus on it (at-spi-bus-launcher), Qt's bridge switched on.
# The calendar is started on a demo folder; the accessible trees of its main window (narrow and
# with the side panel shown), of its Options window (opened through the accessibility bus's
# press action of the Options button) and of the picture adder, started on the same folder with
# a JPEG picked through its file dialog, are read through pyatspi and checked against the
# tables in calendar_accessibility_check.py. Each tree is printed, so the log shows what a
# listener is told. Besides: Shift+F10 and the Menu key open the context menu at the focused
# button; a listener hears the picture renamed and the month spin's new value when the month
# steps; a message box is read as an alert with its text and its button focused.
# Each step waits for what it needs: a window on the accessibility bus, a name or a state there.
#
#   calendar_accessibility.sh DOVRIN FOTAVEL DOVRIN_DEMO
#
# Exits non-zero at the first step that does not happen or the first check that fails.
set -euo pipefail

dovrin=$(realpath "$1")
fotavel=$(realpath "$2")
dovrin_demo=$(realpath "$3")
here=$(dirname "$(realpath "$0")")
source "$here/x_session.sh"
source "$here/window_points.sh"
source "$here/calendar_window.sh"
source "$here/atspi_session.sh"
require_tools Xvfb openbox xdotool xprop dbus-daemon dbus-send

start_x_server
use_x_session_for_qt
export TZ=UTC
start_openbox
start_accessibility_bus

home="$work/home"
"$dovrin_demo" "$home" >"$work/demo.log" 2>&1 || fail "the demo folder was not made"
export DOVRIN_HOME="$home"

# Escape in the window until its program has ended: the first may only close a text over the
# picture (the text of the day, the adder's message), which has the focus while it is shown.
end_program() {  # process, window
    for _ in 1 2 3; do
        take_focus "$2" || return 1
        xdotool key Escape
        wait_for 5 not_running "$1" && return 0
    done
    return 1
}
# Runs the check script (a table of expectations per window) on the accessibility bus.
check() { "$atspi_python" "$here/calendar_accessibility_check.py" "$@"; }

# --- the calendar's main window -----------------------------------------------------------------
start_calendar accessibility
check main || fail "the main window's tree"
# The context menu from the keyboard, at the focused control: Shift+F10, then the Menu key.
menu_window() {
    local id
    for id in $(xdotool search --onlyvisible --class dovrin 2>/dev/null); do
        [ "$id" = "$window" ] || { echo "$id"; return 0; }
    done
    return 1
}
# The menu's top-left corner, "x y"; a menu with no room below would open upwards instead.
menu_corner() {
    xdotool getwindowgeometry "$(menu_window)" \
        | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p'
}
near() {  # "x y" "x y": within a pixel
    local ax ay bx by
    read -r ax ay <<<"$1"
    read -r bx by <<<"$2"
    [ $((ax - bx)) -ge -1 ] && [ $((ax - bx)) -le 1 ] &&
        [ $((ay - by)) -ge -1 ] && [ $((ay - by)) -le 1 ]
}
for key in shift+F10 Menu; do
    check focus Dovrin '^ [A-Z]' 'push button' Today || fail "Today did not take the focus"
    take_focus "$window" || fail "the calendar window did not take the focus"
    today=$(check centre Dovrin '^ [A-Z]' 'push button' Today) || fail "Today is not on the screen"
    xdotool key "$key"
    wait_for 10 prints_something menu_window || fail "$key opened no context menu"
    near "$(menu_corner)" "$today" \
        || fail "$key opened the menu at $(menu_corner), not at Today ($today)"
    step "$key: the context menu at Today ($today)"
    xdotool key Escape
    wait_for 10 prints_nothing menu_window || fail "the context menu of $key did not close"
done

check press Dovrin '^ [A-Z]' 'Notes' || fail "Notes could not be pressed"
# A telephone entry and a note, added through the panel's buttons pressed on the bus: the rows
# read as the name with the number, and the note's header.
entry_dialog() { xdotool search --onlyvisible --name '^Add/Edit entry$' 2>/dev/null | head -1; }
add_entry() {  # first field, second field
    check press Dovrin '^ [A-Z]' Add || fail "Add could not be pressed"
    wait_for 20 prints_something entry_dialog || fail "no entry dialog"
    take_focus "$(entry_dialog)" || fail "the entry dialog did not take the focus"
    xdotool type --delay 20 "$1"
    xdotool key Tab
    xdotool type --delay 20 "$2"
    xdotool key Tab Return
    wait_for 20 prints_nothing entry_dialog || fail "the entry dialog did not close with OK"
}
add_entry "Anna Smith" "555 1234"
check press Dovrin '^ [A-Z]' 'Buttons act on: Telephone book' \
    || fail "the switch could not be pressed"
add_entry "Dentist" "Tuesday at nine"
check side-panel || fail "the side panel's tree"

# A listener hears the change when the date moves: the picture renamed, the spin box's value.
check announced Dovrin '^ [A-Z]' Month || fail "the new month and picture were not announced"
# A message box is read with its text, its button focused: a note whose header is there already.
check press Dovrin '^ [A-Z]' Add || fail "Add could not be pressed"
wait_for 20 prints_something entry_dialog || fail "no entry dialog"
take_focus "$(entry_dialog)" || fail "the entry dialog did not take the focus"
xdotool type --delay 20 "dentist"
xdotool key Tab Tab Return
check message Dovrin "This entry already exists." || fail "the message box's tree"
message_box() { xdotool search --onlyvisible --name '^Dovrin$' 2>/dev/null | head -1; }
take_focus "$(message_box)" || fail "the message box did not take the focus"
xdotool key Return
wait_for 20 prints_nothing message_box || fail "the message box did not close"

# --- the Options window -------------------------------------------------------------------------
check press Dovrin '^ [A-Z]' 'Options' || fail "Options could not be pressed"
wait_for 20 prints_something options_window || fail "the Options window did not open"
options=$(options_window)
check options || fail "the Options window's tree"
close_options
end_program "$calendar" "$window" || fail "the calendar did not end"

# --- the picture adder --------------------------------------------------------------------------
adder_window() { xdotool search --onlyvisible --name '^Fotavel$' 2>/dev/null | head -1; }
picker_dialog() { xdotool search --onlyvisible --name '^Select picture$' 2>/dev/null | head -1; }
picture="$home/Media/New Stills/Harbour at dusk.jpg"
cp "$home/Media/New Stills/Default.jpg" "$picture"
"$fotavel" >"$work/fotavel.log" 2>&1 &
adder=$!
pids+=("$adder")
wait_for 20 prints_something adder_window || fail "no adder window"
check press Fotavel '^Fotavel$' 'Choose picture' || fail "the pick button could not be pressed"
wait_for 20 prints_something picker_dialog || fail "the file dialog did not open"
take_focus "$(picker_dialog)" || fail "the file dialog did not take the focus"
xdotool type --delay 20 "$picture"
xdotool key Return
wait_for 20 prints_nothing picker_dialog || fail "the file dialog did not close"
check adder "Harbour at dusk.jpg" || fail "the adder's tree"
end_program "$adder" "$(adder_window)" || fail "the adder did not end"
echo "PASS"
