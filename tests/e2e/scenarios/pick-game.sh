#!/usr/bin/env bash
# A first start: menu -> new game shows the game choice at level "1" with no
# way back (golden); Escape changes nothing; strategy starts a game, which
# "options.dat" holds once the game is closed.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../screens.sh"
e2e_init "$@"

region=270,140,484,488
e2e_scratch
e2e_open_game 180
e2e_menu
e2e_switch main_menu new_game_1
e2e_shot choice
e2e_golden choice pick-first-start "$region"
e2e_key Escape
e2e_settle_wall
e2e_shot after-escape
e2e_golden after-escape pick-first-start "$region"
e2e_click_node pick_game btn_quiet_normal
e2e_settle_wall
e2e_close_cleanly
[ "$(e2e_option GameKind)" = 0 ] || e2e_fail "GameKind is $(e2e_option GameKind), not 0"
echo "pick-game: ok"
