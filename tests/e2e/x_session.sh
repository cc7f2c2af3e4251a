# Sourced by the end-to-end scripts that run a program on an X server of their own: a work
# folder and the processes started, both removed at exit; failing with the logs of the work
# folder; polling; Xvfb on a display of its own and openbox on it.
#
# Every program a script starts in the background runs in a process group of its own (job
# control), and at exit, also after a failed step, each group is ended whole: a service a bus
# started on demand, or a compositor under runuser (which passes no signal on), goes with the
# group it was started in. end_and_check_started_groups ends them before that and fails when
# anything of them is left.

set -m
work=$(mktemp -d)
pids=()

# True while no live process (a zombie waits only for its parent) is left in group $1.
group_ended() { ! ps -e -o pgid=,stat= | awk -v g="$1" '$1 == g && $2 !~ /^Z/ { f = 1 } END { exit !f }'; }

# Ends the groups started, clients first and the X server last, each given 10 s to end on TERM.
end_started_groups() {
    local i pid
    set +m  # no notices of the jobs ended
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        pid=${pids[i]}
        # A process that leads no group (a daemon that forked) is ended alone.
        kill -TERM -- "-$pid" 2>/dev/null || kill -TERM "$pid" 2>/dev/null || true
        wait_for 10 group_ended "$pid" || kill -KILL -- "-$pid" 2>/dev/null || true
    done
}
cleanup() {
    end_started_groups
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Ends every group started and fails when one of them does not end.
end_and_check_started_groups() {
    end_started_groups
    local pid
    for pid in "${pids[@]}"; do
        group_ended "$pid" \
            || fail "group $pid still runs: $(ps -e -o pgid=,pid=,args= | awk -v g="$pid" '$1 == g')"
    done
    step "nothing started is left running"
}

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

# Conditions for wait_for: a command prints something, or nothing; a process runs, or not.
prints_something() { [ -n "$("$@")" ]; }
prints_nothing() { [ -z "$("$@")" ]; }
running() { kill -0 "$1" 2>/dev/null; }
not_running() { ! running "$1"; }
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }

# Starts Xvfb on a display of its own and exports DISPLAY once the server answers. The number
# is claimed with a lock file held until the script ends, counting from 20: X servers started
# with -displayfd (the window tests') scan upwards from 0 for a free display, and a scan that
# passes a display still starting can take its socket from under it. -noreset: the server would
# otherwise reset when the first client (the check below) leaves, refusing the next one meanwhile.
start_x_server() {
    local number xvfb x_lock
    for number in $(seq 20 99); do
        exec {x_lock}>"/tmp/.dovrin-x$number.lock"
        if ! flock -n "$x_lock"; then
            exec {x_lock}>&-
            continue
        fi
        Xvfb ":$number" -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
        xvfb=$!
        pids+=("$xvfb")
        # Another program's X server on this number makes ours give up at once.
        if DISPLAY=":$number" wait_for 20 x_server_answers "$xvfb" "$number"; then
            export DISPLAY=":$number"
            step "X server $DISPLAY"
            return 0
        fi
        kill "$xvfb" 2>/dev/null || true
        exec {x_lock}>&-
    done
    fail "Xvfb did not start"
}
# True once our server ($1) holds display $2 and answers a client; false at once when it ended.
x_server_answers() {
    kill -0 "$1" 2>/dev/null || return 2
    [ "$(tr -d ' \n' 2>/dev/null <"/tmp/.X$2-lock")" = "$1" ] && xprop -root >/dev/null 2>&1
}

# The environment a Qt program of ours gets on that server: X only (no session bus, no Wayland,
# so the tray host is found through X), a lock folder of its own (a calendar running elsewhere
# does not stop this one), settings of its own (the developer's dovrin.conf may ask for the
# desktop background to change, and no desktop is named that could) and a UTF-8 locale.
use_x_session_for_qt() {
    unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY XDG_CURRENT_DESKTOP
    export XDG_CONFIG_HOME="$work/config"
    export QT_QPA_PLATFORM=xcb
    export XDG_RUNTIME_DIR="$work/runtime"
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
    export LC_ALL=C.UTF-8
}

# Openbox with its defaults, whatever the user's own configuration says.
start_openbox() {
    XDG_CONFIG_HOME="$work/openbox-config" openbox >"$work/openbox.log" 2>&1 &
    pids+=($!)
    wait_for 10 window_manager_running || fail "openbox did not start"
}
window_manager_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# Starts a D-Bus session bus of this script's own, open to every client of the work folder, and
# exports DBUS_SESSION_BUS_ADDRESS once it answers. It starts no service, unless a folder of
# service files is given ($1), whose services it starts when they are asked for.
start_session_bus() {
    local services=""
    [ -z "${1:-}" ] || services="<servicedir>$1</servicedir>"
    cat >"$work/session-bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$work</listen>
  <auth>EXTERNAL</auth>
  $services
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
    dbus-daemon --config-file="$work/session-bus.conf" --nofork --print-address \
        >"$work/session-bus.address" 2>"$work/session-bus.log" &
    pids+=($!)
    wait_for 10 test -s "$work/session-bus.address" || fail "dbus-daemon gave no address"
    export DBUS_SESSION_BUS_ADDRESS=$(head -1 "$work/session-bus.address")
    session_bus_started=1
}
