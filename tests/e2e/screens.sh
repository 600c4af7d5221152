# What the screen journeys share, sourced after lib.sh.
#
# A screen grows for about 660 ms of game time, and a frame counts at most
# 100 ms of it: waiting both a while and a number of frames covers a fast
# and a slow machine alike.

# e2e_settle [SECONDS] [FRAMES]: at least SECONDS (default 1) and FRAMES
# (default 10) more frames.
e2e_settle() {
  local frames
  frames=$(e2e_frames)
  sleep "${1:-1}"
  e2e_wait_frames $((frames + ${2:-10})) 60
}

# e2e_switch SCREEN NODE: a click on a button that closes the open screen and
# opens the next one: the first shrinks away, then the next grows.
e2e_switch() {
  e2e_click_node "$1" "$2"
  e2e_settle 2 20
}

# e2e_menu: past the intro (3 s of game time and its fade), then Escape opens the menu.
e2e_menu() {
  e2e_settle 3.6 40
  e2e_key Escape
  e2e_settle
}

# e2e_option KEY: the value KEY has in the saved "options.dat".
e2e_option() {
  e2e_decrypt options.dat | awk -F= -v key="$1" '$1 == key { print $2; found = 1 } END { exit !found }' \
    || e2e_fail "no $1 in options.dat"
}

# e2e_set_option KEY VALUE: rewrites "options.dat" with KEY set, as a
# returning player's file would hold it.
e2e_set_option() {
  e2e_decrypt options.dat | awk -F= -v key="$1" -v value="$2" '$1 == key { $0 = key "=" value } { print }' \
    > "$E2E_WORK/options.txt" || e2e_fail "cannot read options.dat"
  "$E2E_DATAFILE" encrypt --kind options "$E2E_WORK/options.txt" "$E2E_RUN/options.dat" \
    || e2e_fail "cannot write options.dat"
}

# e2e_close_cleanly: kill -TERM, exit 0, the close hooks and no error in the log.
e2e_close_cleanly() {
  e2e_stop
  [ "$E2E_STATUS" -eq 0 ] || e2e_fail "kill -TERM gave exit status $E2E_STATUS"
  local line
  for line in "OnClose" "Close3D" "Total Errors = 0"; do
    e2e_log_has "$line" || e2e_fail "no \"$line\" in the log"
  done
}

# e2e_start_playing: the game started in the scratch folder with its window focused.
e2e_start_playing() {
  e2e_start 180
  e2e_wait_frames 1 60
  e2e_find_window 30
  e2e_focus
}
