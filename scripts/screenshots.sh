#!/usr/bin/env bash
# Makes the README's screenshots of the dialogs under a virtual display:
# docs/field-matching.png (the field matching dialog on the bundled sample,
# three coefficients picked) and docs/gallery-tabs.png (the tabbed gallery on
# its mixed-cell page). Needs a build with the gallery (ZR_BUILD_PRESENTER),
# Xvfb, xdotool and ImageMagick's import (scripts/setup-deps.sh --all installs them).
#
#   scripts/screenshots.sh [BUILD_DIR]     default: build
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
gallery=$build/tools/gallery/zrgallery
[[ -x $gallery ]] || { echo "screenshots.sh: no $gallery; build with ZR_BUILD_PRESENTER=ON" >&2; exit 1; }

# Under a virtual display of our own, so the pictures never depend on a desktop.
if [[ -z ${ZR_SCREENSHOT_DISPLAY:-} ]]; then
    exec env ZR_SCREENSHOT_DISPLAY=1 scripts/with-xvfb "$0" "$build"
fi

# Waits for the window of that exact title and prints its id.
window() { timeout 10 xdotool search --sync --limit 1 --onlyvisible --name "^$1\$"; }

shoot() {  # window id, file
    sleep 0.5
    import -window "$1" "$2"
    echo "screenshots.sh: wrote $2"
}

"$gallery" fields > /dev/null &
pid=$!
w=$(window "ArcView Shape File Fields")
# The grid's corner (control 101 at 8,28 dialog units, 2 px each), then three picks.
xdotool mousemove --window "$w" 20 60 click 1
xdotool key --delay 40 F2 Down Return Down F2 Down Down Return Down F2 Down Down Down Return
xdotool mousemove --window "$w" 0 0
shoot "$w" docs/field-matching.png
xdotool key Escape
wait "$pid"

"$gallery" tabs > /dev/null &
pid=$!
w=$(window "Grids of every kind")
# The "Mixed" tab (the fourth, 4 + 3 * 64 dialog units from the left),
# then the list cell of row 7 opened for editing with F2.
xdotool mousemove --window "$w" 450 20 click 1
sleep 0.3
xdotool mousemove --window "$w" 250 350 click 1
xdotool key --delay 40 Delete
xdotool type --delay 40 "07041998"
xdotool mousemove --window "$w" 0 0
shoot "$w" docs/gallery-tabs.png
xdotool key Escape
wait "$pid"
