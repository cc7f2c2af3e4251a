#!/usr/bin/env bash
# The real calendar and its Options window on a real X server (Xvfb with openbox), driven with
# xdotool:
#   1. Options opens the window; a day is clicked, a picture chosen in the picture box and
#      ALLOCATE pressed; the window is closed; the main window shows that picture on that day;
#      after the calendar ends, dovrinctl (the calendar's own choice at start-up) names it.
#   2. After a restart, a picture whose file name carries an allocation is cleared in the
#      window: its file gets the fifth field "3", and the allocation is gone for good.
# Each step waits for what it needs: a window's focus, a picture or a day cell to change, the
# picture box's list to open, a file to be renamed.
#
#   calendar_options.sh DOVRIN DOVRINCTL WINDOW_POINT
#
# Exits non-zero at the first step that does not happen.
set -euo pipefail

dovrin=$(realpath "$1")
dovrinctl=$(realpath "$2")
window_point=$(realpath "$3")
source "$(dirname "$(realpath "$0")")/x_session.sh"
source "$(dirname "$(realpath "$0")")/window_points.sh"
source "$(dirname "$(realpath "$0")")/calendar_window.sh"
require_tools Xvfb openbox xdotool xprop import convert compare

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
    take_focus "$window" || fail "the calendar window did not take the focus"
    xdotool key Escape
    wait_for 10 not_running "$calendar" || fail "the calendar did not end"
}
# Colours of a region (a rectangle) of a window: "r g b" near the colour of a still.
is_yellow() { read -r r g b <<<"$(region_colour "$1" "$2")"; [ "$r" -gt 200 ] && [ "$g" -gt 150 ] && [ "$b" -lt 80 ]; }
is_blue() { read -r r g b <<<"$(region_colour "$1" "$2")"; [ "$r" -lt 60 ] && [ "$g" -lt 100 ] && [ "$b" -gt 180 ]; }
# The middle half of the main window's picture frame and of the Options window's preview.
main_picture=$(middle_half "$(rect main picture-frame)")
options_preview=$(middle_half "$(rect options preview-frame)")
show() { "$dovrinctl" show "$(day_iso "$1")" --home "$home"; }

# A day clicked in the Options window's grid: the cell looks different once it is selected.
click_options_day() {
    shoot_region "$options" "$(rect options "cell-$1")" "$work/cell.png" || fail "no picture of the Options window"
    click "$options" "$(point options "cell-$1")"
    wait_for 10 region_changed "$options" "$(rect options "cell-$1")" "$work/cell.png" \
        || fail "day $1 was not selected in the Options window"
}
# The open list of the picture box: a window of the calendar besides its two windows.
picture_list() {
    local id
    for id in $(xdotool search --onlyvisible --class dovrin 2>/dev/null); do
        [ "$id" = "$window" ] || [ "$id" = "$options" ] || { echo "$id"; return 0; }
    done
    return 1
}
# Opens the picture box's list, types the title into it and takes it with Enter.
choose_picture() {
    click "$options" "$(point options picture-box)"
    wait_for 10 picture_list >/dev/null || fail "the picture box did not open its list"
    xdotool type --delay 50 "$1"
    xdotool key Return
    wait_for 10 prints_nothing picture_list || fail "the picture box's list did not close"
}

# --- 1. allocate a picture to a day -----------------------------------------------------------
start_calendar first
step "calendar window $window"
open_options
step "Options window $options"
click_options_day "$chosen_day"
choose_picture Beach
wait_for 10 is_yellow "$options" "$options_preview" \
    || fail "the Options window does not preview Beach ($(region_colour "$options" "$options_preview"))"
# ALLOCATE puts Beach's thumbnail into the day's cell.
shoot_region "$options" "$(rect options "cell-$chosen_day")" "$work/cell.png"
click "$options" "$(point options allocate-button)"
wait_for 10 region_changed "$options" "$(rect options "cell-$chosen_day")" "$work/cell.png" \
    || fail "ALLOCATE did not put Beach on day $chosen_day"
close_options
step "allocated Beach to day $chosen_day"

click "$window" "$(point main "cell-$chosen_day")"
wait_for 10 is_yellow "$window" "$main_picture" \
    || fail "the main window does not show Beach on day $chosen_day ($(region_colour "$window" "$main_picture"))"
step "main window shows Beach on day $chosen_day"
end_calendar
show "$chosen_day" | grep -q '"still":"\^Beach\^a beach\^\^3\^0"' \
    || fail "after the run, day $chosen_day has $(show "$chosen_day")"
step "dovrinctl: Beach on day $chosen_day"

# --- 2. clear the allocation a file name carries ----------------------------------------------
show "$carried_day" | grep -q Harbour || fail "Harbour is not on day $carried_day: $(show "$carried_day")"
start_calendar second
open_options
# The day's allocation is selected and previewed; CLEAR (the same button) renames its file.
click "$options" "$(point options "cell-$carried_day")"
wait_for 10 is_blue "$options" "$options_preview" \
    || fail "the Options window does not preview Harbour on day $carried_day ($(region_colour "$options" "$options_preview"))"
click "$options" "$(point options allocate-button)"
wait_for 10 test -f "$stills/^Harbour^boats^^3^0.jpg" || fail "Harbour was not renamed: $(ls "$stills")"
[ ! -e "$stills/$harbour" ] || fail "the old Harbour file is still there"
close_options
step "cleared: $(ls "$stills" | grep Harbour)"
end_calendar
if show "$carried_day" | grep -q Harbour; then fail "the cleared allocation came back: $(show "$carried_day")"; fi
show "$chosen_day" | grep -q Beach || fail "Beach lost its day: $(show "$chosen_day")"
step "after a restart the cleared allocation is gone, Beach stays"
echo "PASS"
