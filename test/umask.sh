#!/bin/sh
# Usage: umask.sh UMASK SOURCE SCRATCH DEB BUILD [CMAKE_OPTION...]
# det4 built by a builder whose umask is UMASK (002, which Debian 13 gives
# a user; 077): from a clone of SOURCE's commit checked out under it, the
# release preset's build (configured with the options given), its .deb and
# its install must be what this run's build BUILD gives under umask 022:
# the .deb DEB byte for byte, and the install's modes, which must be 0755
# for every folder and 0644 or 0755 for every file.
set -eu
mask=$1 source=$2 scratch=$3 deb=$4 build=$5
shift 5
fail() { echo "$*" >&2; exit 1; }

rm -rf "$scratch"
mkdir -p "$scratch"
dir=$scratch/det4
log=$scratch/build.log
# The modes of everything under an install's root, one line each.
modes() { # ROOT
	(cd "$1" && find . -printf '%m %y %p\n' | LC_ALL=C sort -k 3)
}

(umask 022 && cmake --install "$build" --prefix "$scratch/normal/usr" >/dev/null)
modes "$scratch/normal" >"$scratch/normal.modes"
awk '$2 == "d" && $1 != 755 || $2 == "f" && $1 != 644 && $1 != 755' "$scratch/normal.modes" >"$scratch/odd"
[ ! -s "$scratch/odd" ] || fail "under umask 022, the install gives modes other than 0755 folders and 0644 or 0755 files: $(cat "$scratch/odd")"

(
	umask "$mask"
	sh "$(dirname "$0")/clone.sh" "$source" "$dir"
	cd "$dir"
	cmake --preset release "$@" && cmake --build --preset release &&
		cpack --config build/release/CPackConfig.cmake -B "$scratch/deb" &&
		cmake --install build/release --prefix "$scratch/installed/usr"
) >"$log" 2>&1 || { cat "$log"; fail "the build under umask $mask failed"; }
echo "built, packed and installed under umask $mask"

ours=$(find "$scratch/deb" -maxdepth 1 -name '*.deb')
cmp "$deb" "$ours" || fail "under umask $mask, ${ours##*/} differs from this build's"
echo "${ours##*/}: the same bytes as this build's under umask 022"
modes "$scratch/installed" >"$scratch/installed.modes"
diff "$scratch/normal.modes" "$scratch/installed.modes" || fail "under umask $mask, the install gives other modes"
echo "the install: the same modes as under umask 022, folders 0755, files 0644 or 0755"
