#!/bin/sh
# Usage: scripts_check.sh cache-folder SCRATCH
#        scripts_check.sh install-lines
#        scripts_check.sh machine-asked
#        scripts_check.sh clone SCRATCH
# Checks the scripts that set up the tests, as a contributor runs them.
# cache-folder: with XDG_CACHE_HOME unset, set, empty or relative (the last
# two count as unset), cache-folder.sh names the folder that the XDG rule
# gives, and fetch-gtest.sh finds there what it fetched before, instead of
# fetching it again somewhere else; without HOME, the folder is in the
# user's own home. install-lines: quickstart.sh's install
# lines on this machine are the block of HACKING.md's "Installing by hand",
# which shows them on amd64. machine-asked: quickstart.sh test installs
# the emulated machine where the options ask for it, in every form that
# CMake takes, and only there. clone: clone.sh makes the same tree, a
# commit and its changes of every kind, whatever the user's git settings
# (hostile_gitconfig.sh's), and runs none of the user's programs.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "$*" >&2; exit 1; }

case $1 in
cache-folder)
	scratch=$2
	rm -rf "$scratch"
	home="$scratch/a home"
	version=$(dpkg-query -W -f='${Version}' libgtest-dev)
	# apt-get fails at once, so that a fetch to another folder fails the
	# test instead of fetching from Debian's archive.
	mkdir -p "$scratch/bin"
	printf '#!/bin/sh\necho "apt-get called: fetching $*" >&2\nexit 1\n' >"$scratch/bin/apt-get"
	chmod +x "$scratch/bin/apt-get"
	for case in "unset:$home/.cache/det4" ":$home/.cache/det4" "relative/cache:$home/.cache/det4" \
		"$scratch/x y:$scratch/x y/det4"; do
		xdg=${case%%:*} want=${case#*:}
		if [ "$xdg" = unset ]; then
			set -- env -u XDG_CACHE_HOME
		else
			set -- env XDG_CACHE_HOME="$xdg"
		fi
		set -- "$@" HOME="$home" PATH="$scratch/bin:$PATH"
		got=$("$@" sh "$here/cache-folder.sh")
		[ "$got" = "$want" ] || fail "XDG_CACHE_HOME $xdg: cache-folder.sh names $got, not $want"
		mkdir -p "$want/gtest/arm64"
		echo "$version" >"$want/gtest/arm64/version"
		out=$("$@" sh "$here/fetch-gtest.sh" arm64) || fail "XDG_CACHE_HOME $xdg: fetch-gtest.sh did not look in $want"
		echo "XDG_CACHE_HOME $xdg: $out"
		rm -rf "$home" "$scratch/x y"
	done
	# Without HOME, as in a service's environment: the user's own home.
	own=$(getent passwd "$(id -u)" | cut -d: -f6)/.cache/det4
	got=$(env -u HOME -u XDG_CACHE_HOME sh "$here/cache-folder.sh")
	[ "$got" = "$own" ] || fail "HOME unset: cache-folder.sh names $got, not $own"
	echo "HOME unset: $got"
	rm -rf "$scratch"
	;;
install-lines)
	hacking=$(awk '/^## Installing by hand/ { f = 1 } f && /^```/ { n++; next } f && n == 1' "$here/../HACKING.md")
	printed=$(sh "$here/../quickstart.sh" packages)
	if [ "$printed" != "$hacking" ]; then
		shown=$(mktemp)
		printf '%s\n' "$hacking" >"$shown"
		printf '%s\n' "$printed" | diff -u "$shown" - >&2 || true
		rm -f "$shown"
		fail "quickstart.sh packages does not print HACKING.md's block (- HACKING.md, + printed)"
	fi
	printf '%s\n' "$printed"
	echo "quickstart.sh packages prints HACKING.md's block"
	;;
machine-asked)
	# quickstart.sh's function alone, since the script installs as it runs.
	eval "$(sed -n '/^machine_asked() {/,/^}/p' "$here/../quickstart.sh")"
	# Whether the options (one word each) ask for the machine.
	while read -r want options; do
		# shellcheck disable=SC2086 # a word for each option
		if machine_asked $options; then got=yes; else got=no; fi
		[ "$got" = "$want" ] || fail "options $options: asked: $got, not $want"
		echo "options $options: asked: $got"
	done <<-EOF
		yes -DDET4_WINDOWS_IN_VM=ON
		yes -D DET4_WINDOWS_IN_VM=ON
		yes -DDET4_WINDOWS_IN_VM:BOOL=ON
		yes -D DET4_WINDOWS_IN_VM:BOOL=ON
		yes -DDET4_REQUIRE_SUITES=ON -D DET4_WINDOWS_IN_VM=yes
		yes -DDET4_WINDOWS_IN_VM=true
		yes -DDET4_WINDOWS_IN_VM=1
		yes -DDET4_WINDOWS_IN_VM=OFF -DDET4_WINDOWS_IN_VM=on
		no
		no -DDET4_REQUIRE_SUITES=ON
		no -D DET4_REQUIRE_SUITES=ON
		no -DDET4_WINDOWS_IN_VM=OFF
		no -D DET4_WINDOWS_IN_VM:BOOL=0
		no -DDET4_WINDOWS_IN_VM=ON -D DET4_WINDOWS_IN_VM=OFF
		no -DDET4_WINDOWS_IN_VMS=ON
	EOF
	;;
clone)
	scratch=$2
	rm -rf "$scratch"
	source=$scratch/source clone=$scratch/clone
	# The source, made with no settings of the user's: a commit, and then
	# a change of every kind, in files whose names porcelain quotes.
	plain() {
		GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1 GIT_AUTHOR_NAME=det4 GIT_COMMITTER_NAME=det4 \
			GIT_AUTHOR_EMAIL=det4@example.invalid GIT_COMMITTER_EMAIL=det4@example.invalid git -C "$source" "$@"
	}
	mkdir -p "$source"
	plain init -q
	printf 'one\ntwo\n' >"$source/text"
	printf 'a\0b\1\n' >"$source/binary"
	printf 'gone\n' >"$source/gone"
	printf '#!/bin/sh\n' >"$source/script"
	chmod 755 "$source/script"
	printf 'a name\n' >"$source/名字 with spaces"
	plain add .
	plain commit -q -m first
	printf 'one\ntwo \nthree\r\n' >"$source/text"
	printf 'a\0c\2\r\n' >"$source/binary"
	rm "$source/gone"
	chmod 644 "$source/script"
	printf 'another name\n' >"$source/名字 with spaces"
	printf 'new\n' >"$source/new"
	plain add new
	sh "$here/hostile_gitconfig.sh" "$scratch/settings"
	GIT_CONFIG_GLOBAL=$scratch/settings/gitconfig sh "$here/clone.sh" "$source" "$clone" ||
		fail "clone.sh failed with the user's settings"
	[ ! -e "$scratch/settings/ran" ] || fail "clone.sh ran the user's programs: $(cat "$scratch/settings/ran")"
	[ "$(git -C "$clone" rev-parse HEAD)" = "$(git -C "$source" rev-parse HEAD)" ] ||
		fail "the clone's commit is not the source's"
	for tree in source clone; do # each file's type, mode and name
		(cd "$scratch/$tree" && find . -path ./.git -prune -o -printf '%y %m %p\n' | sort) >"$scratch/$tree.files"
	done
	diff -u "$scratch/source.files" "$scratch/clone.files" >&2 || fail "the clone's files are not the source's (- source, + clone)"
	diff -r --exclude=.git "$source" "$clone" >&2 || fail "the clone's files differ from the source's"
	cat "$scratch/clone.files"
	echo "clone.sh, with the user's settings: the source's commit and files, and none of the user's programs run"
	rm -rf "$scratch"
	;;
*) fail "usage: scripts_check.sh cache-folder SCRATCH | install-lines | machine-asked | clone SCRATCH" ;;
esac
