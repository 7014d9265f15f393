# Sourced by the real-window tests and benchmarks: a virtual X display of our own
# with the openbox window manager. The caller keeps a pids array and kills what
# is in it when it ends.
#   start_desktop FIRST_DISPLAY_NUMBER [SCREEN_SIZE]
# sets DISPLAY to the first free display from that number on.
start_desktop() {
  local first=$1 size=${2:-1280x1024} n
  for n in $(seq "$first" $((first + 100))); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { DISPLAY=:$n; break; }
  done
  export DISPLAY
  Xvfb "$DISPLAY" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  openbox >/dev/null 2>&1 &
  pids+=($!)
  sleep 0.5
}

# Waits up to ten seconds for a visible window whose title matches the pattern
# and prints its id.
wait_for_window() {
  local id=""
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
