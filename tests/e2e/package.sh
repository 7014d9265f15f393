#!/usr/bin/env bash
# The Debian package as a visitor's machine gets it: made by CPack from this
# build's program in a folder of its own, its desktop entry and metainfo checked
# with the desktop's validators, its documents and the whole package with
# Debian's checker lintian, installed with apt-get, the installed program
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
for library in libqt6core6 libqt6gui6 libqt6widgets6 libjpeg62-turbo libcups2 libc6 libstdc\\+\\+6; do
  grep -Eq "(^|, )$library( |,|$)" <<<"$depends" || fail "the package does not depend on $library"
done
grep -Eq '(^|, )xdg-utils( |,|$)' <<<"$recommends" || fail "the package does not recommend xdg-utils"
dpkg-deb -f "$deb" Description | grep -q '„Zoz ize Zoridizuzore“\.$' || fail "the description lost its words"
ok "it depends on the linked libraries and recommends xdg-utils"

dpkg-deb -x "$deb" "$work/root"
# The printing module is a file of the package, in its private library folder,
# stripped like the program; dpkg-shlibdeps read its libraries (libcups2 above
# comes from it alone).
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

# The documents Debian asks of every package: the copyright file in the
# machine-readable format, the changelog of this native package for the
# package's version, and the program's manual page.
doc="$work/root/usr/share/doc/kirmes"
[ -f "$doc/copyright" ] || fail "no /usr/share/doc/kirmes/copyright in the package"
head -1 "$doc/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' \
  || fail "the copyright file is not in the machine-readable format"
gzip -dc "$doc/changelog.gz" >"$work/changelog" || fail "no compressed changelog in /usr/share/doc/kirmes"
changelog_version=$(dpkg-parsechangelog -l "$work/changelog" -S Version)
[ "$changelog_version" = "$(dpkg-deb -f "$deb" Version)" ] \
  || fail "the changelog's latest version $changelog_version is not the package's $(dpkg-deb -f "$deb" Version)"
[ -f "$work/root/usr/share/man/man1/Kirmes.1.gz" ] || fail "no manual page Kirmes(1) in the package"
ok "copyright, changelog $changelog_version and manual page Kirmes(1) are in place"

# Debian's package checker finds no error and no warning; the informational
# notes are shown, not held against the package. lintian wants no root: as root
# it runs as nobody on a copy of the package that nobody can reach and read.
lint=(lintian --fail-on error,warning --display-info)
mkdir -m 755 "$work/lint"
if [ "$(id -u)" -eq 0 ]; then
  id nobody >/dev/null 2>&1 || fail "no user nobody to run lintian as"
  chmod 711 "$work"
  install -m 644 "$deb" "$work/lint/"
  mkdir -m 700 "$work/lint/home" && chown nobody "$work/lint/home"
  lint=(runuser -u nobody -- env HOME="$work/lint/home" TMPDIR="$work/lint/home" "${lint[@]}")
  lint_deb="$work/lint/$(basename "$deb")"
else
  lint_deb=$deb
fi
lint_status=0
# From a folder every user may enter: the build folder may lie in a private home.
(cd "$work/lint" && "${lint[@]}" "$lint_deb") >"$work/lintian.log" 2>&1 || lint_status=$?
cat "$work/lintian.log"
grep -q '^[EW]: ' "$work/lintian.log" && fail "lintian reports errors or warnings"
[ "$lint_status" -eq 0 ] || fail "lintian failed with status $lint_status"
ok "lintian finds no error and no warning in the package"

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
