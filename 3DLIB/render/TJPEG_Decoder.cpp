/*
 * Decodes a sequential Huffman JPEG from a stream, holding one MCU row at a time. Begin parses the
 * markers up to the first scan, sizes the buffers and builds the tables; ReadRow then decodes an
 * MCU row when the previous one is used up, transforms it and converts one or two pixel rows.
 * Header code reads through GetByte and entropy code through FillBits, and both share nextByte and
 * bytesLeft, so the bit buffer has to be dropped before markers are read again. The first error
 * sticks until the next Begin, which lets many steps ignore a result and test error later.
 */
#include "render/TJPEG_Decoder.h"

#include "render/TJPEG_Stream.h"
#include "render/TJPEG_Transform.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {
// These are the second bytes of markers; the first is 0xFF.
constexpr int MARKER_SOI = 0xD8;
constexpr int MARKER_EOI = 0xD9;
constexpr int MARKER_SOS = 0xDA;
constexpr int MARKER_DHT = 0xC4;
constexpr int MARKER_DQT = 0xDB;
constexpr int MARKER_DRI = 0xDD;
constexpr int MARKER_DAC = 0xCC;
constexpr int MARKER_SOF_BASELINE = 0xC0;
constexpr int MARKER_SOF_EXTENDED = 0xC1;
constexpr int MARKER_SOF_PROGRESSIVE = 0xC2;
constexpr int MARKER_SOF_ARITHMETIC = 0xC9;
constexpr int MARKER_RST0 = 0xD0;

// The largest DC difference category for 8-bit samples.
constexpr int MAX_DC_CATEGORY = 11;
// How far a restart marker may lie behind the end of its interval's data.
constexpr int RESTART_SEARCH_BYTES = 1536;

// 0xC4 and 0xCC lie inside the frame range but introduce tables, and 0xC8 is reserved, so the
// three are cut out.
bool IsFrameMarker(int code)
{
    return code >= 0xC0 && code <= 0xCF && code != MARKER_DHT && code != 0xC8 && code != MARKER_DAC;
}

uint8_t Clamp255(int v)
{
    return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// A coefficient times its quantizer can exceed 16 bits, for example 2000 * 100 = 200000, which is
// stored as 32767 instead of wrapping to another sign.
int16_t Clamp16(int64_t v)
{
    return static_cast<int16_t>(std::clamp<int64_t>(v, -32768, 32767));
}

// Wrapping arithmetic: for a real picture the signed result, for hostile
// values a defined one.
using U32 = uint32_t;
}

TJPEG_Decoder::TJPEG_Decoder()
{
    Reset(nullptr);
}

TJPEG_Decoder::~TJPEG_Decoder()
{
    FreeAll();
}

// Keeps the first code, so a general error reported later by a caller does not hide the cause. The
// false result lets callers write return Fail(...).
bool TJPEG_Decoder::Fail(int code)
{
    if (error == 0) {
        error = code;
    }
    return false;
}

// Leaves the slots and the buffer pointers alone, so FreeAll has to run first when memory is held.
// Reading starts INPUT_MARGIN bytes into the input array to leave room for PushBack.
void TJPEG_Decoder::Reset(TJPEG_Stream* given)
{
    stream = given;
    nextByte = input + INPUT_MARGIN;
    bytesLeft = 0;
    streamEnded = false;
    endToggle = false;
    ranPastEnd = false;
    bitBuffer = 0;
    bitCount = 0;
    markerHit = false;
    error = 0;
    started = false;
    progressive = false;
    width = 0;
    height = 0;
    componentCount = 0;
    for (Component& c : components) {
        c = Component{};
    }
    std::memset(quant, 0, sizeof(quant));
    std::fill(std::begin(quantDefined), std::end(quantDefined), false);
    for (TJPEG_HuffmanTable& h : huffman) {
        h = TJPEG_HuffmanTable{};
    }
    scanCount = 0;
    spectralStart = 0;
    spectralEnd = 0;
    approximation = 0;
    restartInterval = 0;
    restartsLeft = 0;
    nextRestart = 0;
    std::fill(std::begin(prediction), std::end(prediction), 0);
    mode = 0;
    blocksPerMcu = 0;
    mcuWidth = 0;
    mcuHeight = 0;
    mcusPerRow = 0;
    mcuRows = 0;
    blocksPerRow = 0;
    bytesPerPixel = 0;
    rowBytes = 0;
    rowsLeft = 0;
    mcuRowRowsLeft = 0;
}

// Returns zeroed memory aligned to 8 bytes, or null with the error set. The slot keeps the raw
// pointer because that is what free needs; the caller gets the adjusted one.
void* TJPEG_Decoder::Alloc(size_t size)
{
    for (void*& slot : slots) {
        if (slot == nullptr) {
            slot = std::calloc(size + 8, 1);
            if (slot == nullptr) {
                Fail(ERROR_MEMORY);
                return nullptr;
            }
            uintptr_t address = reinterpret_cast<uintptr_t>(slot);
            // An address with remainder 3 moves up by 5 and one with remainder 0 stays put; the 8
            // extra bytes cover the shift.
            return static_cast<uint8_t*>(slot) + ((8 - (address & 7)) & 7);
        }
    }
    Fail(ERROR_SLOTS);
    return nullptr;
}

// The typed pointers point into the slots' blocks, so they are cleared together with them. Calling
// this again is harmless, since free accepts null.
void TJPEG_Decoder::FreeAll()
{
    for (void*& slot : slots) {
        std::free(slot);
        slot = nullptr;
    }
    coefficients = nullptr;
    samples = nullptr;
    lastCoefficient = nullptr;
    rowBuffer[0] = nullptr;
    rowBuffer[1] = nullptr;
    redRow = nullptr;
    greenRow = nullptr;
    blueRow = nullptr;
}

// Discards what is left in the buffer, so it may be called only when bytesLeft is 0. It keeps
// reading until the buffer is full or the stream ends, so short reads are fine.
bool TJPEG_Decoder::FillInputBuffer()
{
    nextByte = input + INPUT_MARGIN;
    bytesLeft = 0;
    while (!streamEnded && stream != nullptr && bytesLeft < INPUT_SIZE) {
        bool end = false;
        int room = INPUT_SIZE - bytesLeft;
        int got = stream->Read(nextByte + bytesLeft, room, end);
        // A read of 0 bytes without the end flag counts as an error, because the loop would
        // otherwise spin for ever.
        if (got < 0 || got > room || (got == 0 && !end)) {
            streamEnded = true;
            return Fail(ERROR_STREAM);
        }
        bytesLeft += got;
        streamEnded = end;
    }
    // A row of end-of-image markers behind the data, as the stream's end gives.
    uint8_t* pad = nextByte + bytesLeft;
    // The filler takes exactly INPUT_MARGIN bytes, so it fits behind a completely full buffer.
    for (int i = 0; i < INPUT_MARGIN / 2; ++i) {
        pad[2 * i] = 0xFF;
        pad[2 * i + 1] = MARKER_EOI;
    }
    return true;
}

// Does not report failure itself: a stream error lands in error and the caller still gets a byte.
// Because the filler alternates 0xFF and 0xD9, loops that search for a marker end even on a
// truncated or failing stream.
int TJPEG_Decoder::GetByte()
{
    if (bytesLeft == 0) {
        if (!streamEnded) {
            FillInputBuffer();
        }
        if (bytesLeft == 0) {
            // Past the end: end-of-image markers for ever. The buffer's filler
            // was laid when the stream ended; only the position is reset, so
            // that bytes pushed back still fit in front of it.
            nextByte = input + INPUT_MARGIN;
            ranPastEnd = true;
            endToggle = !endToggle;
            return endToggle ? 0xFF : MARKER_EOI;
        }
    }
    --bytesLeft;
    return *nextByte++;
}

// Works across a refill too. If 0xFF was the last byte of one buffer and the marker code the first
// of the next, pushing both back puts the 0xFF one byte before the data, inside the front margin.
void TJPEG_Decoder::PushBack(uint8_t byte)
{
    *--nextByte = byte;
    ++bytesLeft;
}

// Reads a big-endian word: bytes 0x01, 0x0C give 268. The high byte is fetched in its own
// statement because the operands of | have no fixed evaluation order.
bool TJPEG_Decoder::ReadWord(int& value)
{
    int high = GetByte();
    value = (high << 8) | GetByte();
    return error == 0;
}

void TJPEG_Decoder::PrimeBits()
{
    // Primed only where a scan or a restart interval begins: the bits left
    // over are the padding of the data before the marker.
    RealignBits();
}

// Dropping the buffered bits loses nothing behind a marker, since FillBits stops at a marker and
// pushes it back. Clearing markerHit lets FillBits read on once the marker has been consumed.
void TJPEG_Decoder::RealignBits()
{
    bitBuffer = 0;
    bitCount = 0;
    markerHit = false;
}

// Tops the buffer up to at least 57 bits. The valid bits sit at the top and those below must be 0,
// because new bytes are ORed in.
void TJPEG_Decoder::FillBits()
{
    while (bitCount <= 56) {
        uint32_t byte = 0xFF;
        if (!markerHit) {
            // Fast path for a plain byte already in the buffer. 0xFF needs a look at its
            // successor, and an empty buffer needs a refill, so both go through GetByte.
            if (bytesLeft > 0 && *nextByte != 0xFF) {
                byte = *nextByte++;
                --bytesLeft;
            } else {
                byte = static_cast<uint32_t>(GetByte());
                if (byte == 0xFF) {
                    // FF 00 is a stuffed data byte: the 0xFF is kept and the 00 dropped. FF D0 is
                    // a marker, so both bytes go back.
                    int next = GetByte();
                    if (next != 0) {
                        // A marker: leave it for the code that expects it and
                        // feed 1-bits until then.
                        PushBack(static_cast<uint8_t>(next));
                        PushBack(0xFF);
                        markerHit = true;
                    }
                }
            }
        }
        // With 10 bits held the shift is 46, which puts the byte directly below them.
        bitBuffer |= static_cast<uint64_t>(byte) << (56 - bitCount);
        bitCount += 8;
    }
}

bool TJPEG_Decoder::SkipSegment()
{
    int length = 0;
    if (!ReadWord(length)) {
        return false;
    }
    if (length < 2) {
        return Fail(ERROR_SEGMENT_LENGTH);
    }
    // The length counts its own two bytes, so the loop starts at 2.
    for (int i = 2; i < length; ++i) {
        GetByte();
    }
    return error == 0;
}

// One segment may hold several tables. A table takes 17 bytes (class and id, then 16 counts) plus
// its symbols: a length of 31 leaves 29 after its own two bytes, which one table with 12 symbols
// uses up exactly. Only the raw counts and symbols are stored here; StartScan builds the lookups.
bool TJPEG_Decoder::ReadHuffmanTables()
{
    int length = 0;
    if (!ReadWord(length)) {
        return false;
    }
    if (length < 2) {
        return Fail(ERROR_HUFFMAN_LENGTH);
    }
    length -= 2;
    while (length > 0) {
        int classAndId = GetByte();
        // DC tables take slots 0 to 3 and AC tables 4 to 7: 0x11 is class 1, id 1 and gives slot
        // 5.
        int number = (classAndId & 15) + 4 * ((classAndId >> 4) & 1);
        if (number >= 8) {
            return Fail(ERROR_HUFFMAN_NUMBER);
        }
        TJPEG_HuffmanTable& table = huffman[number];
        table.counts[0] = 0;
        int total = 0;
        for (int l = 1; l <= 16; ++l) {
            table.counts[l] = static_cast<uint8_t>(GetByte());
            total += table.counts[l];
        }
        if (total > 255) {
            return Fail(ERROR_HUFFMAN_COUNT);
        }
        if (length < 17 + total) {
            return Fail(ERROR_HUFFMAN_LENGTH);
        }
        if (!table.CountsFitCodeSpace()) {
            return Fail(ERROR_HUFFMAN_COUNT);
        }
        std::fill(std::begin(table.symbols), std::end(table.symbols), uint8_t(0));
        for (int i = 0; i < total; ++i) {
            table.symbols[i] = static_cast<uint8_t>(GetByte());
        }
        table.defined = true;
        length -= 17 + total;
    }
    return error == 0;
}

// The values stay in the zigzag order of the data, which is why DecodeBlock indexes them with k
// and not with zigZag[k].
bool TJPEG_Decoder::ReadQuantTables()
{
    int length = 0;
    if (!ReadWord(length)) {
        return false;
    }
    if (length < 2) {
        return Fail(ERROR_QUANT_LENGTH);
    }
    length -= 2;
    while (length > 0) {
        int precisionAndId = GetByte();
        int id = precisionAndId & 15;
        bool wide = (precisionAndId >> 4) != 0;
        if (id >= 4) {
            return Fail(ERROR_QUANT_ID);
        }
        for (int k = 0; k < 64; ++k) {
            int value = GetByte();
            if (wide) {
                value = (value << 8) | GetByte();
            }
            quant[id][k] = static_cast<uint16_t>(value);
        }
        // One byte for precision and id, then 64 values of one or two bytes. A length of 132
        // therefore holds two 8-bit tables: 130 = 2 * 65.
        int used = wide ? 129 : 65;
        if (length < used) {
            return Fail(ERROR_QUANT_SHORT);
        }
        quantDefined[id] = true;
        length -= used;
    }
    return error == 0;
}

bool TJPEG_Decoder::ReadFrameHeader()
{
    int length = 0;
    if (!ReadWord(length)) {
        return false;
    }
    if (GetByte() != 8) {
        return Fail(ERROR_PRECISION);
    }
    int h = 0;
    int w = 0;
    // The result may be ignored here, as a stream error stays in error and makes the final return
    // false.
    ReadWord(h);
    if (h < 1 || h > MAX_SIZE) {
        return Fail(ERROR_HEIGHT);
    }
    ReadWord(w);
    if (w < 1 || w > MAX_SIZE) {
        return Fail(ERROR_WIDTH);
    }
    height = h;
    width = w;
    int count = GetByte();
    if (count > MAX_COMPONENTS) {
        return Fail(ERROR_FRAME_COMPONENTS);
    }
    // Three components need a length of 17. A count of 0 or 4 can still pass here; InitFrame
    // narrows it to 1 or 3.
    if (length != 8 + 3 * count) {
        return Fail(ERROR_FRAME_LENGTH);
    }
    for (int i = 0; i < count; ++i) {
        components[i].id = GetByte();
        int sampling = GetByte();
        // The high half is the horizontal factor: 0x21 means h = 2, v = 1.
        components[i].h = sampling >> 4;
        components[i].v = sampling & 15;
        components[i].quantTable = GetByte();
    }
    componentCount = count;
    return error == 0;
}

// An interval of 0 switches restarts off. When several such segments come before the scan, the
// last one counts.
bool TJPEG_Decoder::ReadRestartInterval()
{
    int length = 0;
    if (!ReadWord(length)) {
        return false;
    }
    if (length != 4) {
        return Fail(ERROR_RESTART_LENGTH);
    }
    return ReadWord(restartInterval);
}

bool TJPEG_Decoder::ReadScanHeader()
{
    int length = 0;
    if (!ReadWord(length)) {
        return false;
    }
    int count = GetByte();
    if (count < 1 || count > MAX_COMPONENTS || length != 6 + 2 * count) {
        return Fail(ERROR_SCAN_HEADER);
    }
    bool named[MAX_COMPONENTS] = {};
    for (int i = 0; i < count; ++i) {
        int id = GetByte();
        int found = -1;
        // The first component with a matching id wins. If two frame components share an id, naming
        // it twice finds the same one again and fails on named.
        for (int c = 0; c < componentCount && found < 0; ++c) {
            if (components[c].id == id) {
                found = c;
            }
        }
        if (found < 0 || named[found]) {
            return Fail(ERROR_SCAN_COMPONENT);
        }
        named[found] = true;
        int tableBits = GetByte();
        scanComponent[i] = found;
        scanDcTable[i] = tableBits >> 4;
        scanAcTable[i] = tableBits & 15;
    }
    scanCount = count;
    spectralStart = GetByte();
    spectralEnd = GetByte();
    approximation = GetByte();
    // A sequential scan covers the whole block, so the range given in the header is replaced by 0
    // to 63.
    if (!progressive) {
        spectralStart = 0;
        spectralEnd = 63;
    }
    return error == 0;
}

// Handles table and other length-prefixed segments on the way and returns only at a frame, start,
// end or scan marker. Tables may thus stand before the frame or between frame and scan, and a
// later definition replaces an earlier one.
bool TJPEG_Decoder::NextMarker(int& marker)
{
    for (;;) {
        int code = GetByte();
        while (code != 0xFF) {
            code = GetByte();
        }
        // Several 0xFF bytes may precede a marker code as fill.
        while (code == 0xFF) {
            code = GetByte();
        }
        if (error != 0) {
            return false;
        }
        if (code == 0) {
            continue;
        }
        if (IsFrameMarker(code) || code == MARKER_SOI || code == MARKER_EOI || code == MARKER_SOS) {
            marker = code;
            return true;
        }
        bool ok = true;
        if (code == MARKER_DHT) {
            ok = ReadHuffmanTables();
        } else if (code == MARKER_DQT) {
            ok = ReadQuantTables();
        } else if (code == MARKER_DRI) {
            ok = ReadRestartInterval();
        } else if (code == MARKER_DAC) {
            ok = Fail(ERROR_ARITHMETIC);
        } else if ((code >= MARKER_RST0 && code <= MARKER_RST0 + 7) || code == 0x01 || code == 0xC8) {
            ok = Fail(ERROR_MARKER);
        } else {
            ok = SkipSegment();
        }
        if (!ok) {
            return false;
        }
    }
}

// Looks for the start marker at offsets 0 to 511, so a short prefix is tolerated: with 100 bytes
// in front, the match comes at i = 101.
bool TJPEG_Decoder::FindFrame()
{
    int previous = GetByte();
    bool found = false;
    for (int i = 1; i <= 512 && !found; ++i) {
        int current = GetByte();
        found = previous == 0xFF && current == MARKER_SOI;
        previous = current;
    }
    if (error != 0) {
        return false;
    }
    if (!found) {
        return Fail(ERROR_NO_IMAGE);
    }
    if (GetByte() != 0xFF) {
        return Fail(ERROR_NO_IMAGE);
    }
    // NextMarker searches for its own 0xFF, so the one just tested has to go back.
    PushBack(0xFF);
    int marker = 0;
    if (!NextMarker(marker)) {
        return false;
    }
    // The header of a progressive picture is still read so that its size is known, although Begin
    // then refuses it.
    if (marker == MARKER_SOF_PROGRESSIVE) {
        progressive = true;
        return ReadFrameHeader();
    }
    if (marker == MARKER_SOF_BASELINE || marker == MARKER_SOF_EXTENDED) {
        return ReadFrameHeader();
    }
    if (marker == MARKER_SOF_ARITHMETIC) {
        return Fail(ERROR_ARITHMETIC);
    }
    return Fail(ERROR_FRAME_KIND);
}

// Derives the MCU layout from the sampling factors and allocates the working buffers. The frame
// header must have been read, and StartScan comes afterwards.
bool TJPEG_Decoder::InitFrame()
{
    if (componentCount != 1 && componentCount != 3) {
        return Fail(ERROR_COMPONENT_COUNT);
    }
    for (int i = 0; i < componentCount; ++i) {
        if (components[i].h < 1 || components[i].h > 4 || components[i].v < 1 || components[i].v > 4) {
            return Fail(ERROR_SAMPLING);
        }
    }
    // With one component an MCU is a single block whatever the sampling factors say, so they do
    // not enter the layout.
    if (componentCount == 1) {
        mode = 0;
        blocksPerMcu = 1;
        blockComponent[0] = 0;
        mcuWidth = 8;
        mcuHeight = 8;
        bytesPerPixel = 1;
    } else {
        const Component& y = components[0];
        for (int i = 1; i < 3; ++i) {
            if (components[i].h != 1 || components[i].v != 1) {
                return Fail(ERROR_SAMPLING);
            }
        }
        if (y.h > 2 || y.v > 2) {
            return Fail(ERROR_SAMPLING);
        }
        // The modes are 1 for 1x1 luma, 2 for 2x1, 3 for 1x2 and 4 for 2x2. Modes 3 and 4 have two
        // pixel rows to a chroma row.
        mode = 1 + (y.h - 1) + 2 * (y.v - 1);
        int lumaBlocks = y.h * y.v;
        blocksPerMcu = lumaBlocks + 2;
        for (int b = 0; b < lumaBlocks; ++b) {
            blockComponent[b] = 0;
        }
        blockComponent[lumaBlocks] = 1;
        blockComponent[lumaBlocks + 1] = 2;
        mcuWidth = 8 * y.h;
        mcuHeight = 8 * y.v;
        bytesPerPixel = 4;
    }
    // Partial MCUs at the right and bottom edges count as whole ones. A picture 100 wide in mode 4
    // has (100 + 15) / 16 = 7 MCUs, hence 42 blocks a row.
    mcusPerRow = (width + mcuWidth - 1) / mcuWidth;
    mcuRows = (height + mcuHeight - 1) / mcuHeight;
    blocksPerRow = mcusPerRow * blocksPerMcu;
    if (blocksPerRow > MAX_BLOCKS_PER_ROW) {
        return Fail(ERROR_ROW_BLOCKS);
    }
    rowBytes = width * bytesPerPixel;
    // Rows are written in whole MCUs, so the buffer is wider than the picture: width 100 needs
    // room for 112 pixels, while rowBytes still covers 100.
    size_t bufferBytes = static_cast<size_t>((width + 15) & ~15) * bytesPerPixel;
    rowBuffer[0] = static_cast<uint8_t*>(Alloc(bufferBytes));
    rowBuffer[1] = static_cast<uint8_t*>(Alloc(bufferBytes));
    coefficients = static_cast<int16_t*>(Alloc(static_cast<size_t>(blocksPerRow) * 64 * sizeof(int16_t)));
    samples = static_cast<uint8_t*>(Alloc(static_cast<size_t>(blocksPerRow) * 64));
    lastCoefficient = static_cast<uint8_t*>(Alloc(static_cast<size_t>(blocksPerRow)));
    if (bytesPerPixel == 4) {
        size_t chromaBytes = static_cast<size_t>(mcusPerRow) * mcuWidth * sizeof(int32_t);
        redRow = static_cast<int32_t*>(Alloc(chromaBytes));
        greenRow = static_cast<int32_t*>(Alloc(chromaBytes));
        blueRow = static_cast<int32_t*>(Alloc(chromaBytes));
    }
    // One test covers the allocations above, because a failed Alloc leaves its code in error.
    if (error != 0) {
        return false;
    }
    std::memset(lastCoefficient, 64, static_cast<size_t>(blocksPerRow));
    rowsLeft = height;
    mcuRowRowsLeft = 0;
    InitColorTables();
    return true;
}

// Fixed-point chroma factors with 16 fraction bits; k holds twice the offset from 128, so red uses
// 2 * 45941 / 65536, about 1.402. For Cr 228, k is 200 and redCr is 140.
void TJPEG_Decoder::InitColorTables()
{
    for (int i = 0; i < 256; ++i) {
        int k = 2 * (i - 128);
        redCr[i] = (k * 45941 + 32768) >> 16;
        blueCb[i] = (k * 58065 + 32768) >> 16;
        // The green terms keep their fraction, since two of them are summed before the shift. The
        // rounding half is in greenCb alone, so it is added once.
        greenCr[i] = k * -23401;
        greenCb[i] = k * -11277 + 32768;
    }
}

bool TJPEG_Decoder::StartScan()
{
    int marker = 0;
    if (!NextMarker(marker)) {
        return false;
    }
    if (marker != MARKER_SOS) {
        return Fail(ERROR_MARKER);
    }
    if (!ReadScanHeader()) {
        return false;
    }
    // Only the first scan is decoded, so it must carry every component of the
    // frame in frame order: the output modes take the blocks of an MCU so.
    if (scanCount != componentCount) {
        return Fail(ERROR_SCAN_HEADER);
    }
    for (int i = 0; i < scanCount; ++i) {
        if (scanComponent[i] != i) {
            return Fail(ERROR_SCAN_COMPONENT);
        }
    }
    for (int i = 0; i < scanCount; ++i) {
        int dc = scanDcTable[i];
        int ac = scanAcTable[i];
        if (spectralStart == 0 && (dc > 3 || !huffman[dc].defined)) {
            return Fail(ERROR_HUFFMAN_UNDEFINED);
        }
        if (spectralEnd > 0 && (ac > 3 || !huffman[4 + ac].defined)) {
            return Fail(ERROR_HUFFMAN_UNDEFINED);
        }
    }
    // Built only now because tables can be redefined up to the scan marker. DecodeBlock needs the
    // lookups that this makes.
    for (TJPEG_HuffmanTable& table : huffman) {
        if (table.defined && !table.Build(tables)) {
            return Fail(ERROR_HUFFMAN_COUNT);
        }
    }
    // Whether a quantizer exists can be judged only here, as its segment may come after the frame
    // header.
    for (int i = 0; i < scanCount; ++i) {
        int q = components[scanComponent[i]].quantTable;
        if (q > 3 || !quantDefined[q]) {
            return Fail(ERROR_QUANT_UNDEFINED);
        }
    }
    std::fill(std::begin(prediction), std::end(prediction), 0);
    if (restartInterval > 0) {
        restartsLeft = restartInterval;
        nextRestart = 0;
    }
    PrimeBits();
    return error == 0;
}

// Runs when an interval's MCUs are used up and more are due. It finds the next marker, insists on
// the expected number and starts the DC prediction afresh.
bool TJPEG_Decoder::ProcessRestart()
{
    RealignBits();
    // Both loops draw on the same budget, so the search as a whole reads at most 1536 bytes.
    int budget = RESTART_SEARCH_BYTES;
    int code = 0;
    do {
        if (budget-- == 0) {
            return Fail(ERROR_RESTART);
        }
        code = GetByte();
    } while (code != 0xFF);
    do {
        if (budget-- == 0) {
            return Fail(ERROR_RESTART);
        }
        code = GetByte();
    } while (code == 0xFF);
    // Restart numbers cycle from 0 to 7, so a skipped or repeated marker shows up as a mismatch.
    if (code != MARKER_RST0 + nextRestart) {
        return Fail(ERROR_RESTART);
    }
    std::fill(std::begin(prediction), std::end(prediction), 0);
    restartsLeft = restartInterval;
    nextRestart = (nextRestart + 1) & 7;
    PrimeBits();
    return true;
}

// Decodes one block into dequantized coefficients in natural order. The component number also
// selects the scan's Huffman tables, which works because StartScan insists that scan order equals
// frame order.
bool TJPEG_Decoder::DecodeBlock(int block, int component)
{
    int16_t* coef = coefficients + 64 * block;
    const uint8_t* zigZag = tables.zigZag;
    int last = lastCoefficient[block];
    // Clears just the part that the previous block in this place may have filled; the DC value is
    // overwritten below.
    for (int k = 1; k < last; ++k) {
        coef[zigZag[k]] = 0;
    }
    const uint16_t* q = quant[components[component].quantTable];
    const TJPEG_HuffmanTable& dcTable = huffman[scanDcTable[component]];
    const TJPEG_HuffmanTable& acTable = huffman[4 + scanAcTable[component]];

    // The bit buffer lives in locals here, the hottest loop of the decoder.
    uint64_t buffer = bitBuffer;
    int count = bitCount;
    // FillBits works on the members, so the local copies are written out before it and read back
    // after it.
    auto refill = [&] {
        bitBuffer = buffer;
        bitCount = count;
        FillBits();
        buffer = bitBuffer;
        count = bitCount;
    };
    auto decode = [&](const TJPEG_HuffmanTable& table) {
        // A Huffman code has at most 16 bits, so 16 are enough for either path.
        if (count < 16) {
            refill();
        }
        // The top 8 bits select an entry with the code length in its high byte and the symbol in
        // the low one: 0x0305 uses 3 bits and yields 5. An entry of 0 leaves the work to Decode.
        uint16_t entry = table.lookup[buffer >> 56];
        if (entry != 0) {
            int length = entry >> 8;
            buffer <<= length;
            count -= length;
            return entry & 0xFF;
        }
        return table.Decode(buffer, count);
    };
    auto receive = [&](int bits) {
        if (count < bits) {
            refill();
        }
        // bits must be at least 1, because shifting a 64-bit value by 64 is undefined. Both
        // callers test for size 0 first.
        int value = static_cast<int>(buffer >> (64 - bits));
        buffer <<= bits;
        count -= bits;
        return tables.Extend(value, bits);
    };

    int s = decode(dcTable);
    if (s > MAX_DC_CATEGORY) {
        bitBuffer = buffer;
        bitCount = count;
        return Fail(ERROR_CORRUPT);
    }
    int diff = s != 0 ? receive(s) : 0;
    // DC values are coded as differences from the previous block of the same component: prediction
    // 50 and difference -3 give 47, which a quantizer of 16 turns into 752. The sum is made
    // unsigned so that overflow wraps instead of being undefined.
    prediction[component] = static_cast<int32_t>(U32(prediction[component]) + U32(diff));
    coef[0] = Clamp16(static_cast<int64_t>(prediction[component]) * q[0]);

    int k = 1;
    bool ok = true;
    while (k < 64) {
        if (count < 16) {
            refill();
        }
        // A non-zero entry resolves the code and its value bits in one lookup on the top 9 bits.
        // It packs the bits used in bits 0 to 7, the zero run in bits 8 to 11 and the signed value
        // above bit 15.
        int32_t fast = acTable.fastAc[buffer >> 55];
        if (fast != 0) {
            int used = fast & 0xFF;
            buffer <<= used;
            count -= used;
            k += (fast >> 8) & 15;
            // The run may carry k past the block, so it is tested before k is used as an index.
            if (k > 63) {
                ok = false;
                break;
            }
            coef[zigZag[k]] = Clamp16((fast >> 16) * q[k]);
            ++k;
            continue;
        }
        int rs = decode(acTable);
        int run = rs >> 4;
        int size = rs & 15;
        if (size != 0) {
            k += run;
            if (k > 63) {
                ok = false;
                break;
            }
            // At most 15 value bits are read, so even 32767 * 65535 still fits an int before
            // clamping.
            coef[zigZag[k]] = Clamp16(receive(size) * q[k]);
            ++k;
        } else if (run == 15) {
            // Run 15 with size 0 stands for 16 zeros. From k = 48 that ends the block exactly at
            // 64; from 49 it would overrun.
            if (k + 15 > 63) {
                ok = false;
                break;
            }
            k += 16;
        } else {
            break;
        }
    }
    bitBuffer = buffer;
    bitCount = count;
    if (!ok) {
        return Fail(ERROR_CORRUPT);
    }
    // k is now one past the last position covered: 1 when only DC is present, 64 for a full block.
    // The transform receives it, and the next block here uses it for clearing.
    lastCoefficient[block] = static_cast<uint8_t>(k);
    return true;
}

bool TJPEG_Decoder::DecodeMCURowBaseline()
{
    for (int mcu = 0; mcu < mcusPerRow; ++mcu) {
        // Tested before an MCU rather than after one, so no restart marker is demanded behind the
        // last MCU of the picture.
        if (restartInterval > 0 && restartsLeft == 0 && !ProcessRestart()) {
            return false;
        }
        int first = mcu * blocksPerMcu;
        for (int b = 0; b < blocksPerMcu; ++b) {
            if (!DecodeBlock(first + b, blockComponent[b])) {
                return false;
            }
        }
        --restartsLeft;
    }
    // Catches a stream error met while filling bits, which DecodeBlock does not report.
    return error == 0;
}

void TJPEG_Decoder::TransformRow()
{
    TJPEG_Transform::TransformBlocks(coefficients, samples, lastCoefficient, blocksPerRow);
}

void TJPEG_Decoder::MakeGreyRow(int rowInMcu, uint8_t* out) const
{
    // A block's 64 samples lie together, 8 to a row, so row 3 takes bytes 24 to 31 of each block.
    const uint8_t* src = samples + 8 * rowInMcu;
    for (int b = 0; b < blocksPerRow; ++b) {
        std::memcpy(out + 8 * b, src + 64 * b, 8);
    }
}

// H is the number of pixels that a chroma sample covers across. With PAIR, two pixel rows come
// from one chroma row, and rowInMcu must be even so that the second luma row stays in the same
// block.
template <int H, bool PAIR>
void TJPEG_Decoder::MakeColourRowsFor(int rowInMcu, uint8_t* first, uint8_t* second) const
{
    const int vFactor = mcuHeight / 8;
    const int lumaBlocks = blocksPerMcu - 2;
    // In mode 4, row 10 uses chroma row 5 and row 2 of the lower luma blocks, numbers 2 and 3 in
    // the MCU.
    const int chromaRow = rowInMcu / vFactor;
    const int lumaRow = rowInMcu % 8;
    const int lumaBlockRow = rowInMcu / 8;
    for (int m = 0; m < mcusPerRow; ++m) {
        const uint8_t* mcu = samples + 64 * blocksPerMcu * m;
        // An MCU's samples follow blockComponent: luma blocks first, then Cb, then Cr.
        const uint8_t* cb = mcu + 64 * lumaBlocks + 8 * chromaRow;
        const uint8_t* cr = cb + 64;
        int32_t* red = redRow + 8 * H * m;
        int32_t* green = greenRow + 8 * H * m;
        int32_t* blue = blueRow + 8 * H * m;
        // Each chroma sample's terms, once for the H pixels that it covers.
        for (int x = 0; x < 8 * H; ++x) {
            int c = x / H;
            red[x] = redCr[cr[c]];
            green[x] = (greenCr[cr[c]] + greenCb[cb[c]]) >> 16;
            blue[x] = blueCb[cb[c]];
        }
        for (int half = 0; half < H; ++half) {
            const uint8_t* luma = mcu + 64 * (lumaBlockRow * H + half) + 8 * lumaRow;
            const int32_t* r = red + 8 * half;
            const int32_t* g = green + 8 * half;
            const int32_t* b = blue + 8 * half;
            uint32_t pixels[2][8];
            for (int pass = 0; pass < (PAIR ? 2 : 1); ++pass) {
                const uint8_t* y = luma + 8 * pass;
                for (int x = 0; x < 8; ++x) {
                    // Red goes into the low byte, which a little-endian machine stores first; the
                    // top byte stays 0. Clamping is needed because luma 200 plus a red term of 140
                    // gives 340.
                    pixels[pass][x] = uint32_t(Clamp255(y[x] + r[x])) | uint32_t(Clamp255(y[x] + g[x])) << 8
                        | uint32_t(Clamp255(y[x] + b[x])) << 16;
                }
            }
            std::memcpy(first + 4 * (8 * H * m + 8 * half), pixels[0], sizeof(pixels[0]));
            if (PAIR) {
                std::memcpy(second + 4 * (8 * H * m + 8 * half), pixels[1], sizeof(pixels[1]));
            }
        }
    }
}

// Turns the run-time mode into template arguments, so the pixel loops run with fixed factors. The
// default case is mode 4.
void TJPEG_Decoder::MakeColourRows(int rowInMcu, uint8_t* first, uint8_t* second) const
{
    switch (mode) {
    case 1:
        MakeColourRowsFor<1, false>(rowInMcu, first, second);
        break;
    case 2:
        MakeColourRowsFor<2, false>(rowInMcu, first, second);
        break;
    case 3:
        MakeColourRowsFor<1, true>(rowInMcu, first, second);
        break;
    default:
        MakeColourRowsFor<2, true>(rowInMcu, first, second);
        break;
    }
}

void TJPEG_Decoder::MakeRows(int rowInMcu)
{
    if (mode == 0) {
        MakeGreyRow(rowInMcu, rowBuffer[0]);
    } else if (mode == 3 || mode == 4) {
        MakeColourRows(rowInMcu, rowBuffer[0], rowBuffer[1]);
    } else {
        MakeColourRows(rowInMcu, rowBuffer[0], nullptr);
    }
}

// The decoder can be reused: old buffers go first, then the state. It does not own the stream,
// which must stay alive while ReadRow still decodes from it.
int TJPEG_Decoder::Begin(TJPEG_Stream* given)
{
    FreeAll();
    Reset(given);
    // A progressive picture ends here with error still 0. Freeing the buffers leaves width, height
    // and the progressive flag readable.
    if (!FindFrame() || error != 0 || progressive) {
        FreeAll();
        stream = nullptr;
        return -1;
    }
    if (!InitFrame() || !StartScan() || error != 0) {
        FreeAll();
        stream = nullptr;
        return -1;
    }
    started = true;
    return 0;
}

int TJPEG_Decoder::ReadRow(const uint8_t*& row, int& bytes)
{
    row = nullptr;
    bytes = 0;
    if (!started || error != 0) {
        stream = nullptr;
        return -1;
    }
    if (rowsLeft == 0) {
        stream = nullptr;
        return 1;
    }
    // The rows of the current MCU row are used up, or this is the first call, so the next MCU row
    // is decoded.
    if (mcuRowRowsLeft == 0) {
        bool ok = DecodeMCURowBaseline();
        if (ok) {
            TransformRow();
            // True for the last MCU row. At height 20 with 16-row MCUs, the second one starts with
            // 4 rows left, and its other 12 are not delivered.
            if (rowsLeft <= mcuHeight) {
                // Past the last MCU row: step over the end of the entropy data.
                RealignBits();
                int code = GetByte();
                while (code != 0xFF) {
                    code = GetByte();
                }
                while (code == 0xFF) {
                    code = GetByte();
                }
            }
            ok = error == 0;
        }
        if (!ok) {
            // Takes effect only if no code is set yet. The buffers are freed, but later calls
            // return -1 at the error test before touching them.
            Fail(ERROR_CORRUPT);
            FreeAll();
            return ERROR_CORRUPT;
        }
        mcuRowRowsLeft = mcuHeight;
    }
    int rowInMcu = mcuHeight - mcuRowRowsLeft;
    // In modes 3 and 4 the even row already produced its successor in rowBuffer[1], so the odd row
    // is handed out without new work.
    bool secondOfPair = (mode == 3 || mode == 4) && (rowInMcu % 2) == 1;
    if (!secondOfPair) {
        MakeRows(rowInMcu);
    }
    row = secondOfPair ? rowBuffer[1] : rowBuffer[0];
    bytes = rowBytes;
    --mcuRowRowsLeft;
    --rowsLeft;
    return 0;
}
