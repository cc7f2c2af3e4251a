# Sourced by the end-to-end scripts that drive the real calendar, after x_session.sh and
# window_points.sh: an empty program folder, its main window found by its title
# (" December 15, 2026"), the calendar started from $dovrin, and its Options window opened and
# closed.

# Asks the window manager to activate the window, then waits until it has the keyboard focus;
# false when it never gets it. Activation alone may be refused, and the focus may come late.
take_focus() {
    has_focus "$1" && return 0
    xdotool windowactivate "$1" 2>/dev/null || true
    wait_for 2 has_focus "$1" && return 0
    xdotool windowfocus "$1" 2>/dev/null || true
    wait_for 10 has_focus "$1"
}

# An empty program folder in the work folder, the calendar's through DOVRIN_HOME; sets $home.
use_empty_program_folder() {
    home="$work/home"
    mkdir -p "$home/Media/Stills" "$home/Media/Text" "$home/Media/Html"
    export DOVRIN_HOME="$home"
}

main_window() {
    xdotool search --onlyvisible --name '^ [A-Z][a-z]+ [0-9]{1,2}, [0-9]{4}$' 2>/dev/null | head -1
}

# Starts "$dovrin" with its output in dovrin-LABEL.log, waits for its window and gives it the
# focus; sets $calendar (the process) and $window.
start_calendar() {
    "$dovrin" >"$work/dovrin-$1.log" 2>&1 &
    calendar=$!
    pids+=("$calendar")
    wait_for 20 prints_something main_window || fail "no calendar window"
    window=$(main_window)
    take_focus "$window" || fail "the calendar window did not take the focus"
    step "calendar window $window"
}

options_window() { xdotool search --onlyvisible --name '^Options$' 2>/dev/null | head -1; }
no_options_window() { [ -z "$(options_window)" ]; }

# Presses OPTIONS in the main window and waits until the Options window has the focus; sets
# $options.
open_options() {
    click_until "$window" "$(point main options-button)" options_window \
        || fail "Options did not open its window"
    options=$(options_window)
    wait_for 10 has_focus "$options" || fail "the Options window did not take the focus"
}
# Keys go to the focused window: Qt's dialogs have more than one X window of their name.
close_options() {
    take_focus "$options" || fail "the Options window did not take the focus back"
    xdotool key Escape
    wait_for 10 no_options_window || fail "the Options window did not close"
}
