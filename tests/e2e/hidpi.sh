#!/usr/bin/env bash
# The program on a screen of twice the pixel density (QT_SCALE_FACTOR=2) in a
# real window system: the windows are twice as large in screen pixels, clicks
# land on the same hotspots, and the hammer cursor is the 1:1 hammer with every
# pixel doubled and its hotspot moved with it. Starts its own virtual X display
# with openbox and stops it at the end.
#   hidpi.sh <path to the Kirmes program>
set -euo pipefail
. "$(dirname "$0")/desktop.sh"
program=$(realpath "$1")
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; import -window root /tmp/kirmes-hidpi-failure.png 2>/dev/null || true; exit 1; }

start_desktop 370 1920x1440

# The cursor shown now: "width height xhot yhot" and its pixels, one per line.
cursor_image() {
  /usr/bin/python3 - <<'PY'
from Xlib import display
d = display.Display()
d.xfixes_query_version()
c = d.xfixes_get_cursor_image(d.screen().root)
print(c.width, c.height, c.xhot, c.yhot)
print('\n'.join('%08x' % p for p in c.cursor_image))
PY
}

# Runs the program at one scale: the hub, a click on the game console where it
# lies over the Sunday mat, the raised and the striking hammer, then the end
# through the farewell dialog. Leaves the hammers in $work/<scale>.up/.down.
run_at_scale() {
  local s=$1
  QT_SCALE_FACTOR=$s XDG_RUNTIME_DIR=$work "$program" >"$work/program-$s.log" 2>&1 &
  local kirmes=$!
  pids+=($kirmes)
  local hub
  hub=$(wait_for_window '^Kirmes in Tinkeln vom 21\.-23\. Oktober$') || fail "scale $s: the hub did not appear"
  eval "$(xdotool getwindowgeometry --shell "$hub")"
  [ "$WIDTH" = $((632 * s)) ] && [ "$HEIGHT" = $((573 * s)) ] || fail "scale $s: hub client is ${WIDTH}x$HEIGHT"

  xdotool mousemove --window "$hub" $((450 * s)) $((320 * s)) click 1
  local game
  game=$(wait_for_window '^Zoz ize Zoridizuzore$') || fail "scale $s: a click on the game console did not open the game"
  sleep 0.3
  xdotool mousemove --window "$game" $((20 * s)) $((240 * s))
  sleep 0.3
  cursor_image >"$work/$s.up"
  xdotool mousedown 1
  sleep 0.3
  cursor_image >"$work/$s.down"
  xdotool mouseup 1
  wmctrl -c 'Zoz ize Zoridizuzore'
  for _ in $(seq 50); do xdotool search --onlyvisible --name '^Zoz ize' >/dev/null 2>&1 || break; sleep 0.1; done

  wmctrl -c 'Kirmes in Tinkeln vom 21.-23. Oktober'
  local dialog
  dialog=$(wait_for_window 'Bis dann') || fail "scale $s: the farewell dialog did not appear"
  sleep 0.3
  xdotool mousemove --window "$dialog" $((119 * s)) $((134 * s)) click 1
  for _ in $(seq 50); do kill -0 "$kirmes" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$kirmes" 2>/dev/null && fail "scale $s: a click on Ja did not end the program"
  wait "$kirmes" || fail "scale $s: the program ended with an error"
}

run_at_scale 1
run_at_scale 2
ok "at scale 2 the hub is 1264x1146 pixels, its game console and Ja cap take the clicks at twice the coordinates"

# Each hammer at scale 2 is the 1:1 hammer with every pixel doubled.
for hammer in up down; do
  /usr/bin/python3 - "$work/1.$hammer" "$work/2.$hammer" "$hammer" <<'PY' || fail "the $hammer hammer is not doubled"
import sys
def read(path):
    lines = open(path).read().split()
    w, h, x, y = map(int, lines[:4])
    return w, h, x, y, lines[4:]
w, h, x, y, small = read(sys.argv[1])
W, H, X, Y, large = read(sys.argv[2])
if (W, H) != (2 * w, 2 * h):
    sys.exit(f'{sys.argv[3]}: {w}x{h} at scale 1, {W}x{H} at scale 2')
if (X, Y) != (2 * x, 2 * y):
    sys.exit(f'{sys.argv[3]}: hotspot {x},{y} at scale 1, {X},{Y} at scale 2')
for j in range(H):
    for i in range(W):
        if large[j * W + i] != small[(j // 2) * w + i // 2]:
            sys.exit(f'{sys.argv[3]}: pixel {i},{j} differs')
print(f'{sys.argv[3]}: {w}x{h} hotspot {x},{y} -> {W}x{H} hotspot {X},{Y}')
PY
done
ok "the raised and the striking hammer are doubled with their hotspots"
report_checks
