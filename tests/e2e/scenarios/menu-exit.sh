#!/usr/bin/env bash
# Leaving the game the long way: Escape in the game opens the menu, its exit
# button asks for confirmation, Enter confirms and the closing picture shows;
# any key then ends the program with exit 0 and the close hooks logged.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
e2e_init "$@"

e2e_scratch
e2e_open_game
e2e_open_menu

e2e_click_node main_menu exit_1
e2e_settle
e2e_shot quit
e2e_golden quit quit-question 250,260,520,245
e2e_key Return
e2e_settle
e2e_pointer 1010 10
e2e_settle 300
e2e_shot closing
e2e_golden closing closing-picture 210,160,600,440
e2e_running || e2e_fail "the game ended before a key was pressed on the closing picture"

e2e_key space
e2e_until 30 "the game did not end after a key on the closing picture" sh -c "! kill -0 $E2E_GAME_PID 2> /dev/null"
e2e_wait_exit
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "the closing picture's key gave exit status $E2E_STATUS"
for line in "OnClose" "Close3D" "Total Errors = 0"; do
  e2e_log_has "$line" || e2e_fail "no \"$line\" in the log"
done
echo "menu-exit: ok"
