set -eu
. "$(dirname "$0")/calcform.sh"
. "$(dirname "$0")/wayland.sh"
XS_SCREEN=2000x1200x24
start_x_session --no-wm
start_weston 960 540 2
"$CALCFORM_RENDER" --screen 1920x1080 --ppi 192 --title-bar 19,200 --windows "$XS_DIR"
identify "$XS_DIR/calculator.ppm"
launch "$XS_DIR/calcform.log" env -u DISPLAY XDG_RUNTIME_DIR="$WAYLAND_RUNTIME" WAYLAND_DISPLAY="$WAYLAND_SOCKET" WAYLAND_DEBUG=client "$CALCFORM"
located "$XS_DIR/main.ppm" "main window"
echo main at $XS_AT
xdotool key --clearmodifiers u
located "$XS_DIR/calculator.ppm" "calculator" || true
echo calc at $XS_AT
cp "$XS_DIR/screen.ppm" /tmp/wm-weston.ppm
grep -E "configure|set_window_geometry|set_min_size|set_max_size" "$XS_DIR/calcform.log" | tail -20
kill -TERM "$XS_PID"
