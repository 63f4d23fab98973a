#!/bin/sh
# Usage: fetch-gtest.sh ARCH...
# Fetches Debian's GoogleTest (libgtest-dev), of the installed
# libgtest-dev's version, for each Debian architecture named, into gtest/ARCH
# in det4's cache (~/.cache/det4, as cache-folder.sh prints it): the unit
# tests cross-built for an architecture link it from there. Nothing on the
# system changes (apt-fetch.sh).
set -eu
here=$(dirname "$0")
folder=$(sh "$here/cache-folder.sh")/gtest
version=$(dpkg-query -W -f='${Version}' libgtest-dev)
missing=
for arch; do
	[ "$(cat "$folder/$arch/version" 2>/dev/null)" = "$version" ] || missing="$missing $arch"
done
if [ -z "$missing" ]; then
	echo "$folder: libgtest-dev $version for $*, fetched already"
	exit 0
fi

packages=
for arch in $missing; do
	rm -rf "${folder:?}/$arch"
	packages="$packages libgtest-dev:$arch=$version"
done
# shellcheck disable=SC2086 # a word for each package
sh "$here/apt-fetch.sh" "$folder" $packages
for arch in $missing; do
	echo "$version" >"$folder/$arch/version"
done
echo "$folder: libgtest-dev $version for $*, fetched"
