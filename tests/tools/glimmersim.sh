#!/usr/bin/env bash
# glimmersim plays strategy games to their end, deterministically, and refuses bad arguments.
set -euo pipefail
tool=$1
config=$(cd "$(dirname "$tool")/../.." && pwd)/run/data/bubbles.cfg
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -f "$config" ] || fail "no generated level file at $config"

for args in "--seed 1" "--seed 2" "--seed 3" "--seed 17 --level 2" "--seed 5 --sniper" "--seed 9 --dt 7.5"; do
  # shellcheck disable=SC2086
  "$tool" --config "$config" --autoplay --frames 100000 $args > first.txt || fail "$args did not end the game"
  # shellcheck disable=SC2086
  "$tool" --config "$config" --autoplay --frames 100000 $args > second.txt
  cmp first.txt second.txt || fail "$args printed different bytes twice"
  final=$(tail -n 1 first.txt)
  [[ $final =~ ^score\ [0-9]+,\ levels\ ([0-9]+),\ frames\ [0-9]+,\ errors\ 0$ ]] || fail "$args final line: $final"
  levels=${BASH_REMATCH[1]}
  [ "$(grep -c '^level ' first.txt)" -eq "$levels" ] || fail "$args: $levels levels but other level lines"
  [ "$(grep -c ': lost,' first.txt)" -eq 1 ] || fail "$args: a strategy game ends with exactly one lost level"
  tail -n 2 first.txt | head -n 1 | grep -q ': lost,' || fail "$args: the lost level is not the last"
done
# Arcade games end too; the demonstration plays out its frame budget. Both repeat byte for byte.
for args in "--kind 1 --seed 1" "--kind 1 --seed 2" "--kind 1 --seed 8 --level 3"; do
  # shellcheck disable=SC2086
  "$tool" --config "$config" --autoplay --frames 200000 $args > first.txt || fail "$args did not end the game"
  # shellcheck disable=SC2086
  "$tool" --config "$config" --autoplay --frames 200000 $args > second.txt
  cmp first.txt second.txt || fail "$args printed different bytes twice"
  final=$(tail -n 1 first.txt)
  [[ $final =~ ^score\ [0-9]+,\ levels\ [0-9]+,\ frames\ [0-9]+,\ errors\ 0$ ]] || fail "$args final line: $final"
done
for args in "--demo --seed 1" "--demo --seed 6" "--demo --kind 1 --seed 2"; do
  # shellcheck disable=SC2086
  "$tool" --config "$config" --frames 30000 $args > first.txt || fail "$args failed"
  # shellcheck disable=SC2086
  "$tool" --config "$config" --frames 30000 $args > second.txt
  cmp first.txt second.txt || fail "$args printed different bytes twice"
  [ "$(grep -c '^level ' first.txt)" -ge 1 ] || fail "$args: the demonstration played no level"
  # A cleared level took shots: the computer's are counted too.
  ! grep -q ': cleared, shots 0,' first.txt || fail "$args: a cleared level without shots"
  tail -n 1 first.txt | grep -q ', errors 0$' || fail "$args logged errors"
done
"$tool" --config "$config" --seed 1 > a.txt
"$tool" --config "$config" --seed 4 > b.txt
cmp -s a.txt b.txt && fail "different seeds played the same game"

# A budget too small to end the game is reported by the exit status.
set +e
"$tool" --config "$config" --frames 10 > /dev/null
[ $? -eq 1 ] || fail "an unfinished game did not exit 1"
"$tool" --frames 0 > /dev/null 2>&1
[ $? -eq 2 ] || fail "--frames 0 was accepted"
for dt in nan 0.5 101; do
  "$tool" --dt $dt > /dev/null 2>&1
  [ $? -eq 2 ] || fail "--dt $dt was accepted"
done
"$tool" --bogus > /dev/null 2>&1
[ $? -eq 2 ] || fail "an unknown option was accepted"
printf 'not encrypted' > broken.cfg
"$tool" --config broken.cfg > /dev/null 2>&1
[ $? -eq 3 ] || fail "a broken level file was accepted"
# Numbers beyond an option's range are refused with the reason, not saturated.
for args in "--seed 99999999999" "--frames 99999999999" "--level 99999999999" "--seed -1" "--frames 1x"; do
  # shellcheck disable=SC2086
  "$tool" --config "$config" $args > /dev/null 2> err.txt
  [ $? -eq 2 ] || fail "$args was accepted"
  grep -q "takes a number from" err.txt || fail "$args said: $(cat err.txt)"
done
"$tool" --log > /dev/null 2>&1
[ $? -eq 2 ] || fail "--log without a file was accepted"

# The demonstration's save of the player's game cannot be written (a read-only
# folder; root writes anyway, so there a folder stands in the file's way): the
# error is printed and counted, and the exit status says so.
mkdir blocked
if [ "$(id -u)" -eq 0 ]; then mkdir blocked/tmp.sav blocked/tmp.sav/in-the-way; else chmod a-w blocked; fi
(cd blocked && "$tool" --config "$config" --demo --frames 300 > out.txt 2> err.txt)
status=$?
chmod u+w blocked
[ $status -eq 4 ] || fail "a failed demonstration save exited $status"
grep -q "^Error: GGame::SaveToFile: can't write tmp.sav" blocked/err.txt || fail "the save error: $(cat blocked/err.txt)"
grep -q "could not save the game to tmp.sav" blocked/err.txt || fail "no reason on stderr"
tail -n 1 blocked/out.txt | grep -q ', errors [1-9][0-9]*$' || fail "errors not counted: $(tail -n 1 blocked/out.txt)"
set -e

# The game's log in the folder is left alone; --log FILE writes a log there instead.
printf 'the last game' > Report.html
"$tool" --config "$config" --seed 1 --frames 2000 > /dev/null || true
"$tool" --config "$config" --seed 1 --frames 2000 --log sim.html > /dev/null || true
[ "$(cat Report.html)" = "the last game" ] || fail "Report.html was overwritten"
grep -q "Log file opened" sim.html || fail "--log wrote no log"
grep -q "Total Errors = 0" sim.html || fail "the log file is not closed"
echo "glimmersim: games end and repeat byte for byte"
