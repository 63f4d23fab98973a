#!/bin/sh
# Usage: clone.sh SOURCE DIR
# Clones SOURCE's commit into DIR, with SOURCE's changes to tracked files,
# left uncommitted there too, so that a build in DIR takes the time stamp
# of the same commit as one in SOURCE. The clone borrows SOURCE's objects.
set -eu
source=$1 dir=$2
git() { command git -c safe.directory='*' "$@"; }
git clone -q --shared --no-checkout "$source" "$dir"
git -C "$dir" checkout -q --detach "$(git -C "$source" rev-parse HEAD)"
git -C "$source" diff --binary HEAD | git -C "$dir" apply --allow-empty
