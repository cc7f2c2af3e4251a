# Sourced by the end-to-end scripts that hand the desktop background to a desktop's real
# services, after x_session.sh: a session bus of the script's own that starts, when they are
# asked for, the services installed on this machine (xdg-desktop-portal with its GNOME backend
# and permission store, dconf, xfconfd), all with the script's own folders; and the permission
# the portal asks for, answered through the permission store as a user's earlier answer.

# The services a session bus of a desktop starts on demand.
desktop_services=(
    org.freedesktop.portal.Desktop
    org.freedesktop.impl.portal.desktop.gnome
    org.freedesktop.impl.portal.desktop.gtk
    org.freedesktop.impl.portal.PermissionStore
    ca.desrt.dconf
    org.xfce.Xfconf
)

# Starts a session bus for the desktop named $1 (XDG_CURRENT_DESKTOP of its services) and
# exports DBUS_SESSION_BUS_ADDRESS once it answers. The services get the script's environment:
# XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_RUNTIME_DIR must be set, so that they and the script's
# own tools share the folders.
start_desktop_bus() {
    local service
    mkdir -p "$work/services" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
    for service in "${desktop_services[@]}"; do
        cp "/usr/share/dbus-1/services/$service.service" "$work/services/" \
            || fail "the D-Bus service $service is missing (tools/install-deps.sh)"
    done
    XDG_CURRENT_DESKTOP="$1" NO_AT_BRIDGE=1 GTK_A11Y=none start_session_bus "$work/services"
    step "session bus for $1: $DBUS_SESSION_BUS_ADDRESS"
}

# The user's answer to the portal's question whether programs may change the background ("yes"
# or "no"), kept in the permission store as the portal keeps it, for programs outside a sandbox.
answer_background_permission() {
    gdbus call --session --dest org.freedesktop.impl.portal.PermissionStore \
        --object-path /org/freedesktop/impl/portal/PermissionStore \
        --method org.freedesktop.impl.portal.PermissionStore.SetPermission \
        wallpaper true wallpaper '' "['$1']" >/dev/null \
        || fail "the permission store did not take the answer $1"
}

# The colour at point "x y" of the X root window as "r g b".
root_colour_at() {
    xwd -root -silent | convert xwd:- -format "%[fx:int(255*p{$1,$2}.r)] %[fx:int(255*p{$1,$2}.g)] %[fx:int(255*p{$1,$2}.b)]" info:
}
# True when colour "r g b" ($1) lies within 40 of "r g b" ($2) in every channel (JPEG).
colour_near() {
    local a b i
    read -r -a a <<<"$1"
    read -r -a b <<<"$2"
    for i in 0 1 2; do
        [ $((a[i] - b[i])) -le 40 ] && [ $((b[i] - a[i])) -le 40 ] || return 1
    done
}
