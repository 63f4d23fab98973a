#!/bin/sh
# Usage: time_stamps.sh unstamped|restamped|unowned CMAKE CPACK ARCH SOURCE SCRATCH
# The time stamp that a .deb of ARCH, this build's architecture, carries,
# built from SOURCE in a folder of its own:
# unstamped: from a copy of SOURCE's tracked files without their history,
#   where no time stamp can be had: with SOURCE_DATE_EPOCH unset, the
#   configure and cpack must each warn that the package carries the time of
#   the build, and say what to do; with SOURCE_DATE_EPOCH set when it
#   configures, neither may.
# restamped: from a clone of SOURCE's commit, built and packed, a later
#   commit is made and cpack runs before the build does; then the build and
#   cpack again; and so for a second commit. Every .deb must carry its
#   commit's time: cpack reads it afresh, and brings the build up to date
#   itself, which configures it again with that time in SOURCE_DATE_EPOCH,
#   after which the build must go on following the commits. All of it with
#   git settings of a user's that change what git's porcelain prints and
#   does (hostile_gitconfig.sh), none of whose programs may run.
# unowned: as root, from a clone of SOURCE's commit that belongs to another
#   user, which git will not read (its ownership check): the configure and
#   cpack must each say so, and the .deb carry the time of the build.
set -eu
mode=$1 cmake=$2 cpack=$3 arch=$4 source=$5 scratch=$6
rm -rf "$scratch"
dir=$scratch/det4

# What the steps say goes to $scratch/said, on one line, since CMake wraps
# its warnings; a step that fails shows all it said. cpack runs without
# SOURCE_DATE_EPOCH: the time stamp is the configure's.
step() { # COMMAND...
	"$@" >"$scratch/step" 2>&1 || { cat "$scratch/step" >&2; exit 1; }
	tr -s ' \n' ' ' <"$scratch/step" >>"$scratch/said"
}
configure() { # SETTING...
	: >"$scratch/said"
	step env "$@" "$cmake" -S "$dir" -B "$dir/build" -DBUILD_TESTING=OFF -DDET4_DEB_ARCHES="$arch"
}
build() {
	step "$cmake" --build "$dir/build"
}
pack() {
	step env -u SOURCE_DATE_EPOCH "$cpack" --config "$dir/build/CPackConfig.cmake" -B "$dir/build/deb"
}
# The time that the .deb's files carry, as seconds since the epoch.
packed_at() {
	files=$(dpkg-deb --fsys-tarfile "$dir"/build/deb/*.deb | tar -tv --full-time | head -n 1 | awk '{print $4 " " $5}')
	date -u -d "$files UTC" +%s
}
fail() { echo "$*" >&2; exit 1; }
# git with none of the user's settings, in the tests' own clone.
own() { GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1 git -c core.attributesFile=/dev/null "$@"; }

case $mode in
unstamped)
	mkdir -p "$dir"
	git -C "$source" ls-files -z | tar -C "$source" --null -T - -cf - | tar -C "$dir" -xf -
	configure -u SOURCE_DATE_EPOCH && build && pack
	for text in "The packages will carry the time of this build" \
		"Build a clone of det4 or set SOURCE_DATE_EPOCH" "This package carries the time of this build"; do
		grep -qF "$text" "$scratch/said" || fail "does not say: $text, but: $(cat "$scratch/said")"
		echo "says: $text"
	done
	configure SOURCE_DATE_EPOCH=1700000000 && build && pack
	! grep -qF "the time of this build" "$scratch/said" ||
		fail "with SOURCE_DATE_EPOCH, still says: $(cat "$scratch/said")"
	echo "with SOURCE_DATE_EPOCH, says nothing of the time of the build"
	;;
restamped)
	sh "$(dirname "$0")/hostile_gitconfig.sh" "$scratch/settings"
	GIT_CONFIG_GLOBAL=$scratch/settings/gitconfig
	export GIT_CONFIG_GLOBAL
	sh "$(dirname "$0")/clone.sh" "$source" "$dir"
	unset SOURCE_DATE_EPOCH # the time stamps come from the commits alone
	configure && build && pack
	first=$(packed_at)
	echo "the clone's commit: its .deb carries $first"
	for days in 1 2; do
		later=$((first + days * 86400))
		# A commit of the same tree, made with git's plumbing, and signed,
		# so that a git log with log.showSignature would run the user's
		# gpg to check it, which nobody may.
		commit=$(printf '%s\n' "tree $(own -C "$dir" rev-parse "HEAD^{tree}")" \
			"parent $(own -C "$dir" rev-parse HEAD)" \
			"author det4 <det4@example.invalid> $later +0000" \
			"committer det4 <det4@example.invalid> $later +0000" \
			"gpgsig -----BEGIN PGP SIGNATURE-----" " " " -----END PGP SIGNATURE-----" \
			"" "$days days later" | own -C "$dir" hash-object -t commit -w --stdin)
		own -C "$dir" update-ref -m "$days days later" HEAD "$commit"
		for then in "before the build" "after the build"; do
			[ "$then" = "before the build" ] || build
			pack
			got=$(packed_at)
			[ "$got" = "$later" ] ||
				fail "a commit $days days later, packed $then: the .deb carries $got, not $later"
			echo "a commit $days days later, packed $then: the .deb carries $got, the commit's time"
		done
	done
	[ ! -e "$scratch/settings/ran" ] || fail "the user's git programs ran: $(cat "$scratch/settings/ran")"
	echo "with the user's git settings, none of the user's git programs ran"
	;;
unowned)
	# None of root's own git settings (a safe.directory that lets git
	# read the tree) nor sudo's user (whose trees git reads for root).
	export GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1
	unset SUDO_UID SOURCE_DATE_EPOCH
	[ "$(id -u)" = 0 ] || fail "only root can give a tree to another user"
	start=$(date +%s)
	sh "$(dirname "$0")/clone.sh" "$source" "$dir"
	chown -R 65534:65534 "$dir"
	configure && build && pack
	refused="from any other build's: git will not read the commit's time in a tree of another user's (detected dubious ownership"
	for text in "The packages will carry the time of this build, not the commit's, and differ $refused" \
		"This package carries the time of this build, not the commit's, and differs $refused"; do
		grep -qF "$text" "$scratch/said" || fail "does not say: $text, but: $(cat "$scratch/said")"
		echo "says: $text"
	done
	got=$(packed_at)
	[ "$got" -ge "$start" ] || fail "the .deb carries $got, not the time of the build, $start or later"
	echo "the .deb carries $got, the time of the build"
	;;
*) fail "usage: time_stamps.sh unstamped|restamped|unowned CMAKE CPACK ARCH SOURCE SCRATCH" ;;
esac
