#!/usr/bin/env bash
# The background on a real Xfce desktop: xfdesktop under Xvfb with openbox, xfconfd started on
# demand by a session bus of the script's own, on which the real portal with its GNOME backend
# answers too (as on Debian, where the portal takes whichever backend is installed, and the
# permission was given). dovrinctl sets the picture of a day: Xfce's own tool is used, every
# backdrop names the copy and the screen shows it; the next day's picture replaces it and the
# earlier copy goes; xfdesktop started anew still shows the picture.
#
#   background_xfce.sh DOVRINCTL
#
# Exits non-zero at the first step that does not happen.
set -euo pipefail

dovrinctl=$(realpath "$1")
source "$(dirname "$(realpath "$0")")/x_session.sh"
source "$(dirname "$(realpath "$0")")/desktop_services.sh"
require_tools Xvfb openbox xfdesktop xfconf-query xwd xsetroot convert gdbus dbus-daemon

export TZ=UTC LC_ALL=C.UTF-8 HOME="$work"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY
start_x_server
start_openbox
start_desktop_bus XFCE
answer_background_permission yes
export XDG_CURRENT_DESKTOP=XFCE

start_xfdesktop() {
    xfdesktop >"$work/xfdesktop.log" 2>&1 &
    xfdesktop=$!
    pids+=("$xfdesktop")
}
backdrops() { xfconf-query -c xfce4-desktop -l 2>/dev/null | grep '/last-image$' || true; }
start_xfdesktop
wait_for 20 prints_something backdrops || fail "xfdesktop made no backdrop"
step "xfdesktop's backdrops: $(backdrops | tr '\n' ' ')"

# --- a program folder with a blue picture for 10 March 2000 and a red one for the 11th --------
home="$work/home"
stills="$home/Media/Stills"
mkdir -p "$stills"
convert -size 320x240 xc:'#0030ff' "jpg:$stills/^Blue^a blue day^^2$(date -d 2000-03-10 +%s)^0"
convert -size 320x240 xc:'#ff2000' "jpg:$stills/^Red^a red day^^2$(date -d 2000-03-11 +%s)^0"

# Sets the day $1 as the background; sets $copy.
set_background() {
    local out
    out=$("$dovrinctl" --home "$home" background "$1" 2>"$work/dovrinctl.log") \
        || fail "dovrinctl background $1 failed"
    [[ $out == *'"way":"xfce"'* ]] || fail "not set through Xfce's own tool: $out"
    copy=$(sed -n 's/.*"copy":"\([^"]*\)".*/\1/p' <<<"$out")
    local property
    for property in $(backdrops); do
        [ "$(xfconf-query -c xfce4-desktop -p "$property")" = "$copy" ] \
            || fail "$property does not name $copy"
    done
    step "$1 set through Xfce: every backdrop names ${copy##*/}"
}
screen_shows() { colour_near "$(root_colour_at 512 384)" "$1"; }
copies() { ls "$XDG_DATA_HOME/dovrin/background"; }

set_background 2000-03-10
wait_for 20 screen_shows "0 48 255" || fail "the screen shows $(root_colour_at 512 384), not blue"
step "the screen shows the blue picture"

set_background 2000-03-11
wait_for 20 screen_shows "255 32 0" || fail "the screen shows $(root_colour_at 512 384), not red"
[ "$(copies)" = "${copy##*/}" ] || fail "the copies are $(copies | tr '\n' ' '), not ${copy##*/} alone"
step "the screen shows the red picture, and only its copy is left"

# --- xfdesktop started anew shows what its backdrops name -------------------------------------
kill -- "-$xfdesktop"
wait_for 10 group_ended "$xfdesktop" || fail "xfdesktop did not end"
xsetroot -solid '#00c000'
wait_for 10 screen_shows "0 192 0" || fail "the bare root window shows $(root_colour_at 512 384)"
start_xfdesktop
wait_for 20 screen_shows "255 32 0" || fail "xfdesktop started anew shows $(root_colour_at 512 384)"
step "xfdesktop started anew shows the red picture"

end_and_check_started_groups
step "done"
