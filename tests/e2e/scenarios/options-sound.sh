#!/usr/bin/env bash
# Menu -> options (matches its golden), the sound box, OK; once the system
# closes the game, "options.dat" holds the sound off.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../screens.sh"
e2e_init "$@"

e2e_scratch
e2e_open_game 180
e2e_menu
e2e_switch main_menu options_1
e2e_shot options
e2e_golden options options "170,110,684,548"
e2e_click_node options chkbox_normal01
e2e_settle_wall 0.3 3
e2e_click_node options btn_ok_normal
e2e_settle_wall
e2e_close_cleanly
[ "$(e2e_option iSound)" = 0 ] || e2e_fail "iSound is $(e2e_option iSound), not 0"
echo "options-sound: ok"
