#!/usr/bin/env bash
# The caustics picture is the one file the game does without: the water reads
# it while the program's objects are built, so its line comes right after the
# log's head (the system report), and the game then plays as usual.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
e2e_init "$@"

e2e_scratch
rm "$E2E_RUN/data/caustics.bmp"
e2e_open_game
e2e_open_menu
e2e_stop_cleanly

# The head ends with the current folder; the next entry is the missing picture.
first=$(e2e_log_lines | awk '!done && seen && NF { print; done = 1 } /^   Current folder / { seen = 1 }')
[ "$first" = "Error: OBitmap::LoadFromFile: can't open DATA/caustics.bmp" ] \
  || e2e_fail "the entry after the log's head is \"$first\""
for line in "OnClose" "Close3D" "Total Errors = 1"; do
  e2e_log_line "$line" || e2e_fail "no line \"$line\" in the log"
done
e2e_decrypt game.sav > /dev/null || e2e_fail "the game played was not saved"
echo "no-caustics: ok"
