#!/usr/bin/env bash
# glshot draws its lit, textured scene through the renderer in a real X window
# (Xvfb) and the picture matches the golden one within the tool's tolerance.
set -euo pipefail
tool=$1
golden=$(cd "$(dirname "$0")" && pwd)/glshot_golden.ppm
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

# 77: ctest reports the test as skipped, not passed.
if ! command -v xvfb-run > /dev/null; then
  echo "SKIP: no xvfb-run"
  exit 77
fi
# The X and GL drivers' own allocations outlive the process: no leak check for the shot.
SDL_VIDEODRIVER=x11 ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" timeout --kill-after=10 60 \
  xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$tool" shot shot.ppm || fail "the shot did not run"
"$tool" compare shot.ppm "$golden" || fail "the picture differs from the golden one"

# The comparison itself: a changed picture is refused, a broken file is an error.
python3 - shot.ppm changed.ppm <<'PY'
import sys
data = bytearray(open(sys.argv[1], 'rb').read())
for i in range(len(data) - 3000, len(data)):
    data[i] ^= 0x80
open(sys.argv[2], 'wb').write(data)
PY
if "$tool" compare shot.ppm changed.ppm > /dev/null; then fail "a changed picture passed"; fi
head -c 20 shot.ppm > broken.ppm
set +e
"$tool" compare broken.ppm "$golden" 2> err.txt
status=$?
set -e
[ "$status" -eq 2 ] || fail "a broken picture gave status $status"
grep -q "cannot read broken.ppm" err.txt || fail "no reason for the broken picture"
echo "glshot: ok"
