#!/usr/bin/env bash
# soundcheck.sh FOLDER: the length, peak and edge samples of every WAV in
# FOLDER (16-bit mono, canonical header), to check the effects by eye and ear.
set -euo pipefail
folder=${1:-build/run/sounds}
printf '%-10s %8s %9s %9s %7s %7s\n' file ms peak dBFS first last
for wav in $(ls "$folder"/*.wav | sort -V); do
  rate=$(od -An -t u4 -j 24 -N 4 "$wav" | tr -d ' ')
  od -An -v -t d2 -j 44 -w2 "$wav" | awk -v name="$(basename "$wav")" -v rate="$rate" '
    { s = $1 + 0; if (NR == 1) first = s; last = s; a = s < 0 ? -s : s; if (a > peak) peak = a }
    END {
      db = peak > 0 ? 20 * log(peak / 32768) / log(10) : -999
      printf "%-10s %8.1f %9d %9.1f %7d %7d\n", name, NR * 1000 / rate, peak, db, first, last
    }'
done
