#!/bin/sh
# Usage: cache-folder.sh
# Prints the folder that the tests' fetches go into and the build looks in:
# det4 in the user's cache, which is $XDG_CACHE_HOME, or ~/.cache where that
# is unset, empty or not an absolute path (the XDG base directory rule);
# the home is $HOME, or the user's own where that is unset or empty. Every
# script that fetches, and the configure, asks this one.
set -eu
case ${XDG_CACHE_HOME:-} in
/*) echo "$XDG_CACHE_HOME/det4" ;;
*) echo "${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}/.cache/det4" ;;
esac
