#!/usr/bin/env bash
# The real calendar fetches today's picture of the day from a stand-in for Wikimedia Commons (the
# stand-in server program on the loopback address, serving canned answers shaped as Commons'),
# on a real X server (Xvfb with openbox), driven by keys with xdotool and heard over AT-SPI:
#   1. The context menu's "Picture Sources..." opens the window; Space turns Commons on.
#   2. The picture arrives: the main window's picture is named by its title, its link names the
#      picture's Commons page, and the still is in Stills (nothing half-written beside it).
#   3. dovrinctl fetch installs a past day's picture from the same stand-in.
#
#   calendar_sources.sh DOVRIN DOVRINCTL WINDOW_POINT STAND_IN_HTTP_SERVER
#
# Exits non-zero at the first step that does not happen.
set -euo pipefail

dovrin=$(realpath "$1")
dovrinctl=$(realpath "$2")
window_point=$(realpath "$3")
stand_in=$(realpath "$4")
here=$(dirname "$(realpath "$0")")
source "$here/x_session.sh"
source "$here/window_points.sh"
source "$here/calendar_window.sh"
source "$here/atspi_session.sh"
require_tools Xvfb openbox xdotool xprop dbus-daemon dbus-send convert

start_x_server
use_x_session_for_qt
export TZ=UTC HOME="$work" XDG_CONFIG_HOME="$work/config"
start_openbox
start_accessibility_bus
start_focus_watcher

# --- the stand-in: Commons' answer for the days around today and for a past day ---------------
served="$work/served"
mkdir -p "$served"
convert -size 320x240 xc:'#2060a0' "jpg:$served/lake.jpg"
commons_day() {  # title
    cat <<JSON
{"batchcomplete":true,"query":{"pages":[{"pageid":7,"ns":6,"title":"File:$1.jpg",
"imageinfo":[{"thumburl":"{address}/thumb/lake.jpg","url":"{address}/lake.jpg",
"descriptionurl":"https://commons.wikimedia.org/wiki/File:${1// /_}.jpg","mime":"image/jpeg",
"extmetadata":{"ObjectName":{"value":"$1"},"ImageDescription":{"value":"A <b>lake</b>"},
"Artist":{"value":"Diego Delso"},"LicenseShortName":{"value":"CC BY-SA 4.0"}}}]}]}}
JSON
}
commons_day "Mountain lake" >"$served/today.json"
commons_day "Old harbour" >"$served/past.json"
route() {  # date file
    printf '{"path": "/w/api.php", "query": {"titles": "Template:Potd/%s"}, "status": 200,
 "headers": {"Content-Type": "application/json"}, "file": "%s"},\n' "$1" "$2"
}
{
    echo '{"routes": ['
    # Whichever side of a midnight the calendar starts on, its today is served.
    for day in yesterday today tomorrow; do route "$(date -d "$day" +%F)" today.json; done
    route 2020-05-01 past.json
    echo '{"path": "/thumb/lake.jpg", "headers": {"Content-Type": "image/jpeg"}, "file": "lake.jpg"}'
    echo ']}'
} >"$served/routes.json"
"$stand_in" "$served" >"$work/stand-in.out" 2>"$work/stand-in.log" &
pids+=($!)
wait_for 10 test -s "$work/stand-in.out" || fail "the stand-in server did not start: $(cat "$work/stand-in.log")"
port=$(head -n 1 "$work/stand-in.out")
mkdir -p "$XDG_CONFIG_HOME/dovrin"
printf '[Sources]\nwikimedia\\address=http://127.0.0.1:%s\n' "$port" >"$XDG_CONFIG_HOME/dovrin/dovrin.conf"
step "stand-in for Commons on port $port"

use_empty_program_folder
stills="$home/Media/Stills"

# --- 1. the source turned on in the Picture Sources window, by keys ----------------------------
start_calendar sources
[ -z "$(ls -A "$stills")" ] || fail "something was fetched before a source was turned on: $(ls "$stills")"
menu_window() {
    for id in $(xdotool search --onlyvisible --class dovrin 2>/dev/null); do
        [ "$id" = "$window" ] || { echo "$id"; return 0; }
    done
    return 1
}
# The context menu from a button (on a spin, Shift+F10 opens the month picker).
move_focus_to Tab '^push button$' '^Today$'
xdotool key shift+F10
wait_for 10 menu_window >/dev/null || fail "Shift+F10 opened no menu"
move_focus_to Down '^menu item$' '^Picture Sources\.\.\.$'
before=$(focus_count)
xdotool key Return
# The list takes the focus with its current item, the first source.
wait_for 10 focus_reached_since "$before" '^list item$' '^Wikimedia Commons: picture of the day, off$' \
    || fail "Picture Sources... did not bring the focus to the sources; last: $(focused)"
xdotool key space
step "Wikimedia Commons turned on"

# --- 2. today's picture in the window ------------------------------------------------------------
fetched() { compgen -G "$stills/*^Mountain lake^*" >/dev/null; }
wait_for 30 fetched || fail "today's picture did not arrive: $(ls -A "$stills"); $(cat "$work/dovrin-sources.log")"
[ "$(ls -A "$stills" | wc -l)" -eq 1 ] || fail "more than the still in Stills: $(ls -A "$stills")"
main_tree() { "$atspi_python" "$here/atspi_tree.py" dump Dovrin '^ [A-Z][a-z]+ [0-9]{1,2}, [0-9]{4}$'; }
shows_todays_picture() {
    main_tree >"$work/tree.txt" 2>&1 || return 1
    grep -q '"Mountain lake"' "$work/tree.txt" &&
        grep -q '"https://commons.wikimedia.org/wiki/File:Mountain_lake.jpg"' "$work/tree.txt"
}
wait_for 20 shows_todays_picture || fail "the window does not show the picture: $(cat "$work/tree.txt")"
step "the window shows \"Mountain lake\" with its Commons page"
grep -q 'enabled=true' "$XDG_CONFIG_HOME/dovrin/dovrin.conf" || fail "the choice was not kept"

take_focus "$window" || fail "the calendar window did not take the focus back"
xdotool key Escape
wait_for 10 not_running "$calendar" || fail "the calendar did not end"

# --- 3. dovrinctl fetch for a past day ------------------------------------------------------------
"$dovrinctl" fetch 2020-05-01 --source wikimedia >"$work/fetch.json" 2>"$work/fetch.log" \
    || fail "dovrinctl fetch failed: $(cat "$work/fetch.log")"
grep -q '"source":"wikimedia"' "$work/fetch.json" && grep -q '"date":"2020-05-01"' "$work/fetch.json" \
    || fail "dovrinctl fetch printed: $(cat "$work/fetch.json")"
compgen -G "$stills/*^Old harbour^*" >/dev/null || fail "the past day's still is not in Stills: $(ls -A "$stills")"
step "dovrinctl fetch installed the past day: $(cat "$work/fetch.json")"
end_and_check_started_groups
