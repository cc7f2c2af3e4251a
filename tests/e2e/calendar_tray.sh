#!/usr/bin/env bash
# The real calendar and its tray icon on a real X server: Xvfb with openbox as window manager
# and trayer as notification area.
#
#   calendar_tray.sh DOVRIN
#
# With a tray: the icon appears; minimising withdraws the window and writes Dovrin.db; a
# double-click on the icon brings the window back; Exit in the icon's menu ends the program and
# writes Dovrin.db. Without a tray: the calendar starts all the same and minimising leaves the
# window iconified, not withdrawn. Exits non-zero at the first step that does not happen.
set -euo pipefail

dovrin=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/x_session.sh"
source "$here/calendar_window.sh"
source "$here/atspi_session.sh"
require_tools Xvfb openbox trayer xdotool xprop xwininfo

# Moves the pointer and waits until it is there: a move onto the spot where the pointer already
# is needs no waiting at all (xdotool's own --sync would wait for a motion that never comes).
pointer_at() { [ "$(xdotool getmouselocation --shell | sed -n 's/^[XY]=//p' | tr '\n' ' ')" = "$1 $2 " ]; }
move_pointer() {
    xdotool mousemove "$1" "$2" || return 1
    wait_for 10 pointer_at "$1" "$2"
}

# --- X server, window manager -----------------------------------------------------------------
use_x_session_for_qt
start_x_server
start_openbox
# The menu's items are chosen by name, as a listener hears them.
start_accessibility_bus
start_focus_watcher

use_empty_program_folder
data="$home/Dovrin.db"

map_state() { xwininfo -id "$1" 2>/dev/null | sed -n 's/.*Map State: //p'; }
wm_state() { xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/.*window state: //p'; }
is_viewable() { [ "$(map_state "$1")" = IsViewable ]; }
is_unmapped() { [ "$(map_state "$1")" = IsUnMapped ]; }
is_withdrawn() { is_unmapped "$1" && [ -z "$(wm_state "$1")" ]; }
is_iconic() { [ "$(wm_state "$1")" = Iconic ]; }


# --- with a tray ------------------------------------------------------------------------------
# A panel of fixed width: it is shown (and owns the tray selection) before any icon is in it.
trayer --edge top --align right --widthtype pixel --width 64 --height 32 --SetDockType false \
    --transparent false >"$work/trayer.log" 2>&1 &
trayer_pid=$!
pids+=("$trayer_pid")
panel_window() { xdotool search --onlyvisible --class trayer 2>/dev/null | head -1; }
wait_for 10 prints_something panel_window || fail "trayer did not start"
panel=$(panel_window)

start_calendar tray
# The icon is the calendar's window (named after the program, "Dovrin") embedded somewhere below the panel.
tray_icon() {
    xwininfo -tree -id "$panel" 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) "[Dd]ovrin": .*/\1/p' | head -1
}
wait_for 10 prints_something tray_icon || fail "no icon in the tray"
icon=$(tray_icon)
wait_for 10 is_viewable "$icon" || fail "tray icon not shown"
step "tray icon $icon"

rm -f "$data"
xdotool windowminimize "$window" || fail "could not minimise"
wait_for 10 test -s "$data" || fail "minimising did not write Dovrin.db"
wait_for 10 is_withdrawn "$window" || fail "minimised window not hidden ($(map_state "$window") $(wm_state "$window"))"
running "$calendar" || fail "the calendar ended when its window was hidden"
step "minimised: hidden, Dovrin.db written"

# Middle of the icon, in screen coordinates.
eval "$(xdotool getwindowgeometry --shell "$icon")"
icon_x=$((X + WIDTH / 2))
icon_y=$((Y + HEIGHT / 2))
move_pointer "$icon_x" "$icon_y" && xdotool click --repeat 2 --delay 100 1 \
    || fail "could not double-click"
wait_for 10 is_viewable "$window" || fail "double-click did not bring the window back"
[ "$(wm_state "$window")" = Normal ] || fail "window back but not restored ($(wm_state "$window"))"
step "double-click: window back"

rm -f "$data"
move_pointer "$icon_x" "$icon_y" && xdotool click 3 || fail "could not right-click"
menu_window() {
    for id in $(xdotool search --onlyvisible --class dovrin 2>/dev/null); do
        [ "$id" = "$window" ] || [ "$((id))" = "$((icon))" ] || { echo "$id"; return 0; }
    done
    return 1
}
wait_for 10 menu_window >/dev/null || fail "right-click opened no menu"
move_focus_to Down '^menu item$' '^Exit$'
xdotool key Return
wait_for 10 not_running "$calendar" || fail "Exit did not end the calendar"
wait "$calendar" || fail "the calendar ended with status $?"
test -s "$data" || fail "Exit did not write Dovrin.db"
step "Exit from the tray menu: program ended, Dovrin.db written"

# --- without a tray ---------------------------------------------------------------------------
kill "$trayer_pid"
wait "$trayer_pid" 2>/dev/null || true
wait_for 10 prints_nothing panel_window \
    || fail "trayer did not end"

start_calendar plain
xdotool windowminimize "$window" || fail "could not minimise"
wait_for 10 is_iconic "$window" || fail "window not iconified ($(map_state "$window") $(wm_state "$window"))"
running "$calendar" || fail "the calendar ended on minimise"
is_withdrawn "$window" && fail "window withdrawn without a tray"
step "no tray: minimised window stays iconified"

xdotool windowactivate "$window" 2>/dev/null || xdotool windowmap "$window"
wait_for 10 is_viewable "$window" || fail "iconified window could not be brought back"
has_focus "$window" || xdotool windowfocus "$window" 2>/dev/null || true
wait_for 10 has_focus "$window" || fail "window back but without the keyboard focus"
xdotool key Escape || fail "could not press Escape"
wait_for 10 not_running "$calendar" || fail "Escape did not end the calendar"
step "no tray: window back and closed"
echo "PASS"
