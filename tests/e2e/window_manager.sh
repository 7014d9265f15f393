#!/usr/bin/env bash
# The program's windows under a desktop's window manager, as a user meets them:
# openbox, which ignores most Motif hints; metacity, which follows them; KWin
# (KDE) and mutter (GNOME), each with a policy of its own where the tables below
# say so. Driven with xdotool and read back from the X server (window properties,
# the cursor it shows, the hints it maps). Starts its own display and window
# manager and stops them with everything they started.
#   window_manager.sh <path to the Kirmes program> <openbox|metacity|kwin|mutter>
. "$(dirname "$0")/desktop.sh"
program=$1
wm=$2
probe() { /usr/bin/python3 "$(dirname "$0")/xprobe.py" "$@"; }
start_test_folder
fail() {
  echo "FAIL ($wm): $*" >&2
  tail -n 20 "$work/program.log" >&2 2>/dev/null || true
  local shot
  shot=$(mktemp --suffix=.png -t "kirmes-e2e-$wm-failure.XXXXXX") && import -window root "$shot" 2>/dev/null \
    && echo "screen: $shot" >&2
  exit 1
}
ok() { checked=$((checked + 1)); echo "ok - $wm: $*"; }

start_desktop 200 1280x1024 "$wm" || fail "the window manager did not come up"
ok "the window manager that runs announces itself as $(announced_name "$wm")"

# Each step waits for the state it needs, never for a fixed time: a busy machine
# can take seconds where an idle one takes a moment.
wait_until() { # what command...
  local what=$1
  shift
  for _ in $(seq 200); do "$@" && return 0; sleep 0.1; done
  fail "waited 20 s in vain for $what"
}
# Mapped and managed: the window manager has framed it and told its actions.
managed() { # window-id
  [ "$(xwininfo -id "$1" 2>/dev/null | awk '/Map State/ {print $3}')" = IsViewable ] \
    && xprop -id "$1" _NET_WM_ALLOWED_ACTIONS 2>/dev/null | grep -q _NET_WM_ACTION_CLOSE
}
active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
# The window, not a frame or a window just closed, is what the pointer reaches there.
on_top_at() { [ "$(probe top-at "$1" "$2,$3" 2>/dev/null)" = "$1" ]; }
# Asks the window manager to activate the window until it is active.
activate() { # window-id what
  local _
  for _ in $(seq 20); do
    xdotool windowactivate "$1" >/dev/null 2>&1 || true
    for _ in $(seq 10); do active "$1" && return 0; sleep 0.1; done
  done
  fail "$2 did not become active"
}
iconic() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q Iconic; }
normal() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q Normal; }
cursor_is() { [ "$(probe cursor)" = "$1" ]; }
hammer_shown() { [[ $(probe cursor) == "32x32 hot 15,17 "* ]]; }
visible_windows() { xdotool search --onlyvisible --class Kirmes 2>/dev/null | wc -l || true; }
more_windows_than() { [ "$(visible_windows)" -gt "$1" ]; }
windows_shown() { [ "$(visible_windows)" -eq "$1" ]; }

XDG_RUNTIME_DIR=$work "$program" >"$work/program.log" 2>&1 &
program_pid=$!
pids+=($program_pid)
hub=$(wait_for_window '^Kirmes in Tinkeln vom 21\.-23\. Oktober$') || {
  report_program "$program_pid"
  fail "the hub did not appear"
}
wait_until "the window manager to manage the hub" managed "$hub"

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
  want=$(expected_buttons "$2")
  # The window manager may still be reading the window's hints.
  for _ in $(seq 50); do
    have=$(buttons "$1")
    [ "$have" = "$want" ] && break
    sleep 0.1
  done
  [ "$have" = "$want" ] || fail "$3 offers '$have', not '$want'"
  ok "$3 offers the title-bar buttons '$have'"
}
# A dialog, and the game window that the hub shows modally, belong to the window
# that opened them: each is transient for it, so the desktop keeps it with that
# window and lists one application in its task bar and switcher. Qt writes that
# for windows of the dialog type only, so the game window is one too (the normal
# type follows as the fallback for a window manager that knows no dialogs).
check_belongs_to() { # window-id opener-id type caption
  local have
  have=$(probe kind "$1") || fail "could not read what $4 tells the window manager"
  [ "$have" = "$2 $3" ] || fail "$4 tells the window manager '$have' (transient for, types), not '$2 $3'"
  ok "$4 is transient for its opener ($2) and of the type $3"
}
# Where a dialog comes up. The program centres the dialogs on the screen, each
# time they are shown; on a first show Qt does not know the frame yet, so the
# window may lie off the middle by its frame's title and borders. metacity and
# mutter adjust the place a transient dialog asks for by rules of their own
# (metacity moves these down and right by some 25 and 60 pixels; mutter centres
# the farewell dialog over the hub, as GNOME attaches a modal dialog to its
# parent): there the dialog lies near the middle, within 64 pixels.
centring_slack() { # frame-width frame-height
  case $wm in
    metacity | mutter) echo "64 64" ;;
    *) echo "$(($1 + 2)) $(($2 + 2))" ;;
  esac
}
check_place() { # window-id caption
  local extents left right top bottom slack_x slack_y
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
  IFS=, read -r left right top bottom <<<"${extents:-0,0,0,0}"
  read -r slack_x slack_y <<<"$(centring_slack $((left + right)) $((top + bottom)))"
  eval "$(xdotool getwindowgeometry --shell "$1")"
  local dx=$((X + WIDTH / 2 - 640)) dy=$((Y + HEIGHT / 2 - 512))
  [ "${dx#-}" -le "$slack_x" ] && [ "${dy#-}" -le "$slack_y" ] \
    && [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le 1280 ] && [ $((Y + HEIGHT)) -le 1024 ] \
    || fail "$2 comes up ${dx},${dy} off the screen's middle, more than $slack_x,$slack_y (its frame $extents)"
  ok "$2 comes up centred on the screen, ${dx},${dy} off its middle"
}
# The client area keeps its size when the window manager is asked for a larger one,
# through a plain configure request and through the window manager's own protocol.
check_holds_size() { # window-id caption width height
  local hints
  hints=$(xprop -id "$1" WM_NORMAL_HINTS)
  [[ $hints == *"minimum size: $3 by $4"* && $hints == *"maximum size: $3 by $4"* ]] \
    || fail "$2 does not tell the window manager it is fixed: $hints"
  eval "$(xdotool getwindowgeometry --shell "$1")"
  local x=$X y=$Y
  xdotool windowsize "$1" $(($3 + 120)) $(($4 + 90))
  wmctrl -i -r "$1" -e 0,-1,-1,$(($3 + 150)),$(($4 + 110))
  # The window manager acts on requests in order: once it has moved the window
  # by a later one, it has answered the two above.
  wmctrl -i -r "$1" -e 0,$((x + 16)),$((y + 16)),-1,-1
  for _ in $(seq 100); do
    eval "$(xdotool getwindowgeometry --shell "$1")"
    [ "$X" != "$x" ] || [ "$Y" != "$y" ] && break
    sleep 0.1
  done
  [ "$X" != "$x" ] || [ "$Y" != "$y" ] || fail "the window manager did not move $2 when asked"
  eval "$(xdotool getwindowgeometry --shell "$1")"
  [ "$WIDTH" = "$3" ] && [ "$HEIGHT" = "$4" ] || fail "$2 became ${WIDTH}x$HEIGHT when asked to grow"
  ok "$2 stays ${3}x$4 when the window manager is asked to make it larger"
}
# Closing from the window manager hides the window.
check_closes() { # window-id caption
  wmctrl -i -c "$1"
  for _ in $(seq 200); do
    [ "$(xwininfo -id "$1" 2>/dev/null | awk '/Map State/ {print $3}')" = IsViewable ] || { ok "closing $2 from the window manager hides it"; return 0; }
    sleep 0.1
  done
  fail "$2 is still shown after a close from the window manager"
}
# A click on the hub opens a window; its id goes to $opened. (Not run in a command
# substitution: a failure there would end the script without its message.)
# The click waits until no window, and no frame of a window just closed, covers
# the point any more: mutter takes its time to take a closed window's frame away.
open_from_hub() { # x y caption-pattern
  wait_until "the hub's point $1,$2 to be uncovered" on_top_at "$hub" "$1" "$2"
  xdotool mousemove --sync --window "$hub" "$1" "$2" click 1
  opened=$(wait_for_window "$3") || fail "a click at $1,$2 on the hub did not open '$3'"
  wait_until "the window manager to manage '$3'" managed "$opened"
}

check_buttons "$hub" hub "the hub"
xdotool windowsize "$hub" 800 800
# The hub answers with the height it allows; a busy machine takes a while.
hub_size() {
  eval "$(xdotool getwindowgeometry --shell "$hub")"
  [ "$WIDTH" = 632 ] && [ "$HEIGHT" = 580 ]
}
for _ in $(seq 100); do hub_size && break; sleep 0.1; done
hub_size || fail "the hub became ${WIDTH}x$HEIGHT when asked for 800x800"
ok "the hub keeps its width and grows by seven pixels at most"
# The arrow as the hub's banner shows it, the reference for the system's cursor.
wait_until "the hub's banner to be uncovered" on_top_at "$hub" 40 120
xdotool mousemove --sync --window "$hub" 40 120
arrow=$(probe cursor)

# A hint over the hub while another window has the focus.
open_from_hub 300 240 '^Kirmesfreitag'
friday=$opened
wait_until "the Friday window to take the focus" active "$friday"
[ "$(probe tooltips)" = 0 ] || fail "a hint is up before the pointer rests on the camera"
wait_until "the hub's camera to be uncovered" on_top_at "$hub" 545 515
# The hint is up for a few seconds only: a watcher the X server tells of every
# window it maps listens from before the pointer comes to rest.
probe await-tooltip 20 >"$work/hint" 2>&1 &
watcher=$!
wait_until "the hint watcher to listen" grep -q listening "$work/hint"
xdotool mousemove --sync --window "$hub" 545 515
wait "$watcher" || fail "no hint over the camera while the Friday window is active"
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
  open_from_hub "$x" "$y" "$pattern"
  id=$opened
  check_buttons "$id" "$kind" "the $name window"
  check_holds_size "$id" "the $name window" "$width" "$height"
  [ "$kind" = gallery ] && gallery=$id || check_closes "$id" "the $name window"
done

# The gallery minimised before the game: minimising the game window still pauses
# the game, and restoring it resumes it.
xdotool windowminimize "$gallery"
wait_until "the gallery to be minimised" iconic "$gallery"

open_from_hub 468 268 '^Zoz ize Zoridizuzore$'
game=$opened
check_buttons "$game" game "the game window"
check_belongs_to "$game" "$hub" dialog,normal "the game window"
eval "$(xdotool getwindowgeometry --shell "$game")"
menu=$((HEIGHT - 527))

# Cursors: the hammer over the playing field, the system's over the menu bar and an open menu.
# The cursor each place shows is the server's as soon as the program has set it:
# each check waits for it, then says what the server showed instead.
wait_for_cursor() { # check-function what
  for _ in $(seq 50); do "$1" && return 0; sleep 0.1; done
  fail "$2 the server shows '$(probe cursor)'"
}
arrow_shown() { cursor_is "$arrow"; }
wait_until "the game window to take the focus" active "$game"
xdotool mousemove --sync --window "$game" 20 $((menu + 150))
wait_for_cursor hammer_shown "over the playing field, not the hammer:"
ok "over the playing field the server shows the hammer ($(probe cursor))"
xdotool mousemove --sync --window "$game" 20 $((menu / 2))
wait_for_cursor arrow_shown "over the menu bar, not the arrow '$arrow':"
ok "over the game's menu bar the server shows the system's arrow"
resting=$(visible_windows)
xdotool click 1
wait_until "the Spiel menu to open" more_windows_than "$resting"
xdotool mousemove --sync --window "$game" 40 $((menu + 12))
wait_for_cursor arrow_shown "over the open Spiel menu, not the arrow '$arrow':"
ok "over the open Spiel menu the server shows the system's arrow"
xdotool key Escape
wait_until "the Spiel menu to close" windows_shown "$resting"

# The options dialog and the info box: fixed dialogs with a close button.
xdotool key alt+s o
options=$(wait_for_window '^Optionen$') || fail "Spiel > Optionen did not open the options dialog"
wait_until "the window manager to manage the options dialog" managed "$options"
check_buttons "$options" dialog "the options dialog"
check_belongs_to "$options" "$game" dialog,normal "the options dialog"
check_place "$options" "the options dialog"
check_holds_size "$options" "the options dialog" 384 233
check_closes "$options" "the options dialog"
activate "$game" "the game window"
xdotool key alt+i
info=$(wait_for_window '^Info$') || fail "Info did not open the info box"
wait_until "the window manager to manage the info box" managed "$info"
check_buttons "$info" dialog "the info box"
check_belongs_to "$info" "$game" dialog,normal "the info box"
check_place "$info" "the info box"
check_holds_size "$info" "the info box" 209 138
check_closes "$info" "the info box"

# The time runs while the game window is up, stands while it is minimised (a game
# of 15 s is not over after 16 s away) and runs again once it is restored.
time_shown() { import -window "$game" -crop 60x24+136+$((menu + 267)) +repage rgb:- 2>/dev/null | md5sum; }
time_changes() {
  local first
  first=$(time_shown)
  # The shown time steps once a second.
  for _ in $(seq 30); do
    sleep 0.1
    [ "$(time_shown)" != "$first" ] && return 0
  done
  return 1
}
xdotool mousemove --sync --window "$game" 145 $((menu + 509)) click 1
time_changes || fail "the time does not run after Spiel starten"
# How the user puts the game window away, and brings it back. mutter refuses a
# minimize request for a window that offers no minimize function (the game window
# has none): there the program goes away with the desktop shown, which hides every
# window as GNOME's "hide all normal windows" does.
case $wm in
  mutter)
    xdotool windowminimize "$game"
    # A refusal leaves no trace to wait for: mutter is given a while to act.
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
wait_until "the game window to be minimised" iconic "$game"
# The time away is what is tested: a game of 15 s must not end meanwhile.
sleep 16
bring_back
for _ in $(seq 100); do normal "$game" && break; sleep 0.1; done
normal "$game" || fail "the game window was not restored"
time_changes || fail "after 16 s minimised and a restore the time does not run: it did not stand while minimised"
case $wm in
  mutter) ok "with the gallery minimised, the game's time stands while the desktop is shown (the game window iconic) and runs once restored" ;;
  *) ok "with the gallery minimised, the game's time stands while its window is minimised and runs once restored" ;;
esac
check_closes "$game" "the game window"

# Alt+F4 on the hub asks the farewell dialog; Alt+F4 on the dialog is a Ja.
activate "$hub" "the hub"
xdotool key alt+F4
dialog=$(wait_for_window 'Bis dann') || fail "Alt+F4 on the hub did not show the farewell dialog"
kill -0 "$program_pid" || fail "the program ended before the dialog was answered"
ok "Alt+F4 on the hub shows the farewell dialog"
wait_until "the window manager to manage the farewell dialog" managed "$dialog"
check_buttons "$dialog" farewell "the farewell dialog"
check_belongs_to "$dialog" "$hub" dialog,normal "the farewell dialog"
check_place "$dialog" "the farewell dialog"
activate "$dialog" "the farewell dialog"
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
