#!/usr/bin/env bash
# The real calendar at 125 and 150 percent (QT_SCALE_FACTOR) on a real X server with a window
# manager that keeps to the size steps a window asks for (Xvfb with openbox): NOTES opens and
# closes the side panel twice, and the window's size in device pixels is each time the layout's
# size at that scale (351 x 470 window pixels, 597 x 470 with the panel), rounded as Qt rounds.
# Each step waits for the window to reach its size.
#
#   calendar_scales.sh DOVRIN WINDOW_POINT
#
# Exits non-zero at the first step that does not happen.
set -euo pipefail

dovrin=$(realpath "$1")
window_point=$(realpath "$2")
source "$(dirname "$(realpath "$0")")/x_session.sh"
source "$(dirname "$(realpath "$0")")/window_points.sh"
source "$(dirname "$(realpath "$0")")/calendar_window.sh"
require_tools Xvfb openbox xdotool xprop awk

start_x_server
use_x_session_for_qt
start_openbox

use_empty_program_folder

# Window pixels as device pixels at the scale, rounded half up as Qt rounds a size.
device() {
    awk -v pixels="$1" -v scale="$QT_SCALE_FACTOR" 'BEGIN { printf "%d", pixels * scale + 0.5 }'
}
window_size() {
    xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: \([0-9]*x[0-9]*\).*/\1/p'
}
has_size() { [ "$(window_size)" = "$1" ]; }

# NOTES, its centre in device pixels; the window then has the size given.
press_notes() {  # expected size, what the press does
    local x y
    read -r x y <<<"$(point main notes-button)"
    click "$window" "$(device "$x") $(device "$y")"
    wait_for 10 has_size "$1" || fail "NOTES $2: the window is $(window_size), not $1"
}

for scale in 1.25 1.5; do
    export QT_SCALE_FACTOR=$scale
    narrow="$(device 351)x$(device 470)"
    wide="$(device 597)x$(device 470)"
    start_calendar "$scale"
    wait_for 10 has_size "$narrow" || fail "the window starts at $(window_size), not $narrow"
    for round in 1 2; do
        press_notes "$wide" "opened the panel ($round)"
        press_notes "$narrow" "closed the panel ($round)"
    done
    step "at $scale: $narrow, $wide with the panel, $narrow again, twice"
    kill "$calendar"
    wait_for 10 not_running "$calendar" || fail "the calendar at $scale did not end"
done
echo "PASS"
