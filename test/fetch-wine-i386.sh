#!/bin/sh
# Usage: fetch-wine-i386.sh [FOLDER]
# Fetches the i386 Windows DLLs of Debian's libwine:i386, of the installed
# wine64's version, into FOLDER/i386-windows (FOLDER defaults to wine-i386
# in det4's cache, ~/.cache/det4, as cache-folder.sh prints it). With them
# wine64 runs 32-bit Windows programs in its WoW64 mode. Nothing on the
# system changes (apt-fetch.sh).
set -eu
here=$(dirname "$0")
folder=${1:-$(sh "$here/cache-folder.sh")/wine-i386}
version=$(dpkg-query -W -f='${Version}' wine64)
if [ "$(cat "$folder/version" 2>/dev/null)" = "$version" ]; then
	echo "$folder/i386-windows: libwine:i386 $version, fetched already"
	exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sh "$here/apt-fetch.sh" "$work" "libwine:i386=$version"
rm -rf "$folder"
mkdir -p "$folder"
mv "$work/i386/usr/lib/i386-linux-gnu/wine/i386-windows" "$folder/i386-windows"
echo "$version" >"$folder/version"
echo "$folder/i386-windows: libwine:i386 $version, fetched"
