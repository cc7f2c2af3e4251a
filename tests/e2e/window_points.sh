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
# apart and rows dy apart: the 1st is always the top-left cell. day_rect gives the cell's template
# rectangle, day_cell its centre.
day_rect() {
    local day=$1 x0=$2 y0=$3 w=$4 h=$5 dx=$6 dy=$7
    echo "$((x0 + dx * ((day - 1) % 7))) $((y0 + dy * ((day - 1) / 7))) $w $h"
}
day_cell() { centre $(day_rect "$@"); }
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

# A template rectangle "x y width height" as the ImageMagick geometry "WxH+X+Y" in pixels.
pixel_geometry() {
    local left top right bottom
    left=$(px_x "$1") top=$(px_y "$2") right=$(px_x $(($1 + $3))) bottom=$(px_y $(($2 + $4)))
    echo "$((right - left))x$((bottom - top))+$left+$top"
}
# The region (a template rectangle) of a window, as it is on the screen now, into a file.
shoot_region() {  # window "x y width height" file
    import -window "$1" -crop "$(pixel_geometry $2)" +repage "$3" 2>/dev/null
}
# True once the region no longer looks as the file shows it: what a click does has been drawn.
# compare ends with 1 when the pictures differ (0: alike, 2: it could not compare them).
region_changed() {  # window "x y width height" file
    shoot_region "$1" "$2" "$3.now.png" || return 1
    local status=0
    compare -metric AE "$3" "$3.now.png" null: >/dev/null 2>&1 || status=$?
    [ "$status" -eq 1 ]
}
# The mean colour of the region (a template rectangle) of a window, as "r g b" (0..255).
region_colour() {  # window "x y width height"
    import -window "$1" "$work/colour.png" 2>/dev/null || return 1
    convert "$work/colour.png" -crop "$(pixel_geometry $2)" +repage -resize '1x1!' \
        -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:
}
