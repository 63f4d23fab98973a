#!/bin/sh
# Usage: fresh-debian.sh [RELEASE [CMAKE_OPTION...]]
# Runs the README's test command, ./quickstart.sh test with the options
# given, on a fresh minimal Debian RELEASE (trixie, Debian 13, by default),
# as a newcomer there runs it: in a root that debootstrap makes from
# Debian's archive, in a clone of this commit with its changes to tracked
# files, as a user with sudo whose umask is 002, as Debian 13 gives users.
# Run as root; installs debootstrap where it is missing. The root is made
# in a temporary folder, which goes, its mounts first, however this ends;
# the packages fetched into it are kept in det4's cache, in
# debian-RELEASE/, so that the next run fetches only what is new. The exit
# status is the test command's.
set -eu
release=${1:-trixie}
[ $# -eq 0 ] || shift
here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/.." && pwd)
if [ "$(id -u)" != 0 ]; then
	echo "fresh-debian.sh: run this as root: debootstrap and chroot need it" >&2
	exit 1
fi
if ! command -v debootstrap >/dev/null; then
	echo "fresh-debian.sh: installing debootstrap"
	DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap </dev/null
fi
cache=$(sh "$here/cache-folder.sh")/debian-$release
mkdir -p "$cache/debootstrap" "$cache/archives"

work=$(mktemp -d "${TMPDIR:-/var/tmp}/det4-$release.XXXXXX")
root=$work/root
user=newcomer
mounts='proc dev dev/pts var/cache/apt/archives'
# Ends what still runs in the root (a wine server, say), unmounts what was
# mounted into it, the last first, and removes it; where a mount stays,
# the folder stays too, and this says so.
# shellcheck disable=SC2317 # run by the trap
clean() {
	for process in /proc/[0-9]*; do
		[ "$(readlink "$process/root" 2>/dev/null)" != "$root" ] || kill -KILL "${process#/proc/}" 2>/dev/null || true
	done
	# shellcheck disable=SC2086 # a word for each mount
	for mount in $(printf '%s\n' $mounts | sed -n '1!G; h; $p'); do
		! mountpoint -q "$root/$mount" || umount "$root/$mount" || umount -l "$root/$mount" || true
	done
	if grep -qF " $root/" /proc/self/mounts; then
		echo "fresh-debian.sh: $work is left: something is still mounted in it" >&2
		return
	fi
	rm -rf "$work"
}
trap clean EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

echo "fresh-debian.sh: making a minimal Debian $release in $root"
debootstrap --variant=minbase --cache-dir="$cache/debootstrap" "$release" "$root" http://deb.debian.org/debian >"$work/debootstrap.log" 2>&1 ||
	{ tail -n 20 "$work/debootstrap.log" >&2; exit 1; }
cat "$root/etc/debian_version"
# Each bind made private, so that what is mounted under it stays in the root
# where the host's mounts are shared.
mkdir -p "$root/var/cache/apt/archives"
for mount in $mounts; do
	case $mount in
	var/cache/apt/archives) from=$cache/archives ;;
	*) from=/$mount ;;
	esac
	mount --bind "$from" "$root/$mount"
	mount --make-private "$root/$mount"
done
# As an installed system has it, so that sudo finds this machine's name.
echo "127.0.1.1 $(uname -n)" >>"$root/etc/hosts"

# The newcomer: a user with sudo, which the root has yet to install.
chroot "$root" sh -c "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq sudo >/dev/null" </dev/null
chroot "$root" useradd -m -s /bin/bash "$user"
echo "$user ALL=(ALL) NOPASSWD:ALL" >"$root/etc/sudoers.d/$user"
chmod 440 "$root/etc/sudoers.d/$user"

# This commit, with its changes to tracked files.
git() { command git -c safe.directory='*' "$@"; }
clone=$root/home/$user/det4
git clone -q --no-checkout "$source" "$clone"
git -C "$clone" checkout -q --detach "$(git -C "$source" rev-parse HEAD)"
git -C "$source" diff --binary HEAD | git -C "$clone" apply --allow-empty
chroot "$root" chown -R "$user:" "/home/$user/det4"

quote() { printf "'%s' " "$(printf '%s' "$1" | sed "s/'/'\\\\''/g")"; }
command="umask 002; cd det4 && env"
for job in CMAKE_BUILD_PARALLEL_LEVEL CTEST_PARALLEL_LEVEL; do
	eval "value=\${$job:-}"
	[ -z "$value" ] || command="$command $job=$value"
done
command="$command ./quickstart.sh test"
for option; do command="$command $(quote "$option")"; done
echo "fresh-debian.sh: as $user, umask 002: ./quickstart.sh test $*"
status=0
chroot "$root" su - "$user" -c "$command" </dev/null || status=$?
exit "$status"
