#!/usr/bin/env bash
# The Debian package as a visitor's machine gets it: made by CPack from this
# build's program in a folder of its own, its desktop entry and metainfo checked
# with the desktop's validators, installed with apt-get, the installed program
# started from its desktop entry on a virtual X display of its own, and the
# package removed again at the end.
#   package.sh <build folder>
set -euo pipefail
. "$(dirname "$0")/desktop.sh"
build=$(realpath "$1")
work=$(mktemp -d)
pids=()
installed=no
as_root=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  if [ "$installed" = yes ]; then
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq --purge -o DPkg::Lock::Timeout=120 kirmes \
      >"$work/remove.log" 2>&1 || { echo "FAIL: removing the package"; cat "$work/remove.log"; }
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
passed=0
ok() { echo "ok - $*"; passed=$((passed + 1)); }

if [ "$(id -u)" -ne 0 ]; then
  sudo -n true 2>/dev/null || { echo "SKIP: installing the package needs root or sudo without a password"; exit 77; }
  as_root=(sudo -n)
fi
# One package test at a time on this machine: another one's removal would pull
# the package from under this one.
lock=/tmp/kirmes-package-test.lock
touch "$lock" 2>/dev/null || true
exec 9<"$lock"
flock -w 240 9 || fail "another package test holds the lock"
if dpkg-query -W -f='${Status}' kirmes 2>/dev/null | grep -q 'install ok installed'; then
  echo "SKIP: a kirmes package is installed on this machine already; it is left alone"
  exit 77
fi

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; fail "cpack could not make the package"; }
deb=$(ls "$work"/package/kirmes_*.deb)
ok "cpack made $(basename "$deb")"

# Dependencies: the libraries the program links, as dpkg-shlibdeps found them.
depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Depends: $depends"
echo "Recommends: $recommends"
for library in libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libjpeg62-turbo libcups2 libc6 libstdc\\+\\+6; do
  grep -Eq "(^|, )$library( |,|$)" <<<"$depends" || fail "the package does not depend on $library"
done
grep -Eq '(^|, )xdg-utils( |,|$)' <<<"$recommends" || fail "the package does not recommend xdg-utils"
dpkg-deb -f "$deb" Description | grep -q '„Zoz ize Zoridizuzore“\.$' || fail "the description lost its words"
ok "it depends on the linked libraries and recommends xdg-utils"

dpkg-deb -x "$deb" "$work/root"
entry=$(ls "$work"/root/usr/share/applications/*.desktop)
id=$(basename "$entry" .desktop)
[ -x "$work/root/usr/bin/Kirmes" ] || fail "no /usr/bin/Kirmes in the package"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects $id.desktop"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/$id.metainfo.xml" \
  || fail "appstreamcli rejects $id.metainfo.xml"
icon=$(sed -n 's/^Icon=//p' "$entry")
for size in 32 64 128; do
  png="$work/root/usr/share/icons/hicolor/${size}x$size/apps/$icon.png"
  [ "$(identify -format '%wx%h' "$png" 2>/dev/null)" = "${size}x$size" ] || fail "no ${size}x$size icon $icon.png"
done
grep -q '^Name=' "$entry" && grep -q '^Comment=' "$entry" || fail "the entry has no name or comment"
ok "$id.desktop and its metainfo pass the validators; the icon $icon is in hicolor"

"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=120 "$deb" \
  >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "apt-get could not install the package"; }
installed=yes
[ -f "/usr/share/applications/$id.desktop" ] || fail "the desktop entry was not installed"
ok "apt-get installs the package"

# Started as the desktop starts it: the entry's command line, found on the PATH.
start_desktop 480
command_line=$(sed -n 's/^Exec=//p' "/usr/share/applications/$id.desktop" | sed 's/ *%[fFuUick]//g')
[ "$(env PATH=/usr/bin:/bin sh -c "command -v ${command_line%% *}")" = /usr/bin/Kirmes ] \
  || fail "the entry's command '$command_line' is not the installed program"
mkdir -m 700 "$work/runtime"
env PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$work/runtime" sh -c "exec $command_line" >"$work/program.log" 2>&1 &
program=$!
pids+=($program)
hub=""
for _ in $(seq 100); do
  hub=$(xdotool search --onlyvisible --name '^Kirmes in Tinkeln vom 21\.-23\. Oktober$' 2>/dev/null | head -1 || true)
  [ -n "$hub" ] && break
  sleep 0.1
done
[ -n "$hub" ] || { cat "$work/program.log"; fail "the installed program did not show its hub"; }
# The desktop matches the window to the entry by its window class.
wm_class=$(xprop -id "$hub" WM_CLASS | sed -n 's/.*, "\(.*\)"$/\1/p')
[ "$wm_class" = "$(sed -n 's/^StartupWMClass=//p' "/usr/share/applications/$id.desktop")" ] \
  || fail "window class '$wm_class' is not the entry's StartupWMClass"
ok "the installed program starts from its entry and shows the hub (window class $wm_class)"

# Log-off and shut-down end the program with a termination signal; it ends at once and cleanly.
kill -TERM "$program"
for _ in $(seq 50); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
kill -0 "$program" 2>/dev/null && fail "the program still runs 5 s after SIGTERM"
status=0
wait "$program" || status=$?
[ "$status" -eq 0 ] || { cat "$work/program.log"; fail "the program ended with status $status after SIGTERM"; }
ok "the program ends with status 0 on SIGTERM"
echo "$passed passed, 0 failed"
