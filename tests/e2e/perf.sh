#!/usr/bin/env bash
# Frame-time figures of the real game scene: start, menu -> demo, SECONDS of
# the computer playing. Prints start-up to the first presented frame, the
# median, 95th percentile and worst frame time and the frame count of the
# demonstration, and the peak resident memory read just before kill -TERM;
# writes them to perf.txt (or PERF_OUT). Reported, never judged. Use an
# ordinary build: the sanitizers slow everything down.
#   tests/e2e/perf.sh BUILD [SECONDS]   (default 60 s of demonstration)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
seconds=${2:-60}
out=${PERF_OUT:-$PWD/perf.txt}

e2e_scratch
e2e_open_game $((seconds + 120))
e2e_start_demo
# The frames from here on are the demonstration's.
first=$(e2e_frames)
sleep "$seconds"
peak=$(e2e_peak_memory)
e2e_stop

# Nearest rank for the 95th percentile; the median of an even count is the mean of the middle two.
stats=$(e2e_frame_times | tail -n +"$((first > 0 ? first : 1))" | sort -n | awk '
  { t[NR] = $1 }
  END {
    if (NR == 0) { print "0 0 0 0"; exit }
    median = NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2
    rank = int(0.95 * NR); if (rank < 0.95 * NR) rank++
    printf "%d %.2f %.2f %.2f\n", NR, median, t[rank], t[NR]
  }')
read -r frames median p95 worst <<< "$stats"
{
  echo "build: $E2E_BUILD"
  echo "run: $seconds s of demonstration at 1024x768"
  echo "start-up to first frame: $(e2e_startup_ms) ms"
  echo "frames: $frames"
  echo "frame time median: $median ms"
  echo "frame time 95th percentile: $p95 ms"
  echo "frame time worst: $worst ms"
  echo "peak resident memory (VmHWM): $((${peak:-0} / 1024)) MB (${peak:-?} kB)"
  echo "exit status after kill -TERM: $E2E_STATUS"
} | tee "$out"
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "kill -TERM gave exit status $E2E_STATUS"
