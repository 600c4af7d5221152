#!/usr/bin/env bash
# Makes the golden picture of the screen texts from the current build:
#   tests/scene/golden/make_text_golden.sh [BUILD]   (default: build)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exec "$here/../../support/make_golden.sh" "${1:-$here/../../../build}" test_scene 'TextPicture.*' text_shot.ppm \
  "$here/text_shot.ppm"
