#!/usr/bin/env bash
# shotcmp reads X window dumps of every pixel layout the X server may hand out,
# crops and compares them with a tolerance, and refuses broken files with a reason.
set -euo pipefail
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

# Dumps of one 3x2 picture: (bits a pixel, byte order, masks). The expected
# PPM is the same for all: 16-bit 5-6-5 channels are scaled up to 255.
python3 - <<'PY'
import struct
pixels = [[(255, 0, 0), (0, 255, 0), (0, 0, 255)], [(255, 255, 255), (0, 0, 0), (255, 0, 255)]]
def dump(name, bpp, msb, masks, ncolors=0, pad=4, cut=0):
    width, height = 3, 2
    stride = width * bpp // 8 + pad
    title = b"shot\0"
    header_size = 100 + len(title)
    fields = [header_size, 7, 2, 24, width, height, 0, 1 if msb else 0, 32, 0, 32, bpp, stride, 4,
              masks[0], masks[1], masks[2], 8, 256, ncolors, width, height, 0, 0, 0]
    data = struct.pack(">25I", *fields) + title + b"\0" * (12 * ncolors)
    for row in pixels:
        line = b""
        for r, g, b in row:
            value = 0
            for channel, mask in zip((r, g, b), masks):
                shift = (mask & -mask).bit_length() - 1
                value |= (channel * (mask >> shift) // 255) << shift
            line += value.to_bytes(bpp // 8, "big" if msb else "little")
        data += line + b"\0" * pad
    open(name, "wb").write(data[:len(data) - cut] if cut else data)
full = (0xff0000, 0xff00, 0xff)
dump("lsb32.xwd", 32, False, full)
dump("msb32.xwd", 32, True, full, ncolors=2)
dump("lsb24.xwd", 24, False, full, pad=7)
dump("bgr32.xwd", 32, False, (0xff, 0xff00, 0xff0000))
dump("lsb16.xwd", 16, False, (0xf800, 0x7e0, 0x1f))
dump("cut.xwd", 32, False, full, cut=5)
expected = b"P6\n3 2\n255\n" + bytes(c for row in pixels for p in row for c in p)
open("expected.ppm", "wb").write(expected)
PY
for dump in lsb32 msb32 lsb24 bgr32 lsb16; do
  "$tool" ppm $dump.xwd $dump.ppm
  cmp -s expected.ppm $dump.ppm || fail "$dump.xwd read wrongly"
done
[ "$("$tool" size lsb32.xwd)" = "3 2" ] || fail "size"
[ "$("$tool" pixel msb32.xwd 2,1)" = "255 0 255" ] || fail "pixel"
# Bright means every channel at the level: only the white pixel, and none in a region without it.
[ "$("$tool" bright lsb32.xwd 0,0,3,2 255)" = "1" ] || fail "bright whole"
[ "$("$tool" bright lsb32.xwd 0,0,3,1 255)" = "0" ] || fail "bright without the white pixel"
[ "$("$tool" bright lsb16.xwd 1,0,2,2 0)" = "4" ] || fail "bright region"

# A crop written as a golden matches at its place, and only there.
"$tool" ppm lsb32.xwd golden.ppm 1,0,2,2
[ "$(head -c 11 golden.ppm | tr '\n' ' ')" = "P6 2 2 255 " ] || fail "crop size"
"$tool" compare lsb24.xwd 1,0 golden.ppm > out.txt || fail "the crop does not match its source"
grep -q "^0 of 4 pixels differ by more than 8$" out.txt || fail "compare said: $(cat out.txt)"
set +e
"$tool" compare lsb24.xwd 0,0 golden.ppm > out.txt
status=$?
set -e
[ "$status" -eq 1 ] || fail "a crop at the wrong place gave $status"
grep -q "^4 of 4 pixels differ" out.txt || fail "compare said: $(cat out.txt)"
"$tool" compare lsb24.xwd 0,0 golden.ppm --max-differing 4 > /dev/null || fail "--max-differing"

# The tolerance is per channel: a channel off by 8 passes, by 9 does not.
python3 - <<'PY'
data = bytearray(open("golden.ppm", "rb").read())
for name, delta in (("near.ppm", 8), ("far.ppm", 9)):
    changed = bytearray(data)
    changed[-1] = 255 - delta
    open(name, "wb").write(changed)
PY
"$tool" compare golden.ppm 0,0 near.ppm > /dev/null || fail "off by the tolerance was refused"
if "$tool" compare golden.ppm 0,0 far.ppm > /dev/null; then fail "off by more than the tolerance passed"; fi
"$tool" compare golden.ppm 0,0 far.ppm --tolerance 9 > /dev/null || fail "--tolerance"

# A mask keeps the golden's white pixels only: changes elsewhere pass, a
# change on a white pixel does not.
"$tool" mask expected.ppm mask.ppm > out.txt
grep -q "^1 of 6 pixels in the mask$" out.txt || fail "mask said: $(cat out.txt)"
python3 - <<'PY'
data = bytearray(open("expected.ppm", "rb").read())
start = len(data) - 18
for name, pixel in (("elsewhere.ppm", 1), ("onmask.ppm", 3)):
    changed = bytearray(data)
    changed[start + 3 * pixel] ^= 0x80
    open(name, "wb").write(changed)
PY
"$tool" compare elsewhere.ppm 0,0 expected.ppm --mask mask.ppm > out.txt || fail "a change outside the mask failed"
grep -q "^0 of 1 pixels differ" out.txt || fail "masked compare said: $(cat out.txt)"
if "$tool" compare elsewhere.ppm 0,0 expected.ppm > /dev/null; then fail "the change passed without the mask"; fi
if "$tool" compare onmask.ppm 0,0 expected.ppm --mask mask.ppm > /dev/null; then fail "a change on the mask passed"; fi
"$tool" mask expected.ppm all.ppm --min-channel 0 | grep -q "^6 of 6 " || fail "--min-channel 0 masks everything"

"$tool" png lsb32.xwd shot.png
[ "$(head -c 8 shot.png | od -An -tx1 | tr -d ' ')" = "89504e470d0a1a0a" ] || fail "not a PNG"

# expect_error TEXT COMMAND...: exit 2 and TEXT on standard error.
expect_error() {
  local text=$1
  shift
  set +e
  "$@" > /dev/null 2> err.txt
  local got=$?
  set -e
  [ "$got" -eq 2 ] || fail "$* exited $got, not 2"
  grep -q "$text" err.txt || fail "$* said: $(cat err.txt)"
}
expect_error "cut short" "$tool" ppm cut.xwd x.ppm
head -c 60 lsb32.xwd > header.xwd
expect_error "too short" "$tool" size header.xwd
expect_error "cannot read missing.xwd" "$tool" size missing.xwd
head -c 12 golden.ppm > broken.ppm
expect_error "broken PPM" "$tool" compare lsb32.xwd 0,0 broken.ppm
expect_error "does not fit" "$tool" compare lsb32.xwd 2,0 golden.ppm
expect_error "does not fit" "$tool" ppm lsb32.xwd x.ppm 0,0,4,1
expect_error "bad region" "$tool" ppm lsb32.xwd x.ppm 0,0,-1,1
expect_error "outside" "$tool" pixel lsb32.xwd 3,0
expect_error "does not fit" "$tool" bright lsb32.xwd 2,0,2,1 10
expect_error "usage" "$tool" compare lsb32.xwd 0,0 golden.ppm --tolerance
expect_error "not the golden's size" "$tool" compare lsb32.xwd 0,0 golden.ppm --mask mask.ppm
expect_error "no pixel" "$tool" mask golden.ppm x.ppm
expect_error "usage" "$tool" mask golden.ppm x.ppm --min-channel 256
echo "shotcmp: ok"
