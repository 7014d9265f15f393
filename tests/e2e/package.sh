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
cups=""
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  [ -z "$cups" ] || "$(dirname "$0")/../cups/cupsd-stop" "$cups" >/dev/null 2>&1 || true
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
# The printing module is a file of the package, in its private library folder,
# stripped like the program; dpkg-shlibdeps read its libraries (libcups2 and Qt's
# print support above come from it alone).
module=$(find "$work/root/usr/lib" -path '*/kirmes/kirmes-printing.so' | head -1)
[ -n "$module" ] || fail "no printing module under /usr/lib/.../kirmes in the package"
file -L "$module" | grep -q 'ELF.*shared object.*, stripped' || fail "the printing module is no stripped shared object: $(file -L "$module")"
readelf -d "$work/root/usr/bin/Kirmes" | grep -Eq 'NEEDED.*(libcups|libQt6PrintSupport)' \
  && fail "the program itself links the print libraries"
ok "the printing module ${module#"$work/root"} is installed as a stripped file"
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
# A private scheduler with a PDF printer as the default, for the print below.
cups="$work/cups"
"$(dirname "$0")/../cups/cupsd-start" "$cups" >"$work/cupsd.log" 2>&1 || { cat "$work/cupsd.log"; fail "the private scheduler did not start"; }
[ -S "$cups/cups.sock" ] || fail "the private scheduler has no socket"
lpstat -h "$cups/cups.sock" -d | grep -q 'Kirmes-PDF' || fail "the private scheduler has no default queue Kirmes-PDF"
env PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$work/runtime" CUPS_SERVER="$cups/cups.sock" sh -c "exec $command_line" >"$work/program.log" 2>&1 &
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

# The installed program prints through its installed module: the map window's
# button sends the handout to the private scheduler's default PDF printer.
pdf_count() { find "$cups/pdf" -name '*.pdf' 2>/dev/null | wc -l; }
[ "$(pdf_count)" -eq 0 ] || fail "the private scheduler has printed before"
xdotool mousemove --window "$hub" 197 476 click 1
map=$(wait_for_window '^So findet Ihr zur Kirmes in Tinkeln$') || fail "a click on the map picture did not open the map window"
xdotool mousemove --window "$map" 582 354 click 1
# cups-pdf writes the file in place: it counts once the PDF reader can read it whole.
pages=""
for _ in $(seq 300); do
  handout=$(find "$cups/pdf" -name '*.pdf' | head -1)
  if [ -n "$handout" ]; then pages=$(pdfinfo "$handout" 2>/dev/null | sed -n 's/^Pages: *//p' || true); fi
  [ -n "$pages" ] && break
  sleep 0.1
done
[ -n "$pages" ] || { cat "$work/program.log"; fail "the installed program printed no handout"; }
[ "$pages" = 1 ] && [ "$(pdf_count)" -eq 1 ] || fail "the handout is not one page in one file ($pages pages)"
ok "the installed program prints the one-page handout to the default printer"

# Log-off and shut-down end the program with a termination signal; it ends at once and cleanly.
kill -TERM "$program"
for _ in $(seq 50); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
kill -0 "$program" 2>/dev/null && fail "the program still runs 5 s after SIGTERM"
status=0
wait "$program" || status=$?
[ "$status" -eq 0 ] || { cat "$work/program.log"; fail "the program ended with status $status after SIGTERM"; }
ok "the program ends with status 0 on SIGTERM"
echo "$passed passed, 0 failed"
