#!/usr/bin/env bash
# ./run.sh starts the demo with every picture source off, whatever the user's own dovrin.conf
# turned on: the demo runs offline and never changes the user's settings. Runs a copy of run.sh
# beside stand-ins for the build, the demo folder's writer and the calendar; the calendar's
# stand-in writes down the settings file it would read.
#
#   run_sh_offline.sh REPOSITORY
set -euo pipefail

repository=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/repo/tools" "$work/repo/build/bin" "$work/stubs" "$work/home/.config/dovrin"
cp "$repository/run.sh" "$work/repo/run.sh"
printf '#!/bin/sh\nexit 0\n' >"$work/repo/tools/install-deps.sh"
printf '#!/bin/sh\nexit 0\n' >"$work/stubs/cmake"
printf '#!/bin/sh\nmkdir -p "$1"\n' >"$work/repo/build/bin/dovrin_demo"
cat >"$work/repo/build/bin/dovrin" <<SCRIPT
#!/usr/bin/env bash
config="\${XDG_CONFIG_HOME:-\$HOME/.config}/dovrin/dovrin.conf"
echo "\$config" >"$work/seen"
cat "\$config" >>"$work/seen" 2>/dev/null || true
SCRIPT
chmod +x "$work/repo/run.sh" "$work/repo/tools/install-deps.sh" "$work/stubs/cmake" \
    "$work/repo/build/bin/dovrin_demo" "$work/repo/build/bin/dovrin"

user_conf="$work/home/.config/dovrin/dovrin.conf"
printf '[Sources]\nwikimedia\\enabled=true\norder=wikimedia\n' >"$user_conf"

for xdg in unset "$work/home/.config"; do
    rm -f "$work/seen"
    if [ "$xdg" = unset ]; then
        env -u XDG_CONFIG_HOME -u DOVRIN_BUILD_DIR HOME="$work/home" DISPLAY=:stand-in \
            PATH="$work/stubs:$PATH" "$work/repo/run.sh" >/dev/null
    else
        env -u DOVRIN_BUILD_DIR XDG_CONFIG_HOME="$xdg" HOME="$work/home" DISPLAY=:stand-in \
            PATH="$work/stubs:$PATH" "$work/repo/run.sh" >/dev/null
    fi
    [ -f "$work/seen" ] || { echo "FAIL: the calendar did not start" >&2; exit 1; }
    read -r seen_conf <"$work/seen"
    if [ "$seen_conf" = "$user_conf" ] || grep -q 'enabled=true' "$work/seen"; then
        echo "FAIL: with XDG_CONFIG_HOME $xdg the demo read $(cat "$work/seen")" >&2
        exit 1
    fi
done
grep -q 'wikimedia\\enabled=true' "$user_conf" || { echo "FAIL: the user's settings changed" >&2; exit 1; }
echo "PASS"
