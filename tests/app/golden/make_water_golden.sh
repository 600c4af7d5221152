#!/usr/bin/env bash
# Makes the golden picture of the water from the current build:
#   tests/app/golden/make_water_golden.sh [BUILD]   (default: build)
# Look at the new picture before committing it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../../build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --build "$build" --target test_app mkdata_output > /dev/null
# The comparison fails while the old golden differs; only the shot is wanted.
(cd "$work" && "$build/tests/test_app" --gtest_filter='WaterPicture.*' > /dev/null) || true
[ -s "$work/water_shot.ppm" ] || { echo "no picture was drawn" >&2; exit 1; }
cp "$work/water_shot.ppm" "$here/water_shot.ppm"
echo "wrote $here/water_shot.ppm"
