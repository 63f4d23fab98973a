#!/bin/sh
# Usage: cache-folder.sh
# Prints the folder that the tests' fetches go into and the build looks in:
# det4 in the user's cache, which is $XDG_CACHE_HOME, or ~/.cache where that
# is unset, empty or not an absolute path (the XDG base directory rule).
# Every script that fetches, and the configure, asks this one.
set -eu
case ${XDG_CACHE_HOME:-} in
/*) echo "$XDG_CACHE_HOME/det4" ;;
*) echo "${HOME:?}/.cache/det4" ;;
esac
