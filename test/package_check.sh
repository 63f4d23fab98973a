#!/bin/sh
# Usage: package_check.sh deb DEB NATIVE_DEB SCRATCH [EMULATOR...]
#        package_check.sh lintian DEB...
#        package_check.sh zip ZIP
# Looks inside a package. The .deb, unpacked into a scratch root, must hold
# a det4 in usr/bin that computes (run under EMULATOR where it is for
# another architecture), its manual pages in English and Chinese, which
# render without a warning, and its copyright and changelog, all of these
# the same as in this architecture's NATIVE_DEB. In every .deb given,
# lintian must find nothing to report (one run for all: its start is most
# of its time). The .zip must hold det4.exe, its README and the licence, as
# texts that Notepad shows right.
set -eu
kind=$1
fail() { echo "$*" >&2; exit 1; }

case $kind in
deb)
	deb=$2 native=$3 scratch=$4
	shift 4
	rm -rf "$scratch"
	mkdir -p "$scratch"
	dpkg-deb --field "$deb" Package Version Architecture Depends
	root=$scratch/root
	dpkg -x "$deb" "$root"
	dpkg -x "$native" "$scratch/native"
	diff -r -x bin "$scratch/native/usr" "$root/usr" || fail "$deb and $native differ beyond usr/bin"
	echo "manual pages, copyright and changelog: the same as in $(basename "$native")"
	out=$(printf '1 2 3 4\n5 6 7 8\n2 6 4 8\n3 1 1 2\n' | LC_ALL=C.UTF-8 "$@" "$root/usr/bin/det4")
	case $out in
	*"结果为72"*) echo "usr/bin/det4 computes 72" ;;
	*) fail "usr/bin/det4 wrote: $out" ;;
	esac
	for f in usr/share/doc/det4/copyright usr/share/doc/det4/changelog.gz; do
		[ -f "$root/$f" ] || fail "$deb lacks $f"
	done
	# The English page in an ASCII locale and in UTF-8, the Chinese one
	# in UTF-8; any warning fails.
	for page in C:man/man1 C.UTF-8:man/man1 C.UTF-8:man/zh_CN/man1; do
		locale=${page%%:*} file=$root/usr/share/${page#*:}/det4.1.gz
		[ -f "$file" ] || fail "$deb lacks ${file#"$root"/}"
		warnings=$(LC_ALL=$locale MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null)
		[ -z "$warnings" ] || fail "${file#"$root"/} in $locale: $warnings"
		echo "${file#"$root"/} renders in $locale"
	done
	;;
lintian)
	shift
	# lintian leaves files in its temporary folder: give it one of its own.
	tmp=$(mktemp -d)
	report=$(TMPDIR=$tmp lintian --fail-on error,warning "$@" 2>&1) && clean=yes || clean=no
	rm -rf "$tmp"
	printf '%s\n' "$report" | grep -v '^running with root privileges' || true
	[ $clean = yes ] || fail "lintian reports errors or warnings"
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
