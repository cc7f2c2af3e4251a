# Sourced by the end-to-end scripts that click into the calendar's windows: where a control lies
# in the window, and a click there.
#
# Points and rectangles come from the layout tables the windows are built from, through the
# window_point tool (tests/e2e/WindowPoint.cpp), whose path the script sets in $window_point
# (each takes it as its last argument). All are in window pixels at scale 1: a point is "x y", a
# rectangle "x y width height". WINDOW is main or options, CONTROL a name such as today-button,
# cell-N (the month grid's cell N; the month's 1st is always the first cell) or letter-B
# (window_point --help lists them).
point() {  # WINDOW CONTROL [DX [DY]]: the centre, or DX right of the left edge (and DY below the top)
    "${window_point:?the script was given no window_point tool}" "$@"
}
rect() {  # WINDOW CONTROL
    "${window_point:?the script was given no window_point tool}" --rect "$@"
}
layout_size() {  # WINDOW: "width height", the main window without its side panel
    "${window_point:?the script was given no window_point tool}" --size "$@"
}
# The middle half of a rectangle, as a rectangle.
middle_half() {
    local x y w h
    read -r x y w h <<<"$1"
    echo "$((x + w / 4)) $((y + h / 4)) $((w / 2)) $((h / 2))"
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

# A rectangle as the ImageMagick geometry "WxH+X+Y".
pixel_geometry() {
    local x y w h
    read -r x y w h <<<"$1"
    echo "${w}x${h}+${x}+${y}"
}
# The region (a rectangle) of a window, as it is on the screen now, into a file.
shoot_region() {  # window "x y width height" file
    import -window "$1" -crop "$(pixel_geometry "$2")" +repage "$3" 2>/dev/null
}
# True once the region no longer looks as the file shows it: what a click does has been drawn.
# compare ends with 1 when the pictures differ (0: alike, 2: it could not compare them).
region_changed() {  # window "x y width height" file
    shoot_region "$1" "$2" "$3.now.png" || return 1
    local status=0
    compare -metric AE "$3" "$3.now.png" null: >/dev/null 2>&1 || status=$?
    [ "$status" -eq 1 ]
}
# The mean colour of the region (a rectangle) of a window, as "r g b" (0..255).
region_colour() {  # window "x y width height"
    import -window "$1" "$work/colour.png" 2>/dev/null || return 1
    convert "$work/colour.png" -crop "$(pixel_geometry "$2")" +repage -resize '1x1!' \
        -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:
}
