#!/usr/bin/env bash
# The first start of an installed calendar, as a new user meets it:
#
#   installed_first_start.sh BUILD_DIR
#
# installs the build into a temporary prefix and starts PREFIX/bin/dovrin under Xvfb with a
# fresh HOME and no DOVRIN_HOME. The calendar must make ~/.local/share/dovrin with the media
# folders and the installed help pages, texts and Default.jpg copied in, show its window (a
# screenshot of the screen holds a painted calendar), end on Escape and write Dovrin.db there,
# and leave everything below the prefix as it was installed.
# Exits non-zero at the first check that fails.
set -euo pipefail

build=$(realpath "$1")
source "$(dirname "$(realpath "$0")")/../e2e/x_session.sh"
source "$(dirname "$(realpath "$0")")/../e2e/calendar_window.sh"
require_tools cmake Xvfb xdotool import convert

# --- install ----------------------------------------------------------------------------------
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 \
    || fail "cmake --install failed"
[ -x "$prefix/bin/dovrin" ] || fail "bin/dovrin is not installed"
defaults="$prefix/share/dovrin/Media"
for file in Html/Help.html Html/fotavelhelp.htm Text/1.TXT Text/366.TXT "New Stills/Default.jpg"; do
    [ -f "$defaults/$file" ] || fail "share/dovrin/Media/$file is not installed"
done
# Every file and folder below the prefix with its size and time of change.
prefix_listing() { (cd "$prefix" && find . -printf '%p %s %T@\n' | LC_ALL=C sort); }
prefix_listing >"$work/prefix-installed.txt"
step "installed into $prefix"

# --- a fresh user on an X server ----------------------------------------------------------------
home="$work/home"
mkdir "$home"
export HOME="$home"
unset DOVRIN_HOME XDG_DATA_HOME XDG_CONFIG_HOME
use_x_session_for_qt

start_x_server
if command -v openbox >/dev/null; then
    start_openbox
    step "openbox"
fi

# --- first start --------------------------------------------------------------------------------
has_window() {
    running "$calendar" || fail "the calendar ended before its window appeared"
    [ -n "$(main_window)" ]
}

mkdir "$work/cwd"
(cd "$work/cwd" && exec "$prefix/bin/dovrin") >"$work/dovrin.log" 2>&1 &
calendar=$!
pids+=("$calendar")
wait_for 30 has_window || fail "no calendar window"
window=$(main_window)
step "calendar window $window"

# The screen, and in it the window's rectangle, which must be painted: an unpainted or blank
# window is one colour.
eval "$(xdotool getwindowgeometry --shell "$window")"
shot="$work/screen.png"
window_colours() {
    import -window root "$shot" 2>>"$work/import.log" || return 1
    colours=$(convert "$shot" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -format '%k' info:)
    [ "$colours" -ge 16 ]
}
wait_for 10 window_colours || fail "the calendar window looks blank (${colours:-no} colours)"
step "screenshot: the ${WIDTH}x${HEIGHT} window shows $colours colours"

user="$home/.local/share/dovrin"
# Escape closes the window (the calendar saves its data file on the way out); the window is
# brought forward first, as the text of the day may hold the focus.
for try in 1 2 3; do
    timeout 5 xdotool windowactivate --sync "$window" 2>/dev/null || true
    timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key Escape || fail "could not press Escape"
    wait_for 3 not_running "$calendar" && break
    [ "$try" -lt 3 ] || fail "Escape did not end the calendar"
done
wait "$calendar" || fail "the calendar ended with status $?"
step "Escape: the calendar ended"

# --- what the first start made ------------------------------------------------------------------
[ -s "$user/Dovrin.db" ] || fail "no Dovrin.db in $user"
for folder in Stills "New Stills" Html Packs Text Cal; do
    [ -d "$user/Media/$folder" ] || fail "no Media/$folder in $user"
done
count=$(find "$user/Media/Text" -name '*.TXT' | wc -l)
installed_count=$(find "$defaults/Text" -name '*.TXT' | wc -l)
[ "$count" -eq "$installed_count" ] || fail "$count of $installed_count texts of the day copied"
for file in Html/Help.html Html/fotavelhelp.htm Text/1.TXT Text/366.TXT "New Stills/Default.jpg"; do
    cmp -s "$defaults/$file" "$user/Media/$file" || fail "Media/$file was not copied"
done
[ -z "$(find "$user" -maxdepth 1 -name '.Media.partial-*')" ] || fail "a half-made Media/ was left"
step "$user: Dovrin.db, the media folders, $count texts, help pages, Default.jpg"

prefix_listing >"$work/prefix-after.txt"
diff -u "$work/prefix-installed.txt" "$work/prefix-after.txt" >"$work/prefix-changes.log" \
    || fail "the calendar wrote below the prefix"
[ -z "$(ls -A "$work/cwd")" ] \
    || fail "the calendar wrote into its working folder: $(ls -A "$work/cwd")"
step "nothing written below the prefix"
echo "PASS"
