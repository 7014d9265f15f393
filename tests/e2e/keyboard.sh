#!/usr/bin/env bash
# The hub without a mouse, in a real window system (Xvfb, openbox, xdotool): Tab
# and Shift+Tab walk the eight props in reading order and then the homepage link,
# the focus mark is seen on the screen (and not before the keyboard is used, nor
# where the mouse clicks), a prop reached by Tab shows its hint, and Return and
# Space open what a click opens (the link: the homepage, through the desktop's
# opener, here one of the test's own that notes the address).
#   keyboard.sh <path to the Kirmes program>
set -euo pipefail
. "$(dirname "$0")/desktop.sh"
program=$1
homepage=$2
start_test_folder
fail() {
  echo "FAIL: $*" >&2
  tail -n 20 "$work/program.log" >&2 2>/dev/null || true
  local shot
  [ -n "${DISPLAY:-}" ] && shot=$(mktemp --suffix=.png -t kirmes-e2e-keyboard-failure.XXXXXX) \
    && import -window root "$shot" 2>/dev/null && echo "screen: $shot" >&2
  exit 1
}
probe() { /usr/bin/python3 "$(dirname "$0")/xprobe.py" "$@"; }

start_desktop 170 || fail "no virtual display with openbox"

mkdir "$work/bin"
printf '#!/bin/sh\necho "$1" >>"%s/opened"\n' "$work" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
PATH=$work/bin:$PATH XDG_RUNTIME_DIR=$work "$program" >"$work/program.log" 2>&1 &
pids+=($!)
hub=$(wait_for_window '^Kirmes in Tinkeln vom 21\.-23\. Oktober$') || fail "the hub did not appear"
xdotool windowactivate --sync "$hub" || fail "the hub could not be activated"

# The props in reading order, with their boxes on the hub (x y width height) and
# the title of the window each opens.
order=(Image3 Image4 Image9 Image6 Image5 Image7 Image8 Image10 Label3)
declare -A box=([Image3]="283 213 105 73" [Image4]="340 214 85 105" [Image9]="428 216 81 105"
  [Image6]="512 221 85 256" [Image5]="220 274 121 146" [Image7]="317 319 161 166"
  [Image8]="156 424 82 105" [Image10]="512 486 71 59" [Label3]="229 25 290 30")
declare -A opens=([Image3]="^Kirmesfreitag" [Image4]="^Kirmesfreitag" [Image9]="^Zoz ize Zoridizuzore$"
  [Image6]="^Kirmesrechner$" [Image5]="^Kirmessamstag" [Image7]="^Kirmessonntag"
  [Image8]="^So findet Ihr zur Kirmes" [Image10]="^Bildergalerie$")

# Two points of each box where a mark runs: the middle of its top edge and of its
# left edge, two pixels in.
points=()
for prop in "${order[@]}"; do
  read -r x y w h <<<"${box[$prop]}"
  points+=("$((x + w / 2)),$((y + 2))" "$((x + 2)),$((y + h / 2))")
done
read -r -a unmarked <<<"$(probe pixels "$hub" "${points[@]}")" || fail "the hub's pixels could not be read"
[ "${#unmarked[@]}" = 18 ] || fail "read ${#unmarked[@]} of 18 pixels"

# The props whose two points both show one colour other than the picture's.
marked() {
  local now i
  read -r -a now <<<"$(probe pixels "$hub" "${points[@]}")"
  for i in "${!order[@]}"; do
    if [ "${now[2 * i]}" != "${unmarked[2 * i]}" ] && [ "${now[2 * i]}" = "${now[2 * i + 1]}" ]; then
      echo "${order[$i]}"
    fi
  done
}
expect_mark() { # prop -> waits up to three seconds until the mark is on it alone
  local now=""
  for _ in $(seq 30); do
    now=$(marked | tr '\n' ' ')
    [ "$now" = "$1 " ] && return 0
    sleep 0.1
  done
  fail "after $2 the mark should be on $1 alone, it is on: ${now:-nothing}"
}

# A mouse user sees the hub unmarked; so does the keyboard user before the first key.
wait_painted "$hub" || fail "the hub is not painted"
[ -z "$(marked)" ] || fail "a mark shows before the keyboard is used: $(marked)"
ok "no focus mark before the keyboard is used"

# Forward: the walk starts on the first prop, so Tab reaches the second first.
expected=("${order[@]:1}" "${order[0]}")
# The hint is up for a few seconds only: a watcher the X server tells of every
# window it maps listens from before the key, so that a busy machine cannot
# miss it between two looks.
for prop in "${expected[@]}"; do
  if [ "$prop" = Image4 ]; then
    probe await-tooltip 20 >"$work/hint" 2>&1 &
    watcher=$!
    for _ in $(seq 200); do grep -q listening "$work/hint" && break; sleep 0.1; done
    grep -q listening "$work/hint" || fail "the hint watcher did not start: $(cat "$work/hint")"
  fi
  xdotool key Tab
  expect_mark "$prop" "Tab"
  if [ "$prop" = Image4 ]; then
    wait "$watcher" || fail "the Friday mat's hint did not come up when Tab reached it"
    ok "a prop reached by Tab shows its hint"
  fi
done
ok "Tab walks the eight props in reading order and the link: ${expected[*]}"
for ((i = ${#order[@]} - 1; i >= 0; i--)); do
  xdotool key shift+Tab
  expect_mark "${order[$i]}" "Shift+Tab"
done
ok "Shift+Tab walks them backwards"

# Return and Space open what a click opens; the window is closed again through
# the window manager, and the focus is still on the prop.
opened=0
for prop in "${order[@]}"; do
  if [ "$prop" = Label3 ]; then
    xdotool key Return space
    for _ in $(seq 50); do [ "$(cat "$work/opened" 2>/dev/null | wc -l)" = 2 ] && break; sleep 0.1; done
    [ "$(cat "$work/opened" 2>/dev/null)" = "$homepage"$'\n'"$homepage" ] \
      || fail "Return and Space on the link did not open $homepage twice: $(cat "$work/opened" 2>/dev/null)"
    expect_mark Label3 "opening the homepage"
    xdotool key Tab
    continue
  fi
  for key in Return space; do
    xdotool key "$key"
    window=$(wait_for_window "${opens[$prop]}") || fail "$key on $prop opened no window ${opens[$prop]}"
    xdotool windowactivate --sync "$window" 2>/dev/null || true
    xdotool key alt+F4
    for _ in $(seq 50); do xdotool search --onlyvisible --name "${opens[$prop]}" >/dev/null 2>&1 || break; sleep 0.1; done
    xdotool search --onlyvisible --name "${opens[$prop]}" >/dev/null 2>&1 && fail "the window of $prop did not close"
    xdotool windowactivate --sync "$hub" || fail "the hub could not be activated again"
    expect_mark "$prop" "closing the window $key opened"
    opened=$((opened + 1))
  done
  xdotool key Tab
done
ok "Return and Space open the window of each prop ($opened windows) and the homepage on the link"

# A mouse click opens the gallery but moves neither the focus nor the mark.
expect_mark Image3 "the walk round"
read -r x y w h <<<"${box[Image10]}"
xdotool mousemove --window "$hub" $((x + w / 2)) $((y + h / 2)) click 1
gallery=$(wait_for_window '^Bildergalerie$') || fail "the click on the camera opened no gallery"
xdotool windowactivate --sync "$gallery" 2>/dev/null || true
xdotool key alt+F4
for _ in $(seq 50); do xdotool search --onlyvisible --name '^Bildergalerie$' >/dev/null 2>&1 || break; sleep 0.1; done
xdotool windowactivate --sync "$hub"
xdotool mousemove 5 5
expect_mark Image3 "a mouse click on the camera"
ok "a mouse click leaves the focus and the mark where they were"
report_checks
