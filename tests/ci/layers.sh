#!/usr/bin/env bash
# The layer check passes on the tree and fails on each include that points the
# wrong way, however the include spells its path.
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

bash "$source_dir/.ci/layers" > "$work/out.txt" 2>&1 || fail "the tree itself: $(cat "$work/out.txt")"

# A small tree whose includes are all allowed.
tree() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree/.ci" "$work/tree/platform" "$work/tree/3DLIB/core" "$work/tree/game/headless" "$work/tree/app"
  cp "$source_dir/.ci/layers" "$work/tree/.ci/"
  printf '#include <SDL2/SDL.h>\n' > "$work/tree/platform/PWindow.cpp"
  printf '#include "platform/PWindow.h"\n#include <cmath>\n' > "$work/tree/3DLIB/core/OTimer.cpp"
  printf '#include "core/OLog.h"\n#include "game/GGrid.h"\n' > "$work/tree/game/GGrid.cpp"
  printf '#include "render/ORenderer.h"\n#include <GL/gl.h>\n' > "$work/tree/app/Main.cpp"
}
tree
bash "$work/tree/.ci/layers" > "$work/out.txt" || fail "a clean tree was refused: $(cat "$work/out.txt")"

# file|planted line
planted=(
  '3DLIB/core/OTimer.cpp|#include <SDL.h>'
  '3DLIB/core/OTimer.cpp|#include <GL/gl.h>'
  '3DLIB/core/OTimer.cpp|#include "render/ORenderer.h"'
  'game/GGrid.cpp|#include "render/ORenderer.h"'
  'game/GGrid.cpp|#include "3DLIB/render/ORenderer.h"'
  'game/GGrid.cpp|  #  include "../app/Globals.h"'
  'game/GGrid.cpp|#include "../3DLIB/ui/OInterface.h"'
  'game/headless/GShell.cpp|#include <GL/glu.h>'
  'platform/PWindow.cpp|#include "3DLIB/core/OLog.h"'
)
for row in "${planted[@]}"; do
  file=${row%%|*}
  line=${row#*|}
  tree
  printf '%s\n' "$line" >> "$work/tree/$file"
  if bash "$work/tree/.ci/layers" > "$work/out.txt"; then
    fail "$file with '$line' passed"
  fi
  grep -qF "$file" "$work/out.txt" || fail "$file with '$line' not listed: $(cat "$work/out.txt")"
done
echo "layers test: ok"
