/*
 * Compresses an RGBA picture to JPEG in memory through TurboJPEG and hands the finished bytes to
 * the atomic file writer, so a failed encode touches no file.
 */
#include "JpegFile.h"

#include "platform/PFile.h"

#include <turbojpeg.h>

#include <cstdio>
#include <vector>

bool WriteJpeg(const std::string& path, const MkImage& image, int quality)
{
    // The cast on the first factor makes the whole product a size_t; a 512 x 512 picture must hold
    // exactly 1,048,576 bytes.
    if (image.width <= 0 || image.height <= 0
        || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        std::fprintf(stderr, "mkdata: %s: a %d x %d picture cannot be written\n", path.c_str(), image.width,
            image.height);
        return false;
    }
    tjhandle encoder = tjInitCompress();
    if (encoder == nullptr) {
        std::fprintf(stderr, "mkdata: %s: no JPEG encoder: %s\n", path.c_str(), tjGetErrorStr2(nullptr));
        return false;
    }
    // A null buffer of size 0 makes TurboJPEG allocate the output itself, so it goes back through
    // tjFree, on failure too.
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    // Baseline Huffman coding, 4:2:0 chroma: what every decoder reads.
    const int failed = tjCompress2(encoder, image.rgba.data(), image.width, image.width * 4, image.height,
        TJPF_RGBA, &jpeg, &size, TJSAMP_420, quality, TJFLAG_ACCURATEDCT);
    bool written = false;
    if (failed != 0) {
        std::fprintf(stderr, "mkdata: %s: %s\n", path.c_str(), tjGetErrorStr2(encoder));
    } else {
        written = PWriteFileAtomic(path, jpeg, size, PPathOrigin::USER);
        if (!written) {
            std::fprintf(stderr, "mkdata: cannot write %s\n", path.c_str());
        }
    }
    tjFree(jpeg);
    tjDestroy(encoder);
    return written;
}
