#!/bin/sh
# Usage: clone.sh SOURCE DIR
# Clones SOURCE's commit into DIR, with SOURCE's changes to tracked files,
# left uncommitted there too, so that a build in DIR takes the time stamp
# of the same commit as one in SOURCE. The clone borrows SOURCE's objects.
# The result is the same whatever the user's git settings: SOURCE is read
# with git's plumbing, whose output no setting changes, and DIR, the tests'
# own, is made with none of the user's or the system's settings (hooks,
# line-end conversion, attributes); the changes are copied, not patched.
# git's ownership check stays on: SOURCE must be a tree that git reads.
set -eu
source=$1 dir=$2
commit=$(git -C "$source" rev-parse --verify HEAD)
objects=$(cd "$source" && cd "$(git rev-parse --git-common-dir)/objects" && pwd)
own() { GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1 git -c core.attributesFile=/dev/null "$@"; }
own init -q "$dir"
echo "$objects" >"$dir/.git/objects/info/alternates"
own -C "$dir" checkout -q --detach "$commit"
# The tracked files that differ from the commit: those deleted, then the
# others, as they are in SOURCE.
git -C "$source" diff-index -z --name-only --no-renames --diff-filter=D HEAD |
	(cd "$dir" && xargs -0r rm -f --)
git -C "$source" diff-index -z --name-only --no-renames --diff-filter=d HEAD |
	tar -C "$source" --null -T - -cf - | tar -C "$dir" -xf -
