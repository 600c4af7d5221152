#include "SharedTextures.h"

#include "JpegFile.h"
#include "Manifest.h"
#include "MkRandom.h"

#include "game/GColor4.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {
struct Rgb {
    double r, g, b;
};

Rgb Mix(const Rgb& a, const Rgb& b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

double Clamp01(double v)
{
    return std::min(1.0, std::max(0.0, v));
}

double Smooth(double edge0, double edge1, double x)
{
    const double t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0 - 2.0 * t);
}

uint8_t Byte(double v)
{
    return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0));
}

void Put(MkImage& image, int x, int y, const Rgb& c, double alpha)
{
    uint8_t* p = image.Pixel(x, y);
    p[0] = Byte(c.r);
    p[1] = Byte(c.g);
    p[2] = Byte(c.b);
    p[3] = Byte(alpha);
}

// Straight-alpha "over" onto a pixel.
void Over(MkImage& image, int x, int y, const Rgb& c, double alpha)
{
    uint8_t* p = image.Pixel(x, y);
    const double a0 = p[3] / 255.0;
    const double a = alpha + a0 * (1.0 - alpha);
    if (a <= 0.0) {
        return;
    }
    const auto blend = [&](uint8_t old, double value) {
        return Byte((value * alpha + old / 255.0 * a0 * (1.0 - alpha)) / a);
    };
    p[0] = blend(p[0], c.r);
    p[1] = blend(p[1], c.g);
    p[2] = blend(p[2], c.b);
    p[3] = Byte(a);
}

// Centre-relative coordinates in -1..1, y up.
void Centred(int x, int y, int size, double& u, double& v)
{
    u = (x + 0.5) / size * 2.0 - 1.0;
    v = 1.0 - (y + 0.5) / size * 2.0;
}

// Periodic value noise over a lattice of period cells, so floors tile.
class TileNoise {
public:
    TileNoise(uint32_t seed, int period) : period(period), values(static_cast<size_t>(period) * period)
    {
        MkRandom random(seed);
        for (double& v : values) {
            v = random.Uniform(0.0, 1.0);
        }
    }
    // x and y in lattice cells.
    double At(double x, double y) const
    {
        const double fx = std::floor(x);
        const double fy = std::floor(y);
        const int x0 = Wrap(static_cast<int>(fx));
        const int y0 = Wrap(static_cast<int>(fy));
        const int x1 = Wrap(x0 + 1);
        const int y1 = Wrap(y0 + 1);
        const double tx = Smooth(0.0, 1.0, x - fx);
        const double ty = Smooth(0.0, 1.0, y - fy);
        const double a = Value(x0, y0) + (Value(x1, y0) - Value(x0, y0)) * tx;
        const double b = Value(x0, y1) + (Value(x1, y1) - Value(x0, y1)) * tx;
        return a + (b - a) * ty;
    }

private:
    int Wrap(int i) const { return ((i % period) + period) % period; }
    double Value(int x, int y) const { return values[static_cast<size_t>(y) * period + x]; }
    int period;
    std::vector<double> values;
};

// Octaves of the noise at u, v in 0..1 of the picture; each octave doubles
// the lattice, so every one tiles with the picture.
double Fbm(const std::vector<TileNoise>& octaves, int basePeriod, double u, double v)
{
    double sum = 0.0;
    double weight = 0.5;
    double total = 0.0;
    int period = basePeriod;
    for (const TileNoise& noise : octaves) {
        sum += noise.At(u * period, v * period) * weight;
        total += weight;
        weight *= 0.5;
        period *= 2;
    }
    return sum / total;
}

std::vector<TileNoise> Octaves(uint32_t seed, int basePeriod, int count)
{
    std::vector<TileNoise> octaves;
    int period = basePeriod;
    for (int i = 0; i < count; ++i) {
        octaves.emplace_back(seed + 977u * static_cast<uint32_t>(i), period);
        period *= 2;
    }
    return octaves;
}

// The direction a sphere-mapped texel reflects, for a viewer looking down -z:
// the disc's normal n, reflected r = 2 (n·e) n - e with e = (0, 0, 1).
bool SphereDirection(double u, double v, double& rx, double& ry, double& rz)
{
    const double d2 = u * u + v * v;
    if (d2 > 1.0) {
        return false;
    }
    const double nz = std::sqrt(1.0 - d2);
    rx = 2.0 * nz * u;
    ry = 2.0 * nz * v;
    rz = 2.0 * nz * nz - 1.0;
    return true;
}

// A right-pointing chevron pair turned to point up, the finish-level mark.
double ArrowCoverage(double u, double v)
{
    // Distance to the two strokes of a chevron "^" at height h.
    const auto chevron = [](double x, double y, double h) {
        const double ax = std::fabs(x);
        // Strokes from (0, h) down to (±0.42, h - 0.36).
        const double dx = 0.42, dy = -0.36;
        const double px = ax, py = y - h;
        const double t = Clamp01((px * dx + py * dy) / (dx * dx + dy * dy));
        const double ex = px - dx * t, ey = py - dy * t;
        return std::sqrt(ex * ex + ey * ey);
    };
    const double d = std::min(chevron(u, v, 0.42), chevron(u, v, 0.02));
    const double bar = (std::fabs(u) < 0.42 && v > -0.5 && v < -0.34) ? 0.0 : 1.0;
    return std::max(1.0 - Smooth(0.07, 0.11, d), 1.0 - bar);
}
} // namespace

MkImage DrawParticle()
{
    const int n = SHARED_TEXTURE_SIZE;
    MkImage image(n, n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            double u, v;
            Centred(x, y, n, u, v);
            const double r = std::sqrt(u * u + v * v);
            // A soft bead of light with a brighter core and a four-point twinkle.
            const double core = std::exp(-r * r * 18.0);
            const double halo = std::pow(Clamp01(1.0 - r), 2.0) * 0.55;
            const double rays = std::exp(-std::fabs(u) * 30.0) * std::exp(-std::fabs(v) * 3.5)
                + std::exp(-std::fabs(v) * 30.0) * std::exp(-std::fabs(u) * 3.5);
            // The rays fade out before the quad's edge, so no square shows.
            const double edge = 1.0 - Smooth(0.8, 1.0, std::max(std::fabs(u), std::fabs(v)));
            const double light = Clamp01(core + halo + rays * 0.35 * edge);
            // Bursts add it (one, one): the colour carries the alpha, black where it is clear.
            const Rgb c = Mix({0.55, 0.85, 1.0}, {1.0, 1.0, 1.0}, core);
            Put(image, x, y, {c.r * light, c.g * light, c.b * light}, light);
        }
    }
    return image;
}

MkImage DrawLevelUp(int colourCode)
{
    const int n = SHARED_TEXTURE_SIZE;
    // Codes 0 to 5 are the colours, 6 the joker's white.
    const GColor4& tint = g_ColourTable[std::min(std::max(colourCode, 0), 6)];
    const Rgb base = {0.25 + 0.75 * tint.r, 0.25 + 0.75 * tint.g, 0.25 + 0.75 * tint.b};
    MkImage image(n, n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            double u, v;
            Centred(x, y, n, u, v);
            const double r = std::sqrt(u * u + v * v);
            // The tint, darker toward the rim, lit from the upper left.
            const double shade = 0.55 + 0.45 * Clamp01(1.0 - r) + 0.25 * Clamp01(-(u - v) * 0.5);
            Rgb c = {base.r * shade, base.g * shade, base.b * shade};
            const double arrow = ArrowCoverage(u, v * 1.05);
            // A dark outline under a white mark, readable on every tint.
            const double outline = ArrowCoverage(u * 0.93, v * 0.98 + 0.015);
            c = Mix(c, {0.05, 0.08, 0.12}, std::max(0.0, outline - arrow) * 0.8);
            c = Mix(c, {1.0, 1.0, 0.96}, arrow);
            Put(image, x, y, c, 1.0);
        }
    }
    return image;
}

// A sphere map: each texel inside the circle gets the colour of the
// direction it reflects; outside it stays black, so added maps light nothing.
template <typename Shade>
MkImage PaintSphereMap(const Shade& shade)
{
    const int n = SHARED_TEXTURE_SIZE;
    MkImage image(n, n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            double u, v, rx, ry, rz;
            Centred(x, y, n, u, v);
            if (!SphereDirection(u, v, rx, ry, rz)) {
                Put(image, x, y, {0, 0, 0}, 1.0);
                continue;
            }
            Put(image, x, y, shade(rx, ry, rz), 1.0);
        }
    }
    return image;
}

MkImage DrawEnvironment()
{
    const std::vector<TileNoise> caustic = Octaves(4101, 4, 3);
    return PaintSphereMap([&](double rx, double ry, double rz) {
        // Up (toward the surface) is +y of the map: bright, rippled light
        // from above, a blue-green middle, dark sand below.
        const double up = ry;
        const double sky = Smooth(0.15, 0.95, up);
        const double ripple = Fbm(caustic, 4, (rx + 1.0) * 0.5, (rz + 1.0) * 0.5);
        Rgb c = Mix({0.02, 0.06, 0.07}, {0.05, 0.20, 0.24}, Smooth(-0.9, 0.2, up));
        c = Mix(c, {0.55, 0.85, 0.90}, sky * (0.55 + 0.45 * ripple));
        // A window of light up and to the left: the highlight every ball shares.
        const double wx = rx + 0.35, wy = ry - 0.75;
        const double window = std::exp(-(wx * wx + wy * wy) * 14.0);
        return Mix(c, {1.0, 1.0, 1.0}, window);
    });
}

MkImage DrawShine()
{
    const int n = SHARED_TEXTURE_SIZE;
    MkImage image(n, n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            double u, v;
            Centred(x, y, n, u, v);
            const double r = std::sqrt(u * u + v * v);
            // The bright spot up and to the left, a faint second one opposite,
            // and a thin light rim where the ball turns away.
            const double sx = u + 0.38, sy = v - 0.42;
            const double spot = std::exp(-(sx * sx + sy * sy) * 16.0);
            const double tx = u - 0.45, ty = v + 0.5;
            const double back = std::exp(-(tx * tx + ty * ty) * 25.0) * 0.25;
            const double rim = std::exp(-std::pow((r - 0.93) / 0.05, 2.0)) * 0.35;
            const double light = Clamp01(spot + back + rim);
            Put(image, x, y, {light, light, light}, light);
        }
    }
    return image;
}

MkImage DrawSurfaceReflection()
{
    const std::vector<TileNoise> waves = Octaves(5121, 6, 3);
    return PaintSphereMap([&](double rx, double ry, double rz) {
        // From below the surface: the bright window to the sky straight
        // up, the rest a dim mirror of the deep water; added to the
        // surface colour, so it stays dark but for the glints.
        const double toward = rz;
        const double window = Smooth(0.55, 0.8, toward);
        const double glint = std::pow(Fbm(waves, 6, (rx + 1.0) * 0.5, (ry + 1.0) * 0.5), 3.0);
        Rgb c = Mix({0.0, 0.03, 0.05}, {0.04, 0.12, 0.14}, Smooth(-1.0, 0.5, toward));
        c = Mix(c, {0.55, 0.70, 0.75}, window * (0.6 + 0.4 * glint));
        return Mix(c, {0.9, 0.95, 1.0}, Clamp01(glint * 1.4 - 0.35) * (1.0 - window) * 0.5);
    });
}

MkImage DrawPathDot()
{
    const int n = SHARED_TEXTURE_SIZE;
    MkImage image(n, n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            double u, v;
            Centred(x, y, n, u, v);
            const double r = std::sqrt(u * u + v * v);
            // A bright pearl with a soft edge, so a line of them reads as
            // dotted light rather than a row of coins. It fills most of its
            // quad: the game shows the quad at 0.4 of a bubble, and a smaller
            // pearl melts into the water's sparkle.
            const double body = 1.0 - Smooth(0.62, 0.8, r);
            const double halo = std::exp(-r * r * 2.5) * 0.45;
            const double lx = u + 0.22, ly = v - 0.26;
            const double spark = std::exp(-(lx * lx + ly * ly) * 20.0);
            const Rgb c = Mix({0.70, 0.95, 1.0}, {1.0, 1.0, 1.0}, Clamp01(spark + 0.3 * body));
            Put(image, x, y, c, Clamp01(std::max(body * 0.9, halo) + spark));
        }
    }
    return image;
}

MkImage DrawGlow()
{
    const int n = SHARED_TEXTURE_SIZE;
    MkImage image(n, n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            double u, v;
            Centred(x, y, n, u, v);
            const double r = std::sqrt(u * u + v * v);
            // The halo peaks just outside the ball (radius 1 of a 2 × 2 quad
            // is the quad's edge; the ball covers about half of it).
            const double ring = std::exp(-std::pow((r - 0.5) / 0.22, 2.0));
            const double fade = 1.0 - Smooth(0.55, 1.0, r);
            const double light = Clamp01(ring * 0.8 * fade + 0.25 * (1.0 - Smooth(0.0, 0.9, r)));
            const Rgb c = {0.55 * light, 0.85 * light, 0.95 * light};
            Put(image, x, y, c, light);
        }
    }
    return image;
}

MkImage DrawCursor(bool screen)
{
    const int n = CURSOR_SIZE;
    MkImage image(n, n);
    // The arrow's outline, tip at the top left (the hot spot).
    const double px[] = {0.06, 0.06, 0.22, 0.33, 0.44, 0.36, 0.58};
    const double py[] = {0.04, 0.80, 0.64, 0.92, 0.88, 0.60, 0.58};
    const int corners = 7;
    const auto inside = [&](double x, double y) {
        bool in = false;
        for (int i = 0, j = corners - 1; i < corners; j = i++) {
            if ((py[i] > y) != (py[j] > y) && x < (px[j] - px[i]) * (y - py[i]) / (py[j] - py[i]) + px[i]) {
                in = !in;
            }
        }
        return in;
    };
    const auto edge = [&](double x, double y) {
        double best = 1e9;
        for (int i = 0, j = corners - 1; i < corners; j = i++) {
            const double dx = px[i] - px[j], dy = py[i] - py[j];
            const double t = Clamp01(((x - px[j]) * dx + (y - py[j]) * dy) / (dx * dx + dy * dy));
            const double ex = x - px[j] - dx * t, ey = y - py[j] - dy * t;
            best = std::min(best, std::sqrt(ex * ex + ey * ey));
        }
        return best;
    };
    // Four samples a texel smooth the edges.
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            double fill = 0.0, rim = 0.0, shade = 0.0;
            for (int s = 0; s < 4; ++s) {
                const double sx = (x + 0.25 + 0.5 * (s & 1)) / n;
                const double sy = (y + 0.25 + 0.5 * (s >> 1)) / n;
                const double d = edge(sx, sy);
                if (inside(sx, sy)) {
                    fill += d > 0.035 ? 0.25 : 0.0;
                    rim += d <= 0.035 ? 0.25 : 0.0;
                } else {
                    rim += d < 0.03 ? 0.25 : 0.0;
                    shade += inside(sx - 0.03, sy - 0.04) ? 0.25 : 0.0;
                }
            }
            const double gy = static_cast<double>(y) / n;
            const Rgb body = screen ? Mix({0.85, 0.95, 1.0}, {0.45, 0.70, 0.90}, gy)
                                    : Mix({1.0, 0.97, 0.80}, {1.0, 0.75, 0.25}, gy);
            const Rgb outline = screen ? Rgb{0.05, 0.15, 0.30} : Rgb{0.15, 0.07, 0.0};
            Put(image, x, y, {0, 0, 0}, 0.0);
            Over(image, x, y, {0, 0, 0}, shade * 0.35);
            Over(image, x, y, body, fill * (screen ? 0.85 : 1.0));
            Over(image, x, y, outline, rim);
        }
    }
    return image;
}

MkImage DrawFloor(bool arcade)
{
    const int n = FLOOR_SIZE;
    const std::vector<TileNoise> grain = Octaves(arcade ? 11001 : 12001, 8, 5);
    const std::vector<TileNoise> warp = Octaves(arcade ? 11501 : 12501, 3, 2);
    const Rgb sandLow = arcade ? Rgb{0.42, 0.52, 0.55} : Rgb{0.62, 0.52, 0.34};
    const Rgb sandHigh = arcade ? Rgb{0.74, 0.82, 0.82} : Rgb{0.93, 0.84, 0.62};
    MkImage image(n, n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const double u = (x + 0.5) / n, v = (y + 0.5) / n;
            // Ripples: bands across the picture, bent by a slow warp; whole
            // periods across it, so the floor tiles.
            const double bend = Fbm(warp, 3, u, v) - 0.5;
            const double band = std::sin((v * 14.0 + u * 2.0 + bend * 1.6) * 2.0 * M_PI);
            const double ripple = std::pow(0.5 + 0.5 * band, 3.0);
            const double g = Fbm(grain, 8, u, v);
            Rgb c = Mix(sandLow, sandHigh, Clamp01(0.35 + 0.45 * g + 0.3 * ripple - 0.1));
            Put(image, x, y, c, 1.0);
        }
    }
    // Stones and shells, dropped at fixed places and wrapped at the edges.
    MkRandom random(arcade ? 4242 : 2424);
    const int stones = 14;
    // A stone's shadow: its centre and where it has faded out, in radii.
    const double shadowX = 0.25, shadowY = 0.3, shadowEnd = 1.3;
    for (int s = 0; s < stones; ++s) {
        const double cx = random.Uniform(0, n), cy = random.Uniform(0, n);
        const bool shell = random.Below(3) == 0;
        const double radius = shell ? random.Uniform(9, 15) : random.Uniform(10, 26);
        const double squash = random.Uniform(0.6, 1.0);
        const double angle = random.Uniform(0, M_PI);
        const double grey = random.Uniform(0.45, 0.7);
        const Rgb stone = arcade ? Rgb{grey * 0.85, grey * 0.95, grey} : Rgb{grey, grey * 0.9, grey * 0.78};
        const Rgb shellColour = arcade ? Rgb{0.92, 0.86, 0.90} : Rgb{0.98, 0.86, 0.76};
        // The box holds the whole shadow, so no edge of it shows.
        const int reach = static_cast<int>(std::ceil(radius * (std::hypot(shadowX, shadowY) + shadowEnd))) + 2;
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                const int x = ((static_cast<int>(cx) + dx) % n + n) % n;
                const int y = ((static_cast<int>(cy) + dy) % n + n) % n;
                const double ax = (dx * std::cos(angle) + dy * std::sin(angle)) / radius;
                const double ay = (-dx * std::sin(angle) + dy * std::cos(angle)) / (radius * squash);
                const double r = std::sqrt(ax * ax + ay * ay);
                // A soft shadow below and to the right, then the body lit from the top left.
                const double sx = ax - shadowX, sy = ay - shadowY;
                const double shadow = (1.0 - Smooth(0.8, shadowEnd, std::sqrt(sx * sx + sy * sy))) * 0.35;
                Over(image, x, y, {0.1, 0.08, 0.05}, shadow);
                if (r < 1.0) {
                    const double light = 0.7 + 0.45 * Clamp01(-(ax + ay) * 0.6) * (1.0 - r);
                    Rgb body = shell ? shellColour : stone;
                    if (shell) {
                        // Fan ribs from the hinge.
                        const double rib = 0.85 + 0.15 * std::cos(std::atan2(ay + 1.0, ax) * 18.0);
                        body = {body.r * rib, body.g * rib, body.b * rib};
                    }
                    body = {body.r * light, body.g * light, body.b * light};
                    Over(image, x, y, body, 1.0 - Smooth(0.85, 1.0, r));
                }
            }
        }
    }
    return image;
}

bool MakeSharedTextures(const std::string& outDir)
{
    struct Picture {
        const char* gameName;
        MkImage image;
    };
    std::vector<Picture> pictures;
    pictures.push_back({"data/gr3.tga", DrawParticle()});
    for (int i = 1; i <= 7; ++i) {
        static const char* const names[] = {"data/lu1.tga", "data/lu2.tga", "data/lu3.tga", "data/lu4.tga",
            "data/lu5.tga", "data/lu6.tga", "data/lu7.tga"};
        // lu(n) is the symbol of colour code n - 1.
        pictures.push_back({names[i - 1], DrawLevelUp(i - 1)});
    }
    pictures.push_back({"DATA/environment.tga", DrawEnvironment()});
    pictures.push_back({"DATA/path.tga", DrawPathDot()});
    pictures.push_back({"DATA/shine.tga", DrawShine()});
    pictures.push_back({"DATA/glow.tga", DrawGlow()});
    pictures.push_back({"DATA/cursor.tga", DrawCursor(false)});
    pictures.push_back({"DATA/cursor2.tga", DrawCursor(true)});
    pictures.push_back({"DATA/water_sphere_reflection.tga", DrawSurfaceReflection()});
    for (const Picture& picture : pictures) {
        if (!WriteTga32(outDir + "/" + MkWrittenName(picture.gameName), picture.image)) {
            return false;
        }
    }
    constexpr int FLOOR_QUALITY = 90;
    return WriteJpeg(outDir + "/" + MkWrittenName("DATA/f_arc.jpg"), DrawFloor(true), FLOOR_QUALITY)
        && WriteJpeg(outDir + "/" + MkWrittenName("DATA/f_str.jpg"), DrawFloor(false), FLOOR_QUALITY);
}
