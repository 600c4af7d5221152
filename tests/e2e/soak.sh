#!/usr/bin/env bash
# By hand, not in CI: the demonstration for MINUTES (default 10) on an
# ordinary build, the game's resident memory sampled every 10 s and printed.
# Passes when the last sample lies within 10 MB of the one after the first
# minute, no error was logged and kill -TERM ends the game with exit 0.
#   tests/e2e/soak.sh BUILD [MINUTES]
set -euo pipefail
minutes=${2:-10}
case $minutes in
  '' | *[!0-9]* | 0) echo "usage: $0 BUILD [MINUTES]   (MINUTES a whole number from 1)" >&2; exit 2 ;;
esac
export E2E_SCENARIO_SECONDS=$((minutes * 60 + 300))
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

e2e_scratch
e2e_open_game $((minutes * 60 + 200))
e2e_start_demo

resident() { awk '/^VmRSS:/ { print $2 }' "/proc/$E2E_GAME_PID/status" 2> /dev/null; }
samples=$E2E_WORK/soak.txt
: > "$samples"
baseline=
for ((second = 10; second <= minutes * 60; second += 10)); do
  sleep 10
  e2e_running || e2e_fail "the game ended after $second s"
  kb=$(resident)
  printf '%4d s  %6d kB  %s\n' "$second" "$kb" "$(e2e_log_has "Error:" && echo "error logged" || true)" | tee -a "$samples"
  [ "$second" -ne 60 ] || baseline=$kb
  last=$kb
done
[ -n "$baseline" ] || baseline=$last
e2e_stop_cleanly
! e2e_log_has "Error:" || e2e_fail "an error was logged"
growth=$((last - baseline))
echo "after 1 min: $baseline kB, last: $last kB, change: $growth kB ($(e2e_frames) frames)" | tee -a "$samples"
[ "${growth#-}" -le 10240 ] || e2e_fail "resident memory moved by $growth kB after the first minute"
echo "soak: ok (samples in $samples)"
