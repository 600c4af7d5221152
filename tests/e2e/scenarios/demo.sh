#!/usr/bin/env bash
# The demonstration: menu -> demo; the computer plays for 20 s while the
# player's game is parked in "tmp.sav", with no error logged; a click opens
# the menu (in play it would fire); Continue brings the player's game back;
# kill -TERM then saves the player's game, not the demonstration's, and
# removes "tmp.sav".
set -euo pipefail
# A long journey: under the sanitizers it takes minutes.
export E2E_SCENARIO_SECONDS=${E2E_SCENARIO_SECONDS:-900}
source "$(dirname "$0")/../lib.sh"
e2e_init "$@"

e2e_scratch
e2e_open_game 840
e2e_start_demo
e2e_decrypt tmp.sav > "$E2E_WORK/parked.txt" || e2e_fail "tmp.sav does not decrypt"

frames=$(e2e_frames)
for second in $(seq 20); do
  sleep 1
  e2e_running || e2e_fail "the game ended during the demonstration"
  [ -f "$E2E_RUN/tmp.sav" ] || e2e_fail "tmp.sav went away after $second s of the demonstration"
  ! e2e_log_has "Error:" || e2e_fail "an error was logged during the demonstration"
done
[ "$(e2e_frames)" -gt $((frames + 20)) ] || e2e_fail "the demonstration drew $(( $(e2e_frames) - frames )) frames in 20 s"
e2e_shot demo

# Left of the menu's panel, so that the pointer lights no button afterwards.
e2e_click 200 300
e2e_wait_golden menu-demo menu "$E2E_MENU_REGION" 10
e2e_click_node main_menu continue_1
e2e_menu_closed || e2e_fail "the menu did not close on Continue"
# Until it has shrunk away the menu still takes the keys.
e2e_settle
# In the demonstration any key opens the menu; in the player's game this one does nothing.
e2e_pointer 1010 10
e2e_key x
! e2e_wait_for_golden menu "$E2E_MENU_REGION" 4 || e2e_fail "a key opened the menu: the demonstration still runs"
e2e_shot continued

e2e_stop_cleanly
[ ! -e "$E2E_RUN/tmp.sav" ] || e2e_fail "tmp.sav is still there after the close"
[ -f "$E2E_RUN/game.sav" ] || e2e_fail "no game.sav after the close"
e2e_decrypt game.sav > "$E2E_WORK/saved.txt" || e2e_fail "game.sav does not decrypt"
value() { sed -n "s/^\t$2=//p" "$1"; }
[ "$(value "$E2E_WORK/saved.txt" i_state)" = 0 ] \
  || e2e_fail "game.sav is not a game in play: run mode $(value "$E2E_WORK/saved.txt" i_state)"
# The player's game: on the level it was parked on (the demonstration plays
# random levels). Its field itself moves on while it sits there (new lines,
# the dragonfly bursting a bubble), so it is not compared.
[ "$(value "$E2E_WORK/saved.txt" LevelNumber)" = "$(value "$E2E_WORK/parked.txt" LevelNumber)" ] \
  || e2e_fail "game.sav is on level $(value "$E2E_WORK/saved.txt" LevelNumber), the parked game on $(value "$E2E_WORK/parked.txt" LevelNumber)"
e2e_logged_clean_close
echo "demo: ok ($(e2e_frames) frames)"
