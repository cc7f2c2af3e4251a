# Sourced by the end-to-end scripts that drive the real calendar, after x_session.sh: its main
# window found by its title (" December 15, 2026") and the calendar started from $dovrin.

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
    timeout 10 xdotool windowactivate --sync "$window" 2>/dev/null || true
    step "calendar window $window"
}
