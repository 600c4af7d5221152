# The end-to-end harness, sourced by every scenario and by perf.sh:
#
#   source "$(dirname "$0")/../lib.sh"
#   e2e_init "$@"        # BUILD: re-runs the script inside its own Xvfb
#   e2e_scratch          # a fresh run folder, data linked from BUILD/run
#   e2e_start 120        # the game, killed after 120 s whatever happens
#   ...
#
# Everything that waits has a limit, and the game always runs under
# `timeout --kill-after=10`: a blocked loop survives TERM. Limits are
# generous because the machine may be busy building.
# Kept per scenario in BUILD/tests/e2e/work/NAME: the run folder, the game's
# output, the frame stamps and every screenshot (also as PNG).

E2E_SOURCE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_GOLDENS=$E2E_SOURCE/goldens
E2E_XVFB_SERVER_ARGS="-screen 0 1024x768x24 -nolisten tcp"
# The whole scenario, Xvfb included.
E2E_SCENARIO_SECONDS=${E2E_SCENARIO_SECONDS:-300}
# 77 tells ctest the test was skipped.
E2E_SKIP=77

e2e_log() { echo "e2e: $*" >&2; }

e2e_fail() {
  echo "FAIL: $*" >&2
  if [ -n "${E2E_RUN:-}" ] && [ -f "$E2E_RUN/Report.html" ]; then
    echo "--- last lines of Report.html:" >&2
    tail -n 15 "$E2E_RUN/Report.html" | sed 's/<[^>]*>//g' >&2
  fi
  if [ -n "${E2E_WORK:-}" ] && [ -s "$E2E_WORK/game.out" ]; then
    echo "--- game output:" >&2
    tail -n 15 "$E2E_WORK/game.out" >&2
  fi
  [ -n "${E2E_WORK:-}" ] && echo "--- kept in $E2E_WORK" >&2
  exit 1
}

# e2e_init BUILD [ARGS...]: checks the tools, sets the paths and, outside
# Xvfb, runs the calling script again under xvfb-run with the same arguments.
e2e_init() {
  [ $# -ge 1 ] && [ -d "$1" ] || { echo "usage: $0 BUILD [ARGS...]" >&2; exit 2; }
  local tool
  for tool in xvfb-run xdotool xwd timeout; do
    if ! command -v "$tool" > /dev/null; then
      echo "SKIP: no $tool" >&2
      exit "$E2E_SKIP"
    fi
  done
  E2E_BUILD=$(cd "$1" && pwd)
  E2E_GAME=$E2E_BUILD/run/glimmerdeep
  E2E_SHOTCMP=$E2E_BUILD/tools/shotcmp/shotcmp
  E2E_DATAFILE=$E2E_BUILD/tools/datafile/datafile
  E2E_MKDATA=$E2E_BUILD/tools/mkdata/mkdata
  E2E_FRAMESTAMPS=$E2E_BUILD/tests/e2e/libframestamps.so
  for tool in "$E2E_GAME" "$E2E_SHOTCMP" "$E2E_DATAFILE" "$E2E_MKDATA" "$E2E_FRAMESTAMPS"; do
    [ -f "$tool" ] || e2e_fail "$tool is not built"
  done
  local script=${BASH_SOURCE[1]}
  E2E_NAME=$(basename "$script" .sh)
  E2E_WORK=${E2E_WORK:-$E2E_BUILD/tests/e2e/work/$E2E_NAME}
  E2E_RUN=$E2E_WORK/run
  E2E_STAMPS=$E2E_WORK/frames.txt
  export E2E_WORK
  if [ -n "${E2E_INSIDE_XVFB:-}" ]; then
    # Two xvfb-run -a starting at once can pick the same display number; the
    # loser's cookie is then refused by the winner's server. Only a display
    # that answers counts as started.
    local tries=0
    until [ "$(timeout 10 xdotool getdisplaygeometry 2> /dev/null)" = "1024 768" ]; do
      tries=$((tries + 1))
      [ $tries -lt 50 ] || { e2e_log "display $DISPLAY does not answer"; exit 1; }
      sleep 0.1
    done
    : > "$E2E_WORK/.xvfb-started"
    trap e2e_cleanup EXIT
    trap 'exit 143' TERM INT
    return 0
  fi
  rm -rf "$E2E_WORK"
  mkdir -p "$E2E_WORK"
  # xvfb-run -a can lose a race for a display number to another X server
  # starting at the same moment: try again when the script never ran.
  local attempt status
  for attempt in 1 2 3 4 5; do
    set +e
    E2E_INSIDE_XVFB=1 timeout --kill-after=10 "$E2E_SCENARIO_SECONDS" \
      xvfb-run -a -e "$E2E_WORK/xvfb.err" -s "$E2E_XVFB_SERVER_ARGS" bash "$script" "$@"
    status=$?
    set -e
    [ -f "$E2E_WORK/.xvfb-started" ] && exit "$status"
    e2e_log "Xvfb did not start (attempt $attempt, status $status)"
    sleep $((RANDOM % 3 + 1))
  done
  exit 1
}

# The game still running when the script ends is killed: nothing outlives a scenario.
e2e_cleanup() {
  if [ -n "${E2E_GAME_PID:-}" ] && kill -0 "$E2E_GAME_PID" 2> /dev/null; then
    kill -KILL "$E2E_GAME_PID" 2> /dev/null || true
  fi
  if [ -n "${E2E_OTHER_PID:-}" ]; then
    kill "$E2E_OTHER_PID" 2> /dev/null || true
  fi
}

# e2e_scratch: a fresh folder laid out like BUILD/run, every data file linked
# one by one, so that a scenario may remove or replace a single file.
e2e_scratch() {
  rm -rf "$E2E_RUN"
  mkdir -p "$E2E_RUN"
  ln -s "$E2E_GAME" "$E2E_RUN/glimmerdeep"
  local file relative
  # Files at the top are the game's own writings (log, saves): never linked.
  while IFS= read -r -d '' file; do
    relative=${file#"$E2E_BUILD/run/"}
    mkdir -p "$E2E_RUN/$(dirname "$relative")"
    ln -s "$file" "$E2E_RUN/$relative"
  done < <(find "$E2E_BUILD/run" -mindepth 2 -type f -print0)
}

# The preload list: a sanitizer runtime the game links must come first.
e2e_preload() {
  local runtime
  runtime=$(ldd "$E2E_GAME" | awk '/libasan\.so/ { print $3; exit }')
  if [ -n "$runtime" ]; then
    echo "$runtime:$E2E_FRAMESTAMPS"
  else
    echo "$E2E_FRAMESTAMPS"
  fi
}

# e2e_start [SECONDS]: starts the game in the scratch folder; it is killed
# after SECONDS (default 120) whatever happens. Its pid is E2E_GAME_PID.
# Returns once the game has its window (or has ended).
e2e_start() {
  local attempt
  for attempt in 1 2 3; do
    e2e_launch "${1:-120}"
    e2e_until 60 "the game did not reach its window" e2e_started
    # Under many X servers starting at once the game's connection is now and
    # then refused although the display answers: that is the machine, not the game.
    # A refused game may still be running for a moment after its log line.
    if ! e2e_log_has "PSDLWindow::Create: no video:"; then
      return 0
    fi
    e2e_wait_exit
    e2e_log "the X server refused the game (attempt $attempt); starting it again"
    sleep 1
  done
}

e2e_started() { ! e2e_running || e2e_log_has "OnCreate" || e2e_log_has "PSDLWindow::Create: no video:"; }

e2e_launch() {
  local seconds=$1
  local preload
  preload=$(e2e_preload)
  : > "$E2E_STAMPS"
  rm -f "$E2E_WORK/game.pid"
  E2E_STATUS=
  E2E_GAME_PID=
  # The log of an earlier start is kept aside: waits must see only this one's.
  if [ -f "$E2E_RUN/Report.html" ]; then
    mv "$E2E_RUN/Report.html" "$E2E_WORK/Report-$(date +%s%N).html"
  fi
  # The pid is the game's: sh writes its own and execs through env. The
  # preload reaches only the game, not timeout or the shell.
  (cd "$E2E_RUN" && exec env CI=1 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" GLIMMER_FRAME_STAMPS="$E2E_STAMPS" \
    timeout --kill-after=10 "$seconds" \
    sh -c 'echo $$ > "$1"; exec env LD_PRELOAD="$2" ./glimmerdeep' sh "$E2E_WORK/game.pid" "$preload" \
    >> "$E2E_WORK/game.out" 2>&1) &
  E2E_TIMEOUT_PID=$!
  e2e_until 30 "the game did not start" test -s "$E2E_WORK/game.pid"
  E2E_GAME_PID=$(cat "$E2E_WORK/game.pid")
}

e2e_running() { kill -0 "$E2E_GAME_PID" 2> /dev/null; }

# e2e_until SECONDS WHAT COMMAND...: polls COMMAND until it succeeds; fails
# with "WHAT" after SECONDS, or at once when the game has ended meanwhile.
e2e_until() {
  local limit=$(( $1 * 10 )) what=$2 waited=0
  shift 2
  until "$@"; do
    if [ -n "${E2E_GAME_PID:-}" ] && ! e2e_running && ! "$@"; then
      e2e_fail "$what: the game ended"
    fi
    [ $waited -lt $limit ] || e2e_fail "$what within $(( limit / 10 )) s"
    sleep 0.1
    waited=$((waited + 1))
  done
}

# e2e_frames: how many frames the game has presented.
e2e_frames() { grep -vc '^#' "$E2E_STAMPS" || true; }

e2e_has_frames() { [ "$(e2e_frames)" -ge "$1" ]; }

# e2e_wait_frames N [SECONDS]: until N frames are presented (default limit 60 s).
e2e_wait_frames() { e2e_until "${2:-60}" "no frame $1" e2e_has_frames "$1"; }

# e2e_game_ms: the game's own time so far, in milliseconds: it counts each
# frame's interval but at most 100 ms of it, so a slow machine runs the intro
# and the screens' shrinking slower than the wall clock.
e2e_game_ms() {
  awk '!/^#/ { if (seen) { d = ($1 - last) / 1e6; t += d > 100 ? 100 : d } last = $1; seen = 1 }
    END { printf "%d\n", t }' "$E2E_STAMPS"
}

e2e_game_ms_reached() { [ "$(e2e_game_ms)" -ge "$1" ]; }

# e2e_wait_game_ms MS [SECONDS]: until the game's time has reached MS.
e2e_wait_game_ms() { e2e_until "${2:-120}" "no game time $1 ms" e2e_game_ms_reached "$1"; }

# e2e_settle [MS]: MS (default 1500) more of the game's time, and a few
# frames: a screen that was asked to open or close has finished doing so.
e2e_settle() {
  local frames
  frames=$(e2e_frames)
  e2e_wait_game_ms $(( $(e2e_game_ms) + ${1:-1500} ))
  e2e_wait_frames $(( frames + 5 ))
}

# After the intro (3 s and its fade) the game's scene shows.
E2E_INTRO_MS=4500
# The main menu's crop of e2e_open_menu.
E2E_MENU_REGION=340,120,344,500

# e2e_open_game [SECONDS]: the game started (see e2e_start), its first frame
# presented, its window found and focused.
e2e_open_game() {
  e2e_start "${1:-120}"
  e2e_wait_frames 1 60
  e2e_find_window 30
  e2e_focus
}

# e2e_open_menu: once the intro is over, Escape opens the main menu; the shot
# "menu" shows it still, with the pointer parked in the corner, and matches its golden.
e2e_open_menu() {
  e2e_wait_game_ms "$E2E_INTRO_MS"
  e2e_pointer 1010 10
  e2e_key Escape
  e2e_settle
  e2e_shot menu
  # The opaque panel with its title and seven buttons, none lit.
  e2e_golden menu menu "$E2E_MENU_REGION"
}

# e2e_wait_log TEXT [SECONDS]: until the log holds TEXT (default limit 60 s).
e2e_wait_log() { e2e_until "${2:-60}" "no \"$1\" in the log" e2e_log_has "$1"; }

e2e_log_has() { grep -qF -- "$1" "$E2E_RUN/Report.html" 2> /dev/null; }

# e2e_log_lines: the log as text, one entry a line, without its markup and
# without the clock in front ("   973> ").
e2e_log_lines() {
  sed -e 's/<[^>]*>//g' -e 's/^ *[0-9]*> //' "$E2E_RUN/Report.html" 2> /dev/null
}

# e2e_log_line TEXT: the log has a line that is exactly TEXT.
# Not grep -q: stopping early would fail the pipe under pipefail.
e2e_log_line() { e2e_log_lines | grep -xF -- "$1" > /dev/null; }

e2e_search_window() {
  E2E_WINDOW=$(timeout 10 xdotool search --name '^Glimmerdeep$' 2> /dev/null | tail -n 1 || true)
  [ -n "$E2E_WINDOW" ]
}

# e2e_find_window [SECONDS]: sets E2E_WINDOW to the game's window.
e2e_find_window() { e2e_until "${1:-30}" "no game window" e2e_search_window; }

# There is no window manager: keys go where the focus is set by hand.
e2e_focus() {
  timeout 10 xdotool windowfocus --sync "$E2E_WINDOW" || e2e_fail "cannot focus the game window"
}

# e2e_geometry: sets E2E_WINDOW_X/Y/WIDTH/HEIGHT.
e2e_geometry() {
  local line
  while IFS= read -r line; do
    case $line in
      X=*) E2E_WINDOW_X=${line#X=} ;;
      Y=*) E2E_WINDOW_Y=${line#Y=} ;;
      WIDTH=*) E2E_WINDOW_WIDTH=${line#WIDTH=} ;;
      HEIGHT=*) E2E_WINDOW_HEIGHT=${line#HEIGHT=} ;;
    esac
  done < <(timeout 10 xdotool getwindowgeometry --shell "$E2E_WINDOW")
  [ -n "${E2E_WINDOW_WIDTH:-}" ] || e2e_fail "no geometry for window $E2E_WINDOW"
}

# e2e_click X Y [BUTTON]: a click at window coordinates (1 left, 2 middle,
# 3 right). e2e_click_node clicks on a screen node by name.
e2e_click() {
  timeout 10 xdotool mousemove --window "$E2E_WINDOW" "$1" "$2" click "${3:-1}" \
    || e2e_fail "cannot click at $1,$2"
}

# e2e_pointer X Y: moves the pointer (window coordinates) without a click.
# The game draws its own cursor and buttons light up under it: shots park
# the pointer where their crops do not reach.
e2e_pointer() {
  timeout 10 xdotool mousemove --window "$E2E_WINDOW" "$1" "$2" || e2e_fail "cannot move the pointer to $1,$2"
}

# e2e_node SCREEN NODE: sets E2E_NODE_X/Y to where node NODE of screen file
# SCREEN ("main_menu" for data/main_menu.yrn) appears once that screen is
# open, from `mkdata --layout` (read once a scenario).
e2e_node() {
  local layout=$E2E_WORK/layout.txt
  if [ ! -s "$layout" ]; then
    "$E2E_MKDATA" --layout "$E2E_BUILD/run" > "$layout.part" || e2e_fail "mkdata --layout failed"
    mv "$layout.part" "$layout"
  fi
  local line
  line=$(awk -v file="data/$1.yrn" -v node="$2" '$1 == file && $2 == node { print $3, $4; exit }' "$layout")
  [ -n "$line" ] || e2e_fail "the layout has no node $2 of $1"
  E2E_NODE_X=${line% *}
  E2E_NODE_Y=${line#* }
}

# e2e_click_node SCREEN NODE [BUTTON]: a click on a node's centre (see e2e_node).
e2e_click_node() {
  e2e_node "$1" "$2"
  e2e_click "$E2E_NODE_X" "$E2E_NODE_Y" "${3:-1}"
}

# e2e_key KEY...: X key names (Escape, Return, F1, a) into the focused window.
e2e_key() { timeout 10 xdotool key --delay 50 "$@" || e2e_fail "cannot press $*"; }

# e2e_type TEXT: typed character by character into the focused window.
e2e_type() { timeout 30 xdotool type --delay 50 -- "$1" || e2e_fail "cannot type $1"; }

# e2e_shot NAME: the whole screen into WORK/NAME.xwd (and NAME.png to look at).
e2e_shot() {
  timeout 30 xwd -root -silent -out "$E2E_WORK/$1.xwd" || e2e_fail "no screenshot $1"
  "$E2E_SHOTCMP" png "$E2E_WORK/$1.xwd" "$E2E_WORK/$1.png" || e2e_fail "cannot convert screenshot $1"
}

e2e_bright_enough() {
  e2e_shot "$1" > /dev/null
  [ "$("$E2E_SHOTCMP" bright "$E2E_WORK/$1.xwd" "$2" "$3")" -ge "$4" ]
}

# e2e_wait_bright SHOT X,Y,W,H LEVEL COUNT [SECONDS]: takes shot SHOT again
# and again until the region holds COUNT pixels with every channel at least
# LEVEL: white text has come up over the moving scene.
e2e_wait_bright() {
  e2e_until "${5:-60}" "no bright text in $2 of shot $1" e2e_bright_enough "$@"
}

# e2e_golden SHOT GOLDEN X,Y,W,H [shotcmp options]: the region of screenshot
# SHOT matches goldens/GOLDEN.ppm. Under make-goldens.sh it writes the golden.
e2e_golden() {
  local name=$1 golden_name=$2 region=$3
  local shot=$E2E_WORK/$name.xwd golden=$E2E_GOLDENS/$golden_name.ppm
  shift 3
  if [ -n "${E2E_MAKE_GOLDENS:-}" ]; then
    mkdir -p "$E2E_GOLDENS"
    "$E2E_SHOTCMP" ppm "$shot" "$golden" "$region" || e2e_fail "cannot write golden $golden"
    e2e_log "wrote $golden"
    return 0
  fi
  [ -f "$golden" ] || e2e_fail "no golden $golden: make it with tests/e2e/make-goldens.sh"
  local size
  size=$("$E2E_SHOTCMP" size "$golden") || e2e_fail "broken golden $golden"
  [ "${region#*,*,}" = "${size/ /,}" ] || e2e_fail "golden $golden is $size, the region $region"
  "$E2E_SHOTCMP" compare "$shot" "${region%,*,*}" "$golden" --png "$E2E_WORK/$golden_name.png" "$@" \
    || e2e_fail "screenshot $name differs from golden $golden_name (see $E2E_WORK/$golden_name.png)"
}

# e2e_stop: kill -TERM, as the system closing the window; E2E_STATUS is the exit status.
e2e_stop() {
  kill -TERM "$E2E_GAME_PID" 2> /dev/null || true
  e2e_wait_exit
}

# e2e_logged_clean_close: the log holds the close hooks and no error.
e2e_logged_clean_close() {
  local line
  for line in "OnClose" "Close3D" "Total Errors = 0"; do
    e2e_log_has "$line" || e2e_fail "no \"$line\" in the log"
  done
}

# e2e_stop_cleanly: e2e_stop, and the game must have ended with exit 0.
e2e_stop_cleanly() {
  e2e_stop
  [ "$E2E_STATUS" -eq 0 ] || e2e_fail "kill -TERM gave exit status $E2E_STATUS"
}

# e2e_close_cleanly: e2e_stop_cleanly and e2e_logged_clean_close.
e2e_close_cleanly() {
  e2e_stop_cleanly
  e2e_logged_clean_close
}

# e2e_wait_exit: until the game ends (at the latest its timeout); E2E_STATUS
# is its exit status, 124 when the timeout stopped it.
e2e_wait_exit() {
  set +e
  wait "$E2E_TIMEOUT_PID"
  E2E_STATUS=$?
  set -e
}

# e2e_peak_memory: the game's peak resident memory in kB (VmHWM).
e2e_peak_memory() { awk '/^VmHWM:/ { print $2 }' "/proc/$E2E_GAME_PID/status" 2> /dev/null; }

# e2e_decrypt FILE: the text of an encrypted file of the run folder.
e2e_decrypt() { "$E2E_DATAFILE" decrypt "$E2E_RUN/$1"; }

# e2e_frame_times: milliseconds between presented frames, one a line.
e2e_frame_times() {
  awk '!/^#/ { if (seen) printf "%.3f\n", ($1 - last) / 1e6; last = $1; seen = 1 }' "$E2E_STAMPS"
}

# e2e_startup_ms: from the game's loading to its first presented frame.
e2e_startup_ms() {
  awk '/^# start / { start = $3 } !/^#/ { if (start) printf "%.1f\n", ($1 - start) / 1e6; exit }' "$E2E_STAMPS"
}

# --- Waiting for what a screen shows, and the demonstration.

e2e_matches() {
  local shot=$E2E_WORK/$1.xwd golden=$E2E_GOLDENS/$2.ppm region=$3
  shift 3
  timeout 30 xwd -root -silent -out "$shot" 2> /dev/null \
    && "$E2E_SHOTCMP" compare "$shot" "${region%,*,*}" "$golden" "$@" > /dev/null 2>&1
}

# e2e_wait_for_golden GOLDEN X,Y,W,H SECONDS [shotcmp options]: true once a
# screenshot's region matches the golden; false after SECONDS or when the game ended.
e2e_wait_for_golden() {
  local golden=$1 region=$2 limit=$(($3 * 4)) waited=0
  shift 3
  until e2e_matches probe "$golden" "$region" "$@"; do
    e2e_running || return 1
    [ $waited -lt $limit ] || return 1
    sleep 0.25
    waited=$((waited + 1))
  done
}

# e2e_wait_gone GOLDEN X,Y,W,H SECONDS [shotcmp options]: true once a
# screenshot's region no longer matches the golden.
e2e_wait_gone() {
  local golden=$1 region=$2 limit=$(($3 * 4)) waited=0
  shift 3
  while e2e_matches probe "$golden" "$region" "$@"; do
    [ $waited -lt $limit ] || return 1
    sleep 0.25
    waited=$((waited + 1))
  done
}

# e2e_wait_golden SHOT GOLDEN X,Y,W,H SECONDS [shotcmp options]: waits until
# the region matches, then keeps the shot and compares it for the record.
# Under make-goldens.sh it lets the screen settle and writes the golden (the
# first time a scenario names it).
e2e_wait_golden() {
  local name=$1 golden=$2 region=$3 seconds=$4
  shift 4
  if [ -n "${E2E_MAKE_GOLDENS:-}" ]; then
    e2e_settle
    case " ${E2E_WRITTEN:-} " in
      *" $golden "*) e2e_shot "$name"; return 0 ;;
    esac
    E2E_WRITTEN="${E2E_WRITTEN:-} $golden"
  else
    [ -f "$E2E_GOLDENS/$golden.ppm" ] || e2e_fail "no golden $E2E_GOLDENS/$golden.ppm: make it with tests/e2e/make-goldens.sh"
    e2e_wait_for_golden "$golden" "$region" "$seconds" "$@" || true
  fi
  e2e_shot "$name"
  e2e_golden "$name" "$golden" "$region" "$@"
}

# e2e_wait_golden_masked SHOT GOLDEN X,Y,W,H SECONDS: as e2e_wait_golden, on
# the golden's bright pixels only (goldens/GOLDEN-mask.ppm, made with the
# golden): for white text over a moving background.
e2e_wait_golden_masked() {
  local mask=$E2E_GOLDENS/$2-mask.ppm
  if [ -n "${E2E_MAKE_GOLDENS:-}" ]; then
    # Text that grows in must have stopped: a golden counts once the next
    # second's shot matches it on its own mask.
    local attempt
    for attempt in 1 2 3 4 5 6 7 8 9 10; do
      e2e_wait_golden "$@"
      "$E2E_SHOTCMP" mask "$E2E_GOLDENS/$2.ppm" "$mask" > /dev/null || e2e_fail "cannot make the mask $mask"
      sleep 1
      ! e2e_matches probe "$2" "$3" --mask "$mask" || return 0
      E2E_WRITTEN=${E2E_WRITTEN/ $2/}
    done
    e2e_fail "the picture of golden $2 does not hold still"
  fi
  [ -f "$mask" ] || e2e_fail "no mask $mask: make it with tests/e2e/make-goldens.sh"
  e2e_wait_golden "$@" --mask "$mask"
}

# e2e_menu_closed: the menu has gone (its buttons have lit up or moved, so
# "gone" is most of its crop changed).
e2e_menu_closed() {
  e2e_wait_gone menu "$E2E_MENU_REGION" 10 --max-differing 80000
}

# e2e_start_demo: menu, demo, until the player's game is parked in "tmp.sav".
e2e_start_demo() {
  e2e_open_menu
  e2e_click_node main_menu demo_1
  e2e_until 30 "the demonstration did not start (no tmp.sav)" test -f "$E2E_RUN/tmp.sav"
  e2e_pointer 1010 10
}

# e2e_focus_elsewhere: another X client (xlogo) takes the focus, as a person
# switching programs. e2e_focus gives it back to the game.
e2e_focus_elsewhere() {
  command -v xlogo > /dev/null || e2e_fail "no xlogo (x11-apps)"
  xlogo -geometry 96x96+0+0 &
  E2E_OTHER_PID=$!
  e2e_until 20 "xlogo has no window" e2e_search_other
  timeout 10 xdotool windowfocus --sync "$E2E_OTHER_WINDOW" || e2e_fail "cannot focus xlogo"
}

e2e_search_other() {
  E2E_OTHER_WINDOW=$(timeout 10 xdotool search --class "^xlogo$" 2> /dev/null | tail -n 1 || true)
  [ -n "$E2E_OTHER_WINDOW" ]
}

# e2e_leave_by_menu: Escape -> menu -> exit -> Enter on the question -> a key
# on the closing picture: the game ends by itself (E2E_STATUS its status).
e2e_leave_by_menu() {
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
}
