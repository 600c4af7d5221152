/*
 * Generates a repeatable test picture, writes it as a temporary PPM beside the target, has cjpeg
 * convert it and deletes the PPM. ReadBenchFile then loads the result into memory.
 */
#pragma once

// The benchmarks' JPEG: a 2048 x 2048 4:2:0 picture, the largest texture size
// the game loads, made with cjpeg from a generated picture.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

constexpr int BENCH_PICTURE_SIZE = 2048;

// Writes the JPEG to path; false without cjpeg.
inline bool WriteBenchJpeg(const std::string& path)
{
    const int size = BENCH_PICTURE_SIZE;
    const std::string ppm = path + ".ppm";
    {
        // The enclosing block closes the stream, so the PPM is completely written before cjpeg
        // opens it.
        std::ofstream out(ppm, std::ios::binary);
        out << "P6\n" << size << " " << size << "\n255\n";
        std::vector<uint8_t> row(static_cast<size_t>(size) * 3);
        // The fixed seed gives the same noise on every run.
        unsigned state = 1;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                state = state * 1103515245u + 12345u;
                // The remainder 0 to 16 becomes noise from -8 to 8. The next line adds a
                // checkerboard of 64-pixel squares worth 0 or 60, so red can reach 255 + 60 + 8 =
                // 323 and needs the clamp.
                int noise = static_cast<int>((state >> 16) % 17) - 8;
                int stripe = ((x / 64 + y / 64) % 2) * 60;
                row[x * 3 + 0] = static_cast<uint8_t>(std::clamp(x / 8 + stripe + noise, 0, 255));
                row[x * 3 + 1] = static_cast<uint8_t>(std::clamp(y / 8 + noise, 0, 255));
                row[x * 3 + 2] = static_cast<uint8_t>(std::clamp((x + y) / 16 + 40 - stripe / 2 + noise, 0, 255));
            }
            out.write(reinterpret_cast<const char*>(row.data()), static_cast<long>(row.size()));
        }
    }
    const std::string command = "cjpeg -sample 2x2 -quality 90 -outfile " + path + " " + ppm;
    const bool ok = std::system(command.c_str()) == 0;
    std::remove(ppm.c_str());
    return ok;
}

inline std::vector<uint8_t> ReadBenchFile(const std::string& path)
{
    // A file that cannot be opened yields an empty vector.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
