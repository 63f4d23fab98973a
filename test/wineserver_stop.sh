#!/bin/sh
# Usage: wineserver_stop.sh WINESERVER PREFIX [--wait]
# Stops the wine server of PREFIX (with --wait, waits until it has quit by
# itself), and removes the folder that held its socket, which it would
# leave behind: Debian's wine makes it in TMPDIR (or /tmp), under the name
# that it keeps in PREFIX/wineserver.
set -u
WINEPREFIX=$2 "$1" "${3:---kill}"
status=$?
name=$(cat "$2/wineserver" 2>/dev/null) || exit $status
case $name in
*/*) ;;
wine-*) rm -rf "${TMPDIR:-/tmp}/$name" ;;
esac
exit $status
