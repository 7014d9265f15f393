#!/usr/bin/env bash
# What a screen reader finds: the program on a virtual X display with openbox, in
# a D-Bus session of its own with an AT-SPI bus, read through Debian's pyatspi
# (tests/e2e/accessibility.py). Starts all of these and stops them at the end.
#   accessibility.sh <path to the Kirmes program>
set -euo pipefail
. "$(dirname "$0")/desktop.sh"
program=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap cleanup EXIT

start_desktop 260

# pyatspi is installed for Debian's own interpreter, whatever python3 is on PATH.
# The D-Bus session ends with the script, and with it the accessibility bus.
dbus-run-session -- /usr/bin/python3 "$here/accessibility.py" "$program" 2> >(grep -v 'fd limit' >&2)
