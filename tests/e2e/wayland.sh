#!/usr/bin/env bash
# The program on a Wayland desktop: a headless weston with XWayland, as GNOME and
# KDE run it. Unless told otherwise the program runs through XWayland, where its
# windows behave as on X11; told to use Wayland, or with no X server at hand, it
# starts natively and weston shows the hub. Starts its own weston and stops it
# at the end.
#   wayland.sh <path to the Kirmes program>
set -euo pipefail
. "$(dirname "$0")/desktop.sh"
program=$(realpath "$1")
[ -x "$program" ] || { echo "FAIL: no program at $1"; exit 1; }
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  # weston ends its XWayland and its shell clients with itself.
  for pid in "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  done
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  [ -f "$work/weston.log" ] && tail -20 "$work/weston.log"
  ls "$work"/*.log >/dev/null 2>&1 && tail -n 20 "$work"/program*.log 2>/dev/null
  exit 1
}

german_locale
hub_title='Kirmes in Tinkeln vom 21.-23. Oktober'
hub_pattern='^Kirmes in Tinkeln vom 21\.-23\. Oktober$'

# The Wayland platform plugin is installed where Qt looks for it.
plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS)
compgen -G "$plugins/platforms/libqwayland-*.so" >/dev/null \
  || fail "Qt's Wayland platform plugin is not installed in $plugins/platforms (qt6-wayland)"

# weston's sockets live in a runtime folder of our own (mktemp makes it 0700).
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
export WAYLAND_DISPLAY=kirmes-wayland
export XDG_SESSION_TYPE=wayland
unset DISPLAY QT_QPA_PLATFORM
# --debug opens the screenshooter to weston-screenshooter; the pixman renderer
# draws the screen into memory.
weston --backend=headless-backend.so --use-pixman --width=1280 --height=1024 \
  --xwayland --socket="$WAYLAND_DISPLAY" --debug --no-config --idle-time=0 \
  --log="$work/weston.log" >/dev/null 2>&1 &
pids+=($!)

# weston names the display XWayland listens on in its log.
xdisplay=""
for _ in $(seq 100); do
  xdisplay=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log" 2>/dev/null | head -1 || true)
  [ -n "$xdisplay" ] && [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && break
  sleep 0.1
done
[ -n "$xdisplay" ] || fail "weston did not start XWayland"
timeout 10 weston-info 2>/dev/null | grep -q "'xdg_wm_base'" \
  || fail "weston does not answer on $WAYLAND_DISPLAY with a desktop shell"
# XWayland starts on the first connection; weston names its process.
timeout 30 xdpyinfo -display "$xdisplay" >/dev/null 2>&1 || fail "XWayland does not answer on $xdisplay"
xserver=$(sed -n 's/.*Spawned Xwayland server, pid \([0-9]*\).*/\1/p' "$work/weston.log" | head -1 || true)
[ -n "$xserver" ] && [ "$(cat "/proc/$xserver/comm" 2>/dev/null)" = Xwayland ] \
  || fail "the X server on $xdisplay is not weston's XWayland"
ok "weston runs headless with its desktop shell, XWayland answers on $xdisplay, Qt's Wayland plugin is installed"

# Each run leaves the program's pid in $kirmes.
start_program() { # log name, then environment settings
  local log=$1
  shift
  env "$@" "$program" >"$work/program-$log.log" 2>&1 &
  kirmes=$!
  pids+=($kirmes)
}
stop_program() { # what
  kill -TERM "$kirmes" 2>/dev/null || true
  for _ in $(seq 50); do kill -0 "$kirmes" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$kirmes" 2>/dev/null && fail "$1: the program did not end on SIGTERM"
  wait "$kirmes" || fail "$1: the program ended with an error"
}
# Whether a window with the hub's title is on the XWayland display.
hub_on_x() { DISPLAY=$xdisplay xdotool search --onlyvisible --name "$hub_pattern" 2>/dev/null | head -1; }

# (1) A Wayland session as GNOME and KDE start it: both displays set, no platform named.
start_program xwayland DISPLAY="$xdisplay"
hub=""
for _ in $(seq 150); do hub=$(hub_on_x || true); [ -n "$hub" ] && break; sleep 0.1; done
[ -n "$hub" ] || fail "with no platform named the hub did not appear on XWayland ($xdisplay)"
[ "$(DISPLAY=$xdisplay xdotool getwindowpid "$hub")" = "$kirmes" ] || fail "the hub on $xdisplay is not our program's"
[ "$(DISPLAY=$xdisplay xdotool getwindowname "$hub")" = "$hub_title" ] || fail "the hub's title differs"
DISPLAY=$xdisplay wait_painted "$hub" || fail "the hub on XWayland is not painted"
# The hub as the X server holds it: what the native run must show.
DISPLAY=$xdisplay import -window "$hub" "$work/hub-x11.png" || fail "could not capture the hub on XWayland"
ok "with WAYLAND_DISPLAY and DISPLAY set and no platform named, the hub '$hub_title' appears on XWayland"
stop_program "the XWayland run"

# Finds the hub captured on XWayland in a weston screenshot: prints the position
# where nine in ten of its pixels match, or fails.
find_hub() { # screenshot
  convert "$work/hub-x11.png" -alpha off -depth 8 "rgb:$work/hub.rgb"
  convert "$1" -alpha off -depth 8 "rgb:$work/shot.rgb"
  /usr/bin/python3 - "$work/hub.rgb" "$(identify -format '%w %h' "$work/hub-x11.png")" \
    "$work/shot.rgb" "$(identify -format '%w %h' "$1")" <<'PY'
import sys
hub = open(sys.argv[1], 'rb').read(); hw, hh = map(int, sys.argv[2].split())
shot = open(sys.argv[3], 'rb').read(); sw, sh = map(int, sys.argv[4].split())
def row(data, width, y, x=0, n=None):
    n = width if n is None else n
    return data[(y * width + x) * 3:(y * width + x + n) * 3]
def score(x, y):
    same = 0
    for j in range(hh):
        a, b = row(hub, hw, j), row(shot, sw, y + j, x, hw)
        same += sum(1 for i in range(0, len(a), 3) if a[i:i + 3] == b[i:i + 3])
    return same / (hw * hh)
# Rows of the hub whose pixels are not all alike place it; try a few in case the
# countdown or a hover changed one of them.
for j in range(0, hh, hh // 8):
    line = row(hub, hw, j)
    if len(set(line[i:i + 3] for i in range(0, len(line), 3))) < 8:
        continue
    for y in range(j, sh - hh + j + 1):
        at = row(shot, sw, y).find(line)
        while at >= 0:
            if at % 3 == 0 and at // 3 + hw <= sw:
                x, top = at // 3, y - j
                s = score(x, top)
                if s >= 0.9:
                    print(x, top, f'{s:.3f}')
                    sys.exit(0)
            at = row(shot, sw, y).find(line, at + 1)
sys.exit(1)
PY
}

# weston's screenshot as $work/screen-<what>.png.
screenshot() { # what
  local shots=$work/shots-$1 shot
  mkdir -p "$shots"
  rm -f "$shots"/*.png
  (cd "$shots" && timeout 10 weston-screenshooter >/dev/null 2>&1) || fail "$1: weston-screenshooter failed"
  shot=$(ls "$shots"/*.png 2>/dev/null | head -1 || true)
  [ -n "$shot" ] || fail "$1: weston-screenshooter wrote no picture"
  mv "$shot" "$work/screen-$1.png"
}
keep_screenshot() { # what
  local kept
  kept=$(mktemp --suffix=.png -t "kirmes-wayland-$1.XXXXXX") && cp "$work/screen-$1.png" "$kept" && echo "$kept"
}

# Takes weston's screenshot until the hub is in it (ten seconds at most) and
# sets x, y and share to where and how well it matched.
hub_in_screenshot() { # what
  local found
  for _ in $(seq 10); do
    kill -0 "$kirmes" 2>/dev/null || fail "$1: the program ended without showing the hub"
    screenshot "$1"
    found=$(find_hub "$work/screen-$1.png" || true)
    [ -n "$found" ] && { read -r x y share <<<"$found"; return 0; }
    sleep 1
  done
  fail "$1: the hub is not on weston's screen (last screenshot in $(keep_screenshot "$1"))"
}

# The hub of the run before has left weston's screen (its window fades out after
# the program ends), so a hub found next is the next run's.
screen_without_hub() { # what
  for _ in $(seq 10); do
    screenshot "$1-before"
    find_hub "$work/screen-$1-before.png" >/dev/null || return 0
    sleep 1
  done
  fail "$1: the hub of the run before stays on weston's screen ($(keep_screenshot "$1-before"))"
}

# (2) Wayland named by the user: the program starts natively, nothing on XWayland.
screen_without_hub wayland
start_program wayland DISPLAY="$xdisplay" QT_QPA_PLATFORM=wayland
hub_in_screenshot wayland
[ -z "$(hub_on_x || true)" ] || fail "with QT_QPA_PLATFORM=wayland the hub went to XWayland"
kill -0 "$kirmes" 2>/dev/null || fail "with QT_QPA_PLATFORM=wayland the program ended"
ok "with QT_QPA_PLATFORM=wayland the hub is shown natively by weston at $x,$y ($share of its pixels as on XWayland)"
[ -n "${KIRMES_KEEP_SCREENSHOT:-}" ] && cp "$work/screen-wayland.png" "$KIRMES_KEEP_SCREENSHOT"
stop_program "the native run"

# (3) A Wayland-only system: no X display, no platform named; the program falls
# back to Wayland and shows the hub.
screen_without_hub wayland-only
start_program wayland-only -u DISPLAY
hub_in_screenshot wayland-only
ok "with no X display and no platform named the program falls back to Wayland and shows the hub at $x,$y ($share)"
stop_program "the Wayland-only run"

report_checks
