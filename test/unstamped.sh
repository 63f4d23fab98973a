#!/bin/sh
# Usage: unstamped.sh CMAKE CPACK ARCH SOURCE SCRATCH
# Makes the .deb of ARCH, this build's architecture, from a copy of SOURCE's
# tracked files without their git history, where no time stamp can be had:
# with SOURCE_DATE_EPOCH unset, the configure and cpack must each warn that
# the package carries the time of the build, and say what to do; with
# SOURCE_DATE_EPOCH set when it configures, neither may.
set -eu
cmake=$1 cpack=$2 arch=$3 source=$4 scratch=$5

rm -rf "$scratch"
dir=$scratch/det4
mkdir -p "$dir"
git -c safe.directory='*' -C "$source" ls-files -z | tar -C "$source" --null -T - -cf - | tar -C "$dir" -xf -

# Configures with the environment settings given, builds and packs, and
# prints what was said on one line, since CMake wraps its warnings. cpack
# runs without SOURCE_DATE_EPOCH: the time stamp is the configure's.
package() { # SETTING...
	{
		env "$@" "$cmake" -S "$dir" -B "$dir/build" -DBUILD_TESTING=OFF -DDET4_DEB_ARCHES="$arch" &&
			"$cmake" --build "$dir/build" >/dev/null &&
			env -u SOURCE_DATE_EPOCH "$cpack" --config "$dir/build/CPackConfig.cmake" -B "$dir/build/deb"
	} 2>&1 | tr -s ' \n' ' '
}

status=0
says() { # OUTPUT TEXT
	case $1 in
	*"$2"*) echo "says: $2" ;;
	*) echo "does not say: $2"; status=1 ;;
	esac
}

out=$(package -u SOURCE_DATE_EPOCH)
says "$out" "The packages will carry the time of this build"
says "$out" "Build a clone of det4 or set SOURCE_DATE_EPOCH"
says "$out" "This package carries the time of this build"
[ $status = 0 ] || echo "$out"

out=$(package SOURCE_DATE_EPOCH=1700000000)
case $out in
*"the time of this build"*) echo "with SOURCE_DATE_EPOCH, still says: $out"; status=1 ;;
*) echo "with SOURCE_DATE_EPOCH, says nothing of the time of the build" ;;
esac
exit $status
