#!/usr/bin/env bash
# A person's first game, start to end: intro -> Escape -> menu -> new game ->
# game choice (no Back at a first start) -> strategy; a click takes the level
# banner away, the next one fires. Switching to another program pauses the
# game ("Pause..."); coming back, a click resumes it. Escape -> menu ->
# options -> sound off -> OK; Escape -> menu -> exit -> Enter -> closing
# picture -> a key: the program ends by itself with exit 0, and the files it
# leaves hold what was done.
set -euo pipefail
# A long journey: under the sanitizers it takes minutes.
export E2E_SCENARIO_SECONDS=${E2E_SCENARIO_SECONDS:-900}
source "$(dirname "$0")/../lib.sh"
e2e_init "$@"

e2e_scratch
e2e_open_game 840
e2e_open_menu
# The pointer stays on the menu's button: the screens' goldens show the
# game's cursor there.
e2e_click_node main_menu new_game_1
e2e_settle
e2e_shot choice
# The game choice of a first start: no Back.
e2e_golden choice pick-first-start 270,140,484,488
e2e_click_node pick_game btn_quiet_normal
e2e_settle

# The level banner shows; the first click takes it, the second fires upward.
e2e_pointer 1010 10
e2e_shot level
e2e_click 512 300
e2e_settle 500
e2e_click 512 300
e2e_settle 3000
e2e_shot shot

# Another program takes the focus: the game pauses. Only the banner's glyphs
# are compared: the water behind them moves.
e2e_pointer 1010 10
e2e_focus_elsewhere
banner=350,330,330,56
e2e_wait_golden_masked paused pause "$banner" 10
e2e_focus
# SDL takes a focus change in some 200 ms late: a click before that resumes
# the game, and the next frame, still without focus, pauses it again.
sleep 0.5
e2e_settle 300
e2e_click 512 300
e2e_wait_gone pause "$banner" 10 --mask "$E2E_GOLDENS/pause-mask.ppm" \
  || e2e_fail "the click after coming back did not resume the game"

# Options: sound off, OK.
e2e_open_menu
e2e_click_node main_menu options_1
e2e_settle
e2e_shot options
e2e_golden options options 170,110,684,548
e2e_click_node options chkbox_normal01
e2e_settle 300
e2e_click_node options btn_ok_normal
e2e_settle

# Leaving: exit, Enter on the question, a key on the closing picture.
e2e_leave_by_menu
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "the closing picture's key gave exit status $E2E_STATUS"

e2e_decrypt options.dat > "$E2E_WORK/options.txt" || e2e_fail "options.dat does not decrypt"
option() { sed -n "s/^\s*$1=//p" "$E2E_WORK/options.txt"; }
[ "$(option iSound)" = 0 ] || e2e_fail "options.dat has iSound=$(option iSound), not 0"
[ "$(option GameKind)" = 0 ] || e2e_fail "options.dat has GameKind=$(option GameKind), not 0 (strategy)"
e2e_decrypt game.sav > "$E2E_WORK/saved.txt" || e2e_fail "game.sav does not decrypt"
saved() { sed -n "s/^\s*$1=//p" "$E2E_WORK/saved.txt" | head -n 1; }
score=$(saved Score) left=$(saved TryLeft) most=$(saved MaxTryLeft)
[ "${score:-0}" -gt 0 ] || [ "${left:-0}" -lt "${most:-0}" ] \
  || e2e_fail "game.sav shows no shot: score ${score:-?}, tries $left of $most"
last=$(e2e_log_lines | grep '^Total Errors = ' | tail -n 1)
[ "$last" = "Total Errors = 0" ] || e2e_fail "the log ends with \"$last\""
echo "play: ok (score $score, tries $left of $most, $(e2e_frames) frames)"
