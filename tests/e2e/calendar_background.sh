#!/usr/bin/env bash
# The real calendar hands its picture to a GNOME session's real services: Xvfb with openbox, a
# session bus of the script's own on which xdg-desktop-portal, its GNOME backend, the permission
# store and dconf start on demand, driven with xdotool. The permission to change the background is
# the user's earlier "yes" in the permission store (no dialog comes up). "Set as Desktop
# Background" is chosen in the context menu over today's picture; GNOME's key then names the
# portal's copy of today's still, the portal was given the calendar's window as the parent of its
# dialogs, and the calendar's own copy stays in the user's data folder. Then, with dovrinctl:
# a "no" in the permission store is respected (nothing else sets the background behind it), and
# with no dconf to reach, gsettings' silent failure is seen and reported.
#
#   calendar_background.sh DOVRIN DOVRINCTL WINDOW_POINT
#
# Exits non-zero at the first step that does not happen.
set -euo pipefail

dovrin=$(realpath "$1")
dovrinctl=$(realpath "$2")
window_point=$(realpath "$3")
source "$(dirname "$(realpath "$0")")/x_session.sh"
source "$(dirname "$(realpath "$0")")/desktop_services.sh"
source "$(dirname "$(realpath "$0")")/window_points.sh"
source "$(dirname "$(realpath "$0")")/calendar_window.sh"
source "$(dirname "$(realpath "$0")")/atspi_session.sh"
require_tools Xvfb openbox xdotool xprop dbus-daemon dbus-monitor gdbus gsettings convert cmp

# --- X server, window manager, a GNOME session's services -------------------------------------
start_x_server
use_x_session_for_qt
export TZ=UTC HOME="$work" XDG_DATA_HOME="$work/data"
start_openbox
start_desktop_bus GNOME
export XDG_CURRENT_DESKTOP=GNOME
# The menu's items are chosen by name, as a listener hears them.
start_accessibility_bus
start_focus_watcher
answer_background_permission yes
picture_uri() { gsettings get org.gnome.desktop.background picture-uri; }
first_uri=$(picture_uri)
step "GNOME's background before: $first_uri"

# What the portal is asked, heard on the bus; a probe signal shows that the monitor listens.
dbus-monitor --address "$DBUS_SESSION_BUS_ADDRESS" \
    "type='method_call',interface='org.freedesktop.portal.Wallpaper'" \
    "type='signal',interface='org.dovrin.Probe'" >"$work/monitor.out" 2>"$work/monitor.log" &
pids+=($!)
monitor_listens() {
    gdbus emit --session --object-path /org/dovrin/Probe --signal org.dovrin.Probe.Ping >/dev/null
    grep -q 'member=Ping' "$work/monitor.out"
}
wait_for 10 monitor_listens || fail "dbus-monitor does not listen"

# --- program folder: today's picture allocated to the days around today, one more without -------
# From yesterday to tomorrow, so that it is today's whichever side of a midnight the calendar
# and dovrinctl start on.
home="$work/home"
stills="$home/Media/Stills"
mkdir -p "$stills" "$home/Media/Text" "$home/Media/Html"
export DOVRIN_HOME="$home"
day_seconds() { date -d "$(date -d "$1" +%F) 00:00:00" +%s; }
today_still="^Today^today's picture^^1$(day_seconds yesterday)-$(day_seconds tomorrow)^0"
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
        xdotool mousemove --window "$window" $(point main picture-frame) click 3
        wait_for 5 menu_window >/dev/null && return 0
    done
    return 1
}
click_until_menu || fail "a right-click on the picture opened no menu"
move_focus_to Down '^menu item$' '^Set as Desktop Background$'
xdotool key Return
step "Set as Desktop Background chosen"

# GNOME's backend copies the file it is given to $XDG_CONFIG_HOME/background and names that.
background_is_todays() {
    [ "$(picture_uri)" = "'$XDG_CONFIG_HOME/background'" ] \
        && cmp -s "$XDG_CONFIG_HOME/background" "$stills/$today_still"
}
wait_for 20 background_is_todays \
    || fail "GNOME's background is not today's picture: $(picture_uri)"
[ ! -e "$XDG_CONFIG_HOME/dovrin/dovrin.conf" ] || fail "the daily change was switched on instead"
step "GNOME shows today's picture: $(picture_uri)"

parent=$(grep -A1 'member=SetWallpaperFile' "$work/monitor.out" | sed -n 's/^ *string "\(.*\)"$/\1/p')
[ "$parent" = "x11:$(printf '%x' "$window")" ] \
    || fail "the portal's dialogs belong to '$parent', not to the calendar's window $window"
step "the portal was given the calendar's window, $parent"

copies=("$XDG_DATA_HOME"/dovrin/background/dovrin-*.jpg)
[ ${#copies[@]} -eq 1 ] && cmp -s "${copies[0]}" "$stills/$today_still" \
    || fail "the copy is not in the data folder: ${copies[*]}"
[ -e "$stills/$today_still" ] || fail "the still itself is gone"
step "the copy ${copies[0]##*/} stays in the user's data folder"

xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool key Escape
wait_for 10 not_running "$calendar" || fail "the calendar did not end"
[ "$(grep -c 'member=SetWallpaperFile' "$work/monitor.out")" -eq 1 ] \
    || fail "the portal was asked more than once"

# --- the user said no before: nothing else changes the background ------------------------------
answer_background_permission no
status=0
"$dovrinctl" background >"$work/declined.out" 2>"$work/declined.err" || status=$?
[ "$status" -eq 1 ] || fail "dovrinctl ended with $status when the permission was declined"
grep -q 'declined' "$work/declined.err" || fail "the message does not say it was declined: $(cat "$work/declined.err")"
[ "$(picture_uri)" = "'$XDG_CONFIG_HOME/background'" ] \
    || fail "the background was set another way: $(picture_uri)"
copies=("$XDG_DATA_HOME"/dovrin/background/dovrin-*.jpg)
[ ${#copies[@]} -eq 1 ] || fail "the copies changed: ${copies[*]}"
step "declined: $(cat "$work/declined.err")"

# --- no dconf to reach: gsettings ends with 0 and keeps nothing, which is no success ----------
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-such-bus"
status=0
"$dovrinctl" background >"$work/nodconf.out" 2>"$work/nodconf.err" || status=$?
[ "$status" -eq 1 ] || fail "dovrinctl ended with $status without dconf: $(cat "$work/nodconf.out")"
grep -q 'picture-uri still reads' "$work/nodconf.err" \
    || fail "the message does not say the setting did not take: $(cat "$work/nodconf.err")"
step "without dconf: $(cat "$work/nodconf.err")"

end_and_check_started_groups
step "done"
