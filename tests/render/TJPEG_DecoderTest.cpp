/*
 * Checks the JPEG decoder against small files built in memory and against the pixels that djpeg
 * produces from the same file. Typically a test builds a FlatJpeg, bends a field or overwrites
 * bytes with Patched, and runs Decode, which gathers what Begin and ReadRow report into a Decoded.
 * Begin must return 0 before rows are read; ReadRow then gives 0 for each row, 1 after the last
 * one and another value on failure. The comparison tests write files by relative name, run the
 * external programs on them and skip themselves when these are not installed.
 */
#include "render/TJPEG_Decoder.h"
#include "render/OJPEG_MemoryStream.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {
using Bytes = std::vector<uint8_t>;

// A hand-made JPEG whose every block is flat: DC difference 0, then end of
// block, each coded as the one-bit code 0. Its fields can be bent to build the
// malformed files.
struct FlatJpeg {
    int width = 8;
    int height = 8;
    // Second byte of the frame marker: 0xC0 is baseline, 0xC2 progressive. Changing it changes the
    // marker alone; the entropy data is coded as before.
    int sof = 0xC0;
    int precision = 8;
    struct Comp {
        int id;
        // Horizontal factor in the high four bits, vertical in the low four: 0x21 is 2 across and
        // 1 down.
        int sampling;
        // Build writes table 0 only, so any other number names an undefined table.
        int quant;
    };
    std::vector<Comp> comps = {{1, 0x11, 0}};
    std::vector<int> scanIds; // empty: the frame's ids
    int restartInterval = 0;
    int dcValue = 0;           // first DC difference of every component, category 0 when 0
    std::vector<int> restartNumbers; // when set, the marker numbers written, in order

    // Writes the segments in file order, then the entropy data as a list of bits that flush packs
    // into bytes. The headers take the fields unchecked, and segment lengths follow the number of
    // components and ids, so a bent field does not also produce a wrong length.
    Bytes Build() const
    {
        Bytes out = {0xFF, 0xD8};
        auto word = [&](int v) {
            out.push_back(static_cast<uint8_t>(v >> 8));
            out.push_back(static_cast<uint8_t>(v));
        };
        // Quantisation table 0, all ones.
        out.insert(out.end(), {0xFF, 0xDB});
        // A segment length counts its own two bytes: 2 + 1 for the table number + 64 entries.
        word(67);
        out.push_back(0);
        out.insert(out.end(), 64, 1);
        // DC table 0: category 0 as code "0", category 8 as "10"; AC table 0: end of block as "0".
        out.insert(out.end(), {0xFF, 0xC4});
        word(2 + 17 + 2 + 17 + 1);
        out.push_back(0x00);
        // Number of codes of each length from 1 to 16: here one of length 1 and one of length 2.
        // The values they stand for, 0 and 8, follow in the same order.
        out.insert(out.end(), {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        out.insert(out.end(), {0, 8});
        out.push_back(0x10);
        out.insert(out.end(), {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        out.push_back(0);
        if (restartInterval > 0) {
            out.insert(out.end(), {0xFF, 0xDD});
            word(4);
            word(restartInterval);
        }
        out.insert(out.end(), {0xFF, static_cast<uint8_t>(sof)});
        word(8 + 3 * static_cast<int>(comps.size()));
        out.push_back(static_cast<uint8_t>(precision));
        word(height);
        word(width);
        out.push_back(static_cast<uint8_t>(comps.size()));
        for (const Comp& c : comps) {
            out.insert(out.end(), {static_cast<uint8_t>(c.id), static_cast<uint8_t>(c.sampling),
                                   static_cast<uint8_t>(c.quant)});
        }
        std::vector<int> ids = scanIds;
        if (ids.empty()) {
            for (const Comp& c : comps) {
                ids.push_back(c.id);
            }
        }
        out.insert(out.end(), {0xFF, 0xDA});
        word(6 + 2 * static_cast<int>(ids.size()));
        out.push_back(static_cast<uint8_t>(ids.size()));
        for (int id : ids) {
            out.insert(out.end(), {static_cast<uint8_t>(id), 0x00});
        }
        out.insert(out.end(), {0, 63, 0});

        int hMax = 1;
        int vMax = 1;
        int blocksPerMcu = 0;
        for (const Comp& c : comps) {
            hMax = std::max(hMax, c.sampling >> 4);
            vMax = std::max(vMax, c.sampling & 15);
            blocksPerMcu += (c.sampling >> 4) * (c.sampling & 15);
        }
        // A scan of one component is not interleaved: its MCU is a single block, whatever the
        // sampling factors say.
        if (comps.size() == 1) {
            hMax = vMax = blocksPerMcu = 1;
        }
        // Rounds up to whole MCUs: 17x9 with 2x2 luma gives (17 + 15) / 16 = 2 across and (9 + 15)
        // / 16 = 1 down, each MCU holding 4 + 1 + 1 = 6 blocks.
        int mcus = ((width + 8 * hMax - 1) / (8 * hMax)) * ((height + 8 * vMax - 1) / (8 * vMax));
        std::vector<int> bits;
        // Pads with 1 bits to a whole byte, since a marker must start on a byte boundary, then
        // packs the bits high bit first and empties the list for the next run.
        auto flush = [&] {
            while (bits.size() % 8 != 0) {
                bits.push_back(1);
            }
            for (size_t i = 0; i < bits.size(); i += 8) {
                int byte = 0;
                for (int b = 0; b < 8; ++b) {
                    byte = byte * 2 + bits[i + b];
                }
                out.push_back(static_cast<uint8_t>(byte));
                // A 0xFF in entropy data needs a zero byte after it; without it a decoder would
                // take it for the start of a marker.
                if (byte == 0xFF) {
                    out.push_back(0);
                }
            }
            bits.clear();
        };
        size_t restartIndex = 0;
        for (int m = 0; m < mcus; ++m) {
            if (restartInterval > 0 && m > 0 && m % restartInterval == 0) {
                flush();
                // Restart numbers run from 0 to 7 and wrap. restartNumbers replaces them one by
                // one; once it runs out, the regular numbers apply again.
                int number = restartIndex < restartNumbers.size() ? restartNumbers[restartIndex]
                                                                  : static_cast<int>(restartIndex % 8);
                ++restartIndex;
                out.insert(out.end(), {0xFF, static_cast<uint8_t>(0xD0 + number)});
            }
            for (int b = 0; b < blocksPerMcu; ++b) {
                bool first = m == 0 && dcValue != 0;
                if (first) {
                    // Category 8 ("10") and its 8 bits.
                    bits.insert(bits.end(), {1, 0});
                    // Writes the low 8 bits, high bit first. In category 8 a leading 1 means a
                    // positive value, so dcValue must lie in 128 to 255 to be decoded as itself:
                    // 192 is written 11000000.
                    for (int i = 7; i >= 0; --i) {
                        bits.push_back((dcValue >> i) & 1);
                    }
                } else {
                    bits.push_back(0);
                }
                // End of block straight after the DC value: all 63 AC coefficients are zero, which
                // makes the block flat.
                bits.push_back(0);
            }
        }
        flush();
        out.insert(out.end(), {0xFF, 0xD9});
        return out;
    }
};

// What one run of the decoder left behind. When Begin fails no row is asked for, so last stays 0
// and rows stays empty.
struct Decoded {
    int begin = 0;
    int error = 0;
    int last = 0; // the final ReadRow result
    bool ranPastEnd = false;
    int width = 0;
    int height = 0;
    std::vector<Bytes> rows;
};

Decoded Decode(const Bytes& file)
{
    OJPEG_MemoryStream stream(file.data(), file.size());
    TJPEG_Decoder decoder;
    Decoded d;
    d.begin = decoder.Begin(&stream);
    d.width = decoder.GetWidth();
    d.height = decoder.GetHeight();
    const uint8_t* row = nullptr;
    int bytes = 0;
    if (d.begin == 0) {
        while ((d.last = decoder.ReadRow(row, bytes)) == 0) {
            d.rows.emplace_back(row, row + bytes);
            // Ends the loop if the decoder never reports the end; the tallest picture here has 256
            // rows. Breaking off leaves last at 0, which the checks on last do not accept.
            if (d.rows.size() > 9000) {
                break;
            }
        }
    }
    d.error = decoder.GetError();
    d.ranPastEnd = decoder.RanPastEnd();
    return d;
}

TEST(TJPEG_Decoder, FlatPicturesDecodeToMidGrey)
{
    FlatJpeg grey;
    grey.width = 1;
    grey.height = 1;
    // One pixel is still coded as a full 8x8 block, but only one row of one byte may come out. Its
    // value is DC 0 plus the level shift of 128.
    Decoded g = Decode(grey.Build());
    ASSERT_EQ(g.begin, 0);
    EXPECT_EQ(g.last, 1);
    ASSERT_EQ(g.rows.size(), 1u);
    EXPECT_EQ(g.rows[0], Bytes{128});

    FlatJpeg colour;
    colour.width = 17;
    colour.height = 9;
    colour.comps = {{1, 0x22, 0}, {2, 0x11, 0}, {3, 0x11, 0}};
    Decoded c = Decode(colour.Build());
    ASSERT_EQ(c.begin, 0);
    EXPECT_EQ(c.last, 1);
    ASSERT_EQ(c.rows.size(), 9u);
    Bytes pixel = {128, 128, 128, 0};
    for (const Bytes& row : c.rows) {
        // Colour rows take 4 bytes a pixel, the fourth being 0: 17 * 4 = 68. The picture is cut
        // from two 16x16 MCUs, so the right and bottom padding must not show up.
        ASSERT_EQ(row.size(), 68u);
        for (size_t i = 0; i < row.size(); i += 4) {
            ASSERT_EQ(Bytes(row.begin() + i, row.begin() + i + 4), pixel);
        }
    }
}

TEST(TJPEG_Decoder, FindsTheStartMarkerWithinFiveHundredTwelveBytes)
{
    Bytes body = FlatJpeg().Build();
    // At 511 the marker's 0xFF is the last of the first 512 bytes, with its 0xD8 just beyond them;
    // at 512 the whole marker lies beyond.
    for (int offset : {511, 512}) {
        Bytes file(offset, 0x00);
        file.insert(file.end(), body.begin(), body.end());
        Decoded d = Decode(file);
        if (offset == 511) {
            EXPECT_EQ(d.begin, 0);
            EXPECT_EQ(d.rows.size(), 8u);
        } else {
            EXPECT_EQ(d.begin, -1);
            EXPECT_EQ(d.error, TJPEG_Decoder::ERROR_NO_IMAGE);
        }
    }
    // A start marker followed by a byte other than 0xFF must not count as an image, and neither
    // must an empty file.
    Decoded d = Decode(Bytes{0xFF, 0xD8, 0x00, 0xFF, 0xC0});
    EXPECT_EQ(d.error, TJPEG_Decoder::ERROR_NO_IMAGE);
    EXPECT_EQ(Decode(Bytes{}).error, TJPEG_Decoder::ERROR_NO_IMAGE);
}

TEST(TJPEG_Decoder, RefusesFramesItCannotDecode)
{
    struct Case {
        const char* name;
        FlatJpeg jpeg;
        int error;
    };
    auto with = [](auto change) {
        FlatJpeg j;
        j.comps = {{1, 0x22, 0}, {2, 0x11, 0}, {3, 0x11, 0}};
        change(j);
        return j;
    };
    // The scan cases leave the frame alone and change only the ids: one repeated, one unknown, two
    // swapped, or one listed where the frame has three. Quantisation table 1 is a valid number
    // that was never defined, while 7 is outside the range 0 to 3 that JPEG allows.
    std::vector<Case> cases = {
        {"12-bit", with([](FlatJpeg& j) { j.precision = 12; }), TJPEG_Decoder::ERROR_PRECISION},
        {"arithmetic", with([](FlatJpeg& j) { j.sof = 0xC9; }), TJPEG_Decoder::ERROR_ARITHMETIC},
        {"lossless", with([](FlatJpeg& j) { j.sof = 0xC3; }), TJPEG_Decoder::ERROR_FRAME_KIND},
        {"four components", with([](FlatJpeg& j) { j.comps.push_back({4, 0x11, 0}); }),
         TJPEG_Decoder::ERROR_COMPONENT_COUNT},
        {"two components", with([](FlatJpeg& j) { j.comps.pop_back(); }), TJPEG_Decoder::ERROR_COMPONENT_COUNT},
        {"Cb 2x1", with([](FlatJpeg& j) { j.comps[1].sampling = 0x21; }), TJPEG_Decoder::ERROR_SAMPLING},
        {"Y 4x1", with([](FlatJpeg& j) { j.comps[0].sampling = 0x41; }), TJPEG_Decoder::ERROR_SAMPLING},
        {"grey factor 0", with([](FlatJpeg& j) { j.comps = {{1, 0x01, 0}}; }), TJPEG_Decoder::ERROR_SAMPLING},
        {"grey factor 5", with([](FlatJpeg& j) { j.comps = {{1, 0x15, 0}}; }), TJPEG_Decoder::ERROR_SAMPLING},
        {"width 0", with([](FlatJpeg& j) { j.width = 0; }), TJPEG_Decoder::ERROR_WIDTH},
        {"height 0", with([](FlatJpeg& j) { j.height = 0; }), TJPEG_Decoder::ERROR_HEIGHT},
        {"width 8193", with([](FlatJpeg& j) { j.width = 8193; }), TJPEG_Decoder::ERROR_WIDTH},
        {"scan names Y twice", with([](FlatJpeg& j) { j.scanIds = {1, 1, 3}; }),
         TJPEG_Decoder::ERROR_SCAN_COMPONENT},
        {"scan names a stranger", with([](FlatJpeg& j) { j.scanIds = {1, 2, 9}; }),
         TJPEG_Decoder::ERROR_SCAN_COMPONENT},
        {"scan out of frame order", with([](FlatJpeg& j) { j.scanIds = {1, 3, 2}; }),
         TJPEG_Decoder::ERROR_SCAN_COMPONENT},
        {"colour in separate scans", with([](FlatJpeg& j) { j.scanIds = {1}; }),
         TJPEG_Decoder::ERROR_SCAN_HEADER},
        {"undefined quantisation table", with([](FlatJpeg& j) { j.comps[2].quant = 1; }),
         TJPEG_Decoder::ERROR_QUANT_UNDEFINED},
        {"quantisation table 7", with([](FlatJpeg& j) { j.comps[0].quant = 7; }),
         TJPEG_Decoder::ERROR_QUANT_UNDEFINED},
    };
    for (const Case& c : cases) {
        Decoded d = Decode(c.jpeg.Build());
        EXPECT_EQ(d.begin, -1) << c.name;
        EXPECT_EQ(d.error, c.error) << c.name;
        EXPECT_TRUE(d.rows.empty()) << c.name;
    }
}

// Byte patches on the flat file: (offset of the segment's marker + delta, new bytes).
Bytes Patched(Bytes file, int marker, size_t delta, const Bytes& replacement)
{
    // Uses the first match, with delta counted from its 0xFF: 1 is the marker code, 2 and 3 the
    // length, 4 the first payload byte. Bytes are overwritten and not inserted, so everything else
    // keeps its place, and the replacement must fit before the end of the file.
    for (size_t i = 0; i + 1 < file.size(); ++i) {
        if (file[i] == 0xFF && file[i + 1] == marker) {
            std::copy(replacement.begin(), replacement.end(), file.begin() + static_cast<long>(i + delta));
            return file;
        }
    }
    // Without this failure a case would silently run on an unpatched file.
    ADD_FAILURE() << "no marker " << marker;
    return file;
}

TEST(TJPEG_Decoder, RefusesMalformedSegments)
{
    Bytes flat = FlatJpeg().Build();
    struct Case {
        const char* name;
        Bytes file;
        int error;
    };
    // In the Huffman segment offset 4 is the table's class and number, and 5 the first of 16
    // counts. Length 20 leaves 18 bytes: 17 for number and counts and 1 value, where the counts
    // ask for 2. Quantisation length 60 leaves 58 bytes where 65 are needed. A frame of one
    // component has length 11, so 12 does not match; its component count sits at offset 9.
    std::vector<Case> cases = {
        // DHT: counts of 3 codes of length 1 overflow the code space.
        {"huffman code space", Patched(flat, 0xC4, 5, {3}), TJPEG_Decoder::ERROR_HUFFMAN_COUNT},
        {"huffman over 255 codes", Patched(flat, 0xC4, 5, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF}),
         TJPEG_Decoder::ERROR_HUFFMAN_COUNT},
        {"huffman number 8", Patched(flat, 0xC4, 4, {0x14}), TJPEG_Decoder::ERROR_HUFFMAN_NUMBER},
        {"huffman length short", Patched(flat, 0xC4, 2, {0, 20}), TJPEG_Decoder::ERROR_HUFFMAN_LENGTH},
        {"huffman length 1", Patched(flat, 0xC4, 2, {0, 1}), TJPEG_Decoder::ERROR_HUFFMAN_LENGTH},
        {"quant length 1", Patched(flat, 0xDB, 2, {0, 1}), TJPEG_Decoder::ERROR_QUANT_LENGTH},
        {"quant id 4", Patched(flat, 0xDB, 4, {0x04}), TJPEG_Decoder::ERROR_QUANT_ID},
        {"quant short", Patched(flat, 0xDB, 2, {0, 60}), TJPEG_Decoder::ERROR_QUANT_SHORT},
        {"frame length", Patched(flat, 0xC0, 2, {0, 12}), TJPEG_Decoder::ERROR_FRAME_LENGTH},
        {"frame components 5", Patched(flat, 0xC0, 9, {5}), TJPEG_Decoder::ERROR_FRAME_COMPONENTS},
        {"scan length", Patched(flat, 0xDA, 2, {0, 9}), TJPEG_Decoder::ERROR_SCAN_HEADER},
        {"scan count 0", Patched(flat, 0xDA, 4, {0}), TJPEG_Decoder::ERROR_SCAN_HEADER},
        {"scan DC table 5", Patched(flat, 0xDA, 6, {0x50}), TJPEG_Decoder::ERROR_HUFFMAN_UNDEFINED},
        {"scan AC table 2", Patched(flat, 0xDA, 6, {0x02}), TJPEG_Decoder::ERROR_HUFFMAN_UNDEFINED},
        {"restart marker in headers", Patched(flat, 0xDB, 1, {0xD3}), TJPEG_Decoder::ERROR_MARKER},
        {"arithmetic conditioning", Patched(flat, 0xDB, 1, {0xCC}), TJPEG_Decoder::ERROR_ARITHMETIC},
        {"skipped segment length 1", Patched(flat, 0xDB, 1, {0xE1, 0, 1}), TJPEG_Decoder::ERROR_SEGMENT_LENGTH},
        {"image ends before the scan", Patched(flat, 0xDA, 1, {0xD9}), TJPEG_Decoder::ERROR_MARKER},
    };
    // The interval segment is written only for an interval above 0, so this case needs a file of
    // its own. The proper length is 4.
    FlatJpeg restart;
    restart.restartInterval = 1;
    Bytes badRestart = Patched(restart.Build(), 0xDD, 2, {0, 5});
    cases.push_back({"restart length", badRestart, TJPEG_Decoder::ERROR_RESTART_LENGTH});
    for (const Case& c : cases) {
        Decoded d = Decode(c.file);
        EXPECT_EQ(d.begin, -1) << c.name;
        EXPECT_EQ(d.error, c.error) << c.name;
    }
}

TEST(TJPEG_Decoder, ChecksRestartMarkersInTurn)
{
    FlatJpeg j;
    j.width = 64;
    j.height = 8;
    j.restartInterval = 2;
    Decoded good = Decode(j.Build());
    EXPECT_EQ(good.begin, 0);
    EXPECT_EQ(good.last, 1);
    EXPECT_EQ(good.error, 0);

    // The 8 blocks with interval 2 need markers 0, 1 and 2, so the second one is wrong here. The
    // headers are intact, so Begin succeeds and ReadRow reports the error. All blocks belong to
    // the same 8 rows, so no row is complete before it.
    j.restartNumbers = {0, 2, 3};
    Decoded bad = Decode(j.Build());
    EXPECT_EQ(bad.begin, 0);
    EXPECT_EQ(bad.last, TJPEG_Decoder::ERROR_CORRUPT);
    EXPECT_EQ(bad.error, TJPEG_Decoder::ERROR_RESTART);
    EXPECT_TRUE(bad.rows.empty());
}

TEST(TJPEG_Decoder, DcPredictionCarriesAndRestartsZeroIt)
{
    // The first block's DC is 64 (+64 * quantisation 1): with prediction, every
    // later block keeps it until a restart zeroes the prediction.
    FlatJpeg j;
    j.width = 32;
    j.height = 8;
    j.dcValue = 0x80 | 64; // category 8, positive value 192
    j.restartInterval = 2;
    Decoded d = Decode(j.Build());
    ASSERT_EQ(d.rows.size(), 8u);
    // DC 192 -> ((4 * 192 + 16) >> 5) + 128 = 152.
    EXPECT_EQ(d.rows[0][0], 152);
    // Column 8 opens the second block, which codes a difference of 0: its 152 comes from the
    // prediction alone. Column 16 opens the third, just after the restart, and is back at 128.
    EXPECT_EQ(d.rows[0][8], 152);
    EXPECT_EQ(d.rows[0][16], 128);
    EXPECT_EQ(d.rows[7][31], 128);
}

TEST(TJPEG_Decoder, TruncatedDataNeverWaits)
{
    // The file has 135 bytes of headers, 258 of entropy data (11 bits for the first of 1024
    // blocks, 2 for each other one) and a 2-byte end marker: 395 in all.
    FlatJpeg j;
    j.width = 256;
    j.height = 256;
    j.dcValue = 0x80 | 10;
    Bytes file = j.Build();
    // The cuts fall at 393, 197 and 200, all past the headers: the first loses only the end
    // marker, the others most of the entropy data.
    for (size_t cut : {file.size() - 2, file.size() / 2, size_t(200)}) {
        Bytes part(file.begin(), file.begin() + static_cast<long>(cut));
        Decoded d = Decode(part);
        if (d.begin == 0) {
            // Either outcome will do here, as long as decoding ends; but a full picture made from
            // a cut file must be flagged by RanPastEnd.
            EXPECT_TRUE(d.last == 1 || d.last == TJPEG_Decoder::ERROR_CORRUPT) << cut;
            if (d.last == 1) {
                EXPECT_EQ(d.rows.size(), 256u) << cut;
                EXPECT_TRUE(d.ranPastEnd) << cut;
            }
        }
    }
    // Cut in the middle of the entropy data: every row, the filler decoded as data.
    Decoded half = Decode(Bytes(file.begin(), file.begin() + static_cast<long>(file.size() / 2)));
    EXPECT_EQ(half.last, 1);
    EXPECT_EQ(half.rows.size(), 256u);
    EXPECT_TRUE(half.ranPastEnd);
    Decoded whole = Decode(file);
    EXPECT_EQ(whole.last, 1);
    EXPECT_FALSE(whole.ranPastEnd);
}

TEST(TJPEG_Decoder, ProgressiveFramesAreRecognisedWithoutAnError)
{
    FlatJpeg j;
    j.sof = 0xC2;
    j.width = 33;
    j.height = 21;
    Decoded d = Decode(j.Build());
    // Begin refuses the file but leaves the error at 0 and the size filled in, so a caller can
    // tell a progressive file from a damaged one.
    EXPECT_EQ(d.begin, -1);
    EXPECT_EQ(d.error, 0);
    EXPECT_EQ(d.width, 33);
    EXPECT_EQ(d.height, 21);
}

// Gives its head on the first Read and fails with -1 on every later one. It never sets end, so the
// decoder meets a read error and not a short file.
class FailingStream : public TJPEG_Stream {
public:
    explicit FailingStream(Bytes head)
        : bytes(std::move(head))
    {
    }
    int Read(uint8_t* buffer, int maximum, bool& end) override
    {
        end = false;
        if (given) {
            return -1;
        }
        given = true;
        int n = std::min<int>(maximum, static_cast<int>(bytes.size()));
        std::copy(bytes.begin(), bytes.begin() + n, buffer);
        return n;
    }

private:
    Bytes bytes;
    bool given = false;
};

TEST(TJPEG_Decoder, StreamErrorsStopDecoding)
{
    Bytes file = FlatJpeg().Build();
    // The first 20 bytes stop inside the quantisation table, which runs to byte 71, so Begin has
    // to read again and gets the error.
    FailingStream stream(Bytes(file.begin(), file.begin() + 20));
    TJPEG_Decoder decoder;
    EXPECT_EQ(decoder.Begin(&stream), -1);
    EXPECT_EQ(decoder.GetError(), TJPEG_Decoder::ERROR_STREAM);
    const uint8_t* row = nullptr;
    int bytes = 0;
    EXPECT_EQ(decoder.ReadRow(row, bytes), -1);

    // The decoder starts afresh on the next stream.
    OJPEG_MemoryStream good(file.data(), file.size());
    EXPECT_EQ(decoder.Begin(&good), 0);
    EXPECT_EQ(decoder.GetError(), 0);
    EXPECT_EQ(decoder.ReadRow(row, bytes), 0);
    EXPECT_EQ(bytes, 8);
}

// --- Comparison with the reference programs ------------------------------------

bool HaveReferencePrograms()
{
    return std::system("command -v cjpeg >/dev/null 2>&1 && command -v djpeg >/dev/null 2>&1") == 0;
}

Bytes ReadAll(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A picture with smooth gradients, hard edges and noise, so that every
// coefficient range and the chroma planes are exercised.
Bytes MakePicture(int w, int h, int channels, unsigned seed)
{
    Bytes pixels(static_cast<size_t>(w) * h * channels);
    unsigned state = seed;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < channels; ++c) {
                // Unsigned overflow wraps by definition, so a seed gives the same picture on every
                // run. The upper bits modulo 41, less 20, give noise from -20 to 20.
                state = state * 1103515245u + 12345u;
                int noise = static_cast<int>((state >> 16) % 41) - 20;
                // The gradient rises to the right at a different rate per channel: at the right
                // edge it reaches 255 * 1 / 3 = 85 for channel 0 and 255 for channel 2. A sawtooth
                // of 0 to 96 runs down the picture. std::max keeps a width of 1 from dividing by
                // zero.
                int v = (x * 255 / std::max(1, w - 1)) * (c + 1) / 3 + (y * 3 + c * 40) % 97;
                if (((x / 5) + (y / 7)) % 4 == 0) {
                    v = 255 - v;
                }
                v += noise;
                pixels[(static_cast<size_t>(y) * w + x) * channels + c] =
                    static_cast<uint8_t>(std::clamp(v, 0, 255));
            }
        }
    }
    return pixels;
}

void WritePnm(const std::string& name, int w, int h, int channels, const Bytes& pixels)
{
    // P5 is binary grey and P6 binary RGB. The 255 is the largest sample value, so every sample
    // takes one byte, and rows have no padding.
    std::string head = (channels == 1 ? "P5\n" : "P6\n") + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    std::ofstream out(name, std::ios::binary);
    out << head;
    out.write(reinterpret_cast<const char*>(pixels.data()), static_cast<long>(pixels.size()));
}

// The pixels of a binary PGM or PPM as djpeg writes them.
Bytes ReadPnmPixels(const std::string& name, int& w, int& h, int& channels)
{
    Bytes file = ReadAll(name);
    size_t pos = 0;
    // Returns the next header word and stops on the whitespace after it. The header must hold no
    // comment lines, as they would be read as words.
    auto token = [&] {
        while (pos < file.size() && std::isspace(file[pos])) {
            ++pos;
        }
        std::string t;
        while (pos < file.size() && !std::isspace(file[pos])) {
            t += static_cast<char>(file[pos++]);
        }
        return t;
    };
    std::string magic = token();
    channels = magic == "P5" ? 1 : 3;
    w = std::stoi(token());
    h = std::stoi(token());
    token();
    // Exactly one whitespace byte separates the header from the pixels; skipping more would
    // swallow pixels that happen to have the value of a space or newline.
    ++pos;
    return Bytes(file.begin() + static_cast<long>(pos), file.end());
}

struct ReferenceCase {
    const char* name;
    int width;
    int height;
    const char* options; // for cjpeg
    int tolerance;
};

TEST(TJPEG_Decoder, MatchesTheReferenceDecoder)
{
    if (!HaveReferencePrograms()) {
        GTEST_SKIP() << "cjpeg/djpeg not installed (package libjpeg-turbo-progs)";
    }
    // Sizes that are not multiples of the MCU test the cut at the right and bottom edges. With
    // -restart a plain number counts MCU rows and a number with B counts MCUs, so both kinds of
    // interval occur.
    const ReferenceCase cases[] = {
        {"grey q95", 64, 48, "-grayscale -quality 95", 1},
        {"grey q50 odd size", 37, 19, "-grayscale -quality 50", 1},
        {"grey restart", 61, 40, "-grayscale -quality 80 -restart 3B", 1},
        {"4:4:4 q95", 40, 24, "-sample 1x1 -quality 95", 3},
        {"4:4:4 q50 odd", 13, 11, "-sample 1x1 -quality 50", 3},
        {"4:2:2 q95", 50, 17, "-sample 2x1 -quality 95", 3},
        {"4:2:2 q50", 33, 33, "-sample 2x1 -quality 50", 3},
        {"4:4:0", 31, 45, "-sample 1x2 -quality 90", 3},
        {"4:2:0 q95", 64, 64, "-sample 2x2 -quality 95", 3},
        {"4:2:0 q50 odd", 17, 9, "-sample 2x2 -quality 50", 3},
        {"4:2:0 wide odd", 203, 77, "-sample 2x2 -quality 75", 3},
        {"4:2:0 restart rows", 100, 70, "-sample 2x2 -quality 85 -restart 1", 3},
        {"4:2:0 restart blocks", 90, 50, "-sample 2x2 -quality 95 -restart 5B", 3},
        {"4:2:0 optimised", 120, 64, "-sample 2x2 -quality 90 -optimize", 3},
        {"grey 1x1", 1, 1, "-grayscale", 1},
        {"colour 1x1", 1, 1, "-sample 2x2", 3},
    };
    TempFolder folder;
    unsigned seed = 7;
    for (const ReferenceCase& c : cases) {
        bool grey = std::string(c.options).find("-grayscale") != std::string::npos;
        int channels = grey ? 1 : 3;
        Bytes picture = MakePicture(c.width, c.height, channels, seed++);
        WritePnm("in.pnm", c.width, c.height, channels, picture);
        std::string encode = std::string("cjpeg ") + c.options + " -outfile in.jpg in.pnm";
        ASSERT_EQ(std::system(encode.c_str()), 0) << c.name;
        // These options fix the integer inverse transform and plain chroma upsampling. Smooth
        // upsampling blends neighbouring chroma samples and could differ by more than the
        // tolerance.
        ASSERT_EQ(std::system("djpeg -dct int -nosmooth -pnm -outfile ref.pnm in.jpg"), 0) << c.name;
        int w = 0;
        int h = 0;
        int refChannels = 0;
        Bytes reference = ReadPnmPixels("ref.pnm", w, h, refChannels);
        ASSERT_EQ(refChannels, channels) << c.name;

        Decoded d = Decode(ReadAll("in.jpg"));
        ASSERT_EQ(d.begin, 0) << c.name << " error " << d.error;
        ASSERT_EQ(d.last, 1) << c.name << " error " << d.error;
        ASSERT_EQ(d.width, c.width);
        ASSERT_EQ(static_cast<int>(d.rows.size()), c.height) << c.name;
        int worst = 0;
        for (int y = 0; y < h; ++y) {
            const Bytes& row = d.rows[static_cast<size_t>(y)];
            ASSERT_EQ(static_cast<int>(row.size()), w * (grey ? 1 : 4)) << c.name;
            for (int x = 0; x < w; ++x) {
                for (int ch = 0; ch < channels; ++ch) {
                    // Our rows step 1 or 4 bytes a pixel, the reference 1 or 3. Both must hold red
                    // first, since ch indexes the same colour in each.
                    int ours = row[static_cast<size_t>(x * (grey ? 1 : 4) + ch)];
                    int theirs = reference[(static_cast<size_t>(y) * w + x) * channels + ch];
                    worst = std::max(worst, std::abs(ours - theirs));
                }
                if (!grey) {
                    ASSERT_EQ(row[static_cast<size_t>(x * 4 + 3)], 0) << c.name;
                }
            }
        }
        EXPECT_LE(worst, c.tolerance) << c.name;
    }
}

TEST(TJPEG_Decoder, RefusesProgressiveAndArithmeticReferenceFiles)
{
    if (!HaveReferencePrograms()) {
        GTEST_SKIP() << "cjpeg/djpeg not installed (package libjpeg-turbo-progs)";
    }
    TempFolder folder;
    WritePnm("in.pnm", 24, 16, 3, MakePicture(24, 16, 3, 1));
    ASSERT_EQ(std::system("cjpeg -progressive -outfile p.jpg in.pnm"), 0);
    Decoded p = Decode(ReadAll("p.jpg"));
    EXPECT_EQ(p.begin, -1);
    EXPECT_EQ(p.error, 0);
    EXPECT_EQ(p.width, 24);
    EXPECT_EQ(p.height, 16);
    // A cjpeg built without arithmetic coding fails on this option; the check is then left out.
    if (std::system("cjpeg -arithmetic -outfile a.jpg in.pnm 2>/dev/null") == 0) {
        EXPECT_EQ(Decode(ReadAll("a.jpg")).error, TJPEG_Decoder::ERROR_ARITHMETIC);
    }
}
}
