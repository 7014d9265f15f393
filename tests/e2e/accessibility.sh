#!/usr/bin/env bash
# What a screen reader finds: the program on a virtual X display with openbox, in
# a D-Bus session of its own with an AT-SPI bus, read through Debian's pyatspi
# (tests/e2e/accessibility.py). Starts all of these and stops them at the end.
#   accessibility.sh <path to the Kirmes program>
set -euo pipefail
program=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap cleanup EXIT

# A free display number of our own.
for n in $(seq 260 360); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=:$n; break; }
done
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 0.5

# pyatspi is installed for Debian's own interpreter, whatever python3 is on PATH.
# The D-Bus session ends with the script, and with it the accessibility bus.
dbus-run-session -- /usr/bin/python3 "$here/accessibility.py" "$program" 2> >(grep -v 'fd limit' >&2)
