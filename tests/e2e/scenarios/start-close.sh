#!/usr/bin/env bash
# The game starts, presents frames in its 1024x768 window, shows the intro,
# plays, and closes cleanly when the system asks it to (kill -TERM): exit 0,
# the close hooks logged, no errors, the options and the unfinished game saved
# in files the game can read again, and no demonstration save left behind.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
e2e_init "$@"

e2e_scratch
e2e_open_game
e2e_geometry
[ "$E2E_WINDOW_WIDTH"x"$E2E_WINDOW_HEIGHT" = 1024x768 ] \
  || e2e_fail "the window is ${E2E_WINDOW_WIDTH}x$E2E_WINDOW_HEIGHT"
# A few frames more, so that the shot cannot catch the window before its first picture.
e2e_wait_frames 3 60
e2e_shot first
[ "$("$E2E_SHOTCMP" size "$E2E_WORK/first.xwd")" = "1024 768" ] || e2e_fail "the screen is not 1024x768"
e2e_golden first first-frame "$((E2E_WINDOW_X + 448)),$((E2E_WINDOW_Y + 320)),128,128"
# Past the intro a game is under way: closing now has one to save.
e2e_wait_game_ms "$E2E_INTRO_MS"
e2e_settle 500

e2e_close_cleanly
options=$(e2e_decrypt options.dat) || e2e_fail "options.dat does not decrypt"
grep -qx 'iFirstStart=0' <<< "$options" || e2e_fail "options.dat does not hold iFirstStart=0: $options"
saved=$(e2e_decrypt game.sav) || e2e_fail "game.sav does not decrypt"
grep -q 'GameState=' <<< "$saved" || e2e_fail "game.sav holds no game"
[ ! -e "$E2E_RUN/tmp.sav" ] || e2e_fail "tmp.sav was left behind"
echo "start-close: ok ($(e2e_frames) frames, first after $(e2e_startup_ms) ms)"
