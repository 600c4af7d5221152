#!/usr/bin/env bash
# 800 x 600 chosen on a display that has only 1024 x 768 (Xvfb): OK asks for
# the mode, the display keeps its own, play goes on without an error line,
# and the choice is saved; the next start asks for it again, just as quietly.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../screens.sh"
e2e_init "$@"

# Each request for a mode leaves one such line, whatever the display does.
modes() { grep -c "Current screen mode is res=1024x768" "$E2E_RUN/Report.html" || true; }

e2e_scratch
e2e_open_game 180
e2e_menu
e2e_switch main_menu options_1
e2e_click_node options chkbox_empty_normal02
e2e_settle_wall 0.3 3
# The scene's first construction and the create hook have asked already.
before=$(modes)
[ "$before" -eq 2 ] || e2e_fail "$before mode requests at the start, not 2"
e2e_click_node options btn_ok_normal
e2e_settle_wall 2 30
e2e_geometry
[ "$E2E_WINDOW_WIDTH"x"$E2E_WINDOW_HEIGHT" = 1024x768 ] \
  || e2e_fail "the window is ${E2E_WINDOW_WIDTH}x$E2E_WINDOW_HEIGHT"
[ "$(modes)" -eq $((before + 1)) ] || e2e_fail "OK made $(($(modes) - before)) mode requests, not 1"
e2e_close_cleanly
[ "$(e2e_option iResolution)" = 0 ] || e2e_fail "iResolution is $(e2e_option iResolution), not 0"

e2e_open_game 180
e2e_settle_wall 2 30
e2e_wait_log "Current screen mode is res=1024x768"
# The scene's and the saved choice's.
[ "$(modes)" -eq 2 ] || e2e_fail "$(modes) mode requests at the second start, not 2"
e2e_close_cleanly
[ "$(e2e_option iResolution)" = 0 ] || e2e_fail "iResolution is $(e2e_option iResolution) after the second start"
echo "options-resolution: ok"
