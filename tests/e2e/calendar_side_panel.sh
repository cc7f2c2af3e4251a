#!/usr/bin/env bash
# The side panel of the real calendar on a real X server (Xvfb with openbox), driven with xdotool:
# Notes opens the panel; Add opens the entry dialog; two names with numbers typed and OK give
# rows; the switch moves the target to the notes; a note with a two-line message is added; the
# program is closed and started again; the entries are found by the letter buttons and opened
# with Edit, and `dovrinctl db dump` shows them in the order of the window. In a third run a
# note renamed through a double-click is still the one selected once the list has the focus
# back from the dialog (the window manager gives it back): Delete removes that note.
# Each step waits for what it needs: the panel to open, a picture to change, a dialog to take
# the focus, a window to go.
#
#   calendar_side_panel.sh DOVRIN DOVRINCTL WINDOW_POINT
#
# Exits non-zero at the first step that does not happen.
set -euo pipefail

dovrin=$(realpath "$1")
dovrinctl=$(realpath "$2")
window_point=$(realpath "$3")
source "$(dirname "$(realpath "$0")")/x_session.sh"
source "$(dirname "$(realpath "$0")")/window_points.sh"
source "$(dirname "$(realpath "$0")")/calendar_window.sh"
require_tools Xvfb openbox xdotool xprop python3 import compare

start_x_server
use_x_session_for_qt
start_openbox

use_empty_program_folder

entry_dialog() { xdotool search --onlyvisible --name '^Add/Edit entry$' 2>/dev/null | head -1; }
question_box() { xdotool search --onlyvisible --name '^Dovrin$' 2>/dev/null | head -1; }

phone_list=$(rect main phone-list)
notes_list=$(rect main notes-list)

window_width() { xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p'; }
narrow_width=$(layout_size main | cut -d' ' -f1)
panel_shown() { [ "$(window_width)" -gt "$narrow_width" ]; }

# Notes widens the window to the side panel's controls; they take clicks once it is wide.
click_notes() {
    click "$window" "$(point main notes-button)"
    wait_for 10 panel_shown || fail "Notes did not open the side panel"
}
# A click that shows in the window: the region given looks different afterwards.
click_and_see() {  # control clicked, region that changes, what the click does
    shoot_region "$window" "$2" "$work/before.png" || fail "no picture of the window"
    click "$window" "$(point main "$1")"
    wait_for 10 region_changed "$window" "$2" "$work/before.png" || fail "$3 did not show"
}
click_switch() { click_and_see target-switch "$(rect main target-switch)" "the switch's other lamp"; }
click_letter() {  # A..W or XYZ on the list ($2) the letter selects in
    click_and_see "letter-$1" "$2" "letter $1 selecting in its list"
}
# Add or Edit: the entry dialog opens and takes the focus; sets $dialog.
open_entry_dialog() {  # the button
    click_until "$window" "$(point main "$1")" entry_dialog || fail "no entry dialog"
    dialog=$(entry_dialog)
    wait_for 10 has_focus "$dialog" || fail "the entry dialog did not take the focus"
}
# OK by the keyboard: Tab from the second field to OK, Enter; the window has the focus again.
close_entry_dialog() {
    xdotool key Tab Return
    wait_for 10 prints_nothing entry_dialog || fail "the entry dialog did not close with OK"
    wait_for 10 has_focus "$window" || fail "the calendar window did not get the focus back"
}

# Add: the first field typed, Tab, the second field (its lines one by one, Enter between them).
add_entry() {
    open_entry_dialog add-button
    local first=$1
    shift
    [ -n "$first" ] && xdotool type --delay 20 "$first"
    xdotool key Tab
    local line started=0
    for line in "$@"; do
        [ "$started" = 1 ] && xdotool key Return
        xdotool type --delay 20 "$line"
        started=1
    done
    close_entry_dialog
}

dump() { "$dovrinctl" db dump; }
field() {  # name of a list in the dump, as one line per element
    dump | python3 -c 'import json,sys; print("\n".join(json.load(sys.stdin)[sys.argv[1]]))' "$1"
}
# The first note's message as Python writes it, line ends spelt out.
first_message() { dump | python3 -c 'import json,sys; print(repr(json.load(sys.stdin)["messages"][0]))'; }

close_calendar() {
    take_focus "$window" || fail "the calendar window did not take the focus"
    xdotool key Escape
    wait_for 15 not_running "$calendar" || fail "Escape did not end the calendar"
    wait "$calendar" || fail "the calendar ended with status $?"
}

# --- first run: type the entries --------------------------------------------------------------
start_calendar first
click_notes
add_entry "bob" "555 0101"
add_entry "Alice" "555 0202"
step "two telephone entries added"
click_switch
add_entry "Zoo visit" "bring the tickets" "and a sun hat"
step "a note with two lines added"
close_calendar
[ "$(field names | tr '\n' '|')" = "Alice|bob|" ] || fail "names in the file: $(field names)"
[ "$(field numbers | tr '\n' '|')" = "555 0202|555 0101|" ] || fail "numbers in the file: $(field numbers)"
[ "$(field headers)" = "Zoo visit" ] || fail "headers in the file: $(field headers)"
message=$(first_message)
[ "$message" = "'bring the tickets\r\nand a sun hat'" ] || fail "message in the file: $message"
step "closed: Dovrin.db holds them in window order"

# --- second run: the entries are there ---------------------------------------------------------
start_calendar second
# Edit opens with the selected entry: one more digit at the end of bob's number, one more line
# at the end of the note's message.
edit_selected() {  # keys that go to the end of the second field, then the text to add there
    open_entry_dialog edit-button
    xdotool key Tab "$1"
    shift
    local key
    for key in "$@"; do
        case "$key" in
        Return) xdotool key Return ;;
        *) xdotool type --delay 20 "$key" ;;
        esac
    done
    close_entry_dialog
}
click_notes
click_letter B "$phone_list"
edit_selected End 9
click_switch
click_letter XYZ "$notes_list"  # no X or Y, so the note's Z
edit_selected ctrl+End Return "and water"
close_calendar
[ "$(field names | tr '\n' '|')" = "Alice|bob|" ] || fail "names after the restart: $(field names)"
[ "$(field numbers | tr '\n' '|')" = "555 0202|555 01019|" ] || fail "numbers after the restart: $(field numbers)"
[ "$(field headers)" = "Zoo visit" ] || fail "headers after the restart: $(field headers)"
message=$(first_message)
[ "$message" = "'bring the tickets\r\nand a sun hat\r\nand water'" ] || fail "message after the restart: $message"
step "started again: bob found with B and the note with XYZ, both edited"

# --- third run: a note renamed by a double-click stays selected --------------------------------
start_calendar third
click_notes
click_switch
add_entry "Apple" "red"
add_entry "Mango" "yellow"
# Apple is the first note; renamed Zebra it goes between Mango and Zoo visit.
xdotool mousemove --window "$window" $(point main notes-list 40 7) click --repeat 2 --delay 80 1
wait_for 10 prints_something entry_dialog || fail "the double-click opened no entry dialog"
dialog=$(entry_dialog)
wait_for 10 has_focus "$dialog" || fail "the entry dialog did not take the focus"
xdotool key ctrl+a
xdotool type --delay 20 "Zebra"
xdotool key Tab
close_entry_dialog
step "Apple renamed Zebra by a double-click"
# Delete acts on the selected note: it has to be Zebra, not Mango, the first one.
click "$window" "$(point main delete-button)"
wait_for 10 prints_something question_box || fail "Delete did not ask"
box=$(question_box)
wait_for 10 has_focus "$box" || fail "the question did not take the focus"
xdotool key Return
wait_for 10 prints_nothing question_box || fail "the question did not close"
close_calendar
[ "$(field headers | tr '\n' '|')" = "Mango|Zoo visit|" ] || fail "headers after deleting the renamed note: $(field headers)"
step "Delete removed the renamed note"
echo "PASS"
