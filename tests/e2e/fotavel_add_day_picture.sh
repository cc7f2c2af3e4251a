#!/usr/bin/env bash
# Drives the real fotavel on an X server of its own (Xvfb on a display it picks itself, no window
# manager): picks a picture through the file dialog, chooses " day " and a begin date, presses
# the add button and closes the window.
#
#   fotavel_add_day_picture.sh FOTAVEL PICTURE DDMMYYYY PICK_XY DAY_XY BEGIN_XY ADD_XY
#
# The points are in window coordinates ("x,y"). DOVRIN_HOME names the program folder; the date is
# typed in the en_GB short form the script sets. Exits non-zero when a step does not happen.
set -euo pipefail

fotavel=$1 picture=$2 date=$3
IFS=, read -r pick_x pick_y <<<"$4"
IFS=, read -r day_x day_y <<<"$5"
IFS=, read -r begin_x begin_y <<<"$6"
IFS=, read -r add_x add_y <<<"$7"

source "$(dirname "$(realpath "$0")")/x_session.sh"
start_x_server >/dev/null
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
export LC_ALL=en_GB.UTF-8
"$fotavel" &
pid=$!
pids+=("$pid")

# Every wait below is for something a person would see happen, never for a length of time: the
# limits (about 60 s) only end a run that is stuck.

# Waits until a window with exactly this title is shown; prints its id.
wait_for_window() {
    for _ in $(seq 600); do
        if id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1) && [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    echo "no window '$1'" >&2
    return 1
}

wait_until_gone() {
    for _ in $(seq 600); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    echo "window '$1' stayed open" >&2
    return 1
}

# Gives the window the keyboard focus and waits until it has it, so that typed keys reach it and
# are not lost. (Without a window manager the focus would otherwise follow the pointer.)
focus_window() {
    xdotool windowfocus "$1" 2>/dev/null || true
    for _ in $(seq 600); do
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
        sleep 0.1
    done
    echo "window $1 never took the keyboard focus" >&2
    return 1
}

click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
# The 12 x 12 pixels around a point of the window, into the file $3.
shoot_around() { import -window "$window" -crop "12x12+$(($1 - 6))+$(($2 - 6))" +repage "$3" 2>/dev/null; }
looks_changed() {  # x y file
    shoot_around "$1" "$2" "$3.now.png" || return 1
    local status=0
    compare -metric AE "$3" "$3.now.png" null: >/dev/null 2>&1 || status=$?
    [ "$status" -eq 1 ]
}
# Clicks the point until what is drawn around it changes (a radio button shows itself chosen): a
# click that comes while the window is still busy with the picture just picked is not taken.
click_until_drawn() {
    local before="$work/before.png"
    shoot_around "$1" "$2" "$before" || { echo "no picture of the window" >&2; return 1; }
    for _ in 1 2 3 4; do
        click "$1" "$2"
        wait_for 5 looks_changed "$1" "$2" "$before" && return 0
    done
    echo "the click at $1,$2 changed nothing" >&2
    return 1
}

window=$(wait_for_window Fotavel)
click "$pick_x" "$pick_y"
dialog=$(wait_for_window 'Select picture')
focus_window "$dialog"
xdotool type --delay 10 "$picture"
xdotool key Return
wait_until_gone 'Select picture'
focus_window "$window"

click_until_drawn "$day_x" "$day_y"
# The day section of the begin date: select it, then type day, month and year; each full
# section moves on to the next.
click "$begin_x" "$begin_y"
xdotool key Home shift+Right shift+Right
xdotool type --delay 10 "$date"

click "$add_x" "$add_y"
# Escape closes the success message first, then the window, and with it the program.
for attempt in $(seq 600); do
    kill -0 "$pid" 2>/dev/null || break
    [ $((attempt % 10)) -eq 1 ] && { xdotool key --window "$window" Escape 2>/dev/null || true; }
    sleep 0.1
done
wait "$pid"
