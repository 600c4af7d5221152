#!/usr/bin/env bash
# The three ways the start can fail for good: the level file missing, a shared
# picture missing, or a renderer without acceleration (Mesa's softpipe). Each
# ends with exit 255 after its message (logged, and on stderr under CI), gives
# the desktop its display mode back, and saves nothing: no close hook runs.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
e2e_init "$@"

# case | what is taken away | the message, line by line, "|" between lines
cases=(
  "no-level-file|rm data/bubbles.cfg|Can not open file bubbles.cfg!"
  "no-shared-picture|rm data/gr3.tga|Error: some files cannot be loaded! Please reinstall."
  "softpipe|GALLIUM_DRIVER=softpipe|Your current video driver does not support OpenGL 3D acceleration.|Please install the latest driver to continue."
)
# What the log holds besides the message, for each case.
declare -A logged=(
  [no-level-file]="Error: Can not read data/bubbles.cfg|Error: Can not open file bubbles.cfg!"
  [no-shared-picture]="Error: GResources::Load: cannot load data/gr3.tga|Error: Error: some files cannot be loaded! Please reinstall."
  [softpipe]="GL renderer  :  softpipe|Please install the latest driver to continue.|Error: Your current video driver does not support OpenGL 3D acceleration."
)

for row in "${cases[@]}"; do
  IFS='|' read -r name change message <<< "$row"
  e2e_log "case $name"
  e2e_scratch
  : > "$E2E_WORK/game.out"
  unset GALLIUM_DRIVER
  case $change in
    rm\ *) rm "$E2E_RUN/${change#rm }" ;;
    GALLIUM_DRIVER=*) export GALLIUM_DRIVER=${change#GALLIUM_DRIVER=} ;;
  esac
  e2e_start 60
  e2e_wait_exit
  unset GALLIUM_DRIVER
  [ "$E2E_STATUS" -eq 255 ] || e2e_fail "$name: exit status $E2E_STATUS, not 255"
  expected=$(tr '|' '\n' <<< "${row#*|*|}")
  # The platform prints the message box's text under CI: it is the last thing said.
  tail -n "$(wc -l <<< "$expected")" "$E2E_WORK/game.out" | diff -u <(echo "$expected") - \
    || e2e_fail "$name: the message is not the expected text"
  IFS='|' read -r -a lines <<< "${logged[$name]}"
  for line in "${lines[@]}" "Reset screen mode to res=1024x768 bits=32 fullscreen=0 freq=0Hz."; do
    e2e_log_line "$line" || e2e_fail "$name: no line \"$line\" in the log"
  done
  for line in "OnClose" "Close3D"; do
    ! e2e_log_has "$line" || e2e_fail "$name: \"$line\" in the log: the close hook ran"
  done
  for file in options.dat game.sav tmp.sav; do
    [ ! -e "$E2E_RUN/$file" ] || e2e_fail "$name: $file was written"
  done
done
echo "start-fail: ok"
