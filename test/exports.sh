#!/bin/sh
# Usage: exports.sh NM LIBRARY NAME...
# Every symbol that LIBRARY defines with external linkage must be one of the
# NAMEs, demangled and without its parameters: what det4's headers declare.
# A function of one source file's own that has external linkage by mistake
# (extern "C" inside an unnamed namespace, say) would clash with one of the
# same name in a program that links the library. Weak and unique symbols are
# left out: they come from inline functions, variables and templates, which
# are defined in headers.
set -eu
nm=$1 library=$2
shift 2
defined=$("$nm" -g --defined-only -C "$library" | sed -n 's/^[0-9a-f]* [TDBRC] //p' | sed 's/(.*//' | sort -u)
printf '%s\n' "$defined"
status=0
for symbol in $defined; do
	case " $* " in
	*" $symbol "*) ;;
	*) echo "not declared by a header: $symbol" >&2; status=1 ;;
	esac
done
exit $status
