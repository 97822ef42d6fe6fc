# Sourced by the window benchmarks: starts a virtual X display (Xvfb, portrait
# 1080x1920) on $1, points DISPLAY at it and waits until it answers. Sets
# $xvfb to its pid, which the caller's cleanup kills.
start_xvfb() {
  Xvfb "$1" -screen 0 1080x1920x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY="$1"
  for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
  xdotool getdisplaygeometry >/dev/null 2>&1 || { echo "Xvfb $1 did not start (is the display taken?)"; exit 1; }
}
