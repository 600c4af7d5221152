#!/usr/bin/env bash
# Makes the golden pictures of the screens from the current build:
#   tests/app/golden/make_screens_golden.sh [BUILD]   (default: build)
# Look at the new pictures before committing them.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for shot in intro_shot menu_shot quit_shot closing_shot pick_shot help_shot help_last_shot top10_shot hi_score_shot bonus_info_shot \
    options_shot; do
  "$here/../../support/make_golden.sh" "${1:-$here/../../../build}" test_app 'ScreensPicture.*' "$shot.ppm" \
    "$here/$shot.ppm"
done
