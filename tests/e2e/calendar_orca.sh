#!/usr/bin/env bash
# What a listener hears of the real calendar through the real Orca: Xvfb with openbox, a session
# bus and the accessibility bus of the script's own, speech-dispatcher into a null audio device,
# and Orca's debug log read for what it speaks. The demo folder, driven by keys alone from a table
# of (keys, what must be heard, what must not be heard). Keys on the Options window's Month spin
# leave the data file as it was.
#
#   calendar_orca.sh DOVRIN DOVRIN_DEMO DOVRINCTL WINDOW_POINT

set -euo pipefail
here=$(dirname "$(realpath "$0")")
source "$here/x_session.sh"
source "$here/window_points.sh"
source "$here/calendar_window.sh"
source "$here/atspi_session.sh"
source "$here/orca_session.sh"

dovrin=$(realpath "$1")
demo=$(realpath "$2")
dovrinctl=$(realpath "$3")
window_point=$(realpath "$4")
start_orca_on_demo_folder "$demo"

# Month names a step away from today's month, as the spins show them.
month_name() { date -d "$(date +%Y-%m-15) $1 month" +%B; }
this_month=$(month_name 0)
last_month=$(month_name -1)
two_months_ago=$(month_name -2)

start_calendar orca
wait_for 20 heard_since 0 "$(date '+%B %-d, %Y')" || fail "the calendar's date was not heard"

# keys | must be heard | must not be heard
main_window_rows=(
    "shift+Tab|Notes push button|"
    "Right|Month $this_month spin button|"
    # Each key on the spin steps it: the text of the day shows without taking the focus.
    "Down|$last_month|$two_months_ago"
    "Down|$two_months_ago|"
)
for row in "${main_window_rows[@]}"; do
    IFS='|' read -r keys wanted unwanted <<<"$row"
    expect_heard "$keys" "$wanted" "$unwanted"
done

# Escape ends the calendar, which writes its data file.
end_calendar() {
    take_focus "$window" || fail "the calendar window did not take the focus back"
    xdotool key Escape
    wait_for 20 not_running "$calendar" || fail "the calendar did not end"
}
end_calendar

# Options: its Month spin stepped twice by keys, then both windows closed; the data file saved at
# the end is the one there was.
"$dovrinctl" db dump >"$work/db-before.json" || fail "dovrinctl db dump failed"
start_calendar options
open_options
# Tab goes round the window's controls to the Month spin.
for _ in $(seq 12); do
    before=$(speech_count)
    xdotool key Tab
    wait_for 5 heard_since "$before" 'button|box|table|cell|spin' || true
    heard_since "$before" "Month $this_month spin button" && break
done
heard_since "$before" "Month $this_month spin button" || fail "Tab did not reach the Month spin"
# Back to the picture box: heard with its picture.
# What Orca says right after naming the picture box: its picture.
spoken_after_box() { spoken_since "$1" | grep -A1 'Picture combo box' | sed -n "2s/'.*//p"; }
box_heard_with_picture() { [ -n "$(spoken_after_box "$1")" ]; }
before=$(speech_count)
xdotool key --delay 150 shift+Tab shift+Tab shift+Tab
wait_for 10 box_heard_with_picture "$before" \
    || fail "the picture box was not heard with its picture"
picture=$(spoken_after_box "$before")
step "the picture box: heard /$picture/"
# Browsing the closed box hears the next picture, and nothing about the one it replaced.
expect_heard Down "^[[:alpha:]]" "combo box|deleted|^${picture}'"
expect_heard "Tab Tab Tab" "Month $this_month spin button"
# Down twice on the spin, each heard as the month it shows (a window closed at once may leave
# the second unspoken), then Escape. The focus must not have been heard moving to the picture box.
stepping=$(speech_count)
expect_heard Down "$last_month" "$two_months_ago"
expect_heard Down "$two_months_ago"
xdotool key Escape
wait_for 10 no_options_window || fail "the Options window did not close"
! heard_since "$stepping" 'Picture' \
    || fail "keys on the Month spin moved the focus to the picture box"
end_calendar
"$dovrinctl" db dump >"$work/db-after.json" || fail "dovrinctl db dump failed"
diff "$work/db-before.json" "$work/db-after.json" >&2 \
    || fail "keys on the Options window's Month spin changed the data file"
step "the data file is unchanged"

end_and_check_started_groups
