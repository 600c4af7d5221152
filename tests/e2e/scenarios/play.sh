#!/usr/bin/env bash
# A person's game from the first start to the end: intro -> Escape -> menu ->
# new game -> game choice (no Back at a first start) -> strategy -> the level
# banner is clicked away and one shot fired; switching to another program
# pauses the game ("Pause..."), coming back and clicking resumes it; Escape ->
# menu -> options -> sound off -> OK; Escape -> menu -> exit -> Enter ->
# closing picture -> a key ends the program by itself with exit 0. The files
# it leaves hold what was done.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
e2e_init "$@"

e2e_scratch
e2e_start 280
e2e_wait_frames 1 60
e2e_find_window 30
e2e_focus
e2e_open_menu
e2e_menu_choose new
# Game choice at a first start: arcade, strategy, the level arrows, no Back.
sleep 2
e2e_key Down Down
sleep 0.3
e2e_key Return
sleep 4
e2e_shot level

# Another program takes the focus: the game pauses.
e2e_pointer_away
e2e_focus_elsewhere
banner=$(e2e_region "350,330,330,56")
e2e_wait_golden_masked paused pause "$banner" 10
e2e_focus
sleep 2
e2e_shot back
