#!/usr/bin/env bash
# The real calendar and its Options window on a real X server (Xvfb with openbox), driven with
# xdotool:
#   1. Options opens the window; a day is clicked, a picture chosen in the picture box and
#      ALLOCATE pressed; the window is closed; the main window shows that picture on that day;
#      after the calendar ends, dovrinctl (the calendar's own choice at start-up) names it.
#   2. After a restart, a picture whose file name carries an allocation is cleared in the
#      window: its file gets the fifth field "3", and the allocation is gone for good.
#
#   calendar_options.sh DOVRIN DOVRINCTL
#
# Exits non-zero at the first step that does not happen.
set -euo pipefail

dovrin=$(realpath "$1")
dovrinctl=$(realpath "$2")
source "$(dirname "$(realpath "$0")")/x_session.sh"
source "$(dirname "$(realpath "$0")")/window_points.sh"
source "$(dirname "$(realpath "$0")")/calendar_window.sh"
require_tools Xvfb openbox xdotool xprop import convert

# --- X server, window manager -----------------------------------------------------------------
start_x_server
use_x_session_for_qt
export TZ=UTC
start_openbox

# --- program folder: two pictures without allocation, one allocated to a day ------------------
home="$work/home"
stills="$home/Media/Stills"
mkdir -p "$stills" "$home/Media/Text" "$home/Media/Html"
export DOVRIN_HOME="$home"
year=$(date +%Y) month=$(date +%m) today=$(date +%-d)
# Two days of this month other than today: the one allocated here and the one the name carries.
chosen_day=$((today == 1 ? 2 : 1))
carried_day=$((chosen_day + 2 == today ? chosen_day + 3 : chosen_day + 2))
day_iso() { printf '%s-%s-%02d' "$year" "$month" "$1"; }
carried_seconds=$(date -d "$(day_iso "$carried_day") 00:00:00" +%s)
convert -size 320x240 xc:'#ffd000' "jpg:$stills/^Beach^a beach^^3^0"
convert -size 320x240 xc:'#d00000' "jpg:$stills/^Apple^an apple^^3^0"
harbour="^Harbour^boats^^2${carried_seconds}^0.jpg"
convert -size 320x240 xc:'#0030ff' "jpg:$stills/$harbour"

end_calendar() {
    xdotool windowactivate --sync "$window" 2>/dev/null || true
    xdotool key Escape
    wait_for 10 not_running "$calendar" || fail "the calendar did not end"
}
# The colour in the middle of the main window's picture frame, as "r,g,b".
picture_colour() {
    import -window "$window" "$work/shot.png"
    convert "$work/shot.png" -format "%[fx:int(255*p{$(centre 6 0 220 154 | tr ' ' ,)}.r)],%[fx:int(255*p{$(centre 6 0 220 154 | tr ' ' ,)}.g)],%[fx:int(255*p{$(centre 6 0 220 154 | tr ' ' ,)}.b)]" info:
}
is_yellow() { IFS=, read -r r g b <<<"$(picture_colour)"; [ "$r" -gt 200 ] && [ "$g" -gt 150 ] && [ "$b" -lt 80 ]; }
show() { "$dovrinctl" show "$(day_iso "$1")" --home "$home"; }

# --- 1. allocate a picture to a day -----------------------------------------------------------
start_calendar first
step "calendar window $window"
open_options
step "Options window $options"
click "$options" "$(day_cell "$chosen_day" 8 35 21 15 20 15)"
# The picture box: open its list, find "Beach" by typing, take it.
click "$options" "$(centre 155 6 159 12)"
sleep 0.5
xdotool type --delay 50 Beach
xdotool key Return
sleep 0.3
click "$options" "$(centre 8 145 65 10)"
sleep 0.3
close_options
step "allocated Beach to day $chosen_day"

click "$window" "$(day_cell "$chosen_day" 10 193 31 14 30 13)"
wait_for 5 is_yellow || fail "the main window does not show Beach on day $chosen_day ($(picture_colour))"
step "main window shows Beach on day $chosen_day"
end_calendar
show "$chosen_day" | grep -q '"still":"\^Beach\^a beach\^\^3\^0"' \
    || fail "after the run, day $chosen_day has $(show "$chosen_day")"
step "dovrinctl: Beach on day $chosen_day"

# --- 2. clear the allocation a file name carries ----------------------------------------------
show "$carried_day" | grep -q Harbour || fail "Harbour is not on day $carried_day: $(show "$carried_day")"
start_calendar second
open_options
click "$options" "$(day_cell "$carried_day" 8 35 21 15 20 15)"
sleep 0.3
click "$options" "$(centre 8 145 65 10)"
sleep 0.3
close_options
[ -f "$stills/^Harbour^boats^^3^0.jpg" ] || fail "Harbour was not renamed: $(ls "$stills")"
[ ! -e "$stills/$harbour" ] || fail "the old Harbour file is still there"
step "cleared: $(ls "$stills" | grep Harbour)"
end_calendar
if show "$carried_day" | grep -q Harbour; then fail "the cleared allocation came back: $(show "$carried_day")"; fi
show "$chosen_day" | grep -q Beach || fail "Beach lost its day: $(show "$chosen_day")"
step "after a restart the cleared allocation is gone, Beach stays"
echo "PASS"
