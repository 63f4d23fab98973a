#!/bin/sh
# Usage: signal_probe.sh SIGNAL COMMAND...
# Runs COMMAND, signal_probe built for the architecture it emulates, and
# sends it SIGNAL (a name, ABRT say) from outside once it is ready; exits 0
# where the program's handler caught it, 1 where it did not, and 2 where
# the program never got ready within a minute (an emulator that does not
# start).
set -u
sig=$1
shift
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$@" "$sig" >"$out" 2>/dev/null &
pid=$!
tries=0
until grep -q ready "$out" || ! kill -0 "$pid" 2>/dev/null || [ "$tries" -ge 1200 ]; do
	sleep 0.05
	tries=$((tries + 1))
done
if ! grep -q ready "$out"; then
	kill -s KILL "$pid" 2>/dev/null
	exit 2
fi
kill -s "$sig" "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
grep -q caught "$out"
