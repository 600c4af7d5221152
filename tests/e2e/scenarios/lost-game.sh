#!/usr/bin/env bash
# From a lost game to the next one. A first run leaves its options; the saved
# game is then replaced by an arcade game one aiming step from being lost
# (saves/lost-at-next-aim.txt: the field full to its last row, score 120).
# The second run loses it at once; one click on "Leider verloren :-)" opens
# the name entry, a typed name and Enter put it in row 0 of the arcade table,
# shown highlighted, and Enter there starts a new game. The table and the
# name are kept in "top.dat" and "options.dat".
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
e2e_init "$@"
name="Kapitan Nemo"

e2e_scratch
e2e_open_game
e2e_wait_game_ms "$E2E_INTRO_MS"
e2e_stop
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "the first run's kill -TERM gave exit status $E2E_STATUS"
options=$(e2e_decrypt options.dat) || e2e_fail "the first run left no options.dat"
# The saved game is of the kind the options choose: arcade unless changed.
grep -qx 'GameKind=1' <<< "$options" || e2e_fail "the first run's options are not for the arcade game"
"$E2E_DATAFILE" encrypt --kind save "$E2E_SOURCE/saves/lost-at-next-aim.txt" "$E2E_RUN/game.sav" \
  || e2e_fail "cannot encrypt the saved game"

e2e_open_game
e2e_pointer 1010 10
# After the intro the loaded game is lost: the field clears, and then the
# banner grows across the middle (about 3,200 white pixels at full size).
e2e_wait_game_ms "$E2E_INTRO_MS"
e2e_wait_bright lost 140,330,760,60 245 2500 120
e2e_click 512 600
e2e_pointer 1010 10
e2e_settle
e2e_shot entry
# The panel: "Neuer Rekord!", the score 120, the empty name with its cursor.
e2e_golden entry name-entry 230,195,560,370

e2e_type "$name"
e2e_key Return
e2e_settle
e2e_pointer 1010 10
e2e_settle 300
e2e_shot table
# The name and 120 in row 0, light red; nine "Leer" below; Clear and OK.
e2e_golden table top-ten-new-entry 200,72,624,596

e2e_key Return
e2e_settle
e2e_shot next
e2e_stop_cleanly

# Row 0 of the arcade table (section top1) holds the entry.
table=$(e2e_decrypt top.dat) || e2e_fail "top.dat does not decrypt"
arcade=$(awk '/^top1 = \{/ { inside = 1; next } inside && /^\}/ { inside = 0 } inside' <<< "$table")
grep -qxF "	name0=\"$name\"" <<< "$arcade" || e2e_fail "row 0 of the arcade table is not $name: $arcade"
grep -qx '	score0=120' <<< "$arcade" || e2e_fail "row 0 of the arcade table does not score 120: $arcade"
options=$(e2e_decrypt options.dat) || e2e_fail "options.dat does not decrypt"
grep -qxF "iPlayerName=\"$name\"" <<< "$options" || e2e_fail "options.dat does not keep the name: $options"
# Enter on the table started a new game, and the close saved it.
saved=$(e2e_decrypt game.sav) || e2e_fail "game.sav does not decrypt"
grep -qx '	Score=0' <<< "$saved" && grep -qx '	game_over=0' <<< "$saved" \
  || e2e_fail "the game saved at the close is not a new one"
for line in "OnClose" "Close3D" "Total Errors = 0"; do
  e2e_log_line "$line" || e2e_fail "no line \"$line\" in the log"
done
echo "lost-game: ok"
