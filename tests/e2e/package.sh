#!/usr/bin/env bash
# The Debian package as a visitor's machine gets it, made twice: two copies of
# this source folder, as two checkouts made at different times, each built as a
# Release in a fresh folder of its own with Debian's build flags alone and
# packaged by CPack, must give the same bytes. Then the package
# is checked as Debian checks it: the hardening of its program and module, no
# notes of the compiler in them, the debug symbols in kirmes-dbgsym giving a
# backtrace with names, the manual pages rendering without a warning, the
# dependencies, the desktop's validators and lintian. All that runs as any
# user. Last, as root or through sudo without a password only, the package is
# installed with apt-get, the installed program started from its desktop entry
# on a virtual X display of its own and made to print, and the package removed
# again; without either that part alone is skipped.
#   package.sh <source folder>
. "$(dirname "$0")/desktop.sh"
source_folder=$(realpath "$1")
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
      >"$work/remove.log" 2>&1 || { echo "FAIL: removing the package" >&2; cat "$work/remove.log" >&2; }
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
passed=0
ok() { echo "ok - $*"; passed=$((passed + 1)); }

# Two copies of the sources, as two checkouts made at different times give
# them: the files of the first are written now, those of the second carry a
# time years before. The files a checkout has: those git knows and those it
# does not ignore, or without git all but the build folders.
copy_sources() { # name [time of the files]
  local copy=$work/$1/src
  mkdir -p "$copy"
  if git -C "$source_folder" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$source_folder" && git ls-files -z --cached --others --exclude-standard \
      | while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done \
      | tar --null -T - -cf -) | tar -C "$copy" -m -xf - || fail "cannot copy the sources to $copy"
  else
    tar -C "$source_folder" --exclude='./build*' -cf - . | tar -C "$copy" -m -xf - || fail "cannot copy the sources to $copy"
  fi
  if [ -n "${2:-}" ]; then
    find "$copy" -exec touch -h -d "$2" {} + || fail "cannot set the times of $copy"
  fi
}
# Two Release builds of the two copies in fresh folders at the same depth, each
# packaged.
package_from_fresh_build() { # name
  local tree=$work/$1/build
  mkdir -p "$tree"
  # Compiled anew each time, without a compiler cache: what differs between two
  # compilations must show.
  cmake -S "$work/$1/src" -B "$tree" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    >"$work/$1.log" 2>&1 || { tail -30 "$work/$1.log" >&2; fail "the $1 Release build could not be configured"; }
  grep -q -- '-D_FORTIFY_SOURCE=' "$tree/CMakeCache.txt" "$tree/compile_commands.json" 2>/dev/null \
    || fail "the $1 Release build does not take Debian's build flags"
  # Debian's flags alone: neither CMake's own Release flags after them nor the
  # test command's -Werror.
  if grep -Eq -- ' -O3 | -DNDEBUG | -Werror=deprecated' "$tree/compile_commands.json"; then
    grep -Eo -- ' -O[0-9s] | -DNDEBUG | -Werror=deprecated[^ ]*' "$tree/compile_commands.json" | sort | uniq -c >&2
    fail "the $1 Release build adds flags to Debian's (-O3, -DNDEBUG or the test command's -Werror)"
  fi
  cmake --build "$tree" -j2 >>"$work/$1.log" 2>&1 || { tail -30 "$work/$1.log" >&2; fail "the $1 Release build failed"; }
  cpack -G DEB --config "$tree/CPackConfig.cmake" -B "$work/$1/package" >"$work/$1-cpack.log" 2>&1 \
    || { cat "$work/$1-cpack.log" >&2; fail "cpack could not make the $1 package"; }
}
copy_sources one
copy_sources two "2001-02-03 04:05:06"
package_from_fresh_build one
package_from_fresh_build two
deb=$(ls "$work"/one/package/kirmes_*.deb) || fail "cpack made no kirmes_*.deb"
ddeb=$(ls "$work"/one/package/kirmes-dbgsym_*.ddeb) || fail "cpack made no kirmes-dbgsym_*.ddeb"
ok "two Release builds made $(basename "$deb") and $(basename "$ddeb")"

# The same commit, two build folders: the same bytes. Where they differ, the
# members and files that differ are named.
explain_difference() { # file-one file-two
  local a=$work/diff/a b=$work/diff/b
  mkdir -p "$a" "$b"
  dpkg-deb -c "$1" >"$work/diff/a.list"
  dpkg-deb -c "$2" >"$work/diff/b.list"
  diff "$work/diff/a.list" "$work/diff/b.list" >&2 || true
  dpkg-deb -R "$1" "$a" && dpkg-deb -R "$2" "$b"
  diff -r "$a" "$b" >&2 || true
  ar tv "$1" >&2 || true
  ar tv "$2" >&2 || true
}
for made in "$deb" "$ddeb"; do
  twin=$work/two/package/$(basename "$made")
  [ -f "$twin" ] || fail "the second build made no $(basename "$made")"
  cmp "$made" "$twin" >&2 || { explain_difference "$made" "$twin"; fail "$(basename "$made") differs between two checkouts of the same sources"; }
done
epoch=$(dpkg-parsechangelog -l "$source_folder/desktop/changelog" -S Timestamp) || fail "the changelog has no date"
dpkg-deb --fsys-tarfile "$deb" | tar -tv --full-time -f - >"$work/members" || fail "the package's files cannot be listed"
newest=$(awk '{print $4" "$5}' "$work/members" | sort | tail -1)
[ "$(date -u -d "$newest" +%s)" -le "$epoch" ] || fail "a file of the package is newer ($newest) than the changelog's date"
ok "two checkouts of different times, built in fresh folders, give the same package, byte for byte; no file is newer than the changelog"

# Dependencies: the libraries the program links, as dpkg-shlibdeps found them.
depends=$(dpkg-deb -f "$deb" Depends) || fail "the package has no Depends"
recommends=$(dpkg-deb -f "$deb" Recommends) || fail "the package has no Recommends"
echo "Depends: $depends"
echo "Recommends: $recommends"
for library in libqt6core6 libqt6gui6 libqt6widgets6 libjpeg62-turbo libcups2 libc6 libstdc\\+\\+6; do
  grep -Eq "(^|, )$library( |,|$)" <<<"$depends" || fail "the package does not depend on $library"
done
grep -Eq '(^|, )xdg-utils( |,|$)' <<<"$recommends" || fail "the package does not recommend xdg-utils"
dpkg-deb -f "$deb" Description | grep -q '„Zoz ize Zoridizuzore“\.$' || fail "the description lost its words"
ok "it depends on the linked libraries and recommends xdg-utils"

dpkg-deb -x "$deb" "$work/root" || fail "the package cannot be unpacked"
# The printing module is a file of the package, in its private library folder
# of the machine's architecture, stripped like the program; dpkg-shlibdeps read
# its libraries (libcups2 above comes from it alone).
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH) || fail "dpkg-architecture does not name the architecture"
module=$work/root/usr/lib/$multiarch/kirmes/kirmes-printing.so
program=$work/root/usr/bin/Kirmes
[ -f "$module" ] || fail "no printing module /usr/lib/$multiarch/kirmes/kirmes-printing.so in the package"
[ -x "$program" ] || fail "no /usr/bin/Kirmes in the package"
file -L "$module" | grep -q 'ELF.*shared object.*, stripped' || fail "the printing module is no stripped shared object: $(file -L "$module")"
file -L "$program" | grep -q 'ELF.*, stripped' || fail "the program is not stripped: $(file -L "$program")"
if readelf -d "$program" | grep -Eq 'NEEDED.*(libcups|libQt6PrintSupport)'; then
  fail "the program itself links the print libraries"
fi
ok "the printing module ${module#"$work/root"} is installed as a stripped file"

# Hardened as Debian builds: position-independent, stack protector, fortified
# functions, read-only relocations bound at start; and without the notes of the
# compiler and linker, as dh_strip leaves files.
# Control-flow protection is checked where Debian's flags ask for it
# (-fcf-protection; not in Debian 12's).
hardening=(hardening-check)
DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CFLAGS | grep -q -- -fcf-protection \
  || hardening+=(--nocfprotection)
for file in "$program" "$module"; do
  "${hardening[@]}" "$file" >"$work/hardening" 2>&1 || { cat "$work/hardening" >&2; fail "hardening-check fails ${file#"$work/root"}"; }
  sed 's/^/  /' "$work/hardening"
done
while read -r file; do
  [ "$(head -c 4 "$file" | od -An -tx1 | tr -d ' ')" = 7f454c46 ] || continue
  sections=$(readelf -SW "$file") || fail "readelf cannot read ${file#"$work/root"}"
  if grep -Eq ' \.(comment|note\.gnu\.gold-version) ' <<<"$sections"; then
    fail "${file#"$work/root"} keeps the compiler's notes (.comment or .note.gnu.gold-version)"
  fi
done < <(find "$work/root" -type f)
ok "hardening-check passes the program and the module; no ELF file keeps .comment or .note.gnu.gold-version"

# The debug symbols by build id: gdb, told nothing but the folder of the unpacked
# dbgsym package, shows a backtrace with function names, files and lines.
dpkg-deb -x "$ddeb" "$work/dbgsym" || fail "the dbgsym package cannot be unpacked"
[ "$(dpkg-deb -f "$ddeb" Package)" = kirmes-dbgsym ] || fail "the debug package is not called kirmes-dbgsym"
for file in "$program" "$module"; do
  build_id=$(readelf -n "$file" | sed -n 's/^ *Build ID: //p') || fail "readelf cannot read ${file#"$work/root"}"
  [ -n "$build_id" ] || fail "${file#"$work/root"} has no build id"
  debug=$work/dbgsym/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug
  [ -f "$debug" ] || fail "kirmes-dbgsym has no ${debug#"$work/dbgsym"} for ${file#"$work/root"}"
done
mkdir -m 700 "$work/gdb-runtime"
env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/gdb-runtime" timeout 120 gdb -nx -batch \
  -iex "set debug-file-directory $work/dbgsym/usr/lib/debug" -iex 'set debuginfod enabled off' \
  -ex 'break createStartupForms' -ex run -ex bt -ex kill "$program" >"$work/gdb.log" 2>&1 \
  || { cat "$work/gdb.log" >&2; fail "gdb could not run the program to a breakpoint"; }
grep -Eq '^#0 +createStartupForms \(\) at (\./)?app/WindowSet\.cpp:[0-9]+' "$work/gdb.log" \
  && grep -Eq '^#[0-9]+ +.*main \(argc=.*\) at (\./)?app/main\.cpp:[0-9]+' "$work/gdb.log" \
  || { cat "$work/gdb.log" >&2; fail "gdb's backtrace has no function names, files and lines"; }
grep -E '^#[0-9]' "$work/gdb.log" | sed 's/^/  /'
ok "with kirmes-dbgsym gdb's backtrace names the functions, files and lines"

entry=$(ls "$work"/root/usr/share/applications/*.desktop) || fail "no desktop entry in the package"
id=$(basename "$entry" .desktop)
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
# package's version, and the program's manual pages, in English where man looks
# first and in German for German locales, which render without a warning.
doc="$work/root/usr/share/doc/kirmes"
[ -f "$doc/copyright" ] || fail "no /usr/share/doc/kirmes/copyright in the package"
head -1 "$doc/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' \
  || fail "the copyright file is not in the machine-readable format"
gzip -dc "$doc/changelog.gz" >"$work/changelog" || fail "no compressed changelog in /usr/share/doc/kirmes"
changelog_version=$(dpkg-parsechangelog -l "$work/changelog" -S Version) || fail "the changelog has no version"
[ "$changelog_version" = "$(dpkg-deb -f "$deb" Version)" ] \
  || fail "the changelog's latest version $changelog_version is not the package's $(dpkg-deb -f "$deb" Version)"
for page in "man/man1/Kirmes.1.gz NAME EXIT.STATUS" "man/de/man1/Kirmes.1.gz BEZEICHNUNG RÜCKGABEWERT"; do
  read -r path name_heading status_heading <<<"$page"
  file=$work/root/usr/share/$path
  [ -f "$file" ] || fail "no manual page /usr/share/$path in the package"
  gzip -dc "$file" >"$work/page" || fail "/usr/share/$path is not compressed with gzip"
  LC_ALL=C.UTF-8 groff -k -ww -man -Tutf8 "$work/page" >"$work/page.txt" 2>"$work/groff.log" \
    || { cat "$work/groff.log" >&2; fail "groff cannot render /usr/share/$path"; }
  [ ! -s "$work/groff.log" ] || { cat "$work/groff.log" >&2; fail "groff warns about /usr/share/$path"; }
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" >"$work/man.txt" 2>"$work/man.log" \
    || { cat "$work/man.log" >&2; fail "man -l cannot show /usr/share/$path"; }
  [ ! -s "$work/man.log" ] || { cat "$work/man.log" >&2; fail "man -l warns about /usr/share/$path"; }
  for heading in "$name_heading" "$status_heading" QT_QPA_PLATFORM QT_SCALE_FACTOR CUPS_SERVER; do
    grep -Eq "^$heading\$|^ +$heading\$|^       $heading" "$work/man.txt" || fail "/usr/share/$path shows no $heading"
  done
done
ok "copyright, changelog $changelog_version and the English and German manual pages are in place; both render without a warning"

# Debian's package checker finds no error and no warning, in the package nor in
# its debug package; the informational notes are shown, not held against them.
# lintian wants no root: as root it runs as nobody on a copy of the packages
# that nobody can reach and read.
lint=(lintian --fail-on error,warning --display-info)
mkdir -m 755 "$work/lint"
install -m 644 "$deb" "$ddeb" "$work/lint/"
if [ "$(id -u)" -eq 0 ]; then
  id nobody >/dev/null 2>&1 || fail "no user nobody to run lintian as"
  chmod 711 "$work"
  mkdir -m 700 "$work/lint/home" && chown nobody "$work/lint/home"
  lint=(runuser -u nobody -- env HOME="$work/lint/home" TMPDIR="$work/lint/home" "${lint[@]}")
fi
lint_status=0
# From a folder every user may enter: the source folder may lie in a private home.
(cd "$work/lint" && "${lint[@]}" "$(basename "$deb")" "$(basename "$ddeb")") >"$work/lintian.log" 2>&1 || lint_status=$?
cat "$work/lintian.log"
if grep -q '^[EW]: ' "$work/lintian.log"; then fail "lintian reports errors or warnings"; fi
if grep -q 'hardening' "$work/lintian.log"; then fail "lintian reports a hardening tag"; fi
[ "$lint_status" -eq 0 ] || fail "lintian failed with status $lint_status"
ok "lintian finds no error, no warning and no hardening tag in the package and its debug package"

# Installing needs root: as root, or through sudo without a password. Without
# either only this last part is skipped.
if [ "$(id -u)" -ne 0 ]; then
  if ! sudo -n true 2>/dev/null; then
    echo "SKIP: installing and removing the package need root or sudo without a password; everything before was checked"
    echo "$passed passed, 0 failed"
    exit 0
  fi
  as_root=(sudo -n)
fi
# One installing package test at a time on this machine: another one's removal
# would pull the package from under this one. The lock lies in the machine's
# folder for locks, where the installing user, root, finds it.
exec 9>>/run/lock/kirmes-package-test.lock || fail "cannot open the lock /run/lock/kirmes-package-test.lock"
flock -w 3600 9 || fail "another package test held the lock for an hour"
if dpkg-query -W -f='${Status}' kirmes 2>/dev/null | grep -q 'install ok installed'; then
  echo "SKIP: a kirmes package is installed on this machine already; it is left alone, and this package is not installed"
  echo "$passed passed, 0 failed"
  exit 0
fi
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
# The file counts once the PDF reader can read it whole.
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
