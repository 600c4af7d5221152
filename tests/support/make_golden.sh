#!/usr/bin/env bash
# Makes a golden picture from a picture test of the current build:
#   make_golden.sh BUILD TEST_PROGRAM GTEST_FILTER SHOT_NAME DESTINATION
# The test writes SHOT_NAME into its current folder; look at the new picture
# before committing it.
set -euo pipefail
build=$(cd "$1" && pwd)
program=$2 filter=$3 shot=$4 destination=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --build "$build" --target "$program" mkdata_output > /dev/null
# The comparison fails while the old golden differs; only the shot is wanted.
(cd "$work" && "$build/tests/$program" --gtest_filter="$filter" > /dev/null) || true
[ -s "$work/$shot" ] || { echo "no picture was drawn" >&2; exit 1; }
cp "$work/$shot" "$destination"
echo "wrote $destination"
