#!/usr/bin/env bash
# What Orca, the desktop's screen reader, says to a blind visitor: the program on
# a virtual X display with openbox, in a D-Bus session of its own with an AT-SPI
# bus, a speech dispatcher of its own that speaks nothing, and Orca
# (tests/e2e/orca.py). Starts all of these and stops them at the end.
#   orca.sh <path to the Kirmes program> <homepage address>
set -euo pipefail
. "$(dirname "$0")/desktop.sh"
program=$(realpath "$1")
homepage=$2
here=$(dirname "$(realpath "$0")")
start_test_folder
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

command -v orca >/dev/null || fail "Orca is not installed; run tools/install-deps test"
command -v speech-dispatcher >/dev/null || fail "speech-dispatcher is not installed; run tools/install-deps test"
start_desktop 280 || fail "no virtual display with openbox"

# pyatspi and Orca are installed for Debian's own interpreter, whatever python3
# is on PATH. The D-Bus session ends with the script, and with it the
# accessibility bus.
if ! dbus-run-session -- /usr/bin/python3 "$here/orca.py" "$program" "$homepage" "$work" \
  2> >(grep -v 'fd limit' >&2); then
  echo "--- the last of Orca's log:" >&2
  grep -a "SPEECH OUTPUT\|EVENT MANAGER: object\|ERROR" "$work/orca-debug.log" 2>/dev/null | tail -n 40 >&2 || true
  kept=$(mktemp --suffix=.log -t kirmes-e2e-orca-debug.XXXXXX)
  cp "$work/orca-debug.log" "$kept" 2>/dev/null && echo "Orca's whole log: $kept" >&2
  tail -n 20 "$work/orca.err" "$work/program.log" "$work/speech/speechd.err" \
    "$work/speech/log/speech-dispatcher.log" >&2 2>/dev/null || true
  shot=$(mktemp --suffix=.png -t kirmes-e2e-orca-failure.XXXXXX)
  import -window root "$shot" 2>/dev/null && echo "screen: $shot" >&2
  fail "Orca did not say what a blind visitor needs to hear"
fi
