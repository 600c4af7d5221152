#pragma once

#include "render/TJPEG_HuffmanTable.h"
#include "render/TJPEG_Tables.h"

#include <cstddef>
#include <cstdint>

class TJPEG_Stream;

// Baseline (and extended sequential) Huffman JPEG decoder, 8-bit samples, grey
// or YCbCr in one interleaved scan. Delivers the picture row by row, top row
// first: grey as one byte a pixel, colour as red, green, blue, 0. Only one MCU
// row of coefficients and samples is held at a time. Every bad input stops the
// decoder with one of the error codes below; nothing is logged here.
class TJPEG_Decoder {
public:
    static constexpr int ERROR_HUFFMAN_COUNT = -200;      // more than 255 codes, or no valid code space
    static constexpr int ERROR_HUFFMAN_NUMBER = -201;     // class * 4 + id is 8 or more
    static constexpr int ERROR_HUFFMAN_LENGTH = -202;
    static constexpr int ERROR_QUANT_LENGTH = -203;
    static constexpr int ERROR_QUANT_ID = -204;
    static constexpr int ERROR_PRECISION = -205;
    static constexpr int ERROR_HEIGHT = -206;
    static constexpr int ERROR_WIDTH = -207;
    static constexpr int ERROR_FRAME_COMPONENTS = -208;
    static constexpr int ERROR_FRAME_LENGTH = -209;
    static constexpr int ERROR_SEGMENT_LENGTH = -210;
    static constexpr int ERROR_RESTART_LENGTH = -211;
    static constexpr int ERROR_SCAN_HEADER = -212;
    static constexpr int ERROR_SCAN_COMPONENT = -213;     // not in the frame, named twice, or out of frame order
    static constexpr int ERROR_ARITHMETIC = -215;
    static constexpr int ERROR_MARKER = -216;
    static constexpr int ERROR_NO_IMAGE = -217;
    static constexpr int ERROR_FRAME_KIND = -218;
    static constexpr int ERROR_QUANT_SHORT = -219;
    static constexpr int ERROR_SLOTS = -221;
    static constexpr int ERROR_QUANT_UNDEFINED = -222;
    static constexpr int ERROR_HUFFMAN_UNDEFINED = -223;
    static constexpr int ERROR_COMPONENT_COUNT = -225;
    static constexpr int ERROR_SAMPLING = -226;
    static constexpr int ERROR_CORRUPT = -227;
    static constexpr int ERROR_RESTART = -228;
    static constexpr int ERROR_ROW_BLOCKS = -229;
    static constexpr int ERROR_STREAM = -232;
    static constexpr int ERROR_MEMORY = -233;

    static constexpr int MAX_SIZE = 8192;
    static constexpr int MAX_BLOCKS_PER_ROW = 6144;

    TJPEG_Decoder();
    ~TJPEG_Decoder();

    TJPEG_Decoder(const TJPEG_Decoder&) = delete;
    TJPEG_Decoder& operator=(const TJPEG_Decoder&) = delete;

    // Reads the headers up to the first scan. 0 when rows can be read; -1 for a
    // progressive picture (GetError stays 0, the size is known) or any error.
    [[nodiscard]] int Begin(TJPEG_Stream* stream);

    int GetError() const { return error; }
    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    int GetComponentCount() const { return componentCount; }
    int GetBytesPerPixel() const { return bytesPerPixel; }
    bool IsProgressive() const { return progressive; }
    // The data ran out before the decoder was done with it: the rest was read
    // as end-of-image filler (rows past that point show the filler's colour).
    bool RanPastEnd() const { return ranPastEnd; }

    // 0: row points at the next row (valid until the next call), rowBytes =
    // width * bytes per pixel. 1: every row has been delivered. -1: not started
    // or an earlier error. ERROR_CORRUPT: this call failed, GetError says why.
    [[nodiscard]] int ReadRow(const uint8_t*& row, int& rowBytes);

private:
    static constexpr int INPUT_SIZE = 4096;
    static constexpr int INPUT_MARGIN = 128;
    static constexpr int SLOT_COUNT = 100;
    static constexpr int MAX_COMPONENTS = 4;
    static constexpr int MAX_MCU_BLOCKS = 6;

    struct Component {
        int id = 0;
        int h = 0;
        int v = 0;
        int quantTable = 0;
    };

    bool Fail(int code);
    void Reset(TJPEG_Stream* given);
    void* Alloc(size_t size);
    void FreeAll();

    bool FillInputBuffer();
    int GetByte();
    void PushBack(uint8_t byte);
    bool ReadWord(int& value);

    void PrimeBits();
    void FillBits();
    void RealignBits();

    bool NextMarker(int& marker);
    bool SkipSegment();
    bool ReadHuffmanTables();
    bool ReadQuantTables();
    bool ReadFrameHeader();
    bool ReadRestartInterval();
    bool ReadScanHeader();
    bool FindFrame();
    bool InitFrame();
    bool StartScan();
    void InitColorTables();

    bool ProcessRestart();
    bool DecodeMCURowBaseline();
    bool DecodeBlock(int block, int component);
    void TransformRow();
    void MakeRows(int rowInMcu);
    void MakeGreyRow(int rowInMcu, uint8_t* out) const;
    void MakeColourRows(int rowInMcu, uint8_t* first, uint8_t* second) const;
    template <int H, bool PAIR>
    void MakeColourRowsFor(int rowInMcu, uint8_t* first, uint8_t* second) const;

    TJPEG_Tables tables;

    TJPEG_Stream* stream = nullptr;
    uint8_t input[INPUT_MARGIN + INPUT_SIZE + INPUT_MARGIN] = {};
    uint8_t* nextByte = nullptr;
    int bytesLeft = 0;
    bool streamEnded = false;
    bool endToggle = false;
    bool ranPastEnd = false;

    uint64_t bitBuffer = 0;
    int bitCount = 0;
    bool markerHit = false;

    int error = 0;
    bool started = false;
    bool progressive = false;

    int width = 0;
    int height = 0;
    int componentCount = 0;
    Component components[MAX_COMPONENTS];

    uint16_t quant[4][64] = {};
    bool quantDefined[4] = {};
    TJPEG_HuffmanTable huffman[8];

    int scanCount = 0;
    int scanComponent[MAX_COMPONENTS] = {};
    int scanDcTable[MAX_COMPONENTS] = {};
    int scanAcTable[MAX_COMPONENTS] = {};
    int spectralStart = 0;
    int spectralEnd = 0;
    int approximation = 0;

    int restartInterval = 0;
    int restartsLeft = 0;
    int nextRestart = 0;

    int prediction[MAX_COMPONENTS] = {};
    int mode = 0;
    int blocksPerMcu = 0;
    int blockComponent[MAX_MCU_BLOCKS] = {};
    int mcuWidth = 0;
    int mcuHeight = 0;
    int mcusPerRow = 0;
    int mcuRows = 0;
    int blocksPerRow = 0;
    int16_t* coefficients = nullptr;
    uint8_t* samples = nullptr;
    uint8_t* lastCoefficient = nullptr;

    int bytesPerPixel = 0;
    int rowBytes = 0;
    uint8_t* rowBuffer[2] = {};
    int rowsLeft = 0;
    int mcuRowRowsLeft = 0;

    // Per-pixel chroma terms of the current chroma row, one entry a column.
    int32_t* redRow = nullptr;
    int32_t* greenRow = nullptr;
    int32_t* blueRow = nullptr;

    int redCr[256] = {};
    int blueCb[256] = {};
    int greenCr[256] = {};
    int greenCb[256] = {};

    void* slots[SLOT_COUNT] = {};
};
