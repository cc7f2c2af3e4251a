#!/usr/bin/env bash
# The real calendar hands its picture to the desktop: Xvfb with openbox, a session bus of the
# script's own (dbus-daemon, starting no services) with the stand-in portal on it, driven with
# xdotool. "Set as Desktop Background" is chosen in the context menu over today's picture; the
# portal receives the still's bytes, for the background only and without a preview, and the
# copy stays in the user's data folder.
#
#   calendar_background.sh DOVRIN STAND_IN_PORTAL
#
# Exits non-zero at the first step that does not happen.
set -euo pipefail

dovrin=$(realpath "$1")
stand_in_portal=$(realpath "$2")
source "$(dirname "$(realpath "$0")")/x_session.sh"
source "$(dirname "$(realpath "$0")")/window_points.sh"
source "$(dirname "$(realpath "$0")")/calendar_window.sh"
require_tools Xvfb openbox xdotool xprop dbus-daemon convert cmp

# Moves the pointer and waits until it is there.
pointer_at() { [ "$(xdotool getmouselocation --shell | sed -n 's/^[XY]=//p' | tr '\n' ' ')" = "$1 $2 " ]; }
move_pointer() {
    xdotool mousemove "$1" "$2" || return 1
    wait_for 10 pointer_at "$1" "$2"
}

# --- X server, window manager -----------------------------------------------------------------
start_x_server
use_x_session_for_qt
export TZ=UTC
start_openbox

# --- a session bus of our own with the stand-in portal ----------------------------------------
start_session_bus
mkdir -p "$work/portal"
"$stand_in_portal" "$DBUS_SESSION_BUS_ADDRESS" "$work/portal" success \
    >"$work/portal.out" 2>"$work/portal.log" &
pids+=($!)
portal_ready() { grep -qx ready "$work/portal.out"; }
wait_for 10 portal_ready || fail "the stand-in portal did not start"
step "session bus $DBUS_SESSION_BUS_ADDRESS, stand-in portal ready"

# The user's folders are the script's; no desktop is named, so only the portal can set it.
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
unset XDG_CURRENT_DESKTOP

# --- program folder: today's picture allocated to today, one more without allocation ----------
home="$work/home"
stills="$home/Media/Stills"
mkdir -p "$stills" "$home/Media/Text" "$home/Media/Html"
export DOVRIN_HOME="$home"
today_seconds=$(date -d "$(date +%Y-%m-%d) 00:00:00" +%s)
today_still="^Today^today's picture^^2${today_seconds}^0"
convert -size 320x240 xc:'#0030ff' "jpg:$stills/$today_still"
convert -size 320x240 xc:'#ffd000' "jpg:$stills/^Other^another picture^^3^0"

# --- the context menu's "Set as Desktop Background" -------------------------------------------
start_calendar background
menu_window() {
    for id in $(xdotool search --onlyvisible --class dovrin 2>/dev/null); do
        [ "$id" = "$window" ] || { echo "$id"; return 0; }
    done
    return 1
}
click_until_menu() {
    for _ in 1 2 3 4; do
        xdotool mousemove --window "$window" $(centre 6 0 220 154) click 3
        wait_for 5 menu_window >/dev/null && return 0
    done
    return 1
}
click_until_menu || fail "a right-click on the picture opened no menu"
menu=$(menu_window)
eval "$(xdotool getwindowgeometry --shell "$menu")"
# The pointer on the first item (About) makes it the current one; five steps down lie Help,
# Options, Show notes, the web site and "Set as Desktop Background".
move_pointer $((X + WIDTH / 2)) $((Y + 8)) || fail "could not move onto the menu"
xdotool key Down Down Down Down Down Return
step "Set as Desktop Background chosen"

called() { test -s "$work/portal/1.call"; }
wait_for 20 called || fail "the portal was not called"
cmp -s "$work/portal/1.bytes" "$stills/$today_still" \
    || fail "the portal did not get today's picture ($(wc -c <"$work/portal/1.bytes") bytes)"
grep -qx 'set-on=background' "$work/portal/1.call" || fail "not for the background: $(cat "$work/portal/1.call")"
grep -qx 'show-preview=false' "$work/portal/1.call" || fail "a preview was asked for"
[ ! -e "$XDG_CONFIG_HOME/dovrin/dovrin.conf" ] || fail "the daily change was switched on instead"
step "the portal received today's picture"

copies=("$XDG_DATA_HOME"/dovrin/background/dovrin-*.jpg)
[ ${#copies[@]} -eq 1 ] && cmp -s "${copies[0]}" "$stills/$today_still" \
    || fail "the copy is not in the data folder: ${copies[*]}"
[ -e "$stills/$today_still" ] || fail "the still itself is gone"
step "the copy ${copies[0]##*/} stays in the user's data folder"

xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool key Escape
wait_for 10 not_running "$calendar" || fail "the calendar did not end"
[ "$(ls "$work/portal"/*.call | wc -l)" -eq 1 ] || fail "the portal was called more than once"
step "done"
