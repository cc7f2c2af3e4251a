#!/usr/bin/env bash
# The side panel of the real calendar on a real X server (Xvfb with openbox), driven with xdotool:
# Notes opens the panel; Add opens the entry dialog; two names with numbers typed and OK give
# rows; the switch moves the target to the notes; a note with a two-line message is added; the
# program is closed and started again; the entries are found by the letter buttons and opened
# with Edit, and `dovrinctl db dump` shows them in the order of the window.
#
#   calendar_side_panel.sh DOVRIN DOVRINCTL
#
# Exits non-zero at the first step that does not happen.
set -euo pipefail

dovrin=$(realpath "$1")
dovrinctl=$(realpath "$2")
source "$(dirname "$(realpath "$0")")/x_session.sh"
source "$(dirname "$(realpath "$0")")/calendar_window.sh"
require_tools Xvfb openbox xdotool xprop python3

start_x_server
use_x_session_for_qt
start_openbox

home="$work/home"
mkdir -p "$home/Media/Stills" "$home/Media/Text" "$home/Media/Html"
export DOVRIN_HOME="$home"

entry_dialog() { xdotool search --onlyvisible --name '^Add/Edit entry$' 2>/dev/null | head -1; }


# Controls by their place in template 102 (dialog units, 6 x 13 base units): the middle of the
# control, in the window's client coordinates.
click_control() {  # x y width height (dialog units)
    local cx=$(( ($1 * 6 / 4) + ($3 * 6 / 4) / 2 )) cy=$(( ($2 * 13 / 8) + ($4 * 13 / 8) / 2 ))
    xdotool mousemove --sync --window "$window" "$cx" "$cy" click 1 || fail "could not click at $cx,$cy"
    sleep 0.3
}
click_notes() { click_control 176 272 46 10; }
click_add() { click_control 336 165 30 6; }
click_edit() { click_control 336 179 30 6; }
click_switch() { click_control 376 153 14 60; }
click_letter() {  # A..W
    local index=$(( $(printf '%d' "'$1") - 65 ))
    local rows=(165 179 192)
    click_control $((234 + 12 * (index % 8))) "${rows[index / 8]}" 12 6
}

# Types into the entry dialog: the first field, Tab, the second field (its lines one by one,
# Enter between them), then Tab to OK and Enter.
fill_entry() {
    wait_for 10 prints_something entry_dialog || fail "no entry dialog"
    local dialog
    dialog=$(entry_dialog)
    timeout 10 xdotool windowactivate --sync "$dialog" 2>/dev/null || true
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
    xdotool key Tab Return
    wait_for 10 prints_nothing entry_dialog || fail "the entry dialog did not close with OK"
}

dump() { "$dovrinctl" db dump; }
field() {  # name of a list in the dump, as one line per element
    dump | python3 -c 'import json,sys; print("\n".join(json.load(sys.stdin)[sys.argv[1]]))' "$1"
}
# The first note's message as Python writes it, line ends spelt out.
first_message() { dump | python3 -c 'import json,sys; print(repr(json.load(sys.stdin)["messages"][0]))'; }

close_calendar() {
    timeout 10 xdotool windowactivate --sync "$window" 2>/dev/null || true
    xdotool key Escape
    wait_for 15 not_running "$calendar" || fail "Escape did not end the calendar"
    wait "$calendar" || fail "the calendar ended with status $?"
}

# --- first run: type the entries --------------------------------------------------------------
start_calendar first
click_notes
click_add
fill_entry "bob" "555 0101"
click_add
fill_entry "Alice" "555 0202"
step "two telephone entries added"
click_switch
click_add
fill_entry "Zoo visit" "bring the tickets" "and a sun hat"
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
    click_edit
    wait_for 10 prints_something entry_dialog || fail "Edit opened no entry"
    timeout 10 xdotool windowactivate --sync "$(entry_dialog)" 2>/dev/null || true
    xdotool key Tab "$1"
    shift
    local key
    for key in "$@"; do
        case "$key" in
        Return) xdotool key Return ;;
        *) xdotool type --delay 20 "$key" ;;
        esac
    done
    xdotool key Tab Return
    wait_for 10 prints_nothing entry_dialog || fail "the entry dialog did not close"
}
click_notes
click_letter B
edit_selected End 9
click_switch
click_letter X  # the XYZ button: no X or Y, so the note's Z
edit_selected ctrl+End Return "and water"
close_calendar
[ "$(field names | tr '\n' '|')" = "Alice|bob|" ] || fail "names after the restart: $(field names)"
[ "$(field numbers | tr '\n' '|')" = "555 0202|555 01019|" ] || fail "numbers after the restart: $(field numbers)"
[ "$(field headers)" = "Zoo visit" ] || fail "headers after the restart: $(field headers)"
message=$(first_message)
[ "$message" = "'bring the tickets\r\nand a sun hat\r\nand water'" ] || fail "message after the restart: $message"
step "started again: bob found with B and the note with XYZ, both edited"
echo "PASS"
