#!/bin/sh
# Usage: restamped.sh CMAKE CPACK SOURCE SCRATCH
# A build follows the commits: in a clone of SOURCE's commit, with its
# changes to tracked files, built and packed, a later commit is made and
# cpack runs before the build does. cpack brings the build up to date
# itself, which configures it again, with the time stamp of the commit
# before in SOURCE_DATE_EPOCH; the build and cpack that follow must still
# give the .deb the new commit's time.
set -eu
cmake=$1 cpack=$2 source=$3 scratch=$4

git() { command git -c safe.directory='*' -c user.name=det4 -c user.email=det4@example.invalid "$@"; }
rm -rf "$scratch"
dir=$scratch/det4
git clone -q --shared "$source" "$dir"
git -C "$source" diff --binary HEAD | git -C "$dir" apply --allow-empty
# The time stamps come from the commit alone.
unset SOURCE_DATE_EPOCH

# Packs the build; prints the time that the .deb's files carry, as seconds
# since the epoch.
pack() {
	"$cpack" --config "$dir/build/CPackConfig.cmake" -B "$dir/build/deb" >"$scratch/cpack.log" 2>&1 ||
		{ cat "$scratch/cpack.log" >&2; exit 1; }
	files=$(dpkg-deb --fsys-tarfile "$dir"/build/deb/*.deb | tar -tv --full-time | head -n 1 | awk '{print $4 " " $5}')
	date -u -d "$files UTC" +%s
}

"$cmake" -S "$dir" -B "$dir/build" -DBUILD_TESTING=OFF >/dev/null
"$cmake" --build "$dir/build" >/dev/null
first=$(pack)
echo "the clone's commit: its .deb carries $first"

later=$((first + 86400))
GIT_COMMITTER_DATE="@$later +0000" git -C "$dir" commit -q --allow-empty -m "a day later"
pack >/dev/null
"$cmake" --build "$dir/build" >/dev/null
got=$(pack)
if [ "$got" != "$later" ]; then
	echo "a commit a day later, packed before and after the build: the .deb carries $got, not $later" >&2
	exit 1
fi
echo "a commit a day later, packed before and after the build: the .deb carries $got, the commit's time"
