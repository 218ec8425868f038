#!/usr/bin/env bash
# Starts a cross-built test program under wine: wine64 PROGRAM ARGS…
# On a loaded machine wine now and then ends at once, before the program has run, without a word
# (its messages are off). A test program always prints before it ends, so an empty output with a
# failure means the program never started: only then is it started again, at most twice, and the
# output says so. Whatever the program itself did, its outcome stands as it came.
set -u
output=$(mktemp)
trap 'rm -f "$output"' EXIT
for attempt in 1 2 3; do
  "$@" >"$output" 2>&1
  status=$?
  if [ "$status" -eq 0 ] || [ -s "$output" ]; then
    break
  fi
  echo "wine a fini (code $status) sans avoir démarré $2, essai $attempt" >&2
done
cat "$output"
exit "$status"
