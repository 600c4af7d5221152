#!/usr/bin/env bash
# sceneshot draws every shared model and texture from the generated run folder
# in a real X window (Xvfb); the reduced picture matches the golden one within
# the comparison's tolerance; so do its sheet of the screens and every played
# shot of sceneshot_plays.txt, whose probes must hold too. New goldens:
# tests/tools/golden/make_sceneshot_golden.sh.
set -euo pipefail
tool=$1
here=$(cd "$(dirname "$0")" && pwd)
golden=$here/sceneshot_golden.ppm
run=$(cd "$(dirname "$tool")/../../run" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

if ! command -v xvfb-run > /dev/null; then
  echo "SKIP: no xvfb-run"
  exit 77
fi
# xrun ARGS...: the tool under its own Xvfb, its errors in err.txt (and on
# stderr). Under load, or with another test's server starting at the same
# moment, a server may not start or give no window: only that is tried again.
xrun() {
  local attempt status=0
  for attempt in 1 2 3 4; do
    status=0
    CI=1 SDL_VIDEODRIVER=x11 ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" timeout --kill-after=10 120 \
      xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$tool" "$@" < /dev/null 2> err.txt || status=$?
    if [ "$status" -eq 0 ] || ! grep -qiE "create window|no window|display|xvfb|authoriz" err.txt; then
      break
    fi
    echo "sceneshot: no server or window on attempt $attempt" >&2
    sleep $((RANDOM % 3 + 1))
  done
  cat err.txt >&2
  return $status
}

xrun shot "$run" shot.ppm || fail "the shot did not run"
head -c 15 shot.ppm | grep -q "256 192" || fail "the picture is not reduced 4:1"
"$tool" compare shot.ppm "$golden" || fail "the picture differs from the golden one"
# The bubble visuals: colours, joker, black, rock, the bonus kinds, a glint and a burst.
xrun bubbles "$run" bubbles.ppm || fail "the bubble shot did not run"
"$tool" compare bubbles.ppm "$here/sceneshot_bubbles_golden.ppm" || fail "the bubble picture differs from the golden one"
# A level's HUD: the launcher with both bubbles, an aiming line with two
# reflections, the tries row, three bonus icons with a hint and the score.
xrun hud "$run" hud.ppm || fail "the hud shot did not run"
head -c 15 hud.ppm | grep -q "512 384" || fail "the hud picture is not reduced 2:1"
"$tool" compare hud.ppm "$here/sceneshot_hud_golden.ppm" || fail "the hud differs from its golden"
# The scene's pool over a checker floor with caustics, reflection, a fish and
# the dragonfly; then the fade cover at half over the same frame as snapshot.
xrun water "$run" water.ppm cover.ppm || fail "the water shot did not run"
head -c 15 water.ppm | grep -q "512 384" || fail "the water picture is not reduced 2:1"
"$tool" compare water.ppm "$here/sceneshot_water_golden.ppm" || fail "the water picture differs from the golden one"
"$tool" compare cover.ppm "$here/sceneshot_cover_golden.ppm" || fail "the cover picture differs from the golden one"
# Without the data nothing is drawn.
mkdir empty
if xrun shot empty none.ppm 2> /dev/null; then
  fail "a shot without data passed"
fi
grep -q "do not load" err.txt || fail "no reason for the missing data"

# The screens: the intro before its fade, the shown menu, quit confirmation and
# closing picture, each reduced 4:1 into a 2 x 2 sheet.
xrun screens "$run" screens.ppm || fail "the screens shot did not run"
head -c 15 screens.ppm | grep -q "512 384" || fail "the screens sheet is not 2 x 2 reduced shots"
"$tool" compare screens.ppm "$here/sceneshot_screens_golden.ppm" || fail "the screens differ from the golden sheet"
if xrun screens empty none.ppm 2> /dev/null; then
  fail "a screens shot without data passed"
fi
grep -q "screens do not load" err.txt || fail "no reason for the missing screens"

# The played shots: the real rules and scene, scripted input, probes of the last frame.
while read -r name options; do
  case "$name" in '' | '#'*) continue ;; esac
  # shellcheck disable=SC2086 # the options are words
  xrun play "$run" "play_$name.ppm" $options > "probe_$name.txt" || fail "the $name shot did not run or a probe failed"
  cat "probe_$name.txt"
  "$tool" compare "play_$name.ppm" "$here/sceneshot_play_${name}_golden.ppm" \
    || fail "the $name shot differs from its golden"
done < "$here/sceneshot_plays.txt"
# The probes can fail: once the level runs live, the frame is not the cover's snapshot.
set +e
xrun play "$run" live.ppm --frames 45 --probe cover > /dev/null 2>&1
status=$?
set -e
[ "$status" -eq 1 ] || fail "a cover probe of the live scene gave $status"
grep -q "cover is not up" err.txt || fail "no reason for the failed probe"
set +e
xrun play "$run" bad.ppm --frames 0 > /dev/null 2>&1
status=$?
set -e
[ "$status" -eq 2 ] && grep -q "usage" err.txt || fail "a play without frames gave $status"
echo "sceneshot: ok"
