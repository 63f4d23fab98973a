#!/bin/sh
# Usage: package_check.sh deb DEB BUILD NATIVE_DEB LOCALES SCRATCH [EMULATOR...]
#        package_check.sh lintian DEB...
#        package_check.sh zip ZIP
# Looks inside a package. The .deb, unpacked into a scratch root, must hold
# what its BUILD installs, byte for byte: a det4 in usr/bin that computes
# (run under EMULATOR where it is for another architecture), its manual
# pages in English and Chinese, and its copyright and changelog; all but
# det4 the same as in this architecture's NATIVE_DEB. The pages must pass
# mandoc's lint, and man must render them without a warning in the C,
# C.UTF-8 and zh_CN.UTF-8 locales (the last compiled into LOCALES), each
# the same text in every locale, with a NAME line that is what whatis
# shows. In every .deb given, lintian must find nothing to report (one run
# for all: its start is most of its time). The .zip must hold det4.exe, its
# README and the licence, as texts that Notepad shows right.
set -eu
kind=$1
fail() { echo "$*" >&2; exit 1; }

case $kind in
deb)
	deb=$2 build=$3 native=$4 locales=$5 scratch=$6
	shift 6
	rm -rf "$scratch"
	mkdir -p "$scratch"
	dpkg-deb --field "$deb" Package Version Architecture Depends
	root=$scratch/root
	dpkg -x "$deb" "$root"
	# cpack strips det4 as it installs it.
	cmake --install "$build" --prefix "$scratch/installed/usr" --strip >/dev/null
	diff -r "$scratch/installed" "$root" || fail "$deb differs from what $build installs"
	echo "every file: what $build installs"
	if [ "$deb" != "$native" ]; then
		dpkg -x "$native" "$scratch/native"
		diff -r -x bin "$scratch/native/usr" "$root/usr" || fail "$deb and $native differ beyond usr/bin"
		echo "manual pages, copyright and changelog: the same as in $(basename "$native")"
	fi
	out=$(printf '1 2 3 4\n5 6 7 8\n2 6 4 8\n3 1 1 2\n' | LC_ALL=C.UTF-8 "$@" "$root/usr/bin/det4")
	case $out in
	*"结果为72"*) echo "usr/bin/det4 computes 72" ;;
	*) fail "usr/bin/det4 wrote: $out" ;;
	esac
	for f in usr/share/doc/det4/copyright usr/share/doc/det4/changelog.gz; do
		[ -f "$root/$f" ] || fail "$deb lacks $f"
	done

	# The page as man renders it in a locale, WIDTH columns wide, into
	# $scratch/out; any warning fails. The Chinese locale is the tests' own.
	render() { # PAGE LOCALE WIDTH
		locpath=
		[ "$2" != zh_CN.UTF-8 ] || locpath=$locales
		if ! LOCPATH=$locpath LC_ALL=$2 MANWIDTH=$3 man --warnings -l "$1" >"$scratch/out" 2>"$scratch/err" ||
			[ -s "$scratch/err" ]; then
			fail "${1#"$root"/} in $2: $(cat "$scratch/err")"
		fi
	}
	# The text of the first section, NAME, in $scratch/out.
	name_line() {
		awk 'NR > 1 && /^[^ ]/ { if (seen++) exit; next } seen && NF { sub(/^ +/, ""); print }' "$scratch/out"
	}

	english=$root/usr/share/man/man1/det4.1.gz chinese=$root/usr/share/man/zh_CN/man1/det4.1.gz
	for page in "$english" "$chinese"; do
		name=${page#"$root"/}
		[ -f "$page" ] || fail "$deb lacks $name"
		# One page a run: mandoc 1.14.6 reads a second .gz of a run without
		# decompressing it.
		if ! lint=$(mandoc -T lint -W warning "$page" 2>&1) || [ -n "$lint" ]; then
			fail "$lint"
		fi
		# What whatis and apropos show: lexgrog reads it off the page for
		# mandb, which keeps it in UTF-8 whatever its own locale. lexgrog
		# writes it in its locale's character set, so it runs in UTF-8,
		# whatever the locale of whoever runs the tests.
		whatis=$(LC_ALL=C.UTF-8 lexgrog "$page" | sed 's/^[^"]*"//; s/"$//')
		# ASCII has no Chinese: in the C locale the Chinese page is read
		# in C.UTF-8, as the README has it (below).
		shown="C.UTF-8 zh_CN.UTF-8"
		[ "$page" = "$chinese" ] || shown="C $shown"
		for locale in $shown; do
			render "$page" "$locale" 80
			mv "$scratch/out" "$scratch/$locale.txt"
			# Wide enough to keep the NAME line on one line.
			render "$page" "$locale" 1000
			[ "$(name_line)" = "$whatis" ] || fail "$name in $locale: NAME reads \"$(name_line)\", whatis \"$whatis\""
		done
		# man-db keeps one rendering of a page, made in the locale of
		# whoever read it first, and converts it for each later reader, to
		# ASCII as iconv does for the C locale: each locale must show the
		# same text.
		cmp -s "$scratch/C.UTF-8.txt" "$scratch/zh_CN.UTF-8.txt" || fail "$name: another text in zh_CN.UTF-8 than in C.UTF-8"
		if [ "$page" = "$english" ]; then
			LC_ALL=C.UTF-8 iconv -f UTF-8 -t ASCII//TRANSLIT "$scratch/C.UTF-8.txt" >"$scratch/ascii.txt"
			diff "$scratch/ascii.txt" "$scratch/C.txt" || fail "$name: another text in C than in C.UTF-8"
		fi
		echo "$name: mandoc's lint finds nothing; the same text in $shown; NAME as whatis shows it: $whatis"
	done
	# The README's command for the Chinese page, which works in any locale,
	# with no Chinese one installed.
	render "$chinese" C.UTF-8 80
	LC_ALL=C MANPATH=$root/usr/share/man MANWIDTH=80 sh -c 'LC_ALL=C.UTF-8 man -L zh_CN det4' >"$scratch/readme" 2>&1 || true
	cmp -s "$scratch/readme" "$scratch/out" ||
		fail "LC_ALL=C.UTF-8 man -L zh_CN det4 shows another page than $chinese: $(head -n 4 "$scratch/readme")"
	echo "LC_ALL=C.UTF-8 man -L zh_CN det4, in the C locale: the Chinese page"
	;;
lintian)
	shift
	# lintian leaves files in its temporary folder: give it one of its own.
	tmp=$(mktemp -d)
	report=$(TMPDIR=$tmp lintian --fail-on error,warning "$@" 2>&1) && clean=yes || clean=no
	rm -rf "$tmp"
	printf '%s\n' "$report" | grep -v '^running with root privileges' || true
	[ "$clean" = yes ] || fail "lintian reports errors or warnings"
	echo "lintian: no error and no warning in $*"
	;;
zip)
	zip=$(realpath "$2")
	scratch=$(mktemp -d)
	trap 'rm -rf "$scratch"' EXIT
	(cd "$scratch" && cmake -E tar xf "$zip")
	top=$(find "$scratch" -name det4.exe -exec dirname {} \;)
	[ -n "$top" ] || fail "$zip lacks det4.exe"
	ls "$top"
	# Texts that Notepad shows right: every line ends in CR LF, and the
	# README is UTF-8 with a byte-order mark.
	for f in README.txt LICENSE.txt; do
		[ -f "$top/$f" ] || fail "$zip lacks $f"
		! grep -qv "$(printf '\r')\$" "$top/$f" || fail "$f has a line that does not end in CR LF"
	done
	[ "$(head -c 3 "$top/README.txt" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "README.txt has no byte-order mark"
	iconv -f UTF-8 -t UTF-8 "$top/README.txt" >/dev/null || fail "README.txt is not UTF-8"
	echo "README.txt and LICENSE.txt: CR LF line ends; README.txt: UTF-8 with a byte-order mark"
	;;
esac
