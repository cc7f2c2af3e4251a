# Sourced by the end-to-end scripts that hear what the real Orca speaks, after x_session.sh,
# use_x_session_for_qt, start_x_server, start_openbox and atspi_session.sh: speech-dispatcher
# speaking into a null audio device, Orca on the script's accessibility bus, and what Orca speaks
# read from the SPEECH OUTPUT lines of its debug log.

# A home and configuration of the script's own: speech-dispatcher's configuration copied with its
# audio going to ALSA, whose default device is the null one.
use_private_speech_home() {
    export HOME="$work/home-user" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
    export XDG_RUNTIME_DIR="$work/run"
    mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$HOME/.asoundrc"
    cp -r /etc/speech-dispatcher "$XDG_CONFIG_HOME/speech-dispatcher"
    sed -i 's/^# *AudioOutputMethod .*/AudioOutputMethod "alsa"/' \
        "$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
}

# Starts Orca, which starts speech-dispatcher, and waits until it speaks. Its debug log is a
# terminal (script), so that each line is written as it is spoken. Orca started with --replace
# kills every other Orca of the user, and without it refuses to start beside one: the sessions
# of the machine take turns, each holding a lock until its script ends (Orca itself does not
# hold it, so that nothing it leaves behind keeps the next session waiting).
no_orca_of_this_user() { ! pgrep -u "$(id -u)" -x orca >/dev/null; }
start_orca() {
    require_tools orca speech-dispatcher script flock
    exec {orca_lock}>"/tmp/.dovrin-orca.lock"
    flock -w 600 "$orca_lock" || fail "another Orca session kept the lock for ten minutes"
    # With the lock held, an Orca still running is the user's own screen reader (or one a session
    # before this one is still ending): ours would end it, so the test steps aside instead.
    if ! wait_for 15 no_orca_of_this_user; then
        echo "SKIP: an Orca of this user is running, and starting another would end it" >&2
        exit 77
    fi
    orca_log="$work/orca.log"
    script -qfec "orca --replace --debug-file /dev/tty" "$orca_log" >/dev/null 2>&1 {orca_lock}>&- &
    pids+=($!)
    wait_for 30 heard_since 0 'Screen reader on' || fail "Orca said nothing"
    step "Orca speaks"
}

# What Orca spoke, one line per utterance, from utterance $1 + 1 on.
spoken_since() {
    grep -a 'SPEECH OUTPUT' "$orca_log" | sed -e 's/\r//' -e "s/.*SPEECH OUTPUT: '//" \
        -e "s/'[^']*$//" | tail -n +"$(($1 + 1))"
}
speech_count() { grep -ac 'SPEECH OUTPUT' "$orca_log"; }
# True when an utterance after the first $1 matches the extended pattern $2 (any letter case).
heard_since() { spoken_since "$1" | grep -Eqi -- "$2"; }

# Presses the keys ($1, xdotool's names, separated by spaces) and waits until Orca speaks
# something matching $2; fails when it does not, or when it speaks something matching $3 (empty:
# nothing forbidden) meanwhile. What is spoken after the match is waited for through the next
# step's expectation, so a late forbidden utterance is caught there.
expect_heard() {
    local keys=$1 wanted=$2 unwanted=${3:-} before
    before=$(speech_count)
    # shellcheck disable=SC2086  # the keys are words
    xdotool key --delay 150 $keys
    wait_for 10 heard_since "$before" "$wanted" || {
        spoken_since "$before" >&2
        fail "after $keys Orca did not say /$wanted/"
    }
    if [ -n "$unwanted" ] && heard_since "$before" "$unwanted"; then
        spoken_since "$before" >&2
        fail "after $keys Orca said /$unwanted/"
    fi
    step "$keys: heard /$wanted/"
}

# The whole session a listening script needs: Xvfb with openbox, the accessibility bus, Orca
# speaking, and the demo folder laid out by the demo tool ($1) as the program folder; sets $home.
start_orca_on_demo_folder() {
    require_tools Xvfb openbox xdotool
    use_x_session_for_qt
    start_x_server
    start_openbox
    use_private_speech_home
    start_accessibility_bus
    start_orca
    home="$work/demohome"
    "$1" "$home" >"$work/demo.log" 2>&1 || fail "the demo tool failed"
    export DOVRIN_HOME="$home"
}
