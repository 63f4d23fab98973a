#!/bin/sh
# Usage: reproducible.sh SOURCE SCRATCH FIRST WORKFLOW...
# Builds det4 a second time, with the given workflows (package, windows),
# from a clone of SOURCE's commit with its uncommitted changes to tracked
# files, in another folder and at another time; and requires the same
# artefacts, byte for byte, as the first build, the build folder FIRST, has
# made: det4 and the .deb of every architecture, det4.exe and its .zip.
set -eu
source=$1 scratch=$2 first=$3
shift 3

rm -rf "$scratch"
dir=$scratch/det4
sh "$(dirname "$0")/clone.sh" "$source" "$dir"
for workflow; do
	(cd "$dir" && cmake --workflow --preset "$workflow") >"$scratch/$workflow.log" 2>&1 ||
		{ cat "$scratch/$workflow.log"; exit 1; }
done

status=0
same() { # FIRST SECOND
	if cmp "$1" "$2"; then
		echo "same: ${1#"$first"/}"
	else
		status=1
	fi
}
for workflow; do
	case $workflow in
	package)
		same "$first/det4" "$dir/build/package/det4"
		for deb in "$dir"/build/package/det4_*.deb; do
			same "$first/package/${deb##*/}" "$deb"
		done
		;;
	windows)
		same "$first/windows-x86/det4.exe" "$dir/build/windows-x86/det4.exe"
		for zip in "$dir"/build/windows-x86/det4-*.zip; do
			same "$first/package/${zip##*/}" "$zip"
		done
		;;
	*) echo "unknown workflow $workflow" >&2; exit 2 ;;
	esac
done
exit $status
