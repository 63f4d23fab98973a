#!/bin/sh
# Usage: ./quickstart.sh run
#        ./quickstart.sh test [CMAKE_OPTION...]
#        ./quickstart.sh packages
#        ./quickstart.sh install PURPOSE...
# On Debian 12 or 13, as root or as a user with sudo. `run` installs what building
# det4 needs, builds it and starts it at the terminal; `test` installs what
# every test needs, fetches what they need beside, and runs every test,
# configured with the options given (-DDET4_REQUIRE_SUITES=ON, say) for this
# run alone. Both can be run again: they install only what is missing, and
# say so where nothing is. Where apt is busy, they wait for it, and say so.
# What is fetched goes into the cache of the user who runs this, where that
# user's tests look for it. Under sudo, in a folder that belongs to the user
# who ran sudo, everything but apt runs as that user, so that the build and
# the cache stay theirs. `packages` prints the install line of each purpose,
# to paste as root; `install` installs what the purposes named need
# (fuzzing, benchmark...). The builds run CMAKE_BUILD_PARALLEL_LEVEL jobs at
# a time and the tests CTEST_PARALLEL_LEVEL, where these are set, and
# otherwise as many as this machine's processors and three times as many.
set -eu
cd "$(dirname "$0")"

# A build job for each processor, and three tests to a processor (most of
# them wait on a terminal or a child), unless these say otherwise.
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
export CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$((3 * $(nproc)))}"

arch=$(dpkg --print-architecture)
# The other Debian architectures that det4 is built and tested for.
others=$(for other in amd64 arm64 armhf i386; do [ "$other" = "$arch" ] || echo "$other"; done)

# The packages of each purpose, for this machine's architecture.
packages() { # PURPOSE
	case $1 in
	build) echo cmake g++ make git ;;
	tests) echo libgtest-dev locales ninja-build zsh ;;
	architectures)
		printf qemu-user
		# shellcheck disable=SC2086 # a word for each architecture
		printf ' crossbuild-essential-%s' $others
		echo
		;;
	windows) echo g++-mingw-w64-i686 wine wine64 ;;
	machine) echo qemu-system-x86 ;;
	packages) echo lintian man-db mandoc ;;
	fuzzing) echo clang libclang-rt-dev ;;
	benchmark) echo valgrind hyperfine time python3-numpy python3-sympy ;;
	esac
}

# Whether the Windows suite can run here: the tests run the 32-bit det4.exe
# with wine64, in its WoW64 mode, on amd64.
windows() {
	[ "$arch" = amd64 ]
}

# Under sudo, by the user whose folder this is, everything but apt runs as
# that user, with their home, so that the build folders and the cache stay
# theirs, and a run without sudo later can use them.
user=
if [ "$(id -u)" = 0 ] && [ "${SUDO_UID:-0}" != 0 ] && [ "$(stat -c %u .)" = "$SUDO_UID" ]; then
	user=$(getent passwd "$SUDO_UID" | cut -d: -f1)
	home=$(getent passwd "$SUDO_UID" | cut -d: -f6)
fi
as_user() { # [exec] COMMAND...: exec replaces this script with the command
	replace=
	if [ "$1" = exec ]; then
		replace='exec'
		shift
	fi
	if [ -n "$user" ]; then
		set -- setpriv --reuid="$SUDO_UID" --regid="$SUDO_GID" --init-groups \
			env HOME="$home" USER="$user" LOGNAME="$user" "$@"
	fi
	$replace "$@"
}

# Stops, saying what to do, where build/ or the build folder FOLDER in it
# holds files of another user's, which the build cannot write: root's,
# say, from a run under sudo by hand or by an earlier quickstart.sh.
check_owner() { # FOLDER
	builder=$(as_user id -un)
	[ "$builder" != root ] && [ -e build ] || return 0
	foreign=$(find build -maxdepth 0 ! -user "$builder")
	if [ -z "$foreign" ] && [ -e "$1" ]; then
		foreign=$(find "$1" ! -user "$builder" -print -quit)
	fi
	if [ -n "$foreign" ]; then
		echo "quickstart: $builder cannot build in $1: $foreign is $(stat -c %U "$foreign")'s (from a run under sudo?); make build/ yours with 'sudo chown -R $builder: build' and run this again" >&2
		exit 1
	fi
}

as_root() {
	if [ "$(id -u)" = 0 ]; then
		"$@"
	elif command -v sudo >/dev/null; then
		sudo "$@"
	else
		echo "quickstart: run this as root, or install sudo" >&2
		exit 1
	fi
}

# apt-get as root, reading nothing from standard input, which the program
# started after belongs to. Where another apt holds apt's or dpkg's locks
# (Debian's daily updates, just after boot, or apt in another terminal),
# it waits until they are free, saying so: apt-get waits for none of them
# by itself, and for dpkg's only with DPkg::Lock::Timeout, silently.
apt_get() { # ARG...
	busy=
	# apt's own messages come out after it, its errors kept to tell a
	# busy lock from a failure, in the C locale's words, which this reads.
	while ! errors=$(as_root env LC_ALL=C DEBIAN_FRONTEND=noninteractive apt-get "$@" </dev/null 2>&1 >&3); do
		lock=$(printf '%s\n' "$errors" | sed -n 's/^E: \(Could not get lock .*\)/\1/p' | head -1)
		if [ -z "$lock" ]; then
			printf '%s\n' "$errors" >&2
			return 1
		fi
		if [ "$lock" != "$busy" ]; then
			echo "quickstart: apt is busy, waiting for it: $lock"
			busy=$lock
		fi
		sleep 3
	done 3>&1
	[ -z "$errors" ] || printf '%s\n' "$errors" >&2
}

# Installs the packages of the purposes named that are missing.
install() { # PURPOSE...
	count=0 missing=
	for purpose; do
		for package in $(packages "$purpose"); do
			count=$((count + 1))
			dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' ||
				missing="$missing $package"
		done
	done
	if [ -z "$missing" ]; then
		echo "quickstart: nothing to install; $count packages are installed already"
		return
	fi
	echo "quickstart: installing$missing"
	apt_get update -qq
	# shellcheck disable=SC2086 # a word for each package
	apt_get install -y -qq --no-install-recommends $missing
}

# Whether this kernel runs 32-bit x86 code, which wine's WoW64 mode needs.
runs_32_bit_code() {
	probe=$(mktemp)
	c++ -o "$probe" test/ia32_probe.cpp && "$probe"
	ran=$?
	rm -f "$probe"
	return $ran
}

# Whether the options ask for the Windows suite in the emulated machine
# (-DDET4_WINDOWS_IN_VM=ON, or another of CMake's words for true), in any
# form that CMake takes: -D and the setting in one word or two, with a type
# or without; the last one given counts, as it does for CMake.
machine_asked() { # OPTION...
	asked=1 after_d=
	for option; do
		if [ -n "$after_d" ]; then
			option=-D$option after_d=
		fi
		case $option in
		-D) after_d=1 ;;
		-DDET4_WINDOWS_IN_VM=* | -DDET4_WINDOWS_IN_VM:*=*)
			case ${option#*=} in
			[Oo][Nn] | 1 | [Tt][Rr][Uu][Ee] | [Yy] | [Yy][Ee][Ss]) asked=0 ;;
			*) asked=1 ;;
			esac
			;;
		esac
	done
	return $asked
}

case ${1:-} in
run)
	install build
	check_owner build/release
	echo "quickstart: building det4 in build/release"
	as_user cmake --workflow --preset release >/dev/null
	as_user exec build/release/det4
	;;
test)
	shift
	if windows; then
		install build tests architectures packages windows
	else
		install build tests architectures packages
	fi
	# shellcheck disable=SC2086 # a word for each architecture
	as_user test/fetch-gtest.sh $others
	if windows; then
		as_user test/fetch-wine-i386.sh
		why=
		if machine_asked "$@"; then
			why="the options ask for it"
		elif ! runs_32_bit_code; then
			why="this kernel runs no 32-bit code"
		fi
		if [ -n "$why" ]; then
			echo "quickstart: the Windows suite runs in an emulated machine: $why"
			install machine
			as_user test/vm/prepare.sh
		fi
	fi
	check_owner build/test
	# The options given apply to this run alone. The build folder keeps the
	# last run's; where these differ, the configure starts afresh, so that
	# none of the earlier ones stays in its cache.
	record=build/test/quickstart-options
	given=$(printf '%s\n' "$@")
	if [ -f build/test/CMakeCache.txt ] && { [ ! -f "$record" ] || [ "$(cat "$record")" != "$given" ]; }; then
		echo "quickstart: the options are not the last run's: configuring build/test afresh"
		set -- --fresh "$@"
	fi
	# The test workflow's steps, the options on its configure: the workflow
	# would configure again with the preset's settings alone, over them.
	as_user cmake --preset test "$@"
	printf '%s\n' "$given" | as_user tee "$record" >/dev/null
	as_user cmake --build --preset test
	as_user exec ctest --preset test
	;;
packages)
	# Lines to paste as they stand, each purpose in a comment.
	for purpose in build tests architectures windows machine packages fuzzing benchmark; do
		printf '%-86s   # %s\n' "apt-get install -y --no-install-recommends $(packages $purpose)" "$purpose"
	done
	;;
install)
	shift
	for purpose; do
		[ -n "$(packages "$purpose")" ] || { echo "quickstart: no purpose $purpose" >&2; exit 2; }
	done
	install "$@"
	;;
*)
	sed -n 's/^# Usage: /usage: /p; s/^#        /       /p' "$0" >&2
	exit 2
	;;
esac
