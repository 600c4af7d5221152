# What the screen journeys share, sourced after lib.sh.
#
# A screen grows for about 660 ms of game time, and a frame counts at most
# 100 ms of it: waiting both a while and a number of frames covers a fast
# and a slow machine alike.

# e2e_settle_wall [SECONDS] [FRAMES]: at least SECONDS (default 1) of the
# wall clock and FRAMES (default 10) more frames.
e2e_settle_wall() {
  local frames
  frames=$(e2e_frames)
  sleep "${1:-1}"
  e2e_wait_frames $((frames + ${2:-10})) 60
}

# e2e_switch SCREEN NODE: a click on a button that closes the open screen and
# opens the next one: the first shrinks away, then the next grows.
e2e_switch() {
  e2e_click_node "$1" "$2"
  e2e_settle_wall 2 20
}

# e2e_menu: past the intro (3 s of game time and its fade), then Escape opens the menu.
e2e_menu() {
  e2e_settle_wall 3.6 40
  e2e_key Escape
  e2e_settle_wall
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
