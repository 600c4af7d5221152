#!/usr/bin/env bash
# modelinfo prints the trees of the generated model files and refuses files it
# cannot read with a reason.
set -euo pipefail
tool=$1
data=$(cd "$(dirname "$tool")/../.." && pwd)/run/data
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

"$tool" "$data/kit_group.yrn" > group.txt || fail "kit_group.yrn did not print"
[ "$(wc -l < group.txt)" -eq 4 ] || fail "kit_group.yrn: $(cat group.txt)"
grep -q '^group "kit_group": .*tracks turn/4;' group.txt || fail "the group and its rotation track"
for part in kit_box kit_ball kit_pillar; do
  grep -q "^  model \"$part\": [1-9][0-9]* vertices, [1-9][0-9]* faces, 1 parts; materials (.* texture [0-9]*x[0-9]*)" group.txt \
    || fail "$part is not a textured part of the group"
done
grep -q '"kit_box": 24 vertices, 12 faces' group.txt || fail "the box counts"

"$tool" "$data/kit_nested.yrn" > nested.txt || fail "kit_nested.yrn did not print"
expected='group "kit_nested"
  model "kit_floor"
  group "kit_middle"
    model "kit_inner_box"
  model "kit_plane"'
[ "$(sed 's/: .*//' nested.txt)" = "$expected" ] || fail "the nested tree: $(cat nested.txt)"
grep -q '"kit_inner_box": .*tracks move/2 scale/2;' nested.txt || fail "the inner box's tracks"
grep -q '"kit_floor": 25 vertices, 32 faces.*tracks vertices/3;' nested.txt || fail "the floor's vertex track"

# Files it cannot read: a reason and status 1; bad usage: status 2.
head -c 40 "$data/kit_group.yrn" > cut.yrn
set +e
"$tool" cut.yrn > /dev/null 2> err.txt; status=$?
"$tool" missing.yrn > /dev/null 2> err2.txt; missing=$?
printf 'short' > short.raw
"$tool" --raw short.raw > /dev/null 2> err3.txt; raw=$?
"$tool" --log raw.log --raw short.raw > /dev/null 2>&1
"$tool" > /dev/null 2>&1; usage=$?
set -e
[ "$status" -eq 1 ] && grep -q "cut.yrn" err.txt || fail "a cut file: status $status, $(cat err.txt)"
[ "$missing" -eq 1 ] && grep -q "missing.yrn" err2.txt || fail "a missing file: status $missing"
[ "$raw" -eq 1 ] && grep -q "not a readable raw model file" err3.txt || fail "a short raw file: status $raw"
grep -q "OModel ::LoadFromFile: can't read from short.raw" err3.txt || fail "the raw reader's reason on stderr"
grep -q "OModel ::LoadFromFile: can't read from short.raw" raw.log || fail "the raw reader's reason in the --log file"
[ "$usage" -eq 2 ] || fail "usage: status $usage"
echo "ok"
