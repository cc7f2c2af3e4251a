#!/usr/bin/env bash
# The background on a real headless sway (wlroots, pixman; as an unprivileged user when the suite
# runs as root). dovrinctl sets the picture of a day with a data folder whose name holds what
# sway's command parser and its expansion of file names would take apart or run: $(...), quotes,
# ';', braces, a '$' before one of sway's own variables, two spaces. sway shows exactly that file
# (its swaybg is started on it, and the screenshot has the picture's colour), and nothing in the
# name was run. A folder name with a line break, which sway cannot take, is refused, with a
# message, without asking sway.
#
#   background_sway.sh DOVRINCTL
#
# Exits non-zero at the first step that does not happen.
set -euo pipefail

source "$(dirname "$(realpath "$0")")/x_session.sh"
source "$(dirname "$(realpath "$0")")/desktop_services.sh"
source "$(dirname "$(realpath "$0")")/wayland_session.sh"
require_tools sway swaymsg swaybg grim convert
[ "$(id -u)" -ne 0 ] || require_tools runuser useradd
export TZ=UTC
# The unprivileged user may not reach the build folder (a clone below /root).
mkdir -p "$work/bin"
cp "$1" "$work/bin/dovrinctl"
dovrinctl="$work/bin/dovrinctl"

start_wayland_compositor
# One of sway's own variables: a '$x' that reached sway's command as such would become "replaced".
echo 'set $x replaced' >>"$work/sway.conf"
in_wayland swaymsg reload >/dev/null || fail "sway did not take its configuration again"

home="$work/home"
mkdir -p "$home/Media/Stills"
convert -size 320x240 xc:'#0030ff' "jpg:$home/Media/Stills/^Blue^a blue day^^2$(date -d 2000-03-10 +%s)^0"
odd="$work/data/it's \$(touch $work/ran) \`touch $work/ran\` a;b{c} \$x  two"
newline="$work/data/two
lines"
mkdir -p "$odd" "$newline"
[ -z "$wayland_user" ] || chown -R "$wayland_user" "$work/home" "$work/data"

background_in() {
    in_wayland env XDG_DATA_HOME="$1" XDG_CURRENT_DESKTOP=sway "$dovrinctl" --home "$home" \
        background 2000-03-10
}

# --- a folder name full of what sway would read --------------------------------------------
out=$(background_in "$odd" 2>"$work/dovrinctl.log") \
    || fail "dovrinctl background failed: $(cat "$work/dovrinctl.log")"
[[ $out == *'"way":"sway"'* ]] || fail "not set through sway: $out"
copy="$odd/dovrin/background/$(sed -n 's/.*"copy":".*\/\(dovrin-[0-9-]*\.jpg\)".*/\1/p' <<<"$out")"
[ -f "$copy" ] || fail "no copy at $copy: $out"
step "set through sway: $copy"

# sway starts swaybg on the file it was given.
swaybg_shows_copy() {
    local pid
    for pid in $(pgrep -x swaybg); do
        tr '\0' '\n' <"/proc/$pid/cmdline" 2>/dev/null | grep -qxF -- "$copy" && return 0
    done
    return 1
}
wait_for 20 swaybg_shows_copy || fail "no swaybg shows $copy: $(pgrep -a swaybg || true)"
screen_is_blue() {
    local r g b
    screenshot "$work/shot.png"
    read -r r g b <<<"$(convert "$work/shot.png" -format '%[fx:int(255*p{640,400}.r)] %[fx:int(255*p{640,400}.g)] %[fx:int(255*p{640,400}.b)]' info:)"
    colour_near "$r $g $b" "0 48 255"
}
wait_for 20 screen_is_blue || fail "sway's screen does not show the blue picture"
[ ! -e "$work/ran" ] || fail "sway ran a command out of the file name"
step "sway shows the file, and ran nothing out of its name"

# --- a folder name sway cannot take ----------------------------------------------------------
status=0
background_in "$newline" >"$work/newline.out" 2>"$work/newline.err" || status=$?
[ "$status" -eq 1 ] || fail "a name with a line break ended with $status: $(cat "$work/newline.out")"
grep -q 'sway cannot take a file name with a line break' "$work/newline.err" \
    || fail "the refusal does not say why: $(cat "$work/newline.err")"
[ "$(wc -l <"$work/newline.err")" -eq 1 ] || fail "the refusal is not one line"
step "refused: $(cat "$work/newline.err")"

end_and_check_started_groups
step "done"
