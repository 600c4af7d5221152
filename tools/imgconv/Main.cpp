// imgconv: decodes any image the engine reads (BMP, TGA, JPEG, a clip frame)
// with the engine's own readers and writes it as a binary PPM or a 24-bit BMP,
// top row first as viewers expect. Used by tests and to check the decoders.
//
//   imgconv INPUT(.bmp|.tga|.jpg|.clp) OUTPUT(.ppm|.bmp) [--frame N] [--log FILE]
//
// Exit status 0 when the picture was written (a JPEG whose data ends early is
// written too, with a warning), 1 when the input is refused or the output
// cannot be written (the reason on stderr), 2 for bad arguments.
#include "platform/PAtomicFile.h"
#include "platform/PFile.h"
#include "render/OBitmap.h"
#include "render/OBmpReader.h"
#include "render/OClip.h"
#include "render/OJPEG_FileStream.h"
#include "render/TJPEG_Decoder.h"

#include "ToolLog.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
// Gives the lower-cased text from the last dot on, with the dot, so "A.BMP" yields ".bmp"; a path
// without a dot yields an empty string, which matches none of the types compared below.
std::string Extension(const std::string& path)
{
    size_t dot = path.rfind('.');
    std::string ext = dot == std::string::npos ? "" : path.substr(dot);
    // The parameter is unsigned char because tolower is undefined for negative values, which a
    // plain char above 127 can be.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

// The output file, written a row at a time straight into place: the picture
// is never held whole, so memory stays at a row however large it is.
class Output {
public:
    // Only stores its arguments. The file is opened in Begin, once a reader knows the picture's
    // size, so an input refused before that never touches the output.
    Output(std::string path, bool bmp)
        : path(std::move(path))
        , bmp(bmp)
    {
    }

    // Opens the file, writes the header and sizes the row buffer. It must succeed before Pixel or
    // PutRow is used, because until then the buffer is empty and the row offsets are unknown.
    bool Begin(int w, int h)
    {
        width = w;
        height = h;
        std::vector<uint8_t> head;
        if (bmp) {
            // BMP rows take a multiple of 4 bytes: 5 pixels are 15 bytes of colour and 16 in the
            // file.
            rowBytes = static_cast<size_t>(OBitmap::StrideFor(width, 24));
            const uint32_t dataBytes = static_cast<uint32_t>(rowBytes * static_cast<size_t>(height));
            head = {'B', 'M'};
            // Thirteen 32-bit values after the two letters make the 54 header bytes. Planes (1)
            // and bits per pixel (24) are 16-bit fields, so they share one value, with the planes
            // in the low half. The height is positive, which tells readers that the bottom row
            // comes first; PutRow depends on that.
            for (uint32_t v : {54 + dataBytes, 0u, 54u, 40u, static_cast<uint32_t>(width),
                               static_cast<uint32_t>(height), 1 | (24u << 16), 0u, dataBytes, 2835u, 2835u, 0u, 0u}) {
                // Lowest byte first, as BMP requires whatever the machine's own byte order: 54
                // becomes 54, 0, 0, 0.
                for (int i = 0; i < 4; ++i) {
                    head.push_back(static_cast<uint8_t>(v >> (8 * i)));
                }
            }
        } else {
            rowBytes = static_cast<size_t>(width) * 3;
            const std::string text =
                "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
            head.assign(text.begin(), text.end());
        }
        // A PPM header varies in length with the digits of the size: 640 by 480 takes 15 bytes.
        // PutRow needs the true length to place its rows.
        headBytes = head.size();
        row.assign(rowBytes, 0);
        return Check(file.Open(path, PPathOrigin::USER) && file.Write(head.data(), head.size()));
    }

    // The row's pixel x as red, green, blue; rows are given top row first.
    uint8_t* Pixel(int x) { return row.data() + static_cast<size_t>(x) * 3; }

    // Stores the buffered row as picture row y. For a BMP the swap to blue first happens in the
    // buffer itself, so the caller must fill every pixel again before the next call.
    bool PutRow(int y)
    {
        if (bmp) {
            for (int x = 0; x < width; ++x) {
                std::swap(Pixel(x)[0], Pixel(x)[2]);
            }
        }
        // Rows arrive top first but a BMP holds the bottom one first. With a height of 3, row 0
        // goes to place 2; at 16 bytes a row that is offset 54 + 2 * 16 = 86.
        const size_t stored = bmp ? static_cast<size_t>(height - 1 - y) : static_cast<size_t>(y);
        return Check(file.WriteAt(headBytes + stored * rowBytes, row.data(), row.size()));
    }

    // Not synced: a conversion is made again at will, and waiting for the
    // disk would be most of the run.
    bool Commit() { return Check(file.Commit(false)); }

private:
    // Passes the result through and prints the failure the first time only, so callers can simply
    // return false without a message of their own.
    bool Check(bool ok)
    {
        if (!ok && !reported) {
            std::fprintf(stderr, "imgconv: can't write %s\n", path.c_str());
            reported = true;
        }
        return ok;
    }

    std::string path;
    bool bmp;
    int width = 0;
    int height = 0;
    size_t rowBytes = 0;
    size_t headBytes = 0;
    std::vector<uint8_t> row; // padding stays zero
    PAtomicFile file;
    bool reported = false;
};

// Bitmap pixels are stored bottom row first; blue first unless redFirst (TGA).
bool FromBitmap(const OBitmap& bitmap, bool redFirst, Output& out)
{
    // Checked before Begin, so a picture without pixels is refused while the output is still
    // unopened.
    if (!bitmap.HasPixels() || bitmap.GetWidth() < 1 || bitmap.GetHeight() < 1) {
        std::fprintf(stderr, "imgconv: the picture has no pixels\n");
        return false;
    }
    // The step from one pixel to the next: 1 for 8 bits, 3 for 24, 4 for 32. A fourth byte is
    // stepped over, as neither output format here carries alpha.
    const int bytes = bitmap.GetBits() / 8;
    const int width = bitmap.GetWidth();
    const int height = bitmap.GetHeight();
    if (!out.Begin(width, height)) {
        return false;
    }
    for (int y = 0; y < height; ++y) {
        // The top row is the last one stored, so y = 0 starts at row height - 1. The stride is
        // used rather than width times bytes because stored rows may be padded.
        const uint8_t* row = bitmap.GetPixels() + static_cast<size_t>(height - 1 - y) * bitmap.GetStride();
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = row + static_cast<size_t>(x) * bytes;
            uint8_t* q = out.Pixel(x);
            if (bytes == 1) {
                // A single byte is taken as a grey level and repeated in all three channels.
                q[0] = q[1] = q[2] = p[0];
            } else {
                q[0] = redFirst ? p[0] : p[2];
                q[1] = p[1];
                q[2] = redFirst ? p[2] : p[0];
            }
        }
        if (!out.PutRow(y)) {
            return false;
        }
    }
    return true;
}

// Loads the whole file for the BMP and TGA readers, which work from memory, and reports a failure
// itself.
bool ReadBytes(const std::string& path, std::vector<uint8_t>& bytes)
{
    // Cleared first so that an error left by an earlier call is not blamed on this read. If it is
    // still 0 after a failure, no system error was recorded and the message says the name was
    // refused.
    errno = 0;
    if (!PReadFile(path, bytes, PPathOrigin::USER)) {
        std::fprintf(stderr, "imgconv: can't read %s: %s\n", path.c_str(),
                     errno != 0 ? std::strerror(errno) : "refused name");
        return false;
    }
    return true;
}

bool ConvertBmp(const std::string& path, Output& out)
{
    std::vector<uint8_t> bytes;
    if (!ReadBytes(path, bytes)) {
        return false;
    }
    OBitmap bitmap;
    std::string reason;
    if (!OBmpReader::Read(bytes.data(), bytes.size(), bitmap, reason)) {
        std::fprintf(stderr, "imgconv: %s: %s\n", path.c_str(), reason.c_str());
        return false;
    }
    // BMP pixels are blue first, so FromBitmap has to turn them round.
    return FromBitmap(bitmap, false, out);
}

bool ConvertTga(const std::string& path, Output& out)
{
    std::vector<uint8_t> bytes;
    if (!ReadBytes(path, bytes)) {
        return false;
    }
    OBitmap bitmap;
    std::string reason;
    if (!bitmap.LoadTga(bytes.data(), bytes.size(), path, &reason)) {
        std::fprintf(stderr, "imgconv: %s: %s\n", path.c_str(), reason.c_str());
        return false;
    }
    // Here LoadTga leaves red first, unlike the BMP and clip paths; passing false would exchange
    // red and blue in the output.
    return FromBitmap(bitmap, true, out);
}

// The decoder's error codes in words.
const char* JpegErrorText(int code)
{
    using D = TJPEG_Decoder;
    struct Text {
        int code;
        const char* text;
    };
    static const Text TEXTS[] = {
        {D::ERROR_HUFFMAN_COUNT, "a Huffman table with too many codes"},
        {D::ERROR_HUFFMAN_NUMBER, "a Huffman table number out of range"},
        {D::ERROR_HUFFMAN_LENGTH, "a Huffman table segment of the wrong length"},
        {D::ERROR_QUANT_LENGTH, "a quantisation table segment of the wrong length"},
        {D::ERROR_QUANT_ID, "a quantisation table number out of range"},
        {D::ERROR_PRECISION, "not 8-bit samples"},
        {D::ERROR_HEIGHT, "a height of 0 or above 8192"},
        {D::ERROR_WIDTH, "a width of 0 or above 8192"},
        {D::ERROR_FRAME_COMPONENTS, "more than 4 components"},
        {D::ERROR_FRAME_LENGTH, "a frame header of the wrong length"},
        {D::ERROR_SEGMENT_LENGTH, "a segment of the wrong length"},
        {D::ERROR_RESTART_LENGTH, "a restart interval segment of the wrong length"},
        {D::ERROR_SCAN_HEADER, "a scan without every component of the frame"},
        {D::ERROR_SCAN_COMPONENT, "a scan component not in the frame or out of order"},
        {D::ERROR_ARITHMETIC, "arithmetic coding"},
        {D::ERROR_MARKER, "a marker out of place"},
        {D::ERROR_NO_IMAGE, "no start-of-image marker in the first 512 bytes"},
        {D::ERROR_FRAME_KIND, "a kind of frame other than baseline or extended sequential"},
        {D::ERROR_QUANT_SHORT, "a quantisation table cut short"},
        {D::ERROR_SLOTS, "too many buffers"},
        {D::ERROR_QUANT_UNDEFINED, "a quantisation table that is never defined"},
        {D::ERROR_HUFFMAN_UNDEFINED, "a Huffman table that is never defined"},
        {D::ERROR_COMPONENT_COUNT, "neither 1 nor 3 components"},
        {D::ERROR_SAMPLING, "a sampling the decoder does not take"},
        {D::ERROR_CORRUPT, "damaged entropy-coded data"},
        {D::ERROR_RESTART, "a missing or misplaced restart marker"},
        {D::ERROR_ROW_BLOCKS, "too many blocks in a row"},
        {D::ERROR_STREAM, "a read error"},
        {D::ERROR_MEMORY, "no memory"},
    };
    // A plain search will do, since a conversion stops at its first decoder error. The text
    // returned is a string literal and stays valid after the call.
    for (const Text& t : TEXTS) {
        if (t.code == code) {
            return t.text;
        }
    }
    return "an unknown error";
}

// Decodes and writes one row at a time, so neither the compressed file nor the picture is gathered
// here in full.
bool ConvertJpeg(const std::string& path, Output& out)
{
    // Declared before the decoder, which is handed its address, so that it is destroyed after the
    // decoder.
    OJPEG_FileStream stream;
    errno = 0;
    if (!stream.Open(path, PPathOrigin::USER)) {
        std::fprintf(stderr, "imgconv: can't read %s: %s\n", path.c_str(),
                     errno != 0 ? std::strerror(errno) : "refused name");
        return false;
    }
    TJPEG_Decoder decoder;
    if (decoder.Begin(&stream) != 0) {
        // Asked before the error code is put into words, so that this common kind of file gets a
        // plainer message than the table's.
        if (decoder.IsProgressive()) {
            std::fprintf(stderr, "imgconv: %s: a progressive JPEG, which the engine does not read\n", path.c_str());
        } else {
            std::fprintf(stderr, "imgconv: %s: not decodable: %s (error %d)\n", path.c_str(),
                         JpegErrorText(decoder.GetError()), decoder.GetError());
        }
        return false;
    }
    const int width = decoder.GetWidth();
    const int height = decoder.GetHeight();
    const int bpp = decoder.GetBytesPerPixel();
    if (!out.Begin(width, height)) {
        return false;
    }
    // ReadRow points this at the decoded row, so nothing is allocated here; each row is copied out
    // before the next is asked for.
    const uint8_t* row = nullptr;
    int rowBytes = 0;
    for (int y = 0; y < height; ++y) {
        if (decoder.ReadRow(row, rowBytes) != 0) {
            std::fprintf(stderr, "imgconv: %s: failed at row %d: %s (error %d)\n", path.c_str(), y,
                         JpegErrorText(decoder.GetError()), decoder.GetError());
            // Rows before this one may already be written, but returning false keeps main from
            // calling Commit.
            return false;
        }
        uint8_t* q = out.Pixel(0);
        // Four bytes a pixel are red, green, blue and one that is skipped: x = 2 reads bytes 8, 9
        // and 10. Otherwise each byte is a grey level.
        if (bpp == 4) {
            for (int x = 0; x < width; ++x, q += 3) {
                q[0] = row[4 * x];
                q[1] = row[4 * x + 1];
                q[2] = row[4 * x + 2];
            }
        } else {
            for (int x = 0; x < width; ++x, q += 3) {
                q[0] = q[1] = q[2] = row[x];
            }
        }
        if (!out.PutRow(y)) {
            return false;
        }
    }
    // Known for certain only after the last row has been read. It is a warning, not a failure, so
    // the picture is still committed and the exit status stays 0.
    if (decoder.RanPastEnd()) {
        std::fprintf(stderr, "imgconv: warning: %s ends before its last row; the rest is the decoder's filler\n",
                     path.c_str());
    }
    return true;
}

// Frame n counts the clip's own frames, or those of its sub-clips in order.
bool ConvertClipFrame(const std::string& path, int n, Output& out)
{
    OClip clip;
    if (!clip.LoadFromFile(path, PPathOrigin::USER)) {
        std::fprintf(stderr, "imgconv: can't read the clip %s\n", path.c_str());
        return false;
    }
    // One flat list of pointers gives every frame a single number. The pixels are not copied, so
    // the clip has to stay alive until FromBitmap returns.
    std::vector<OBitmap*> frames;
    for (size_t i = 0; i < clip.GetFrameListSize(); ++i) {
        frames.push_back(clip.GetFrame(i));
    }
    // Sub-clip frames follow the clip's own: with 3 own frames and a first sub-clip of 2, numbers
    // 3 and 4 are that sub-clip's.
    for (size_t s = 0; s < clip.GetSubClipListSize(); ++s) {
        for (size_t i = 0; i < clip.GetSubClip(s)->GetFrameListSize(); ++i) {
            frames.push_back(clip.GetSubClip(s)->GetFrame(i));
        }
    }
    // An empty clip refuses every number, including the default 0. The sign is tested before the
    // cast to an unsigned type.
    if (n < 0 || static_cast<size_t>(n) >= frames.size()) {
        std::fprintf(stderr, "imgconv: %s has %zu frames, no frame %d\n", path.c_str(), frames.size(), n);
        return false;
    }
    return FromBitmap(*frames[static_cast<size_t>(n)], false, out);
}

// Picks the reader by the name's extension alone, not by the contents. The frame number matters
// only to clips and is ignored for the other kinds.
bool Convert(const std::string& path, int frame, Output& out)
{
    std::string ext = Extension(path);
    if (ext == ".bmp") {
        return ConvertBmp(path, out);
    }
    if (ext == ".tga") {
        return ConvertTga(path, out);
    }
    if (ext == ".jpg" || ext == ".jpeg") {
        return ConvertJpeg(path, out);
    }
    if (ext == ".clp") {
        return ConvertClipFrame(path, frame, out);
    }
    std::fprintf(stderr, "imgconv: %s: not an image the engine reads (.bmp .tga .jpg .clp)\n", path.c_str());
    return false;
}

// Returns the status for bad arguments, so main can print and leave in one statement.
int Usage()
{
    std::fprintf(stderr, "usage: imgconv INPUT(.bmp|.tga|.jpg|.clp) OUTPUT(.ppm|.bmp) [--frame N] [--log FILE]\n");
    return 2;
}
}

int main(int argc, char** argv)
{
    // Handled before the argument counts are tested, since those allow only the two names and an
    // optional --frame pair.
    if (!TakeLogOption(argc, argv)) {
        return Usage();
    }
    if (argc != 3 && argc != 5) {
        return Usage();
    }
    int frame = 0;
    if (argc == 5) {
        if (std::string(argv[3]) != "--frame") {
            return Usage();
        }
        char* end = nullptr;
        long value = std::strtol(argv[4], &end, 10);
        // Refuses an empty number, trailing text such as "12x", and negatives. A value too large
        // for long comes back as the largest long and fails the upper limit, which also makes the
        // cast to int lossless.
        if (end == argv[4] || *end != '\0' || value < 0 || value > 1000000) {
            return Usage();
        }
        frame = static_cast<int>(value);
    }
    const std::string input = argv[1];
    const std::string output = argv[2];
    const std::string outExt = Extension(output);
    // Tested before any input is read, so a wrong output name costs no decoding.
    if (outExt != ".ppm" && outExt != ".bmp") {
        return Usage();
    }
    Output out(output, outExt == ".bmp");
    // Commit runs only after a full conversion. Either step has already printed its reason when it
    // fails.
    if (!Convert(input, frame, out) || !out.Commit()) {
        return 1;
    }
    return 0;
}
