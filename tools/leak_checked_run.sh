#!/usr/bin/env bash
# Runs a test program built with AddressSanitizer. The leak check at its exit stops the process and scans it from a
# tracer thread of the sanitizer's own, and now and then that tracer crashes ("Tracer caught signal 11") after every
# test has passed, so that the run fails with no leak and no fault of ours reported. Such a run is repeated once;
# any other failure, a leak report among them, stands as it is.
set -uo pipefail
output=$(mktemp)
trap 'rm -f "$output"' EXIT
"$@" 2>&1 | tee "$output"
status=${PIPESTATUS[0]}
if [ "$status" -ne 0 ] && grep -q '^\[  PASSED  \]' "$output" && grep -q '^Tracer caught signal' "$output" &&
    grep -q 'LeakSanitizer has encountered a fatal error' "$output" && ! grep -q 'ERROR: ' "$output"; then
    echo "The leak check's tracer crashed; the run is repeated." >&2
    "$@"
    status=$?
fi
exit "$status"
