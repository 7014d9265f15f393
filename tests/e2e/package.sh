#!/usr/bin/env bash
# The Debian package as a visitor's machine gets it, made twice from the
# committed files (git archive), as two packagers would make it: at other paths
# of other names and depths, as other users, in other locales and time zones,
# under other umasks, from files of other times, at other times (faketime).
# Each is a Release build in a fresh folder with Debian's build flags alone,
# packaged by CPack; both packages and both debug packages must give the same
# bytes, and diffoscope names any difference. Then the package is checked as
# Debian checks it: the modes of its files, the hardening of its program and
# module, no notes of the compiler in them, the debug symbols in kirmes-dbgsym
# giving a backtrace with names, the manual pages rendering without a warning,
# the dependencies, the desktop's validators and lintian. All that runs as any
# user. Last, as root or through sudo without a password only, the package is
# installed with apt-get, the installed program started from its desktop entry
# on a virtual X display of its own and made to print, and the package removed
# again; without either that part is skipped and the test ends skipped (exit
# status 77), as it does when the second build could not run as another user.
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
    "${as_root[@]}" env PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq --purge -o DPkg::Lock::Timeout=120 kirmes \
      >"$work/remove.log" 2>&1 || { echo "FAIL: removing the package" >&2; cat "$work/remove.log" >&2; }
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
passed=0
ok() { echo "ok - $*"; passed=$((passed + 1)); }

# The sources as a packager gets them: the committed files alone (git archive
# of HEAD, which gives every file the commit's time); without git, the files of
# the folder but the build folders.
sources=$work/sources.tar
if git -C "$source_folder" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  commit=$(git -C "$source_folder" rev-parse HEAD) || fail "git names no commit in $source_folder"
  git -C "$source_folder" archive --format=tar HEAD >"$sources" || fail "git archive cannot pack $commit"
  origin="the committed files of $commit (git archive)"
  [ -z "$(git -C "$source_folder" status --porcelain --untracked-files=no)" ] \
    || echo "note: changes not committed in $source_folder are not built; the package is HEAD's"
else
  tar -C "$source_folder" --exclude='./build*' -cf "$sources" . || fail "cannot pack the sources of $source_folder"
  origin="the files of $source_folder (no git)"
fi
echo "sources: $origin"

# Two Release builds of those sources with Debian's build flags alone, each
# packaged by CPack, which vary all that reproducible-builds varies between two
# packagers (one each side of the "vs" below). Each is compiled anew, without a
# compiler cache: what differs between two compilations must show.
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH) || fail "dpkg-architecture does not name the architecture"
one=$work/one/src
one_build=$work/one/build
# Another name at another depth, the build folder inside it as debhelper makes it.
two=$work/two/deeper/path/for/kirmes-src2
two_build=$two/obj-$multiarch
mkdir -p "$one" "$two" "$work/one/home" "$work/two/home"
tar -C "$one" -xf "$sources" || fail "cannot unpack the sources to $one"
tar -C "$two" -xf "$sources" || fail "cannot unpack the sources to $two"
find "$two" -exec touch -h -d "2001-02-03 04:05:06 UTC" {} + || fail "cannot set the times of $two"

# Another user: as root an id that no user, group or subordinate range has (the
# second tree is handed to it); otherwise another id in a user namespace of its
# own. Where neither can be made, the second build runs as this user and the
# test ends skipped once everything else is checked.
user_skip=""
as_other=()
if [ "$(id -u)" -eq 0 ]; then
  other_id=$(awk -F: 'FILENAME ~ /sub/ { end = $2 + $3; if (end > top) top = end; next }
    $3 < 4294967294 && $3 + 1 > top { top = $3 + 1 } END { print (top < 1000000 ? 1000000 : top) }' \
    /etc/passwd /etc/group /etc/subuid /etc/subgid 2>/dev/null) || fail "cannot find an id no one has"
  chmod 711 "$work" "$work/two" && chown -R "$other_id:$other_id" "$work/two" || fail "cannot hand $work/two to id $other_id"
  as_other=(setpriv --reuid="$other_id" --regid="$other_id" --clear-groups --inh-caps=-all)
else
  other_id=$(($(id -u) + 1))
  if unshare --user --map-user="$other_id" --map-group="$other_id" true 2>"$work/unshare.log"; then
    as_other=(unshare --user --map-user="$other_id" --map-group="$other_id")
  else
    user_skip="the second build could not run as another user: this kernel lets $(id -un) make no user namespace ($(head -1 "$work/unshare.log"))"
    other_id=$(id -u)
  fi
fi
command -v faketime >/dev/null || fail "faketime is missing (package faketime; tools/install-deps test)"
zone=Pacific/Kiritimati
[ -f "/usr/share/zoneinfo/$zone" ] || zone="<+14>-14"
locale -a 2>/dev/null | grep -qx de_DE.utf8 || fail "the German locale de_DE.UTF-8 is not generated; run tools/install-deps test"

# Runs in the build's own environment: configures, builds and packages, and
# says when and as whom it ran.
cat >"$work/build-package" <<'SCRIPT'
set -e
umask "$1"
echo "as $(id -u) at $(date -u '+%F %T UTC'), umask $(umask), TZ=$TZ, LANG=$LANG"
cmake -S "$2" -B "$3" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build "$3" -j2
cpack -G DEB --config "$3/CPackConfig.cmake" -B "$4"
SCRIPT
chmod 644 "$work/build-package"
build_package() { # name umask source build package-folder home locale zone wrapper...
  local name=$1 mask=$2 src=$3 tree=$4 packages=$5 home=$6 language=$7 tz=$8
  shift 8
  env -u CMAKE_C_COMPILER_LAUNCHER -u CMAKE_CXX_COMPILER_LAUNCHER -u CCACHE_DIR -u CCACHE_BASEDIR \
    -u LANGUAGE -u LC_MESSAGES HOME="$home" USER="kirmes-$name" LOGNAME="kirmes-$name" \
    LANG="$language" LC_ALL="$language" TZ="$tz" \
    "$@" bash "$work/build-package" "$mask" "$src" "$tree" "$packages" >"$work/$name.log" 2>&1 \
    || { tail -30 "$work/$name.log" >&2; fail "the $name Release build could not be made (log above)"; }
  grep -q -- '-D_FORTIFY_SOURCE=' "$tree/CMakeCache.txt" "$tree/compile_commands.json" 2>/dev/null \
    || fail "the $name Release build does not take Debian's build flags"
  # Debian's flags alone: neither CMake's own Release flags after them nor the
  # test command's -Werror.
  if grep -Eq -- ' -O3 | -DNDEBUG | -Werror=deprecated' "$tree/compile_commands.json"; then
    grep -Eo -- ' -O[0-9s] | -DNDEBUG | -Werror=deprecated[^ ]*' "$tree/compile_commands.json" | sort | uniq -c >&2
    fail "the $name Release build adds flags to Debian's (-O3, -DNDEBUG or the test command's -Werror)"
  fi
}
build_package one 022 "$one" "$one_build" "$work/one/package" "$work/one/home" C.UTF-8 UTC
build_package two 077 "$two" "$two_build" "$work/two/package" "$work/two/home" de_DE.UTF-8 "$zone" \
  "${as_other[@]}" faketime -f +397d
deb=$(ls "$work"/one/package/kirmes_*.deb) || fail "cpack made no kirmes_*.deb"
ddeb=$(ls "$work"/one/package/kirmes-dbgsym_*.ddeb) || fail "cpack made no kirmes-dbgsym_*.ddeb"
ok "two Release builds made $(basename "$deb") and $(basename "$ddeb")"

# The same sources, two packagers: the same bytes. Where they differ,
# diffoscope names the difference (without it, the members and files that
# differ are named).
explain_difference() { # file-one file-two
  if command -v diffoscope >/dev/null; then
    diffoscope --no-progress --text "$work/diffoscope.txt" "$1" "$2" >/dev/null 2>&1 || true
    head -n 400 "$work/diffoscope.txt" >&2
    return 0
  fi
  local a=$work/diff/a b=$work/diff/b
  mkdir -p "$a" "$b"
  dpkg-deb -c "$1" >"$work/diff/a.list"
  dpkg-deb -c "$2" >"$work/diff/b.list"
  diff "$work/diff/a.list" "$work/diff/b.list" >&2 || true
  dpkg-deb -R "$1" "$a" && dpkg-deb -R "$2" "$b"
  diff -r "$a" "$b" >&2 || true
}
for made in "$deb" "$ddeb"; do
  twin=$work/two/package/$(basename "$made")
  [ -f "$twin" ] || fail "the second build made no $(basename "$made")"
  cmp "$made" "$twin" >&2 || { explain_difference "$made" "$twin"; fail "$(basename "$made") differs between the two builds"; }
done
said() { sed -n "s/^as \([0-9]*\) at \(.*\), umask \([0-7]*\), TZ=.*/\\$2/p" "$work/$1.log" | head -1; }
echo "varied, first build vs second:"
echo "  build path:  ${one#"$work"/} (build ${one_build#"$work"/}) vs ${two#"$work"/} (build ${two_build#"$work"/})"
echo "  user:        id $(said one 1) vs id $(said two 1)"
echo "  locale:      C.UTF-8 vs de_DE.UTF-8"
echo "  time zone:   UTC vs $zone"
echo "  umask:       $(said one 3) vs $(said two 3)"
echo "  file times:  the commit's vs 2001-02-03 04:05:06 UTC"
echo "  build time:  $(said one 2) vs $(said two 2) (faketime)"
[ "$(said one 1)" != "$(said two 1)" ] || [ -n "$user_skip" ] || fail "the second build did not run as another user"
[ "$(said two 3)" = 0077 ] || fail "the second build did not run under umask 077"
[ "$(said one 2 | cut -c1-10)" != "$(said two 2 | cut -c1-10)" ] || fail "faketime did not move the second build's time"
epoch=$(dpkg-parsechangelog -l "$one/desktop/changelog" -S Timestamp) || fail "the changelog has no date"
dpkg-deb --fsys-tarfile "$deb" | tar -tv --full-time -f - >"$work/members" || fail "the package's files cannot be listed"
newest=$(awk '{print $4" "$5}' "$work/members" | sort | tail -1)
[ "$(date -u -d "$newest" +%s)" -le "$epoch" ] || fail "a file of the package is newer ($newest) than the changelog's date"
ok "the two builds give the same package and debug package, byte for byte; no file is newer than the changelog"

# Debian's modes whatever the umask (the second build's was 077): folders and
# programs 0755, every other file 0644, all root's.
for package in "$deb" "$ddeb"; do
  bad=$(dpkg-deb --fsys-tarfile "$package" | tar -tv -f - \
    | awk '$2 != "root/root" || ($1 ~ /^d/ && $1 != "drwxr-xr-x") || ($1 ~ /^-/ && $1 != "-rw-r--r--" && $1 != "-rwxr-xr-x")')
  [ -z "$bad" ] || { echo "$bad" >&2; fail "$(basename "$package") has files or folders with modes Debian does not give them (above)"; }
done
bad=$(dpkg-deb --fsys-tarfile "$deb" | tar -tv -f - | awk '$1 ~ /^-rwx/ && $6 !~ /^\.\/usr\/bin\/|\.so$/')
[ -z "$bad" ] || { echo "$bad" >&2; fail "data files of the package are executable (above)"; }
ok "every folder and program of both packages is 0755, every other file 0644, all root's"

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
desktop-file-validate "$entry" >"$work/desktop-file-validate.log" 2>&1 \
  || { cat "$work/desktop-file-validate.log" >&2; fail "desktop-file-validate rejects $id.desktop"; }
[ ! -s "$work/desktop-file-validate.log" ] \
  || { cat "$work/desktop-file-validate.log" >&2; fail "desktop-file-validate has notes on $id.desktop"; }
# The pedantic validator may note only what we chose: the capital of the
# German noun in the program's id (de.kirmes_tinkeln.Kirmes), the homepage's
# address as the program opens it (http, a site of 2005), and, before
# AppStream 1.0 (Debian 12), the developer tag it does not know yet.
metainfo=$work/root/usr/share/metainfo/$id.metainfo.xml
LC_ALL=C.UTF-8 appstreamcli validate --pedantic --no-net "$metainfo" >"$work/appstream.log" 2>&1 \
  || { cat "$work/appstream.log" >&2; fail "appstreamcli rejects $id.metainfo.xml"; }
cat "$work/appstream.log"
allowed='^[IP]: [^ ]+ (cid-contains-uppercase-letter '"$id"'|url-not-secure http://[^ ]+|unknown-tag developer)$'
if [ "$(appstreamcli --version | sed -n 's/^AppStream version: \([0-9]*\)\..*/\1/p')" -ge 1 ]; then
  allowed='^[IP]: [^ ]+ (cid-contains-uppercase-letter '"$id"'|url-not-secure http://[^ ]+)$'
fi
notes=$(grep -E '^[EWIP]: ' "$work/appstream.log" | sed -E 's/^([EWIP]): [^:]+:[^ ]* /\1: x /' | grep -Ev "$allowed" || true)
[ -z "$notes" ] || fail "appstreamcli validate --pedantic notes more than the program's id and homepage: $notes"
changelog_date=$(LC_ALL=C date -u -d "$(dpkg-parsechangelog -l "$one/desktop/changelog" -S Date | awk '{ print $2, $3, $4 }')" +%F) \
  || fail "the changelog's date cannot be read"
grep -q "<release version=\"$(dpkg-deb -f "$deb" Version)\" date=\"$changelog_date\"/>" "$metainfo" \
  || fail "the metainfo's release is not the changelog's ($(dpkg-deb -f "$deb" Version) of $changelog_date): $(grep '<release ' "$metainfo")"
for element in '<developer id="[^"]+">' '<name>[^<]+</name>' '<control>pointing</control>' '<control>keyboard</control>' \
  '<display_length compare="ge">[0-9]+</display_length>'; do
  grep -Eq "$element" "$metainfo" || fail "the metainfo has no $element"
done
icon=$(sed -n 's/^Icon=//p' "$entry")
for size in 16 22 24 32 48 64 128 256; do
  png="$work/root/usr/share/icons/hicolor/${size}x$size/apps/$icon.png"
  [ "$(identify -format '%wx%h' "$png" 2>/dev/null)" = "${size}x$size" ] || fail "no ${size}x$size icon $icon.png"
done
svg="$work/root/usr/share/icons/hicolor/scalable/apps/$icon.svg"
grep -q '<svg' "$svg" 2>/dev/null || fail "no scalable icon $icon.svg"
grep -q '^Name=' "$entry" && grep -q '^Comment=' "$entry" || fail "the entry has no name or comment"
ok "$id.desktop and its metainfo pass the validators; the metainfo dates the release as the changelog, names the developer, the input and the screen; the icon $icon is in hicolor at 16 to 256 pixels and as SVG"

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
# lintian wants no root: as root it runs as the id of the second build, which
# no user has, on a copy of the packages that every user can read.
lint=(lintian --fail-on error,warning --display-info)
mkdir -m 755 "$work/lint"
install -m 644 "$deb" "$ddeb" "$work/lint/"
if [ "$(id -u)" -eq 0 ]; then
  chmod 711 "$work"
  mkdir -m 700 "$work/lint/home" && chown "$other_id:$other_id" "$work/lint/home"
  lint=("${as_other[@]}" env HOME="$work/lint/home" TMPDIR="$work/lint/home" "${lint[@]}")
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
# either this last part is skipped, and the test ends skipped (CTest's skip
# code), everything before checked.
skip() {
  echo "SKIP: $*"
  [ -z "$user_skip" ] || [ "$user_skip" = "$*" ] || echo "SKIP: $user_skip"
  echo "$passed passed, 0 failed"
  exit 77
}
if [ "$(id -u)" -ne 0 ]; then
  sudo -n true 2>/dev/null || skip "installing and removing the package need root or sudo without a password; everything before was checked"
  as_root=(sudo -n)
fi
# One installing package test of this user at a time: another one's removal
# would pull the package from under this one. The lock lies where only this
# user can make it: root's in /run, another user's in the folder of its
# session (XDG_RUNTIME_DIR) or its home.
if [ "$(id -u)" -eq 0 ]; then
  lock_folder=/run
elif [ -n "${XDG_RUNTIME_DIR:-}" ] && [ -d "$XDG_RUNTIME_DIR" ] && [ -O "$XDG_RUNTIME_DIR" ] \
  && [ "$(stat -c %a "$XDG_RUNTIME_DIR")" = 700 ]; then
  lock_folder=$XDG_RUNTIME_DIR
else
  lock_folder=$HOME
fi
lock=$lock_folder/kirmes-package-test.lock
exec 9>>"$lock" || fail "cannot open the lock $lock"
flock -w 3600 9 || fail "another package test held the lock $lock for an hour"
if dpkg-query -W -f='${Status}' kirmes 2>/dev/null | grep -q 'install ok installed'; then
  skip "a kirmes package is installed on this machine already; it is left alone, and this package is not installed"
fi
"${as_root[@]}" env PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=120 "$deb" \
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
[ -z "$user_skip" ] || skip "$user_skip"
echo "$passed passed, 0 failed"
