#!/usr/bin/env bash
# Makes the golden pictures of sceneshot (resources, screens, hud, bubbles, water, cover and the played
# shots) from the current build:
#   tests/tools/golden/make_sceneshot_golden.sh [BUILD]   (default: build)
# Look at the new pictures before committing them.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../../build}" && pwd)
cmake --build "$build" --target sceneshot mkdata_output > /dev/null
# sceneshot KIND OUT...: one of the tool's shots under its own Xvfb, into the goldens' folder.
sceneshot() {
  local kind=$1
  shift
  SDL_VIDEODRIVER=x11 timeout --kill-after=10 120 xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" \
    "$build/tools/sceneshot/sceneshot" "$kind" "$build/run" "$@"
}
sceneshot shot "$here/../sceneshot_golden.ppm"
sceneshot screens "$here/../sceneshot_screens_golden.ppm"
sceneshot hud "$here/../sceneshot_hud_golden.ppm"
sceneshot bubbles "$here/../sceneshot_bubbles_golden.ppm"
sceneshot water "$here/../sceneshot_water_golden.ppm" "$here/../sceneshot_cover_golden.ppm"
while read -r name options; do
  case "$name" in '' | '#'*) continue ;; esac
  # shellcheck disable=SC2086 # the options are words
  CI=1 sceneshot play "$here/../sceneshot_play_${name}_golden.ppm" $options
done < "$here/../sceneshot_plays.txt"
echo "wrote $(cd "$here/.." && pwd)/sceneshot_golden.ppm, sceneshot_screens_golden.ppm, sceneshot_hud_golden.ppm,"
echo "sceneshot_bubbles_golden.ppm, sceneshot_water_golden.ppm, sceneshot_cover_golden.ppm and sceneshot_play_*_golden.ppm"
