#!/usr/bin/env bash
# A returning player who reached strategy level 2 starts there; the first
# click once the level shows opens its bonus information (golden). Ticked
# and confirmed, the screen is turned off in "options.dat".
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../screens.sh"
e2e_init "$@"

e2e_scratch
# A first start leaves the options file that is then edited.
e2e_open_game 180
e2e_settle_wall 1 5
e2e_close_cleanly
e2e_set_option iMaxLevelStrategy 1

e2e_open_game 180
e2e_menu
e2e_switch main_menu new_game_1
e2e_click_node pick_game arrow_right_normal
e2e_settle_wall 0.3 3
e2e_click_node pick_game btn_quiet_normal
# The choice shrinks, then the level fades in and its banner shows.
e2e_settle_wall 2.5 30
e2e_shot level
e2e_click 512 300
e2e_settle_wall
e2e_shot info
e2e_golden info bonus-info-level2 "230,180,564,408"
e2e_click_node info_remove_line checkbox_empty_normal
e2e_settle_wall 0.3 3
e2e_click_node info_remove_line btn_ok_normal
e2e_settle_wall
e2e_close_cleanly
[ "$(e2e_option iShowBonusInfo)" = 0 ] || e2e_fail "iShowBonusInfo is $(e2e_option iShowBonusInfo), not 0"
echo "bonus-info: ok"
