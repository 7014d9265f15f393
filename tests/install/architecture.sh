#!/usr/bin/env bash
# The install paths follow the architecture CMake names, never one written into
# the sources: the project configured as for another architecture than this
# machine's (arm64, as on a Raspberry Pi; on an arm64 machine amd64) puts its
# printing module under lib/<that architecture>/kirmes, the program looks for it
# there, and nothing installed names this machine's architecture. Read from the install manifest of an install to a folder of its
# own; only the module is built.
#   architecture.sh <source folder>
set -eEuo pipefail
shopt -s inherit_errexit
trap 'echo "FAIL: line $LINENO: '\''$BASH_COMMAND'\'' ended with status $?" >&2' ERR
source_folder=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
checked=0
ok() { checked=$((checked + 1)); echo "ok - $*"; }

here=$(gcc -print-multiarch) || fail "the compiler names no architecture"
[ -n "$here" ] || fail "the compiler names no architecture (gcc -print-multiarch says nothing)"
other=aarch64-linux-gnu
[ "$here" != "$other" ] || other=x86_64-linux-gnu
echo "this machine: $here; configured as for: $other"
# CMake learns the architecture from the compiler right after project(); the
# file read there names the other one. The libraries this machine has are found
# through their folder, as the compiler names it for this machine.
echo "set(CMAKE_LIBRARY_ARCHITECTURE $other)" >"$work/architecture.cmake"
libraries=$(qtpaths6 --query QT_INSTALL_LIBS) || fail "qtpaths6 does not name Qt's library folder"
cmake -S "$source_folder" -B "$work/build" -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_PROJECT_Kirmes_INCLUDE="$work/architecture.cmake" \
  -DCMAKE_PREFIX_PATH="$libraries/cmake" -DCMAKE_LIBRARY_PATH="$libraries" >"$work/configure.log" 2>&1 \
  || { tail -30 "$work/configure.log" >&2; fail "the project does not configure for $other"; }
grep -q "^CMAKE_INSTALL_LIBDIR:PATH=lib/$other\$" "$work/build/CMakeCache.txt" \
  || fail "the library folder is not lib/$other: $(grep '^CMAKE_INSTALL_LIBDIR' "$work/build/CMakeCache.txt")"
ok "configured for $other, the library folder is lib/$other"

cmake --build "$work/build" --target kirmes_printing_module -j2 >"$work/build.log" 2>&1 \
  || { tail -30 "$work/build.log" >&2; fail "the printing module does not build"; }
DESTDIR="$work/root" cmake --install "$work/build" --component printing >"$work/install.log" 2>&1 \
  || { cat "$work/install.log" >&2; fail "the printing module does not install"; }
manifest=$work/build/install_manifest_printing.txt
[ -f "$manifest" ] || fail "the install wrote no manifest"
echo "$(cat "$manifest")"
[ "$(cat "$manifest")" = "/usr/lib/$other/kirmes/kirmes-printing.so" ] \
  || fail "the manifest does not hold the module in /usr/lib/$other/kirmes alone"
[ -f "$work/root/usr/lib/$other/kirmes/kirmes-printing.so" ] || fail "the module is not where the manifest says"
ok "the manifest puts the module in /usr/lib/$other/kirmes/kirmes-printing.so"

# The program finds the module from its own folder (bin) by this relative path.
grep -q "KIRMES_PRINTING_FROM_PROGRAM=[^ ]*\.\./lib/$other/kirmes" "$work/build/compile_commands.json" \
  || fail "the program does not look for the module in ../lib/$other/kirmes"
if grep -rq -- "$here" "$work/build/cmake_install.cmake" "$work/build"/*/cmake_install.cmake "$manifest"; then
  fail "the install rules name this machine's architecture $here: $(grep -rl -- "$here" "$work/build" --include=cmake_install.cmake)"
fi
ok "the program looks for it in ../lib/$other/kirmes; no install rule names $here"
echo "$checked passed, 0 failed"
