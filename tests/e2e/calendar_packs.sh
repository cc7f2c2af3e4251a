#!/usr/bin/env bash
# The real calendar installs the demo folder's two image packs from its Options window, on a real
# X server (Xvfb with openbox), driven with xdotool:
#   1. Options, ADD, the archive pack chosen in the real file dialog: its pictures land in Stills;
#      the Options window selects "Bay at dusk" on the day its name carries and previews it, its
#      picture box offers "Low tide"; the main window shows "Bay at dusk" on its day.
#   2. The same with the program pack, "Summer meadow" and "Golden slopes".
# Pictures are recognised by a coarse copy of their middle: the frame on the screen against the
# installed file. That a picture is not shown before its day is chosen is looked at once the
# window has drawn what comes before: the pack's allocation in its day's cell, the next month,
# another day selected.
#
#   calendar_packs.sh DOVRIN DOVRIN_DEMO WINDOW_POINT
#
# Exits non-zero at the first step that does not happen.
set -euo pipefail

dovrin=$(realpath "$1")
demo=$(realpath "$2")
window_point=$(realpath "$3")
source "$(dirname "$(realpath "$0")")/x_session.sh"
source "$(dirname "$(realpath "$0")")/window_points.sh"
source "$(dirname "$(realpath "$0")")/calendar_window.sh"
require_tools Xvfb openbox xdotool xprop import convert compare

# The middle half of an image (or the region "x y width height" of it) cut down to 8 x 6 pixels:
# a coarse picture of it that still tells a scene from its mirror image.
signature() {
    if [ -n "${3:-}" ]; then
        convert "$1" -crop "$(pixel_geometry "$3")" +repage -resize '8x6!' "$2"
    else
        convert "$1" -gravity center -crop 50%x50%+0+0 +repage -resize '8x6!' "$2"
    fi
}
# True when the region of the window shows the picture whose signature is given: the root mean
# square difference of the two signatures, 0 (equal) to 1, is under 0.03 (the right picture
# gives about 0.005, another scene 0.07 and more).
shows_picture() {
    local window=$1 region=$2 expected=$3
    import -window "$window" "$work/shot.png" 2>/dev/null || return 1
    signature "$work/shot.png" "$work/shown.png" "$region"
    shown=$(compare -metric RMSE "$work/shown.png" "$expected" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
    awk -v d="$shown" 'BEGIN { exit !(d < 0.03) }'
}

# --- X server, window manager, the demo folder --------------------------------------------------
start_x_server
use_x_session_for_qt
export TZ=UTC
start_openbox

home="$work/home"
"$demo" "$home" >"$work/demo.log" 2>&1 || fail "the demo tool failed"
export DOVRIN_HOME="$home"
stills="$home/Media/Stills"
packs="$home/Media/Packs"
for pack in Dovrin-Demo-Coast.tar.gz Dovrin-Demo-Meadows.run; do
    [ -f "$packs/$pack" ] || fail "the demo folder has no $pack: $(ls "$packs")"
done

file_dialog() { xdotool search --onlyvisible --name '^Please select a Dovrin image file\.$' 2>/dev/null | head -1; }
no_file_dialog() { [ -z "$(file_dialog)" ]; }
installed() { compgen -G "$stills/*^$1^*" >/dev/null; }

start_calendar packs

options_month=$(rect options month-field)
# The pictures in the middle half of the main window's frame and of the Options window's preview.
main_picture=$(middle_half "$(rect main picture-frame)")
options_preview=$(middle_half "$(rect options preview-frame)")
# Clicks the trailing cell 35 of the Options window's grid until the next month is shown: a
# click that comes while a pack is still being installed is not taken.
options_next_month() {
    for _ in 1 2 3; do
        shoot_region "$options" "$options_month" "$work/month.png" || fail "no picture of the Options window"
        click "$options" "$(point options cell-35)"
        wait_for 10 region_changed "$options" "$options_month" "$work/month.png" && return 0
    done
    fail "the Options window did not turn to the next month"
}

# Opens the Options window's picture box, types the title and takes it, until the preview shows
# the picture of the signature given: keys that reach the box before its list is open are lost.
choose_in_picture_box() {
    for _ in 1 2 3; do
        click "$options" "$(point options picture-box)"
        xdotool type --delay 50 "$1"
        xdotool key Return
        wait_for 5 shows_picture "$options" "$options_preview" "$2" && return 0
    done
    return 1
}

# The still names a pack holds: an archive's members, or those of the archive a program pack
# carries after its script.
pack_members() {
    case "$1" in
    *.tar.gz) tar -tzf "$1" ;;
    *.run) tail -n +"$(awk '/^exit 0$/ { print NR + 1; exit }' "$1")" "$1" | tar -tzf - ;;
    esac
}
# The day ("YYYY-MM-DD") that the pack's still titled $2 is allocated to, as its name says: the
# allocation field is the kind 2 followed by the day's first second.
pack_day_of() {
    local name allocation
    name=$(pack_members "$packs/$1" | grep -F "^$2^" | head -1)
    [ -n "$name" ] || fail "$1 holds no still titled $2"
    IFS='^' read -r _ _ _ _ allocation _ <<<"$name"
    [ "${allocation:0:1}" = 2 ] || fail "$2 in $1 has no day of its own: $name"
    date -d "@${allocation:1}" +%F
}

# Installs the pack through Options and ADD, then looks for its picture `title` on the day its
# name carries: selected and previewed in the Options window, shown in the main window. Its
# picture `other`, allocated to no day, is chosen by name in the picture box of a month without
# allocations and previewed.
install_and_find() {
    local pack=$1 title=$2 other=$3
    local target target_day target_month
    target=$(pack_day_of "$pack" "$title")
    target_day=$(date -d "$target" +%-d) target_month=$(date -d "$target" +%m)

    open_options
    local this_month=1
    [ "$target_month" = "$(date +%m)" ] || this_month=0
    [ "$this_month" = 0 ] || shoot_region "$options" "$(rect options "cell-$target_day")" "$work/target.png"
    click_until "$options" "$(point options add-pack-button)" file_dialog || fail "ADD did not open the file dialog"
    dialog=$(file_dialog)
    xdotool windowfocus "$dialog" 2>/dev/null || true
    wait_for 20 has_focus "$dialog" || fail "the file dialog never took the focus"
    # The dialog opens in the Packs folder: the name alone is enough.
    xdotool type --delay 10 "$pack"
    xdotool key Return
    wait_for 20 no_file_dialog || fail "the file dialog stayed open"
    wait_for 60 installed "$title" || fail "$pack did not place $title in Stills: $(ls "$stills")"
    local file expected="$work/expected.png"
    file=$(compgen -G "$stills/*^$title^*" | head -1)
    signature "$file" "$expected"
    step "$pack installed $(basename "$file")"

    # The Options window takes the pictures in: on their day the pack's picture is selected, and
    # not before.
    if [ "$this_month" = 1 ]; then
        wait_for 30 region_changed "$options" "$(rect options "cell-$target_day")" "$work/target.png" \
            || fail "the Options window did not draw the allocation of $title on day $target_day"
    else
        options_next_month
    fi
    ! shows_picture "$options" "$options_preview" "$expected" \
        || fail "the Options window previews $title before its day is chosen ($shown)"
    click "$options" "$(point options "cell-$target_day")"
    wait_for 20 shows_picture "$options" "$options_preview" "$expected" \
        || fail "the Options window does not preview $title on day $target_day (difference $shown)"
    step "Options previews $title on day $target_day (difference $shown)"

    # The demo folder allocates this month and the next; the month after has none.
    [ "$this_month" = 0 ] || options_next_month
    options_next_month
    signature "$(compgen -G "$stills/*^$other^*" | head -1)" "$expected"
    choose_in_picture_box "$other" "$expected" \
        || fail "the picture box does not offer $other (difference $shown)"
    step "the picture box offers $other (difference $shown)"
    signature "$file" "$expected"

    close_options

    # Another day of the pack's month first (neither today nor a trailing day of the month
    # before): once its cell shows it selected, the picture is not the pack's.
    local other
    for other in 1 2 3; do
        [ "$other" = "$target_day" ] || [ "$other" = "$(date +%-d)" ] || break
    done
    shoot_region "$window" "$(rect main "cell-$other")" "$work/cell.png" || fail "no picture of the main window"
    [ "$this_month" = 1 ] || click "$window" "$(point main cell-35)"  # a trailing cell
    click "$window" "$(point main "cell-$other")"
    wait_for 10 region_changed "$window" "$(rect main "cell-$other")" "$work/cell.png" \
        || fail "the main window did not select day $other"
    ! shows_picture "$window" "$main_picture" "$expected" \
        || fail "the main window shows $title before its day is chosen ($shown)"
    click "$window" "$(point main "cell-$target_day")"
    wait_for 20 shows_picture "$window" "$main_picture" "$expected" \
        || fail "the main window does not show $title on day $target_day (difference $shown)"
    step "main window shows $title on day $target_day (difference $shown)"
    click "$window" "$(point main today-button)"  # back to this month for the next pack
}

install_and_find Dovrin-Demo-Coast.tar.gz "Bay at dusk" "Low tide"
install_and_find Dovrin-Demo-Meadows.run "Summer meadow" "Golden slopes"

# Escape closes whatever is in front (the text of the day that Today may have popped up), then
# the main window, and with it the calendar.
escape_main_window() {
    take_focus "$window" || return 1
    xdotool key Escape
    wait_for 2 not_running "$calendar"
}
wait_for 10 escape_main_window || fail "the calendar did not end"
echo "PASS"
