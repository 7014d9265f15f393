#!/usr/bin/env bash
# A desktop without a web browser: the hub's homepage label asks the desktop to
# open the fair's homepage, which fails without a word; the program shows
# nothing and goes on. A first run with a stand-in browser shows that the click
# does reach the label. Starts its own virtual X display and stops it at the end.
#   no_browser.sh <path to the Kirmes program> <homepage address>
set -euo pipefail
. "$(dirname "$0")/desktop.sh"
program=$1
address=$2
start_test_folder
fail() { echo "FAIL: $*" >&2; cat "$work"/*.log 2>/dev/null | tail -20 >&2; exit 1; }

start_desktop 150

# Starts the program with the given search path for programs; sets pid and hub.
start() {
  env -u BROWSER PATH="$1" XDG_RUNTIME_DIR="$work" "$program" >"$work/$2.log" 2>&1 &
  pid=$!
  pids+=($pid)
  hub=$(wait_for_window '^Kirmes in Tinkeln vom 21\.-23\. Oktober$') || {
    report_program "$pid"
    fail "the hub did not appear"
  }
  wait_painted "$hub" || fail "the hub is not painted"
}

stop() {
  kill -TERM "$pid"
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "the program did not end"
  set +e
  wait "$pid"
  local status=$?
  set -e
  [ "$status" = 0 ] || fail "exit code $status"
}

# With a stand-in browser the click on the label opens the homepage in it.
mkdir -p "$work/browser" "$work/nothing"
cat >"$work/browser/xdg-open" <<SCRIPT
#!/bin/sh
echo "\$1" >"$work/opened"
SCRIPT
chmod +x "$work/browser/xdg-open"
start "$work/browser" with-browser
xdotool mousemove --window "$hub" 300 35 click 1
for _ in $(seq 50); do [ -s "$work/opened" ] && break; sleep 0.1; done
[ "$(cat "$work/opened" 2>/dev/null)" = "$address" ] || fail "the stand-in browser was not asked for $address"
stop
ok "with a browser the homepage label opens $address"

# Without any: nothing comes up, nothing is started, and the program goes on.
start "$work/nothing" without-browser
windows=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)
xdotool mousemove --window "$hub" 300 35 click 1
# The program handles its clicks in order: once a later click on the bottle has
# opened the calculator, the click on the label has been handled, and whatever
# it brings up is there.
xdotool mousemove --window "$hub" 540 300 click 1
calculator=$(wait_for_window '^Kirmesrechner$') || {
  kill -0 "$pid" 2>/dev/null || fail "the program ended"
  fail "the program no longer answers a click on the bottle"
}
kill -0 "$pid" 2>/dev/null || fail "the program ended"
came_up=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$calculator" | wc -l)
[ "$came_up" = "$windows" ] || fail "a window came up"
[ -z "$(pgrep -P "$pid" || true)" ] || fail "a program was started"
stop
ok "without a browser a click on the homepage label shows nothing and the program goes on"
report_checks
