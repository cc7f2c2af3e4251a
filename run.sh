#!/usr/bin/env bash
# Builds Dovrin and starts it on a freshly laid-out demo folder.
#
#   ./run.sh                 the calendar (build/bin/dovrin)
#   ./run.sh fotavel         the picture adder (build/bin/fotavel)
#   ./run.sh dovrin -min     anything after the program's name is passed on to it
#
# The demo folder is build/demo/: its pictures, texts and help pages are written afresh on every
# run, its data file Dovrin.db (your allocations, telephone book and notes) is kept. Its settings
# (dovrin.conf) are its own, in build/demo-config/, fresh every run: no picture source is on.
# Without a display (neither DISPLAY nor WAYLAND_DISPLAY set) the program runs under Xvfb: the
# script waits for its window, saves a screenshot of it in build/screenshots/, closes the program
# and ends. DOVRIN_BUILD_DIR names another build folder (as for test.sh).
set -euo pipefail
cd "$(dirname "$0")"

program=dovrin
case "${1:-}" in
  dovrin|fotavel) program=$1; shift ;;
  -h|--help) sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
esac

tools/install-deps.sh

build=${DOVRIN_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target dovrin_demo "$program" -j "$(nproc)"
binary="$PWD/$build/bin/$program"

home="$PWD/$build/demo/"
"$build/bin/dovrin_demo" "$home"
export DOVRIN_HOME="$home"
# Settings of the demo's own, fresh on every run: what the user turned on in their dovrin.conf
# (a picture source, the daily desktop background) stays out of the demo, which runs offline and
# leaves the user's desktop and settings as they are.
config="$PWD/$build/demo-config"
rm -rf "$config"
mkdir -p "$config"
export XDG_CONFIG_HOME="$config"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$binary" "$@"
fi

# ---- No display: run under Xvfb, take a screenshot of the window, close the program. ----

xvfb_pid="" program_pid=""
cleanup() {
  if [ -n "$program_pid" ] && kill -0 "$program_pid" 2>/dev/null; then
    kill "$program_pid" 2>/dev/null || true
  fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT

free_display() {
  local n
  for n in $(seq 99 199); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then echo "$n"; return; fi
  done
  echo "run.sh: no free X display number between 99 and 199" >&2
  return 1
}

display=":$(free_display)"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
  xdpyinfo -display "$display" >/dev/null 2>&1 && break
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "run.sh: Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
export DISPLAY="$display" QT_QPA_PLATFORM=xcb
echo "No display: running $program under Xvfb on $display"

"$binary" "$@" &
program_pid=$!

# The program's biggest visible top-level window: its main window, not a popup over it.
main_window() {
  local ids id size best="" best_size=0
  ids=$(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null ||
        xdotool search --onlyvisible --class "^$program\$" 2>/dev/null || true)
  for id in $ids; do
    size=$(xwininfo -id "$id" 2>/dev/null |
           awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w * h + 0 }')
    if [ "$size" -gt "$best_size" ]; then best=$id best_size=$size; fi
  done
  echo "$best"
}

window=""
for _ in $(seq 300); do  # up to 30 seconds
  if ! kill -0 "$program_pid" 2>/dev/null; then
    wait "$program_pid" && status=0 || status=$?
    program_pid=""
    echo "run.sh: $program ended (exit code $status) before its window appeared" >&2
    exit 1
  fi
  window=$(main_window)
  [ -n "$window" ] && break
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "run.sh: no window of $program appeared within 30 seconds" >&2
  exit 1
fi

# Let the picture and the text of the day arrive; the text leaves after 15 seconds, so
# DOVRIN_SCREENSHOT_DELAY=16 shows the bare picture.
sleep "${DOVRIN_SCREENSHOT_DELAY:-2}"
mkdir -p "$build/screenshots"
shot="$PWD/$build/screenshots/$program-$(date +%Y%m%d-%H%M%S).png"
import -window "$window" "png:$shot"
echo "Saved a screenshot of the $program window: $shot"

# Escape closes both programs' windows (the calendar saves its data file on the way out).
for _ in 1 2 3; do
  xdotool windowfocus --sync "$window" key Escape 2>/dev/null || true
  for _ in $(seq 30); do
    kill -0 "$program_pid" 2>/dev/null || break 2
    sleep 0.1
  done
done
if kill -0 "$program_pid" 2>/dev/null; then
  echo "$program did not close on Escape; ending it"
  kill "$program_pid"
fi
wait "$program_pid" 2>/dev/null || true
program_pid=""
