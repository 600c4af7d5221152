#!/usr/bin/env bash
# datafile round-trips a text for every file kind and refuses bad files with a reason.
set -euo pipefail
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

printf 'Game = {\n\tScore=100\n}\nname="a \\"b\\""\n\001\377 no final line end' > plain.txt
mkdir DATA
for pair in config:DATA/bubbles.cfg save:game.sav save:tmp.sav options:options.dat top:top.dat; do
  kind=${pair%%:*}
  file=${pair#*:}
  "$tool" encrypt --kind "$kind" plain.txt "$file"
  "$tool" decrypt "$file" > by-name.txt
  "$tool" decrypt --kind "$kind" "$file" > by-kind.txt
  cmp plain.txt by-name.txt || fail "$file by its name"
  cmp plain.txt by-kind.txt || fail "$file by --kind $kind"
done
"$tool" encrypt --kind top - piped.dat < plain.txt
"$tool" decrypt --kind top piped.dat | cmp plain.txt - || fail "standard input"

# expect_failure STATUS TEXT COMMAND...: the command fails with that status and says TEXT.
expect_failure() {
  local status=$1 text=$2
  shift 2
  set +e
  "$@" > /dev/null 2> err.txt
  local got=$?
  set -e
  [ "$got" -eq "$status" ] || fail "$* exited $got, not $status"
  grep -q "$text" err.txt || fail "$* said: $(cat err.txt)"
}
cp game.sav options.dat
expect_failure 1 "wrong key; the file is of kind save" "$tool" decrypt options.dat
printf 'abc' > short.sav
expect_failure 1 "too short" "$tool" decrypt --kind save short.sav
head -c 19 game.sav > cut.sav
expect_failure 1 "cut short" "$tool" decrypt --kind save cut.sav
cp game.sav damaged.sav
printf 'X' | dd of=damaged.sav bs=1 seek=3 conv=notrunc status=none
expect_failure 1 "bad check sum" "$tool" decrypt --kind save damaged.sav
expect_failure 1 "cannot read" "$tool" decrypt --kind save missing.sav
expect_failure 2 "no known kind" "$tool" decrypt plain.txt
expect_failure 2 "unknown kind" "$tool" encrypt --kind nothing plain.txt x.dat
expect_failure 2 "usage" "$tool" encrypt plain.txt x.dat
# Run in the game's folder, the tool leaves the game's log alone.
printf 'the last game' > Report.html
"$tool" decrypt game.sav > /dev/null
expect_failure 1 "cannot read" "$tool" decrypt --kind save missing.sav
[ "$(cat Report.html)" = "the last game" ] || fail "Report.html was overwritten"
echo "datafile: all kinds round-trip"
