#!/usr/bin/env bash
# The only way goldens change: runs the scenarios (all, or those named) with
# their comparisons turned into writes of tests/e2e/goldens/*.ppm. Look at the
# PNGs it names before committing the new goldens.
#   tests/e2e/make-goldens.sh BUILD [SCENARIO...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -ge 1 ] || { echo "usage: $0 BUILD [SCENARIO...]" >&2; exit 2; }
build=$1
shift
scenarios=("$@")
if [ ${#scenarios[@]} -eq 0 ]; then
  for file in "$here"/scenarios/*.sh; do
    scenarios+=("$(basename "$file" .sh)")
  done
fi
for name in "${scenarios[@]}"; do
  echo "== $name"
  E2E_MAKE_GOLDENS=1 bash "$here/scenarios/$name.sh" "$build"
done
# Every golden as PNG, for a person to look at.
mkdir -p "$build/tests/e2e/goldens-png"
for golden in "$here"/goldens/*.ppm; do
  "$build/tools/shotcmp/shotcmp" png "$golden" "$build/tests/e2e/goldens-png/$(basename "$golden" .ppm).png"
done
echo "goldens as PNG in $build/tests/e2e/goldens-png"
