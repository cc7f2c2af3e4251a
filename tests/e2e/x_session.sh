# Sourced by the end-to-end scripts that run a program on an X server of their own: a work
# folder and the processes started, both removed at exit; failing with the logs of the work
# folder; polling; Xvfb on a display it picks itself (-displayfd) and openbox on it.

work=$(mktemp -d)
pids=()
cleanup() {
    # Clients first, the X server last.
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    for log in "$work"/*.log; do
        [ -s "$log" ] && { echo "== ${log##*/}" >&2; tail -n 20 "$log" >&2; }
    done
    exit 1
}
step() { echo "-- $*"; }

# Fails unless every tool named is installed.
require_tools() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null || fail "$tool is missing (tools/install-deps.sh)"
    done
}

# Polls a command every 0.1 s for up to $1 seconds, until it succeeds.
# The command runs anew each time: `wait_for 5 test -n "$(f)"` would ask f only once.
wait_for() {
    local seconds=$1
    shift
    for _ in $(seq $((seconds * 10))); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# Starts Xvfb and exports its DISPLAY.
start_x_server() {
    local displayfd display
    exec {displayfd}<> <(:)
    Xvfb -displayfd "$displayfd" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    read -r -t 20 -u "$displayfd" display || fail "Xvfb did not start"
    export DISPLAY=":$display"
    step "X server $DISPLAY"
}

# Openbox with its defaults, whatever the user's own configuration says.
start_openbox() {
    XDG_CONFIG_HOME="$work/openbox-config" openbox >"$work/openbox.log" 2>&1 &
    pids+=($!)
    wait_for 10 window_manager_running || fail "openbox did not start"
}
window_manager_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
