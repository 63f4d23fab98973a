#!/bin/sh
# Usage: apt-fetch.sh FOLDER PACKAGE:ARCH=VERSION...
# Fetches each package named, of that architecture and version, from
# Debian's archive, and unpacks it into FOLDER/ARCH. apt works with a state
# of its own here, so the system's architectures and packages stay as they
# are, and no root is needed; only the packages' download is.
set -eu
folder=$1
shift

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/lists/partial" "$work/cache/archives/partial"
# The architecture in PACKAGE:ARCH=VERSION.
arch_of() {
	arch=${1#*:}
	echo "${arch%%=*}"
}
# apt is told of the packages' architectures, besides this machine's.
arches="-o APT::Architectures::=$(dpkg --print-architecture)"
for package; do
	arches="$arches -o APT::Architectures::=$(arch_of "$package")"
done
apt_get() {
	# shellcheck disable=SC2086 # $arches is a list of options
	apt-get -qq $arches -o Dir::State::Lists="$work/lists" -o Dir::Cache="$work/cache" \
		-o Dir::State::status=/var/lib/dpkg/status -o APT::Sandbox::User="$(id -un)" "$@"
}
apt_get update
(cd "$work" && apt_get download "$@")
for package; do
	arch=$(arch_of "$package")
	mkdir -p "$folder/$arch"
	dpkg-deb -x "$work/${package%%:*}_"*"_$arch.deb" "$folder/$arch"
done
