#!/usr/bin/env bash
# Makes the golden picture of the screen texts from the current build:
#   tests/scene/golden/make_text_golden.sh [BUILD]   (default: build)
# Look at the new picture before committing it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../../build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --build "$build" --target test_scene mkdata_output > /dev/null
# The comparison fails while the old golden differs; only the shot is wanted.
(cd "$work" && "$build/tests/test_scene" --gtest_filter='TextPicture.*' > /dev/null) || true
[ -s "$work/text_shot.ppm" ] || { echo "no picture was drawn" >&2; exit 1; }
cp "$work/text_shot.ppm" "$here/text_shot.ppm"
echo "wrote $here/text_shot.ppm"
