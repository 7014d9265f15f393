#!/usr/bin/env bash
# The program's windows under a desktop's window manager, as a user meets them:
# openbox, which ignores most Motif hints; metacity, which follows them; KWin
# (KDE) and mutter (GNOME), each with a policy of its own where the tables below
# say so. Driven with xdotool and read back from the X server (window properties,
# the cursor it shows, the hints it maps). Starts its own display and window
# manager and stops them with everything they started.
#   window_manager.sh <path to the Kirmes program> <openbox|metacity|kwin|mutter>
set -euo pipefail
. "$(dirname "$0")/desktop.sh"
program=$1
wm=$2
probe() { /usr/bin/python3 "$(dirname "$0")/xprobe.py" "$@"; }
work=$(mktemp -d)
pids=()
checked=0
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  stop_desktop_sessions
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL ($wm): $*"
  import -window root "/tmp/kirmes-e2e-$wm-failure.png" 2>/dev/null || true
  exit 1
}
ok() { checked=$((checked + 1)); echo "ok - $wm: $*"; }

start_desktop 200 1280x1024 "$wm" || fail "the window manager did not come up"
ok "the window manager that runs announces itself as $(announced_name "$wm")"

XDG_RUNTIME_DIR=$work "$program" >"$work/program.log" 2>&1 &
program_pid=$!
pids+=($program_pid)
hub=$(wait_for_window '^Kirmes in Tinkeln vom 21\.-23\. Oktober$') || fail "the hub did not appear"
sleep 0.5

# The title-bar buttons a window's frame offers, as its allowed actions name them.
buttons() {
  local actions list=""
  actions=$(xprop -id "$1" _NET_WM_ALLOWED_ACTIONS)
  [[ $actions == *_NET_WM_ACTION_CLOSE* ]] && list+="close "
  [[ $actions == *_NET_WM_ACTION_MINIMIZE* ]] && list+="minimize "
  [[ $actions == *_NET_WM_ACTION_MAXIMIZE_* ]] && list+="maximize "
  echo "${list% }"
}
# The buttons each window gives itself. Where the window manager offers other
# ones, the table says which and why.
expected_buttons() {
  case "$wm:$1" in
    # A gallery held at its size cannot be maximised: every manager drops the button.
    *:gallery) echo "close minimize" ;;
    # openbox ignores the Motif hints' minimise and maximise: it offers minimise on
    # every window without a parent (the fixed dialogs too) and maximise on every
    # sizeable one. KWin ignores them too, by design, with the same result.
    openbox:hub | openbox:game | openbox:farewell) echo "close minimize maximize" ;;
    openbox:day | openbox:calculator | openbox:map | openbox:dialog) echo "close minimize" ;;
    kwin:hub | kwin:game | kwin:farewell) echo "close minimize maximize" ;;
    kwin:day | kwin:calculator | kwin:map | kwin:dialog) echo "close minimize" ;;
    # metacity and mutter follow the Motif hints. The farewell dialog has no
    # buttons, but closing wins: the window system's close needs the close
    # function, and both managers draw its button with it.
    *) echo "close" ;;
  esac
}
check_buttons() { # window-id kind caption
  local have want
  have=$(buttons "$1")
  want=$(expected_buttons "$2")
  [ "$have" = "$want" ] || fail "$3 offers '$have', not '$want'"
  ok "$3 offers the title-bar buttons '$have'"
}
# The client area keeps its size when the window manager is asked for a larger one,
# through a plain configure request and through the window manager's own protocol.
check_holds_size() { # window-id caption width height
  local hints
  hints=$(xprop -id "$1" WM_NORMAL_HINTS)
  [[ $hints == *"minimum size: $3 by $4"* && $hints == *"maximum size: $3 by $4"* ]] \
    || fail "$2 does not tell the window manager it is fixed: $hints"
  xdotool windowsize "$1" $(($3 + 120)) $(($4 + 90))
  wmctrl -i -r "$1" -e 0,-1,-1,$(($3 + 150)),$(($4 + 110))
  sleep 0.4
  eval "$(xdotool getwindowgeometry --shell "$1")"
  [ "$WIDTH" = "$3" ] && [ "$HEIGHT" = "$4" ] || fail "$2 became ${WIDTH}x$HEIGHT when asked to grow"
  ok "$2 stays ${3}x$4 when the window manager is asked to make it larger"
}
# Closing from the window manager hides the window.
check_closes() { # window-id caption
  wmctrl -i -c "$1"
  for _ in $(seq 30); do
    [ "$(xwininfo -id "$1" 2>/dev/null | awk '/Map State/ {print $3}')" = IsViewable ] || { ok "closing $2 from the window manager hides it"; return 0; }
    sleep 0.1
  done
  fail "$2 is still shown after a close from the window manager"
}
open_from_hub() { # x y caption-pattern -> window id
  xdotool mousemove --window "$hub" "$1" "$2" click 1
  local id
  id=$(wait_for_window "$3") || fail "a click at $1,$2 on the hub did not open '$3'"
  sleep 0.4
  echo "$id"
}

check_buttons "$hub" hub "the hub"
xdotool windowsize "$hub" 800 800
sleep 0.4
eval "$(xdotool getwindowgeometry --shell "$hub")"
[ "$WIDTH" = 632 ] && [ "$HEIGHT" = 580 ] || fail "the hub became ${WIDTH}x$HEIGHT when asked for 800x800"
ok "the hub keeps its width and grows by seven pixels at most"
# The arrow as the hub's banner shows it, the reference for the system's cursor.
xdotool mousemove --window "$hub" 40 120
sleep 0.3
arrow=$(probe cursor)

# A hint over the hub while another window has the focus.
friday=$(open_from_hub 300 240 '^Kirmesfreitag')
[ "$(xdotool getactivewindow)" = "$friday" ] || fail "the Friday window did not take the focus"
[ "$(probe tooltips)" = 0 ] || fail "a hint is up before the pointer rests on the camera"
xdotool mousemove --window "$hub" 545 515
shown=""
for _ in $(seq 30); do
  [ "$(probe tooltips)" -ge 1 ] && { shown=yes; break; }
  sleep 0.1
done
[ -n "$shown" ] || fail "no hint over the camera while the Friday window is active"
[ "$(xdotool getactivewindow)" = "$friday" ] || fail "the hint took the focus"
ok "with the Friday window active, resting on the hub's camera shows a hint"

# The information windows: their buttons, their size, their close.
check_buttons "$friday" day "the Friday window"
check_holds_size "$friday" "the Friday window" 446 323
check_closes "$friday" "the Friday window"
for window in "250 350 ^Kirmessamstag day Saturday 451 329" "400 420 ^Kirmessonntag day Sunday 583 397" \
  "550 300 ^Kirmesrechner$ calculator calculator 615 460" "190 480 ^So.findet map map 640 378" \
  "545 515 ^Bildergalerie$ gallery gallery 385 325"; do
  read -r x y pattern kind name width height <<<"$window"
  id=$(open_from_hub "$x" "$y" "$pattern")
  check_buttons "$id" "$kind" "the $name window"
  check_holds_size "$id" "the $name window" "$width" "$height"
  [ "$kind" = gallery ] && gallery=$id || check_closes "$id" "the $name window"
done

# The gallery minimised before the game: minimising the game window still pauses
# the game, and restoring it resumes it.
xdotool windowminimize "$gallery"
sleep 0.4
xprop -id "$gallery" WM_STATE | grep -q Iconic || fail "the gallery was not minimised"

game=$(open_from_hub 468 268 '^Zoz ize Zoridizuzore$')
check_buttons "$game" game "the game window"
eval "$(xdotool getwindowgeometry --shell "$game")"
menu=$((HEIGHT - 527))

# Cursors: the hammer over the playing field, the system's over the menu bar and an open menu.
xdotool mousemove --window "$game" 20 $((menu + 150))
sleep 0.3
field=$(probe cursor)
[[ $field == "32x32 hot 15,17 "* ]] || fail "over the playing field the server shows '$field', not the hammer"
ok "over the playing field the server shows the hammer ($field)"
xdotool mousemove --window "$game" 20 $((menu / 2))
sleep 0.3
[ "$(probe cursor)" = "$arrow" ] || fail "over the menu bar the server shows '$(probe cursor)', not the arrow '$arrow'"
ok "over the game's menu bar the server shows the system's arrow"
xdotool click 1
sleep 0.5
xdotool mousemove --window "$game" 40 $((menu + 12))
sleep 0.3
[ "$(xdotool search --onlyvisible --class Kirmes | wc -l)" -ge 3 ] || fail "the Spiel menu did not open"
[ "$(probe cursor)" = "$arrow" ] || fail "over the open Spiel menu the server shows '$(probe cursor)', not the arrow"
ok "over the open Spiel menu the server shows the system's arrow"
xdotool key Escape
sleep 0.3

# The options dialog and the info box: fixed dialogs with a close button.
xdotool key alt+s o
options=$(wait_for_window '^Optionen$') || fail "Spiel > Optionen did not open the options dialog"
sleep 0.4
check_buttons "$options" dialog "the options dialog"
check_holds_size "$options" "the options dialog" 384 233
check_closes "$options" "the options dialog"
xdotool windowactivate --sync "$game" >/dev/null 2>&1 || true
xdotool key alt+i
info=$(wait_for_window '^Info$') || fail "Info did not open the info box"
sleep 0.4
check_buttons "$info" dialog "the info box"
check_holds_size "$info" "the info box" 209 138
check_closes "$info" "the info box"

# The time runs while the game window is up, stands while it is minimised (a game
# of 15 s is not over after 16 s away) and runs again once it is restored.
time_shown() { import -window "$game" -crop 60x24+136+$((menu + 267)) +repage rgb:- 2>/dev/null | md5sum; }
time_changes() {
  local first
  first=$(time_shown)
  for _ in $(seq 10); do
    sleep 0.1
    [ "$(time_shown)" != "$first" ] && return 0
  done
  return 1
}
xdotool mousemove --window "$game" 145 $((menu + 509)) click 1
sleep 0.3
time_changes || fail "the time does not run after Spiel starten"
# How the user puts the game window away, and brings it back. mutter refuses a
# minimize request for a window that offers no minimize function (the game window
# has none): there the program goes away with the desktop shown, which hides every
# window as GNOME's "hide all normal windows" does.
case $wm in
  mutter)
    xdotool windowminimize "$game"
    sleep 0.4
    xprop -id "$game" WM_STATE | grep -q Normal || fail "mutter minimised the game window, which offers no minimize function"
    time_changes || fail "the time stands after a minimize request that mutter refused"
    ok "mutter refuses to minimise the game window, which offers no minimize function, and the game runs on"
    put_away() { wmctrl -k on; }
    bring_back() { wmctrl -k off; xdotool windowactivate "$game" >/dev/null 2>&1 || true; }
    ;;
  *)
    put_away() { xdotool windowminimize "$game"; }
    bring_back() { xdotool windowactivate "$game" >/dev/null 2>&1 || true; }
    ;;
esac
put_away
sleep 0.4
xprop -id "$game" WM_STATE | grep -q Iconic || fail "the game window was not minimised"
sleep 16
bring_back
for _ in $(seq 30); do xprop -id "$game" WM_STATE | grep -q Normal && break; sleep 0.1; done
xprop -id "$game" WM_STATE | grep -q Normal || fail "the game window was not restored"
sleep 0.3
time_changes || fail "after 16 s minimised and a restore the time does not run: it did not stand while minimised"
case $wm in
  mutter) ok "with the gallery minimised, the game's time stands while the desktop is shown (the game window iconic) and runs once restored" ;;
  *) ok "with the gallery minimised, the game's time stands while its window is minimised and runs once restored" ;;
esac
check_closes "$game" "the game window"

# Alt+F4 on the hub asks the farewell dialog; Alt+F4 on the dialog is a Ja.
xdotool windowactivate --sync "$hub" >/dev/null 2>&1 || true
xdotool key alt+F4
dialog=$(wait_for_window 'Bis dann') || fail "Alt+F4 on the hub did not show the farewell dialog"
kill -0 "$program_pid" || fail "the program ended before the dialog was answered"
ok "Alt+F4 on the hub shows the farewell dialog"
sleep 0.4
check_buttons "$dialog" farewell "the farewell dialog"
xdotool windowactivate --sync "$dialog" >/dev/null 2>&1 || true
xdotool key alt+F4
for _ in $(seq 50); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$program_pid" 2>/dev/null && fail "Alt+F4 on the farewell dialog did not end the program"
set +e
wait "$program_pid"
status=$?
set -e
[ "$status" = 0 ] || fail "exit status $status after Alt+F4 on the farewell dialog"
ok "Alt+F4 on the farewell dialog ends the program with exit status 0"
echo "$wm: $checked checks passed"
