#!/usr/bin/env bash
# The top-ten table opened from the main menu over no "top.dat": ten "Leer"
# with 0, row 0 in violet, and no Clear button. OK goes back to the game.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
e2e_init "$@"

e2e_scratch
e2e_open_game
e2e_open_menu
e2e_click_node main_menu top_10_1
e2e_pointer 1010 10
e2e_settle
e2e_shot table
e2e_golden table top-ten-empty 200,72,624,596
[ ! -e "$E2E_RUN/top.dat" ] || e2e_fail "showing the table wrote top.dat"

e2e_click_node top_10 btn_ok_normal
e2e_pointer 1010 10
e2e_settle
e2e_shot back
# The table has gone: the same place no longer shows it.
if "$E2E_SHOTCMP" compare "$E2E_WORK/back.xwd" 200,72 "$E2E_GOLDENS/top-ten-empty.ppm" > /dev/null; then
  e2e_fail "OK did not close the table"
fi
e2e_stop_cleanly
echo "top-ten-menu: ok"
