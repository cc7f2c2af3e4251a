# Sourced by the end-to-end scripts that run a program under Wayland, after x_session.sh (for
# its work folder, fail, step and wait_for): a headless sway (wlroots, pixman renderer) of its
# own, and the commands that run a client on it, take a screenshot and read its window tree.
#
# sway refuses to run as root. When the suite runs as root, sway and every client run as the
# unprivileged user dovrin-test (made here when missing), with a runtime folder of their own;
# the work folder is handed to that user, so the clients can write there.

wayland_user=""
# The command that runs the rest of a line as that user (empty when the suite is not root).
as_user=()
as_wayland_user() { "${as_user[@]}" "$@"; }

# The environment of a client: the compositor's socket, no X and no session bus (so no tray
# host), a UTF-8 locale.
wayland_env=()
in_wayland() {
    as_wayland_user env -u DISPLAY -u DBUS_SESSION_BUS_ADDRESS "${wayland_env[@]}" "$@"
}
# The same for a client left running in the background (a process group of its own, as every
# background job of the scripts): it is also sent TERM when the script itself is killed, which
# then runs no cleanup.
apart=(setpriv --pdeathsig TERM)
in_wayland_apart() {
    "${apart[@]}" "${as_user[@]}" env -u DISPLAY -u DBUS_SESSION_BUS_ADDRESS "${wayland_env[@]}" "$@"
}
start_wayland_compositor() {
    if [ "$(id -u)" -eq 0 ]; then
        wayland_user=dovrin-test
        id -u "$wayland_user" >/dev/null 2>&1 \
            || useradd --system --no-create-home --shell /usr/sbin/nologin "$wayland_user" \
            || fail "could not make the user $wayland_user"
        as_user=(runuser -u "$wayland_user" --)
        chown -R "$wayland_user" "$work"
    fi
    chmod 755 "$work"
    local runtime="$work/wayland-runtime"
    as_wayland_user mkdir -m 700 "$runtime"
    cat >"$work/sway.conf" <<'EOF'
output HEADLESS-1 resolution 1280x800 position 0 0
xwayland disable
default_border normal
focus_on_window_activation focus
EOF
    chmod 644 "$work/sway.conf"
    "${apart[@]}" "${as_user[@]}" env -i PATH="$PATH" HOME="$work" XDG_RUNTIME_DIR="$runtime" \
        WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
        sway --config "$work/sway.conf" >"$work/sway.log" 2>&1 &
    pids+=($!)
    wait_for 20 sway_socket "$runtime" >/dev/null || fail "sway did not start"
    export SWAYSOCK
    SWAYSOCK=$(sway_socket "$runtime")
    wait_for 20 as_wayland_user env SWAYSOCK="$SWAYSOCK" swaymsg -t get_version >/dev/null \
        || fail "sway does not answer"
    local display
    display=$(cd "$runtime" && ls wayland-* 2>/dev/null | grep -v '\.lock$' | head -1)
    [ -n "$display" ] || fail "sway made no Wayland socket"
    # Settings and data in the work folder too: the user has no home of its own.
    wayland_env=(XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$display" SWAYSOCK="$SWAYSOCK"
                 QT_QPA_PLATFORM=wayland LC_ALL=C.UTF-8 TZ="${TZ:-UTC}" HOME="$work"
                 XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data")
    step "sway on $display"
}
sway_socket() { ls "$1"/sway-ipc.*.sock 2>/dev/null | head -1; }

# The compositor's window tree as JSON.
sway_tree() { in_wayland swaymsg -t get_tree; }

# A screenshot of the whole output into the PNG file $1.
screenshot() { in_wayland grim "$1"; }

