#!/bin/sh
# The printing module calls exactly the libcups functions its header comment
# lists (PrintSystem.cpp: the names at the start of each row of its table), no
# other: a function of libcups that may open a connection of its own, reconnect
# with a wait of its own, sleep between tries, enumerate the destinations or
# ask for a password on the terminal cannot come in unseen. The module's
# imports are read with nm, and so are the exports of the libcups the module is
# linked to; every import that libcups exports must be on the list, and every
# name on the list must be imported (a list that names more is stale).
#
# usage: printing-imports.sh MODULE SOURCE
set -u
export LC_ALL=C
module=${1:?usage: printing-imports.sh MODULE SOURCE}
source=${2:?usage: printing-imports.sh MODULE SOURCE}
work=$(mktemp -d) || { echo "printing-imports: no temporary folder"; exit 1; }
trap 'rm -rf "$work"' EXIT

nm -D --undefined-only "$module" >"$work/nm" || {
    echo "printing-imports: nm could not read $module"
    exit 1
}
awk '{ print $NF }' "$work/nm" | sed 's/@.*//' | sort -u >"$work/imports"
library=$(ldd "$module" | awk '$1 ~ /^libcups\.so/ { print $3 }')
if [ -z "$library" ] || [ ! -r "$library" ]; then
    echo "printing-imports: ldd finds no libcups for $module:"
    ldd "$module"
    exit 1
fi
nm -D --defined-only "$library" | awk '$2 ~ /^[TtWi]$/ { print $3 }' | sed 's/@.*//' | sort -u >"$work/exports"
[ -s "$work/exports" ] || { echo "printing-imports: nm read no functions from $library"; exit 1; }
# The header comment is the lines that begin with // up to the first that does
# not; a row of its table begins with three blanks and a name, and its names
# end where two blanks begin the row's explanation.
awk '!/^\/\// { exit } /^\/\/   [A-Za-z_]/ { print substr($0, 6) }' "$source" \
    | sed 's/  .*//' | tr ',' '\n' | tr -d ' ' | grep -v '^$' | sort -u >"$work/listed"
[ -s "$work/listed" ] || { echo "printing-imports: the header comment of $source lists no functions"; exit 1; }
comm -12 "$work/imports" "$work/exports" >"$work/called"
# The reading works: the module's own requests are there to see.
for needed in ippNewRequest httpPost httpUpdate ippRead; do
    grep -qx "$needed" "$work/called" || {
        echo "printing-imports: $needed is not among the libcups functions $module calls; the reading does not work"
        exit 1
    }
done
status=0
unlisted=$(comm -23 "$work/called" "$work/listed")
if [ -n "$unlisted" ]; then
    echo "printing-imports: $module calls libcups functions that the header comment of $source does not list:"
    printf '  %s\n' $unlisted
    status=1
fi
unused=$(comm -13 "$work/called" "$work/listed")
if [ -n "$unused" ]; then
    echo "printing-imports: the header comment of $source lists functions that $module does not call from libcups:"
    printf '  %s\n' $unused
    status=1
fi
exit $status
