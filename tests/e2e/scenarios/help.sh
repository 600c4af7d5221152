#!/usr/bin/env bash
# Menu -> help: the first page as it opens, then the down arrow four times
# to the last page; each matches its golden. Closing leaves no error.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../screens.sh"
e2e_init "$@"

# Inside the help panel, where the scene behind cannot show.
region=120,90,784,588
e2e_scratch
e2e_open_game 180
e2e_menu
e2e_switch main_menu help_1
e2e_shot page0
e2e_golden page0 help-page0 "$region"
for page in 1 2 3 4; do
  e2e_click_node help arrow_down_normal
  e2e_settle_wall 0.3 3
done
e2e_shot page4
e2e_golden page4 help-page4 "$region"
e2e_close_cleanly
echo "help: ok"
