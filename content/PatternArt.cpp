/*
 * Computes pattern pictures point by point: At turns a position in the unit square into a small
 * layer number, and its callers turn that number into a colour. In Over, layer 0 shows the base
 * texture and layer k the overlay colour k - 1; in PatternTexture, layer k is the pattern's own
 * colour k. Both paint through Supersampled inside a deferred texture's callback, which therefore
 * keeps its own copies of the pattern and colours. Irregular features take position, size and
 * angle from Hash, which wraps cell numbers so that a feature cut by one border continues at the
 * opposite one.
 */
#include "content/PatternArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace content {

namespace {

using eng::Rgba;
using Kind = PatternDef::Kind;

// floor rounds down and not towards zero, so negative input wraps as well: -0.25 gives 0.75.
float Fract(float x) { return x - std::floor(x); }

// Deterministic hash of a cell (wrapped to the pattern's period) to [0, 1).
float Hash(int x, int y, int period, std::uint32_t salt) {
    // % keeps the sign in C++, hence the second step: with period 4, cell -1 becomes (-1 + 4) % 4
    // = 3, the cell at the other border.
    const auto wrap = [period](int v) { return static_cast<std::uint32_t>(((v % period) + period) % period); };
    // A different salt gives the same cell another value, so each property of a feature uses its
    // own. The multiplications overflow on purpose-built unsigned types, where wrapping is well
    // defined.
    std::uint32_t h = wrap(x) * 0x8da6b343u ^ wrap(y) * 0xd8163841u ^ salt * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // Keeps 24 bits, which a float holds exactly, so the quotient cannot round up to 1.
    return static_cast<float>(h & 0xffffffu) / static_cast<float>(0x1000000u);
}

// Signed distance to a five-pointed star of outer radius r at the origin, turned by `turn` radians.
float StarDistance(float x, float y, float r, float turn) {
    const float a = std::atan2(y, x) + turn;
    const float sector = 2.0f * eng::kPi / 5.0f;
    // Folds the five sectors, and both halves of each, onto one range, so a single edge formula
    // serves all ten sides.
    const float k = std::fabs(Fract(a / sector + 0.5f) - 0.5f) * 2.0f;  // 0 at a point, 1 between points
    // The edge falls from r at a point to 0.45 r between points: 0.2 down to 0.09. The result is
    // measured along the ray from the centre, and At uses only its sign.
    const float edge = r * (1.0f - 0.55f * k);
    return std::sqrt(x * x + y * y) - edge;
}

// What lies at (u, v) in [0, 1): the palette entry (0 the base) and, for planks, the grain.
struct Sample {
    int layer = 0;
    float grain = 0.0f;
};

Sample At(const PatternDef& p, float u, float v) {
    // Hash takes remainders by this number, so it must not be zero.
    const int n = std::max(p.count, 1);
    const float fn = static_cast<float>(n);
    Sample s;
    switch (p.kind) {
        case Kind::none: break;
        case Kind::stripes: {
            const float t = p.vertical ? u : v;
            // The first half of each period is the stripe: with count 4, t = 0.1 gives 0.4 and
            // layer 1, t = 0.2 gives 0.8 and layer 0.
            s.layer = Fract(t * fn) < 0.5f ? 1 : 0;
            break;
        }
        case Kind::dots: {
            const float x = Fract(u * fn) - 0.5f, y = Fract(v * fn) - 0.5f;
            // Compares squares to avoid a root; the radius is 0.3 of a cell, so neighbouring dots
            // never touch.
            s.layer = x * x + y * y < 0.3f * 0.3f ? 1 : 0;
            break;
        }
        case Kind::checker:
            s.layer = ((static_cast<int>(std::floor(u * fn)) + static_cast<int>(std::floor(v * fn))) & 1) ? 1 : 0;
            break;
        case Kind::spots: {
            // Rosettes: a jittered spot per cell, the nearest one decides; a dark rim around a core.
            const int cx = static_cast<int>(std::floor(u * fn)), cy = static_cast<int>(std::floor(v * fn));
            float best = 1e9f;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int x = cx + dx, y = cy + dy;
                    // The position uses the unwrapped cell and Hash the wrapped one: cell -1 lies
                    // left of the picture but has the jitter of the last cell, so a spot crossing
                    // the border matches up.
                    const float px = static_cast<float>(x) + 0.2f + 0.6f * Hash(x, y, n, 1);
                    const float py = static_cast<float>(y) + 0.2f + 0.6f * Hash(x, y, n, 2);
                    const float r = 0.22f + 0.14f * Hash(x, y, n, 3);
                    // The division stretches spots by a quarter along u. They can reach into the
                    // next cell, up to 0.8 + 0.36 x 1.25 = 1.25, which is why the neighbours are
                    // searched too.
                    const float ex = (u * fn - px) / 1.25f, ey = v * fn - py;
                    const float d = std::sqrt(ex * ex + ey * ey) / r;
                    best = std::min(best, d);
                }
            // Distances are in units of the spot's radius: at radius 0.3 the core ends at 0.186
            // and the rim at 0.3.
            s.layer = best < 0.62f ? 1 : (best < 1.0f ? 2 : 0);
            break;
        }
        case Kind::scales: {
            // Rows of half-overlapping round scales; the visible arc of each is its edge.
            const float y = v * fn;
            const int row = static_cast<int>(std::floor(y));
            // Odd rows shift by half a scale, so their arcs sit between those of the rows next to
            // them.
            const float x = Fract(u * fn + ((row & 1) ? 0.5f : 0.0f)) - 0.5f;
            const float d = std::sqrt(x * x + (Fract(y)) * Fract(y));
            s.layer = (d > 0.46f && d < 0.56f) ? 1 : 0;
            break;
        }
        case Kind::stars: {
            const int cx = static_cast<int>(std::floor(u * fn)), cy = static_cast<int>(std::floor(v * fn));
            // The centre stays at least 0.3 from the cell's borders and the radius stays below
            // 0.27, so a star fits inside its cell and no neighbour has to be searched. Larger
            // numbers here would cut stars off.
            const float px = static_cast<float>(cx) + 0.3f + 0.4f * Hash(cx, cy, n, 4);
            const float py = static_cast<float>(cy) + 0.3f + 0.4f * Hash(cx, cy, n, 5);
            const float r = 0.17f + 0.1f * Hash(cx, cy, n, 6);
            s.layer = StarDistance(u * fn - px, v * fn - py, r, 6.28f * Hash(cx, cy, n, 7)) < 0.0f ? 1 : 0;
            break;
        }
        case Kind::panels: {
            const float x = Fract(u * fn), y = Fract(v * fn);
            // Only the two low sides carry the seam; the next cell's seam closes the others.
            if (x < 0.045f || y < 0.045f) {
                s.layer = 1;
            } else {
                // Uneven around 0.5 because the seam takes 0.045 off the low side: rivet centres
                // end up about 0.1 from each edge of the visible plate.
                for (const float rx : {0.14f, 0.9f})
                    for (const float ry : {0.14f, 0.9f})
                        if ((x - rx) * (x - rx) + (y - ry) * (y - ry) < 0.045f * 0.045f) s.layer = 2;
            }
            break;
        }
        case Kind::tiles: {
            const float x = Fract(u * fn), y = Fract(v * fn);
            if (x < 0.05f || y < 0.05f)
                s.layer = 2;
            else
                s.layer = ((static_cast<int>(std::floor(u * fn)) + static_cast<int>(std::floor(v * fn))) & 1) ? 1 : 0;
            break;
        }
        case Kind::planks: {
            // Boards side by side across u, butt joints at a different place along v on each board.
            const int board = static_cast<int>(std::floor(u * fn));
            const float x = Fract(u * fn);
            const float joint = Hash(board, 0, n, 8);
            // One joint per board and picture, wrapped around: with the joint at 0.7, v = 0.705
            // gives 0.005 and is seam, v = 0.2 gives 0.5 and is wood.
            const float along = Fract(v - joint);
            if (x < 0.04f || along < 0.012f) {
                s.layer = 2;
                break;
            }
            // v enters through a sine of three whole periods, so the grain at v = 1 meets the
            // grain at v = 0.
            const float wobble = 0.5f + 0.5f * std::sin(x * 17.0f + 9.0f * Hash(board, 1, n, 9) +
                                                       std::sin(v * 6.2831853f * 3.0f + static_cast<float>(board)) * 1.5f);
            // The weights add up to 1, which keeps the grain within 0 to 1 as a blend factor: hash
            // 0.4 and wobble 0.5 give 0.1 + 0.1875 = 0.2875.
            s.grain = 0.25f * Hash(board, 2, n, 10) + 0.75f * wobble * wobble;
            break;
        }
        case Kind::terrazzo: {
            const float fine = fn * 3.0f;
            // Cells are three times finer here, so the wrapping period has to grow with them.
            const int period = n * 3;
            const int cx = static_cast<int>(std::floor(u * fine)), cy = static_cast<int>(std::floor(v * fine));
            // The search ends at the first chip covering the point, so the scan order decides
            // which of two overlapping chips shows.
            for (int dy = -1; dy <= 1 && s.layer == 0; ++dy)
                for (int dx = -1; dx <= 1 && s.layer == 0; ++dx) {
                    const int x = cx + dx, y = cy + dy;
                    // Leaves a little under half of the cells without a chip.
                    if (Hash(x, y, period, 11) < 0.45f) continue;
                    const float px = static_cast<float>(x) + Hash(x, y, period, 12);
                    const float py = static_cast<float>(y) + Hash(x, y, period, 13);
                    const float r = 0.12f + 0.16f * Hash(x, y, period, 14);
                    const float ex = u * fine - px, ey = v * fine - py;
                    // A sum of absolute values gives a diamond, flattened or stretched by the
                    // hashed factor: radius 0.2 and factor 1.25 reach 0.2 along u and 0.16 along
                    // v.
                    if (std::fabs(ex) + std::fabs(ey) * (0.7f + 0.6f * Hash(x, y, period, 15)) < r)
                        s.layer = Hash(x, y, period, 16) < 0.6f ? 1 : 2;
                }
            break;
        }
    }
    return s;
}

// Bilinear sample of a texture at (u, v), wrapping.
Rgba Bilinear(const eng::Texture& t, float u, float v) {
    const int w = t.width(), h = t.height();
    // The half texel puts texel centres on whole numbers. With w = 4 and u = 0, x is -0.5, so
    // texels -1 (wrapped to 3) and 0 mix equally.
    const float x = Fract(u) * static_cast<float>(w) - 0.5f, y = Fract(v) * static_cast<float>(h) - 0.5f;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    const auto px = [&](int xi, int yi) { return t.Pixel(((xi % w) + w) % w, ((yi % h) + h) % h); };
    return eng::Lerp(eng::Lerp(px(x0, y0), px(x0 + 1, y0), fx), eng::Lerp(px(x0, y0 + 1), px(x0 + 1, y0 + 1), fx), fy);
}

// Clamping comes first, because a value above 255 would wrap around in the conversion to a byte.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(eng::Clamp01(v) * 255.0f)); }

// size x size pixels of 2 x 2 samples each: `sample(x, y, u, v)` gives the colour at (u, v) inside
// pixel (x, y); the samples of one pixel come one after the other.
template <class SampleAt>
std::vector<std::uint8_t> Supersampled(int size, SampleAt&& sample) {
    constexpr int kSamples = 2;
    const float fs = static_cast<float>(size);
    std::vector<std::uint8_t> px(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Rgba sum(0, 0, 0, 0);
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at 0.25 and 0.75 of the pixel, evenly spaced across pixel
                    // borders too.
                    const float u = (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples) / fs;
                    const float v = (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples) / fs;
                    const Rgba c = sample(x, y, u, v);
                    sum = Rgba(sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a);
                }
            const float k = 1.0f / (kSamples * kSamples);
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4;
            px[i] = Byte(sum.r * k);
            px[i + 1] = Byte(sum.g * k);
            px[i + 2] = Byte(sum.b * k);
            px[i + 3] = Byte(sum.a * k);
        }
    return px;
}

// Paints size x size pixels, 2 x 2 samples each, when the texture is first used; `colour` (kept by
// value until then) gives the colour of a sample.
template <class ColourAt>
eng::TexturePtr Paint(int size, const std::string& name, ColourAt colour) {
    return eng::Texture::Deferred(size, size, [size, colour = std::move(colour)] {
        // Capturing by reference is enough here: Supersampled calls the lambda only before it
        // returns.
        return Supersampled(size, [&](int, int, float u, float v) { return colour(u, v); });
    }, name);
}

const char* KindName(Kind k) {
    switch (k) {
        case Kind::none: return "plain";
        case Kind::stripes: return "stripes";
        case Kind::dots: return "dots";
        case Kind::checker: return "checker";
        case Kind::spots: return "spots";
        case Kind::scales: return "scales";
        case Kind::stars: return "stars";
        case Kind::panels: return "panels";
        case Kind::tiles: return "tiles";
        case Kind::planks: return "planks";
        case Kind::terrazzo: return "terrazzo";
    }
    return "pattern";
}

// The pattern over `base`, painted when first used (`base`, itself perhaps deferred, is read then).
eng::TexturePtr Over(const eng::TexturePtr& base, const PatternDef& p, int size, bool damaged) {
    std::vector<Rgba> overlay = p.colors;
    // Blends 45% towards the red, then 15% towards black, so 0.55 x 0.85 = 0.4675 of the original
    // colour remains.
    if (damaged)
        for (Rgba& c : overlay) c = eng::Lerp(eng::Lerp(c, Rgba::Hex(0xb3262a), 0.45f), Rgba::Black(), 0.15f);
    const std::string name = base->name() + "_" + KindName(p.kind);
    return eng::Texture::Deferred(size, size, [base, p, size, overlay = std::move(overlay)] {
        // The base is smooth: sampled once per pixel; only the pattern's edges are supersampled.
        int atX = -1, atY = -1;
        Rgba b;
        return Supersampled(size, [&](int x, int y, float u, float v) {
            // Relies on Supersampled handing over a pixel's samples in a row; the starting -1
            // matches no pixel, so the first sample loads b.
            if (x != atX || y != atY) {
                const float fs = static_cast<float>(size);
                b = Bilinear(*base, (static_cast<float>(x) + 0.5f) / fs, (static_cast<float>(y) + 0.5f) / fs);
                atX = x;
                atY = y;
            }
            const Sample s = At(p, u, v);
            // A layer without a colour shows the base: with a single overlay colour, the rim of
            // spots (layer 2) disappears.
            return (s.layer == 0 || static_cast<std::size_t>(s.layer) > overlay.size())
                       ? b
                       : overlay[static_cast<std::size_t>(s.layer - 1)];
        });
    }, name);
}

}  // namespace

eng::TexturePtr PaintOver(const eng::TexturePtr& base, const PatternDef& pattern, int size) {
    return Over(base, pattern, size, false);
}

eng::TexturePtr PaintOverDamaged(const eng::TexturePtr& base, const PatternDef& pattern, int size) {
    return Over(base, pattern, size, true);
}

eng::TexturePtr PatternTexture(const PatternDef& p, int size) {
    const Rgba base = p.colors.empty() ? Rgba::White() : p.colors[0];
    return Paint(size, KindName(p.kind), [p, base](float u, float v) {
        const std::vector<Rgba>& c = p.colors;
        const Sample s = At(p, u, v);
        // Planks use colour 1 as the dark end of the grain, which is why At gives their seams
        // layer 2 and never layer 1.
        if (p.kind == Kind::planks && s.layer == 0 && c.size() >= 2) return eng::Lerp(c[0], c[1], s.grain);
        if (static_cast<std::size_t>(s.layer) < c.size()) return c[static_cast<std::size_t>(s.layer)];
        return base;
    });
}

Rgba MeanColour(const eng::Texture& t) {
    // Doubles keep the byte sums exact; a float can no longer count in ones above 16777216.
    double r = 0, g = 0, b = 0, a = 0;
    const auto& px = t.pixels();
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
        r += px[i];
        g += px[i + 1];
        b += px[i + 2];
        a += px[i + 3];
    }
    // The 255 brings the means to 0 to 1, and the max makes an empty texture give zeros. Pixels
    // count equally whatever their alpha.
    const double n = std::max<double>(1.0, static_cast<double>(px.size() / 4)) * 255.0;
    return {static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(b / n), static_cast<float>(a / n)};
}

}  // namespace content
