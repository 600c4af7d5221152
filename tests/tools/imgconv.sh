#!/usr/bin/env bash
# imgconv writes what the engine reads as PPM and BMP, says why it refuses a
# file, warns about a JPEG cut short, and leaves the game's log alone.
set -euo pipefail
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }
printf 'the last game' > Report.html

# expect STATUS TEXT ARGS...: imgconv exits with STATUS and says TEXT on stderr.
expect() {
  local status=$1 text=$2
  shift 2
  set +e
  "$tool" "$@" > /dev/null 2> err.txt
  local got=$?
  set -e
  [ "$got" -eq "$status" ] || fail "imgconv $* exited $got, not $status: $(cat err.txt)"
  grep -q -- "$text" err.txt || fail "imgconv $* said: $(cat err.txt)"
}

# A 2 x 2 TGA, bottom row first, blue-green-red: the PPM is top row first, red first.
tga_head() { printf '\0\0\2\0\0\0\0\0\0\0\0\0\2\0\2\0\30\0'; }
{ tga_head; printf '\1\2\3\4\5\6\7\10\11\12\13\14'; } > small.tga
"$tool" small.tga small.ppm
printf 'P6\n2 2\n255\n\11\10\7\14\13\12\3\2\1\6\5\4' | cmp - small.ppm || fail "TGA to PPM"
"$tool" small.tga small.bmp
"$tool" small.bmp again.ppm
cmp small.ppm again.ppm || fail "TGA to BMP to PPM"

# A JPEG: PPM and BMP hold the same pixels, near the reference decoder's.
if command -v cjpeg > /dev/null && command -v djpeg > /dev/null; then
  awk 'BEGIN { printf "P6\n33 17\n255\n"; for (y = 0; y < 17; y++) for (x = 0; x < 33; x++)
         printf "%c%c%c", (x * 7) % 256, (y * 15) % 256, (x * y) % 256 }' > picture.ppm
  cjpeg -sample 2x2 -quality 90 -outfile picture.jpg picture.ppm
  "$tool" picture.jpg ours.ppm
  "$tool" picture.jpg ours.bmp
  "$tool" ours.bmp ours-again.ppm
  cmp ours.ppm ours-again.ppm || fail "JPEG to BMP to PPM"
  djpeg -dct int -nosmooth -outfile theirs.ppm picture.jpg
  [ "$(stat -c %s ours.ppm)" -eq "$(stat -c %s theirs.ppm)" ] || fail "JPEG size"
  worst=$(paste <(od -An -v -tu1 -w1 ours.ppm) <(od -An -v -tu1 -w1 theirs.ppm) |
          awk '{ d = $1 - $2; if (d < 0) d = -d; if (d > m) m = d } END { print m + 0 }')
  [ "$worst" -le 3 ] || fail "JPEG pixels differ from djpeg's by $worst"
  # Cut in the middle of its data: every row is written, with a warning.
  scan=$(LC_ALL=C grep -obUaP '\xFF\xDA' picture.jpg | head -n 1 | cut -d: -f1)
  head -c $(( scan + ($(stat -c %s picture.jpg) - scan) / 2 )) picture.jpg > cut.jpg
  "$tool" cut.jpg cut.ppm 2> err.txt || fail "a JPEG cut short failed"
  grep -q "warning: cut.jpg ends before its last row" err.txt || fail "no warning: $(cat err.txt)"
  [ "$(stat -c %s cut.ppm)" -eq "$(stat -c %s ours.ppm)" ] || fail "a cut JPEG lost rows"
  cjpeg -progressive -outfile progressive.jpg picture.ppm
  expect 1 "progressive.jpg: a progressive JPEG" progressive.jpg out.ppm
  head -c "$scan" picture.jpg > headers.jpg
  expect 1 "headers.jpg: not decodable: a marker out of place" headers.jpg out.ppm
fi

# Refused files say why.
{ printf 'BM'; head -c 60 /dev/zero; } > bad.bmp
expect 1 "imgconv: bad.bmp: unsupported header size 0" bad.bmp out.ppm
printf '\0\0\11\0\0\0\0\0\0\0\0\0\2\0\2\0\30\0' > rle.tga
expect 1 "imgconv: rle.tga: image type 9" rle.tga out.ppm
{ tga_head; printf '\1\2\3'; } > short.tga
expect 1 "imgconv: short.tga: the pixel data is cut short" short.tga out.ppm
expect 1 "can't read missing.bmp: No such file" missing.bmp out.ppm
expect 1 "imgconv: small.ppm: not an image the engine reads" small.ppm out.ppm
expect 1 "can't write no/such/folder.ppm" small.tga no/such/folder.ppm
expect 2 "usage" small.tga out.png
[ ! -e out.ppm ] || fail "a refused file left an output"

[ "$(cat Report.html)" = "the last game" ] || fail "Report.html was overwritten"
leftover=$(ls -A | grep -E '\.writing$' || true)
[ -z "$leftover" ] || fail "temporary files left: $leftover"
echo "imgconv: conversions, reasons and warnings"
