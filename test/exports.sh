#!/bin/sh
# Usage: exports.sh NM LIBRARY SOURCE
# Every symbol that LIBRARY defines with external linkage must be declared
# by one of the headers in the folder SOURCE: a function (or an extern
# variable) declared at the start of a line, in its namespaces, as det4's
# headers declare them, so that the headers are the one list. A
# function of one source file's own that has external linkage by mistake
# (extern "C" inside an unnamed namespace, say) would clash with one of the
# same name in a program that links the library. Weak and unique symbols are
# left out: they come from inline functions, variables and templates, which
# are defined in headers.
set -eu
nm=$1 library=$2 source=$3

# The names that the headers declare, each with its namespaces, as nm -C
# shows them without their parameters: console::stdio::say.
declared=$(find "$source" -name '*.hpp' -exec awk '
	FNR == 1 { depth = 0 }
	/^namespace [A-Za-z_:]+ \{/ { space[++depth] = $2; next }
	/^\} \/\/ namespace/ { depth--; next }
	/^(inline|constexpr|template|static|typedef|using)[ <]/ { next }
	/^[A-Za-z_][^(]* [*&]*[A-Za-z_][A-Za-z_0-9]*\(.*\);$/ || /^extern [^(]*;$/ {
		name = $0
		sub(/^extern /, "", name)
		sub(/(\(|\[|;).*/, "", name)
		sub(/.*[ *&]/, "", name)
		for (i = depth; i >= 1; i--)
			name = space[i] "::" name
		print name
	}' {} + | sort -u)
[ -n "$declared" ] || { echo "no declaration read from the headers in $source" >&2; exit 1; }
echo "declared by the headers: $(printf '%s\n' "$declared" | tr '\n' ' ')"

defined=$("$nm" -g --defined-only -C "$library" | sed -n 's/^[0-9a-f]* [TDBRC] //p' | sed 's/(.*//' | sort -u)
printf '%s\n' "$defined"
status=0
for symbol in $defined; do
	if ! printf '%s\n' "$declared" | grep -qxF "$symbol"; then
		echo "not declared by a header: $symbol" >&2
		status=1
	fi
done
exit $status
