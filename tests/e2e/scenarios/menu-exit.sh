#!/usr/bin/env bash
# Leaving the game the long way: Escape in the game opens the menu, its exit
# button asks for confirmation, Enter confirms and the closing picture shows;
# any key then ends the program with exit 0 and the close hooks logged.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
e2e_init "$@"

e2e_scratch
e2e_open_game
e2e_leave_by_menu
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "the closing picture's key gave exit status $E2E_STATUS"
e2e_logged_clean_close
echo "menu-exit: ok"
