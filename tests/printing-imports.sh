#!/bin/sh
# The printing module calls nothing in libcups that may open a connection of
# its own, reconnect with a wait of its own, sleep between tries, enumerate the
# destinations or ask for a password on the terminal: its imported symbols
# are read and each such function named is a failure.
#
# usage: printing-imports.sh MODULE
set -u
module=${1:?usage: printing-imports.sh MODULE}

imports=$(nm -D --undefined-only "$module" | awk '{ print $NF }' | sed 's/@.*//') || {
    echo "printing-imports: nm could not read $module"
    exit 1
}
# The reading works: the module's own requests are there to see.
for needed in ippNewRequest httpPost httpUpdate ippRead; do
    printf '%s\n' "$imports" | grep -qx "$needed" || {
        echo "printing-imports: $module does not import $needed; the list of imports is not what this test expects"
        exit 1
    }
done

forbidden='^(cupsGetNamedDest|cupsGetDests[0-9]*|cupsEnumDests|cupsEnumDestsBlock|cupsConnectDest|cupsConnectDestBlock|cupsGetDest[A-Za-z0-9]*|cupsCopyDest[A-Za-z0-9]*|cupsCheckDestSupported|cupsDo[A-Za-z]*Request|cupsSendRequest|cupsGetResponse|cupsWriteRequestData|cupsCreateJob|cupsCreateDestJob|cupsStartDocument|cupsStartDestDocument|cupsFinishDocument|cupsFinishDestDocument|cupsCloseDestJob|cupsCancelJob[0-9]*|cupsCancelDestJob|cupsPrintFile[0-9s]*|cupsGetDefault[0-9]*|cupsGetPrinters|cupsGetClasses|cupsGetJobs[0-9]*|cupsGetPPD[0-9]*|cupsGetFd|cupsGetFile|cupsPutFd|cupsPutFile|cupsDoAuthentication|cupsGetPassword[0-9]*|cupsSetPasswordCB|httpConnect|httpConnectEncrypt|httpConnectURI|httpConnectAgain|httpReconnect|httpEncryption|httpFlush)$'
found=$(printf '%s\n' "$imports" | grep -E "$forbidden")
if [ -n "$found" ]; then
    echo "printing-imports: $module calls libcups functions whose waits it cannot bound:"
    printf '  %s\n' $found
    exit 1
fi
exit 0
