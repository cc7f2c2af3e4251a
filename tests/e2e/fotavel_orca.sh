#!/usr/bin/env bash
# What a listener hears of the real picture adder through the real Orca: Xvfb with openbox, a
# session bus and the accessibility bus of the script's own, speech-dispatcher into a null audio
# device, and Orca's debug log read for what it speaks. Fotavel on the demo folder, driven by keys
# alone from a table of (keys, what must be heard, what must not be heard): every field with its
# value, the preview's picture, the period buttons and the date fields.
#
#   fotavel_orca.sh FOTAVEL DOVRIN_DEMO

set -euo pipefail
here=$(dirname "$(realpath "$0")")
source "$here/x_session.sh"
source "$here/calendar_window.sh"
source "$here/atspi_session.sh"
source "$here/orca_session.sh"

fotavel=$(realpath "$1")
demo=$(realpath "$2")
start_orca_on_demo_folder "$demo"

# Dates as the pickers show them in the C locale: today and the days after it.
day_text() { LC_ALL=C date -d "$(date +%F) $1 day" '+%-d %b %Y'; }
today=$(day_text 0)
tomorrow=$(day_text 1)
day_after=$(day_text 2)
any_day='[0-9]{1,2} [A-Z][a-z]{2} [0-9]{4}'

cp "$home/Media/New Stills/Default.jpg" "$home/Media/New Stills/Boats at dawn.jpg"
adder_window() { xdotool search --onlyvisible --name '^Fotavel$' 2>/dev/null | head -1; }
LC_ALL=C.UTF-8 "$fotavel" >"$work/fotavel.log" 2>&1 &
adder=$!
pids+=("$adder")
wait_for 20 prints_something adder_window || fail "no Fotavel window"
take_focus "$(adder_window)" || fail "the Fotavel window did not take the focus"
# The window opens with the focus on the file field.
wait_for 20 heard_since 0 'File text' || fail "the file field was not heard"

# Types the text a letter at a time, each after Orca has echoed the one before, as a person
# listening would.
spoke_since() { [ "$(speech_count)" -gt "$1" ]; }
type_heard() {
    local text=$1 i before
    for ((i = 0; i < ${#text}; i++)); do
        before=$(speech_count)
        xdotool type "${text:i:1}"
        wait_for 10 spoke_since "$before" || fail "typing '${text:i:1}' was not echoed"
    done
    step "typed $text"
}

# Return in the file dialog first takes the name the completer offers, then the dialog: it is
# pressed until the dialog has closed.
file_dialog() { xdotool search --onlyvisible --name '^Select picture$' 2>/dev/null | head -1; }
accept_file_dialog() {
    for _ in 1 2 3; do
        [ -n "$(file_dialog)" ] || break
        xdotool key Return
        wait_for 5 prints_nothing file_dialog || true
    done
    [ -z "$(file_dialog)" ] || fail "the file dialog did not close"
    step "the file dialog closed"
}

# keys | must be heard (patterns joined by " && ", each heard) | must not be heard
rows=(
    # The pick button, and the picture that the preview shows.
    "Tab|Choose picture push button && Preview: Default.jpg|"
    # The file dialog: the picture's name typed, and the window with its new picture heard again.
    "Return|File name: text|"
    "pick:Boats at dawn.jpg|Fotavel dialog && Preview: Boats at dawn.jpg|"
    # A field's text is heard whole, the last letter too: the title taken from the file's name.
    "Tab|Boats at dawn|Boats at daw[^n]"
    "Tab|Info text|"
    "shift+Tab|Title text && Boats at dawn|Boats at daw[^n]"
    # The period group is entered on the period that holds; the arrows choose another.
    "Tab Tab Tab|^None && selected radio button|"
    "Up|^Day && selected radio button|"
    "Up|^User defined && selected radio button|"
    # A date field is heard with its date, and each step with the new date, never the calendar
    # that drops down from it.
    "Tab|Beginning with $today spin button|table|column"
    "Up|$tomorrow|table|column"
    "Up|$day_after|table|column"
    "Down|$tomorrow|table|column"
    "Tab|Ending at $any_day spin button|table|column"
    "Up|^$any_day|table|column"
    "Tab|Locked check box not checked|"
    "space|^checked|"
    "Tab|Add picture push button|"
)
for row in "${rows[@]}"; do
    IFS='|' read -r keys wanted unwanted <<<"$row"
    before=$(speech_count)
    if [[ $keys == pick:* ]]; then
        type_heard "${keys#pick:}"
        accept_file_dialog
        rest=" && $wanted"
    else
        # The first pattern with the keys, the others after them; nothing unwanted meanwhile.
        expect_heard "$keys" "${wanted%% && *}" "$unwanted"
        rest=${wanted#"${wanted%% && *}"}
    fi
    while [ -n "$rest" ]; do
        rest=${rest# && }
        pattern=${rest%% && *}
        rest=${rest#"$pattern"}
        wait_for 10 heard_since "$before" "$pattern" || {
            spoken_since "$before" >&2
            fail "after $keys Orca did not say /$pattern/"
        }
    done
done

# Escape closes the window, and with it the program.
xdotool key Escape
wait_for 20 not_running "$adder" || fail "Fotavel did not end"
end_and_check_started_groups
