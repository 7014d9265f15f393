# A failing command ends the script and says so: which line, which command,
# what status, also when it failed inside a command substitution (inherit_errexit),
# whose own words would otherwise go into the variable it fills. Each script's
# fail writes to stderr for the same reason. Commands tried on purpose (in if,
# ||, && or after set +e) stay silent.
set -eEuo pipefail
shopt -s inherit_errexit
failed_command() { # status line command
  [[ $- == *e* ]] && [ "$BASH_SUBSHELL" -eq 0 ] \
    && echo "FAIL: line $2 of ${0##*/}: '$3' ended with status $1" >&2
  return 0
}
trap 'failed_command $? $LINENO "$BASH_COMMAND"' ERR

# Sourced by the real-window tests and benchmarks: a virtual X display of our own
# with a window manager, openbox unless another is named. The caller keeps a pids
# array and kills what is in it when it ends; where it starts KWin or mutter it
# also calls stop_desktop_sessions, which ends their sessions as a whole.
#   start_desktop FIRST_DISPLAY_NUMBER [SCREEN_SIZE] [openbox|metacity|kwin|mutter]
# sets DISPLAY to the first free display from that number on, and returns only
# once the window manager has announced itself under its own name.
desktop_sessions=()

# A real-window script's own folder (work) and the processes it starts (pids):
# when the script ends, those processes end, any window manager's session with
# everything in it, and the folder goes.
start_test_folder() {
  work=$(mktemp -d)
  pids=()
  trap end_test_folder EXIT
}
end_test_folder() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  stop_desktop_sessions
  rm -rf "$work"
}

start_desktop() {
  local first=$1 size=${2:-1280x1024} wm=${3:-openbox} n server="" owner
  german_locale || return 1
  # Other tests on this machine look for free displays at the same time: a
  # display counts as ours only once the server that holds its lock is ours.
  for n in $(seq "$first" $((first + 100))); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
    server=$!
    for _ in $(seq 300); do
      kill -0 "$server" 2>/dev/null || break
      owner=$(tr -d ' ' 2>/dev/null <"/tmp/.X$n-lock" || true)
      [ "$owner" = "$server" ] && xdpyinfo -display ":$n" >/dev/null 2>&1 && break
      sleep 0.1
    done
    if kill -0 "$server" 2>/dev/null && [ "$owner" = "$server" ]; then
      pids+=($server)
      DISPLAY=:$n
      break
    fi
    kill "$server" 2>/dev/null || true
    server=""
  done
  [ -n "$server" ] || { echo "FAIL: no virtual X display of our own from :$first on" >&2; return 1; }
  export DISPLAY
  # A desktop session has its session bus, which Qt asks as the program starts
  # (the screen reader's bus, a global menu bar); this one is the display's own
  # and ends with it. Without one, D-Bus would launch a bus on its own from
  # inside the program's start, and leave it running after the test.
  local bus
  bus=$(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1) \
    || { echo "FAIL: no session bus of our own (dbus-daemon)" >&2; return 1; }
  pids+=($(sed -n 2p <<<"$bus"))
  DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
  export DBUS_SESSION_BUS_ADDRESS
  case $wm in
    # metacity keeps its settings in memory: nothing is written to the user's dconf.
    metacity) GSETTINGS_BACKEND=memory metacity >/dev/null 2>&1 & ;;
    # KWin without compositing (no GPU here), on a session bus of its own: its
    # shortcut daemon (kglobalaccel, which the bus starts) grabs Alt+F4 on this
    # display, not on the user's. Its settings files go to our own folder.
    kwin) desktop_session "$wm" env KWIN_COMPOSE=N kwin_x11 --replace ;;
    # mutter as GNOME's X11 window manager, on a session bus of its own so that
    # it takes no names on the user's bus, with its settings in memory.
    mutter) desktop_session "$wm" env GSETTINGS_BACKEND=memory mutter --x11 --replace ;;
    *) openbox >/dev/null 2>&1 & ;;
  esac
  pids+=($!)
  running_window_manager "$(announced_name "$wm")"
}

# The name each window manager announces on the root window's check window.
announced_name() {
  case $1 in
    kwin) echo KWin ;;
    mutter) echo Mutter ;;
    *) echo "$1" ;;
  esac
}

# Starts a window manager in a session of its own (setsid) with its own session bus
# (dbus-run-session), so that it, the bus and whatever the bus starts for it share
# one process group, which stop_desktop_sessions ends as a whole.
desktop_session() { # name command...
  local name=$1 home
  shift
  home=$(mktemp -d)
  desktop_homes+=("$home")
  mkdir -m 700 "$home/runtime"
  XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache \
    XDG_RUNTIME_DIR=$home/runtime setsid dbus-run-session -- "$@" >"$home/$name.log" 2>&1 &
  desktop_sessions+=($!)
}
desktop_homes=()

# Ends each window manager's session with everything in it, waiting up to two
# seconds for them to go, and removes their folders.
stop_desktop_sessions() {
  local group
  for group in "${desktop_sessions[@]}"; do kill -- "-$group" 2>/dev/null || true; done
  for group in "${desktop_sessions[@]}"; do
    for _ in $(seq 20); do kill -0 -- "-$group" 2>/dev/null || break; sleep 0.1; done
    kill -KILL -- "-$group" 2>/dev/null || true
  done
  desktop_sessions=()
  rm -rf "${desktop_homes[@]}"
  desktop_homes=()
}

# Waits up to thirty seconds (KWin takes long to start on a busy machine) until
# the window manager that runs on DISPLAY announces the name asked for
# (_NET_SUPPORTING_WM_CHECK, _NET_WM_NAME); fails otherwise, with what the window
# manager wrote.
running_window_manager() {
  local want=$1 name="" home
  for _ in $(seq 300); do
    name=$(/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/xprobe.py" wm-name 2>/dev/null || true)
    [ "${name,,}" = "${want,,}" ] && return 0
    sleep 0.1
  done
  echo "FAIL: the window manager running is '$name', not $want" >&2
  for home in "${desktop_homes[@]}"; do tail -n 20 "$home"/*.log >&2 2>/dev/null || true; done
  return 1
}

# What a program that was started is doing, for a test that waited for it in
# vain: whether it still runs, the programs it started, and where each of its
# threads waits (with gdb, where the system allows it to look).
report_program() { # pid
  local pid=$1
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "the program (pid $pid) is no longer running" >&2
    return 0
  fi
  echo "the program (pid $pid) still runs; the programs it started:" >&2
  ps -o pid=,stat=,etime=,args= --ppid "$pid" >&2 || echo "  (none)" >&2
  timeout 20 gdb -p "$pid" -batch -nx -ex "thread apply all bt 12" 2>/dev/null \
    | grep -E '^(Thread|#)' >&2 || echo "(gdb could not look into it)" >&2
}

# Waits up to thirty seconds (a busy machine) for a visible window whose title
# matches the pattern and prints its id.
wait_for_window() {
  local id=""
  for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# Waits up to ten seconds until the window shows what it paints: two captures in
# a row alike, with more than one colour in them.
wait_painted() { # window-id
  local shot last="" now
  shot=$(mktemp)
  for _ in $(seq 100); do
    if import -window "$1" "ppm:$shot" 2>/dev/null; then
      now=$(md5sum <"$shot")
      if [ "$now" = "$last" ] && [ "$(identify -format '%k' "$shot" 2>/dev/null || echo 0)" -gt 1 ]; then
        rm -f "$shot"
        return 0
      fi
      last=$now
    fi
    sleep 0.1
  done
  rm -f "$shot"
  return 1
}

# The program runs as on our users' desktops, in German. The locale must exist
# in the C library, not only be named: a German C library writes the decimal
# comma.
german_locale() {
  export LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8
  unset LANGUAGE
  local point
  point=$(locale decimal_point 2>/dev/null || true)
  if ! locale -a 2>/dev/null | grep -qx 'de_DE.utf8' || [ "$point" != "," ]; then
    echo "FAIL: the German locale de_DE.UTF-8 is not generated (decimal point '$point'); run tools/install-deps test" >&2
    return 1
  fi
}

# What a script really checked: each ok counts one, the last line gives the count.
checked=0
ok() { checked=$((checked + 1)); echo "ok - $*"; }
report_checks() { echo "$checked passed, 0 failed"; }
