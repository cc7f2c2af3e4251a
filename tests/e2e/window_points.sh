# Sourced by the end-to-end scripts that click into the calendar's windows: where a control of
# a dialog template lies on the screen, and a click there.

# Dialog units to pixels, as the windows lay out their templates (x * 6 / 4, y * 13 / 8, rounded).
px_x() { echo $(((12 * $1 + 4) / 8)); }
px_y() { echo $(((26 * $1 + 8) / 16)); }
# The centre of a template rectangle "x y width height", as "x y" in window coordinates.
centre() {
    local left top right bottom
    left=$(px_x "$1") top=$(px_y "$2") right=$(px_x $(($1 + $3))) bottom=$(px_y $(($2 + $4)))
    echo "$(((left + right) / 2)) $(((top + bottom) / 2))"
}
# Day d of the shown month in a grid whose first cell is at (x0, y0), cells w x h, columns dx
# apart and rows dy apart: the 1st is always the top-left cell.
day_cell() {
    local day=$1 x0=$2 y0=$3 w=$4 h=$5 dx=$6 dy=$7
    centre $((x0 + dx * ((day - 1) % 7))) $((y0 + dy * ((day - 1) / 7))) "$w" "$h"
}
click() { xdotool mousemove --window "$1" $2 click 1; }
# Clicks the point until the window that the click opens is there (the command $3 prints it): a
# click that reaches a window still being mapped is lost.
click_until() {
    for _ in 1 2 3 4; do
        click "$1" "$2"
        wait_for 5 prints_something "$3" && return 0
    done
    return 1
}
