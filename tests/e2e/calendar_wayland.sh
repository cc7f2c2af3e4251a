#!/usr/bin/env bash
# The calendar and the adder as native Wayland clients of a headless sway (wlroots, pixman):
#   1. the windows driven in-process by DRIVER (WaylandWindowsTest.cpp): the calendar's window at
#      its size with today's picture, Notes widening it to the right, the month picker and the
#      context menu at their controls, Options allocating a picture, the adder adding one; each
#      read back from the compositor's window tree and its screenshots;
#   2. the real program: its window at its size with its picture, in the compositor's tree and
#      on its screenshot; a second start ends at once, status 0, the first window still shown;
#      at the end nothing of the compositor or the program is left running.
#
#   calendar_wayland.sh DOVRIN DRIVER WINDOW_POINT
#
# Exits non-zero at the first step that does not happen.
set -euo pipefail

window_point=$(realpath "$3")
source "$(dirname "$(realpath "$0")")/x_session.sh"
source "$(dirname "$(realpath "$0")")/window_points.sh"
source "$(dirname "$(realpath "$0")")/wayland_session.sh"
require_tools sway swaymsg grim wtype convert python3
[ "$(id -u)" -ne 0 ] || require_tools runuser useradd
export TZ=UTC
# The programs run from the work folder: the unprivileged user may not reach the build folder
# (a clone below /root). Both are whole programs; Qt comes from the system.
mkdir -p "$work/bin"
cp "$1" "$work/bin/dovrin"
cp "$2" "$work/bin/wayland_windows_driver"
dovrin="$work/bin/dovrin"
driver="$work/bin/wayland_windows_driver"

start_wayland_compositor

# --- 1. the windows, driven in-process --------------------------------------------------------
step "windows driven in-process"
in_wayland "$driver" >"$work/driver.log" 2>&1 || {
    cat "$work/driver.log" >&2
    fail "the windows under Wayland"
}
grep -E '^\[  (PASSED|FAILED|SKIPPED)' "$work/driver.log" || true

# --- 2. the real program ----------------------------------------------------------------------
home="$work/home"
stills="$home/Media/Stills"
mkdir -p "$stills" "$home/Media/Text" "$home/Media/Html"
# The only still, without allocation: the picture of whatever day the program finds it is.
convert -size 640x480 xc:'#e02020' "jpg:$stills/^Red^a red day^^3^0.jpg"
[ -z "$wayland_user" ] || chown -R "$wayland_user" "$home"

# "x y width height" of the calendar's main window (" December 15, 2026") in the compositor's
# tree, its content without the title bar; nothing when there is none.
calendar_rect() {
    sway_tree | python3 -c '
import json, re, sys
def walk(node):
    if re.fullmatch(r" [A-Z][a-z]+ [0-9]{1,2}, [0-9]{4}", node.get("name") or "") and "window_rect" in node:
        r, c = node["rect"], node["window_rect"]
        print(r["x"] + c["x"], r["y"] + c["y"], c["width"], c["height"])
        sys.exit(0)
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))'
}
# The colour at output point "x y" of a screenshot, as "r g b".
colour_at() {
    screenshot "$work/shot.png"
    convert "$work/shot.png" -format "%[fx:int(255*p{$1,$2}.r)] %[fx:int(255*p{$1,$2}.g)] %[fx:int(255*p{$1,$2}.b)]" info:
}
picture_is_red() {
    local r g b
    read -r r g b <<<"$(colour_at $((x + frame_x)) $((y + frame_y)))"
    [ "$r" -gt 180 ] && [ "$g" -lt 80 ] && [ "$b" -lt 80 ]
}

in_wayland_apart env DOVRIN_HOME="$home" "$dovrin" >"$work/dovrin.log" 2>&1 &
calendar=$!
pids+=("$calendar")
wait_for 30 prints_something calendar_rect || fail "the compositor shows no calendar window"
read -r x y width height <<<"$(calendar_rect)"
step "calendar window at $x,$y, $width x $height"
[ "$width" -eq 351 ] && [ "$height" -eq 470 ] || fail "the window is $width x $height, not 351 x 470"
read -r frame_x frame_y <<<"$(point main picture-frame)"
wait_for 20 picture_is_red || fail "the red picture is not in the frame: $(colour_at $((x + frame_x)) $((y + frame_y)))"
cp "$work/shot.png" "$work/first-start.png"

step "second start"
second_status=0
in_wayland env DOVRIN_HOME="$home" timeout 20 "$dovrin" >"$work/dovrin-second.log" 2>&1 \
    || second_status=$?
[ "$second_status" -eq 0 ] || fail "the second start ended with status $second_status"
running "$calendar" || fail "the first calendar ended"
[ -n "$(calendar_rect)" ] || fail "the first calendar's window is gone"
read -r _ _ width height <<<"$(calendar_rect)"
[ "$width" -eq 351 ] && [ "$height" -eq 470 ] || fail "the window became $width x $height"
[ -z "${DOVRIN_WAYLAND_SHOTS:-}" ] || cp "$work/first-start.png" "$DOVRIN_WAYLAND_SHOTS"

end_and_check_started_groups
echo "PASS"
