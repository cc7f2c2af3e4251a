#!/usr/bin/env bash
# What a listener hears of the real calendar through the real Orca: Xvfb with openbox, a session
# bus and the accessibility bus of the script's own, speech-dispatcher into a null audio device,
# and Orca's debug log read for what it speaks. The demo folder with one telephone entry, driven
# by keys alone from a table of (keys, what must be heard, what must not be heard). Keys on the
# Options window's Month spin leave the data file as it was.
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
# One telephone entry: a list of one must be reached too.
"$dovrinctl" db write '{"names": ["Anna Berg"], "numbers": ["555 0101"]}' "$home/Dovrin.db" \
    || fail "dovrinctl db write failed"

# Month names a step away from today's month, as the spins show them.
month_name() { date -d "$(date +%Y-%m-15) $1 month" +%B; }
this_month=$(month_name 0)
last_month=$(month_name -1)
two_months_ago=$(month_name -2)

# Each row (keys | must be heard | must not be heard) in turn.
expect_rows() {
    local row keys wanted unwanted
    for row in "$@"; do
        IFS='|' read -r keys wanted unwanted <<<"$row"
        expect_heard "$keys" "$wanted" "$unwanted"
    done
}

# Tab goes round the window's controls to the Month spin, showing this month.
tab_to_month_spin() {
    local before
    for _ in $(seq 12); do
        before=$(speech_count)
        xdotool key Tab
        wait_for 5 heard_since "$before" 'button|box|table|cell|spin' || true
        heard_since "$before" "Month $this_month spin button" && return 0
    done
    fail "Tab did not reach the Month spin"
}

start_calendar orca
wait_for 20 heard_since 0 "$(date '+%B %-d, %Y')" || fail "the calendar's date was not heard"

# keys | must be heard | must not be heard
main_window_rows=(
    "shift+Tab|Notes push button|"
    # The side panel and the context menu: NOTES heard opening the panel, the telephone list its
    # one entry, a letter search its outcome, Shift+F10 the menu's first item, and "Show notes"
    # with its check mark closing the panel, which hands the focus back to NOTES.
    "space|Telephone book and notes shown|"
    "Tab|pictures.htm link|"
    "Tab|Anna Berg|"
    "b|No entry begins with B|Anna Berg"
    "shift+Tab|Anna Berg|"
    "a|Anna Berg|No entry"
    "shift+F10|About Dovrin|"
    "Down Down Down|Show notes checked|"
    "Return|Telephone book and notes hidden|"
    "Right|Month $this_month spin button|"
    # Each key on the spin steps it: the text of the day shows without taking the focus.
    "Down|$last_month|$two_months_ago"
    "Down|$two_months_ago|"
)
expect_rows "${main_window_rows[@]}"

# The month picker opened from the Month spin, which shows two months ago now: each arrow hears
# the month under it with its year; Escape takes nothing.
month_and_year() { LC_ALL=C date -d "$(date +%Y-%m-15) $1 month" '+%B %Y'; }
picker_rows=(
    "space|$(month_and_year -2)|"
    "Right|$(month_and_year -1)|"
    "Right|$(month_and_year 0)|"
    "Up|$(month_and_year -3)|"
    "Escape|Month $two_months_ago spin button|"
)
expect_rows "${picker_rows[@]}"

# Escape ends the calendar, which writes its data file.
end_calendar() {
    take_focus "$window" || fail "the calendar window did not take the focus back"
    xdotool key Escape
    wait_for 20 not_running "$calendar" || fail "the calendar did not end"
}
end_calendar

# The grid of a calendar started anew, showing today: each key hears the one date it moves to
# (the cell's name, alone on its line), never the rest of its week.
day_name() { LC_ALL=C date -d "$1" '+%A, %B %-d, %Y'; }
cell() { echo "^$(day_name "$1")\.?('.*)?\$"; }
today=$(date +%Y-%m-%d)
tomorrow=$(date -d "$today +1 day" +%Y-%m-%d)
week_later=$(date -d "$tomorrow +7 days" +%Y-%m-%d)
# Page Down keeps the day, or takes the last day of a shorter month.
next_month_first=$(date -d "$(date -d "$week_later" +%Y-%m-01) +1 month" +%Y-%m-%d)
next_month_last=$(date -d "$next_month_first +1 month -1 day" +%-d)
day=$(date -d "$week_later" +%-d)
day=$((day < next_month_last ? day : next_month_last))
page_down=$(date -d "$next_month_first +$((day - 1)) days" +%Y-%m-%d)
grid_rows=(
    "Tab Tab Tab|$(cell "$today")|$(cell "$today -1 day")|$(cell "$tomorrow")"
    "Right|$(cell "$tomorrow")|$(cell "$tomorrow +1 day")"
    "Down|$(cell "$week_later")|$(cell "$week_later -1 day")|$(cell "$week_later +1 day")"
    "Next|$(cell "$page_down")|"
)
start_calendar grid
# The Month spin: three tab stops before the grid.
tab_to_month_spin
expect_rows "${grid_rows[@]}"
end_calendar

# Options: its Month spin stepped twice by keys, then both windows closed; the data file saved at
# the end is the one there was. Then a picture taken in the box is heard allocated.
"$dovrinctl" db dump >"$work/db-before.json" || fail "dovrinctl db dump failed"
start_calendar options
open_options
tab_to_month_spin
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

# Taking a picture in the box by Enter changes the allocation, and a listener hears it.
start_calendar allocate
open_options
tab_to_month_spin
expect_heard "shift+Tab shift+Tab shift+Tab" "Picture combo box"
expect_heard "Down Return" "notification $(LC_ALL=C date '+%B %-d'): .*, allocated"
xdotool key Escape
wait_for 10 no_options_window || fail "the Options window did not close"
end_calendar

end_and_check_started_groups
