#!/usr/bin/env bash
# The program in a real window system: a virtual X display with openbox, driven
# by xdotool as a user would. Starts its own display and stops it at the end.
#   real_window.sh <path to the Kirmes program>
set -euo pipefail
. "$(dirname "$0")/desktop.sh"
program=$1
start_test_folder
fail() {
  echo "FAIL: $*" >&2
  tail -n 20 "$work/program.log" >&2 2>/dev/null || true
  local shot
  [ -n "${DISPLAY:-}" ] && shot=$(mktemp --suffix=.png -t kirmes-e2e-failure.XXXXXX) \
    && import -window root "$shot" 2>/dev/null && echo "screen: $shot" >&2
  exit 1
}

start_desktop 150

start_program() {
  XDG_RUNTIME_DIR=$work "$program" >"$work/program.log" 2>&1 &
  program_pid=$!
  pids+=($program_pid)
}
expect_exit_zero() { # what -> checks the program ended with exit code 0
  for _ in $(seq 50); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$program_pid" 2>/dev/null && fail "the program did not end after $1"
  set +e
  wait "$program_pid"
  local status=$?
  set -e
  [ "$status" = 0 ] || fail "exit code $status after $1"
}

start_program
hub=$(wait_for_window '^Kirmes in Tinkeln vom 21\.-23\. Oktober$') || {
  report_program "$program_pid"
  fail "the hub did not appear"
}
eval "$(xdotool getwindowgeometry --shell "$hub")"
[ "$WIDTH" = 632 ] && [ "$HEIGHT" = 573 ] || fail "hub client is ${WIDTH}x$HEIGHT"
# Centred: the client lies in the middle of the screen, give or take the frame.
[ $((X - (1280 - 632) / 2)) -ge -10 ] && [ $((X - (1280 - 632) / 2)) -le 10 ] || fail "hub not centred horizontally ($X)"
[ $((Y - (1024 - 573) / 2)) -ge -30 ] && [ $((Y - (1024 - 573) / 2)) -le 30 ] || fail "hub not centred vertically ($Y)"
ok "the hub appears centred with its caption"

# The bottle's hint comes after the pointer rests and goes again.
xdotool mousemove --sync --window "$hub" 100 100
resting=$(xdotool search --onlyvisible --class Kirmes | wc -l)
xdotool mousemove --window "$hub" 540 300
shown=""
for _ in $(seq 30); do
  [ "$(xdotool search --onlyvisible --class Kirmes | wc -l)" -gt "$resting" ] && { shown=yes; break; }
  sleep 0.1
done
[ -n "$shown" ] || fail "no hint over the bottle"
gone=""
for _ in $(seq 60); do
  [ "$(xdotool search --onlyvisible --class Kirmes | wc -l)" -le "$resting" ] && { gone=yes; break; }
  sleep 0.1
done
[ -n "$gone" ] || fail "the bottle's hint did not go away"
ok "the bottle's hint comes up at rest and goes again"

xdotool click 1
wait_for_window '^Kirmesrechner$' >/dev/null || fail "a click on the bottle did not open the calculator"
ok "a click on the bottle opens the calculator"

# A close request from the window manager reaches the hub's close-request handler.
wmctrl -c 'Kirmes in Tinkeln vom 21.-23. Oktober'
dialog=$(wait_for_window 'Bis dann') || fail "the farewell dialog did not appear"
[ "$(xdotool getwindowname "$dialog")" = 'Tschüss !!! Bis dann.....' ] || fail "farewell caption is '$(xdotool getwindowname "$dialog")'"
kill -0 "$program_pid" || fail "the program ended before the dialog was answered"
ok "a close request on the hub shows the farewell dialog"

# The Nein cap runs from the pointer.
wait_painted "$dialog" || fail "the farewell dialog is not painted"
before=$(import -window "$dialog" rgb:- | md5sum)
xdotool mousemove --sync --window "$dialog" 330 133 mousemove --sync --window "$dialog" 331 134
after=$before
for _ in $(seq 50); do
  after=$(import -window "$dialog" rgb:- | md5sum)
  [ "$before" != "$after" ] && break
  sleep 0.1
done
[ "$before" != "$after" ] || fail "the Nein cap did not move away from the pointer"
ok "the Nein cap jumps away from the pointer"

# Ja ends the program with exit code 0.
xdotool mousemove --window "$dialog" 119 134 click 1
expect_exit_zero "Ja"
ok "a click on Ja ends the program with exit code 0"

# A new run up to the farewell dialog, through a close request on the hub.
start_up_to_farewell() {
  start_program
  wait_for_window '^Kirmes in Tinkeln' >/dev/null || fail "the hub did not appear"
  wmctrl -c 'Kirmes in Tinkeln vom 21.-23. Oktober'
  wait_for_window 'Bis dann' >/dev/null || fail "the farewell dialog did not appear"
}

# The window system's close command on the dialog, which has no close box, is a Ja too.
start_up_to_farewell
wmctrl -c 'Bis dann'
expect_exit_zero "closing the farewell dialog from the window manager"
ok "closing the farewell dialog from the window manager ends the program with exit code 0"

# Told to terminate (a log-off) while the dialog is up: the program ends all the same.
start_up_to_farewell
kill -TERM "$program_pid"
expect_exit_zero "a termination signal"
ok "a termination signal during the farewell dialog ends the program with exit code 0"
report_checks
