#!/usr/bin/env bash
# Makes the golden picture of the controls' screen from the current build:
#   tests/ui/golden/make_screen_golden.sh [BUILD]   (default: build)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exec "$here/../../support/make_golden.sh" "${1:-$here/../../../build}" test_ui 'ScreenPicture.*' screen_shot.ppm \
  "$here/screen_shot.ppm"
