/*
 * Draws a seamless web of light lines and saves it as a BMP. CellWeb scatters points and lights
 * the texels about equally far from their two nearest ones; DrawCaustics adds a coarse and a fine
 * web, blurs the sum with Soften and tints it. Each step wraps at the edges, and one that did not
 * would show as a seam when tiled. Both webs draw from the same random sequence, so their order
 * affects the picture.
 */
#include "Caustics.h"

#include "BmpFile.h"
#include "Manifest.h"
#include "MkRandom.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
constexpr double PI = 3.14159265358979323846;
constexpr int N = CAUSTICS_SIZE;
// Brightest line, out of 255: the pattern is added onto the floor.
constexpr double PEAK = 120.0;

struct Point {
    double x;
    double y;
};

// The shorter way round the square.
double Wrapped(double d)
{
    d = std::fabs(d);
    // With a side of 256, a distance of 200 is 56 the other way round.
    return std::min(d, N - d);
}

// Cell borders of points scattered over the torus: 1 on a border, falling off
// over about lineWidth texels.
std::vector<double> CellWeb(MkRandom& random, int pointCount, double lineWidth)
{
    std::vector<Point> points(pointCount);
    for (Point& p : points) {
        p = {random.Uniform(0.0, N), random.Uniform(0.0, N)};
    }
    // Periodic warps bend the straight borders into the curves of caustics.
    const double phaseA = random.Uniform(0.0, 2.0 * PI);
    const double phaseB = random.Uniform(0.0, 2.0 * PI);
    std::vector<double> web(static_cast<size_t>(N) * N);
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            // Each sine makes a whole number of waves across the square, so the bend at one edge
            // meets the bend at the opposite one.
            const double u = x + 7.0 * std::sin(2.0 * PI * 2.0 * y / N + phaseA)
                + 3.0 * std::sin(2.0 * PI * 5.0 * (x + y) / N + phaseB);
            const double v = y + 7.0 * std::sin(2.0 * PI * 3.0 * x / N + phaseB)
                + 3.0 * std::sin(2.0 * PI * 4.0 * (x - y) / N + phaseA);
            double first = 1e9;
            double second = 1e9;
            for (const Point& p : points) {
                // The warps shift by at most 10 texels, so adding 2 * N keeps the value positive;
                // fmod would otherwise keep a minus sign.
                const double dx = Wrapped(std::fmod(u - p.x + 2.0 * N, static_cast<double>(N)));
                const double dy = Wrapped(std::fmod(v - p.y + 2.0 * N, static_cast<double>(N)));
                const double d = std::sqrt(dx * dx + dy * dy);
                // Keeps the two smallest distances; the old nearest moves down to second.
                if (d < first) {
                    second = first;
                    first = d;
                } else if (d < second) {
                    second = d;
                }
            }
            // Equal distances give 1; a difference of one lineWidth gives about 0.37.
            const double edge = (second - first) / lineWidth;
            web[static_cast<size_t>(y) * N + x] = std::exp(-edge * edge);
        }
    }
    return web;
}

// A 3 × 3 binomial blur that wraps around the edges.
std::vector<double> Soften(const std::vector<double>& in)
{
    std::vector<double> out(in.size());
    static const double WEIGHTS[3] = {0.25, 0.5, 0.25};
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            double sum = 0.0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    // N is added because % keeps the sign: x = 0 with dx = -1 must give 255, not
                    // -1.
                    const int sx = (x + dx + N) % N;
                    const int sy = (y + dy + N) % N;
                    sum += WEIGHTS[dx + 1] * WEIGHTS[dy + 1] * in[static_cast<size_t>(sy) * N + sx];
                }
            }
            out[static_cast<size_t>(y) * N + x] = sum;
        }
    }
    return out;
}
}

MkImage DrawCaustics()
{
    MkRandom random(0x0CA05710u);
    const std::vector<double> large = CellWeb(random, 22, 3.0);
    const std::vector<double> fine = CellWeb(random, 70, 1.8);
    std::vector<double> light(large.size());
    for (size_t k = 0; k < light.size(); ++k) {
        // Where both webs peak the sum is 1.15, so it is capped.
        light[k] = std::min(1.0, 0.8 * large[k] + 0.35 * fine[k]);
    }
    light = Soften(light);
    MkImage image(N, N);
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            const double l = light[static_cast<size_t>(y) * N + x];
            uint8_t* p = image.Pixel(x, y);
            // Full light gives 96, 114 and 120, the slight cyan.
            p[0] = static_cast<uint8_t>(std::lround(PEAK * 0.80 * l));
            p[1] = static_cast<uint8_t>(std::lround(PEAK * 0.95 * l));
            p[2] = static_cast<uint8_t>(std::lround(PEAK * l));
            p[3] = 255;
        }
    }
    return image;
}

bool MakeCaustics(const std::string& outDir)
{
    return WriteBmp24(outDir + "/" + MkWrittenName("DATA/caustics.bmp"), DrawCaustics());
}
