#!/usr/bin/env bash
# The program on a screen of twice the pixel density (QT_SCALE_FACTOR=2) in a
# real window system: the windows are twice as large in screen pixels, clicks
# land on the same hotspots, and the hammer cursor is the stored 64x64 hammer
# with its own hotspot (the 32x32 one at scale 1). Starts its own virtual X display
# with openbox and stops it at the end.
#   hidpi.sh <path to the Kirmes program>
set -euo pipefail
. "$(dirname "$0")/desktop.sh"
program=$(realpath "$1")
start_test_folder
fail() {
  echo "FAIL: $*" >&2
  tail -n 20 "$work"/program-*.log >&2 2>/dev/null || true
  # The screen at the failure, kept in a file of its own when the test ends.
  local shot
  shot=$(mktemp --suffix=.png -t kirmes-hidpi-failure.XXXXXX) && import -window root "$shot" 2>/dev/null \
    && echo "screen: $shot" >&2
  exit 1
}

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

# Whether a cursor image (from cursor_image) is the stored hammer for the scale,
# pixel for pixel and with its hotspot; says how it differs.
assets=$(cd "$(dirname "$0")/../../assets/files" && pwd)
hammer_check() { # shown-file up|down scale
  local file=Malet stored
  [ "$2" = down ] && file=MaletDown
  stored=$assets/$file.cur
  [ "$3" = 2 ] && stored=$assets/$file@2x.cur
  /usr/bin/python3 - "$1" "$stored" "$2 at scale $3" <<'PY'
import struct, sys
lines = open(sys.argv[1]).read().split()
w, h, x, y = map(int, lines[:4])
shown = [int(p, 16) for p in lines[4:]]
data = open(sys.argv[2], 'rb').read()
X, Y, offset = struct.unpack('<HHxxxxI', data[10:22])
side = struct.unpack('<i', data[offset + 4:offset + 8])[0]
row = ((side + 31) // 32) * 4
xor, mask = offset + 48, offset + 48 + row * side
def bit(base, i, j):
    return (data[base + (side - 1 - j) * row + i // 8] >> (7 - i % 8)) & 1
if (w, h, x, y) != (side, side, X, Y):
    sys.exit(f'{sys.argv[3]}: {w}x{h} hotspot {x},{y} shown, {side}x{side} hotspot {X},{Y} stored')
for j in range(side):
    for i in range(side):
        stored = 0 if bit(mask, i, j) else (0xffffffff if bit(xor, i, j) else 0xff000000)
        if shown[j * side + i] != stored:
            sys.exit(f'{sys.argv[3]}: pixel {i},{j} is {shown[j * side + i]:08x}, stored {stored:08x}')
print(f'{sys.argv[3]}: {w}x{h} hotspot {x},{y} as stored')
PY
}
# Waits up to five seconds for the server to show the hammer; leaves the last
# cursor shown in $work/<scale>.<up|down>.
wait_for_hammer() { # up|down scale
  for _ in $(seq 50); do
    cursor_image >"$work/$2.$1"
    hammer_check "$work/$2.$1" "$1" "$2" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 0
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
  wait_painted "$game" || fail "scale $s: the game window is not painted"
  xdotool mousemove --sync --window "$game" $((20 * s)) $((240 * s))
  wait_for_hammer up "$s"
  xdotool mousedown 1
  wait_for_hammer down "$s"
  xdotool mouseup 1
  wmctrl -c 'Zoz ize Zoridizuzore'
  for _ in $(seq 50); do xdotool search --onlyvisible --name '^Zoz ize' >/dev/null 2>&1 || break; sleep 0.1; done

  wmctrl -c 'Kirmes in Tinkeln vom 21.-23. Oktober'
  local dialog
  dialog=$(wait_for_window 'Bis dann') || fail "scale $s: the farewell dialog did not appear"
  wait_painted "$dialog" || fail "scale $s: the farewell dialog is not painted"
  xdotool mousemove --window "$dialog" $((119 * s)) $((134 * s)) click 1
  for _ in $(seq 50); do kill -0 "$kirmes" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$kirmes" 2>/dev/null && fail "scale $s: a click on Ja did not end the program"
  wait "$kirmes" || fail "scale $s: the program ended with an error"
}

run_at_scale 1
run_at_scale 2
ok "at scale 2 the hub is 1264x1146 pixels, its game console and Ja cap take the clicks at twice the coordinates"

# Each hammer is the stored cursor for the screen: at scale 1 the 32x32 one, at
# scale 2 the 64x64 one drawn at twice the pixels, each with its own hotspot.
for hammer in up down; do
  for s in 1 2; do
    hammer_check "$work/$s.$hammer" "$hammer" "$s" || fail "the $hammer hammer at scale $s is not the stored one"
  done
done
ok "the raised and the striking hammer are the stored ones for each scale, with their hotspots"
report_checks
