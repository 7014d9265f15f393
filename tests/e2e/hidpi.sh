#!/usr/bin/env bash
# The program on a screen of twice the pixel density (QT_SCALE_FACTOR=2) in a
# real window system: the windows are twice as large in screen pixels, clicks
# land on the same hotspots, and the hammer cursors are the ones drawn at twice
# the size (64x64), their hotspots twice as far in. Starts its own virtual X
# display with openbox and stops it at the end.
#   hidpi.sh <path to the Kirmes program> <folder of the stored assets>
set -euo pipefail
. "$(dirname "$0")/desktop.sh"
program=$(realpath "$1")
assets=$(realpath "$2")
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

# Each hammer shows as stored: at scale 1 the 32x32 cursor file, at scale 2 the
# 64x64 one, pixel for pixel (black, white or clear), hotspot as stored.
for hammer in up down; do
  case $hammer in up) name=Malet ;; down) name=MaletDown ;; esac
  for s in 1 2; do
    file=$assets/$name.cur
    [ "$s" = 2 ] && file=$assets/$name@2x.cur
    /usr/bin/python3 - "$work/$s.$hammer" "$file" <<'PY' || fail "the $hammer hammer at scale $s is not $(basename "$file")"
import struct, sys
lines = open(sys.argv[1]).read().split()
W, H, X, Y = map(int, lines[:4])
shown = lines[4:]
data = open(sys.argv[2], 'rb').read()
w, h, _, _, x, y, size, offset = struct.unpack('<BBBBHHII', data[6:22])
w, h = w or 256, h or 256
if (W, H, X, Y) != (w, h, x, y):
    sys.exit(f'shown {W}x{H} hotspot {X},{Y}, stored {w}x{h} hotspot {x},{y}')
header = struct.unpack('<I', data[offset:offset + 4])[0]
stride = ((w + 31) // 32) * 4
xor = data[offset + header + 8:offset + header + 8 + stride * h]
andm = data[offset + header + 8 + stride * h:offset + header + 8 + 2 * stride * h]
bit = lambda plane, i, j: (plane[(h - 1 - j) * stride + i // 8] >> (7 - i % 8)) & 1
for j in range(h):
    for i in range(w):
        want = 0 if bit(andm, i, j) else (0xffffffff if bit(xor, i, j) else 0xff000000)
        if int(shown[j * w + i], 16) != want:
            sys.exit(f'pixel {i},{j} is {shown[j * w + i]}')
print(f'{sys.argv[2].split("/")[-1]}: {w}x{h} hotspot {x},{y}, {w * h} pixels as stored')
PY
  done
done
ok "the raised and the striking hammer show as stored, 32x32 at scale 1 and 64x64 at scale 2"
report_checks
