/*
 * Holds RGBA8 images and produces their pixels from bytes, image files or small generators, along
 * with their mip chains. The generators only wrap a painter; the first reader that needs pixels
 * calls Paint(), which fills pixels_ and drops the painter. Changes to contents, filter or wrap
 * raise version_, and mip levels prepared ahead are used only while their recorded version still
 * equals it. Painting and preparing happen in const methods on mutable members without a lock, so
 * calls on one texture must not overlap.
 */
#include "engine/render/Texture.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/GpuResources.h"

namespace eng {

namespace {

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

void Put(std::vector<std::uint8_t>& px, std::size_t i, const Rgba& c) {
    px[i * 4 + 0] = Byte(c.r);
    px[i * 4 + 1] = Byte(c.g);
    px[i * 4 + 2] = Byte(c.b);
    px[i * 4 + 3] = Byte(c.a);
}

// Mixes a lattice point and the seed into repeatable bits. Unsigned arithmetic wraps on overflow,
// so the result is the same on every platform.
std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

}  // namespace

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name)
    : width_(std::max(1, width)), height_(std::max(1, height)), pixels_(std::move(rgba)), name_(std::move(name)),
      id_(gpu::NextId()) {
    // Makes the buffer match the size exactly, which Pixel() and HalveTexels() rely on when
    // indexing. A 2x2 picture given 12 bytes gets an opaque white fourth pixel.
    pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 255);
}

Texture::Texture(int width, int height, TexturePainter painter, std::string name)
    : width_(std::max(1, width)), height_(std::max(1, height)), painter_(std::move(painter)), name_(std::move(name)),
      id_(gpu::NextId()) {
    // With an empty painter the texture counts as painted from the start, so its pixels must exist
    // now; they are all opaque white.
    if (!painter_) pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 255);
}

// The copy takes a fresh id and starts at version 1. Prepared mip levels are not carried over; the
// copy works out its own.
Texture::Texture(const Texture& o)
    : width_(o.width_), height_(o.height_), pixels_(o.pixels()), name_(o.name_), filter_(o.filter_), wrap_(o.wrap_),
      id_(gpu::NextId()) {}

std::shared_ptr<Texture> Texture::Deferred(int width, int height, TexturePainter painter, std::string name) {
    return std::make_shared<Texture>(width, height, std::move(painter), std::move(name));
}

void Texture::Paint() const {
    // Taken out first, so the painter runs once even if it throws, and what it holds goes with it.
    const TexturePainter painter = std::move(painter_);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly:
    // painted() and the readers test it.
    painter_ = nullptr;
    pixels_ = painter();
    pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 255);
}

std::vector<std::uint8_t> HalveTexels(const std::vector<std::uint8_t>& rgba, int width, int height) {
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    const int dx = width > 1 ? 1 : 0, dy = height > 1 ? 1 : 0;  // the second texel of a block, if any
    const auto at = [&](int x, int y, int c) {
        return static_cast<unsigned>(rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                           static_cast<std::size_t>(x)) * 4 + static_cast<std::size_t>(c)]);
    };
    // Rounded halfway means, as a bilinear filter sampling between the texels gives them: along each
    // row of the block first, then between its two rows.
    const auto mean = [](unsigned a, unsigned b) { return (a + b + 1) / 2; };
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                // A dimension of 1 has a step of 1 and an offset of 0, so both reads hit the same
                // texel and the mean returns it unchanged. A width of 5 gives w = 2 and reads
                // columns 0 to 3.
                const int sx = x * (dx + 1), sy = y * (dy + 1);
                // Rounding happens at each stage, so the order shows in the result: rows (0, 1)
                // and (0, 0) give 1 and 0, then 1, where a single rounded mean of all four would
                // give 0.
                const unsigned low = mean(at(sx, sy, c), at(sx + dx, sy, c));
                const unsigned high = mean(at(sx, sy + dy, c), at(sx + dx, sy + dy, c));
                out[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4 +
                    static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(mean(low, high));
            }
    return out;
}

// Each constructor draws its own id, so destroying a copy does not release the GPU side of its
// source.
Texture::~Texture() { gpu::Released(gpu::Kind::Texture, id_); }

std::shared_ptr<Texture> Texture::LoadPng(const std::string& path, std::string* error) {
    int w = 0, h = 0, n = 0;
    // This is a global stb_image setting, so it stays on for later loads through stb_image
    // elsewhere in the program.
    stbi_set_flip_vertically_on_load(1);
    // The final 4 makes stb_image deliver four channels whatever the file has; n only receives the
    // file's own count.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        if (error) *error = path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot read");
        return nullptr;
    }
    // The pixels are copied out because stb_image owns its buffer, which has to go back through
    // stbi_image_free.
    std::vector<std::uint8_t> px(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(data);
    return std::make_shared<Texture>(w, h, std::move(px), path);
}

std::shared_ptr<Texture> Texture::Solid(const Rgba& color, int size) {
    size = std::max(1, size);
    auto t = Deferred(size, size, [color, size] {
        std::vector<std::uint8_t> px(static_cast<std::size_t>(size * size) * 4);
        for (std::size_t i = 0; i < static_cast<std::size_t>(size * size); ++i) Put(px, i, color);
        return px;
    }, "solid");
    // A single colour looks the same at every size, so it skips the mip chain that the default
    // filter would build.
    t->SetFilter(TextureFilter::Nearest);
    return t;
}

const std::shared_ptr<Texture>& Texture::White() {
    static const std::shared_ptr<Texture> white = Solid(Rgba::White());
    return white;
}

std::shared_ptr<Texture> Texture::Stripes(int size, int count, const Rgba& a, const Rgba& b, bool vertical) {
    size = std::max(1, size);
    count = std::max(1, count);
    return Deferred(size, size, [size, count, a, b, vertical] {
        std::vector<std::uint8_t> px(static_cast<std::size_t>(size * size) * 4);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Integer division spreads the remainder: size 10 with 3 stripes gives widths 4, 3
                // and 3. With an odd count the first and last stripe are both a, so they join up
                // where the texture repeats.
                const int k = (vertical ? x : y) * count / size;
                Put(px, static_cast<std::size_t>(y * size + x), k % 2 == 0 ? a : b);
            }
        return px;
    }, "stripes");
}

std::shared_ptr<Texture> Texture::Checker(int size, int cells, const Rgba& a, const Rgba& b) {
    size = std::max(1, size);
    cells = std::max(1, cells);
    return Deferred(size, size, [size, cells, a, b] {
        std::vector<std::uint8_t> px(static_cast<std::size_t>(size * size) * 4);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // The parity of column plus row picks the colour. With size 4 and 2 cells, pixel
                // (3, 0) has k = 1 and gets b, while (3, 3) has k = 2 and gets a.
                const int k = x * cells / size + y * cells / size;
                Put(px, static_cast<std::size_t>(y * size + x), k % 2 == 0 ? a : b);
            }
        return px;
    }, "checker");
}

std::shared_ptr<Texture> Texture::Noise(int size, float scale, const Rgba& a, const Rgba& b, std::uint32_t seed) {
    size = std::max(1, size);
    // Tiling needs a whole number of cells, so the scale is rounded: 2.6 gives 3.
    const int cells = std::max(1, static_cast<int>(std::lround(scale)));
    return Deferred(size, size, [size, cells, a, b, seed] {
        std::vector<std::uint8_t> px(static_cast<std::size_t>(size * size) * 4);
        const auto lattice = [&](int x, int y) {
            x = ((x % cells) + cells) % cells;  // wraps: the texture tiles
            y = ((y % cells) + cells) % cells;
            return static_cast<float>(Hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed) & 0xffffu) /
                   65535.0f;
        };
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const float fx = static_cast<float>(x) * static_cast<float>(cells) / static_cast<float>(size);
                const float fy = static_cast<float>(y) * static_cast<float>(cells) / static_cast<float>(size);
                const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
                // With size 8 and 2 cells, x = 5 gives fx = 1.25, so ix = 1 and tx = 0.15625. The
                // right-hand corner ix + 1 = 2 wraps to 0, which makes the last cell run into the
                // first.
                const float tx = Smooth(fx - static_cast<float>(ix)), ty = Smooth(fy - static_cast<float>(iy));
                const float v0 = lattice(ix, iy) + (lattice(ix + 1, iy) - lattice(ix, iy)) * tx;
                const float v1 = lattice(ix, iy + 1) + (lattice(ix + 1, iy + 1) - lattice(ix, iy + 1)) * tx;
                Put(px, static_cast<std::size_t>(y * size + x), Lerp(a, b, v0 + (v1 - v0) * ty));
            }
        return px;
    }, "noise");
}

std::shared_ptr<Texture> Texture::Gradient(int width, int height, const Rgba& bottom, const Rgba& top) {
    width = std::max(1, width);
    // Two rows at least, or the division by height - 1 below would be by zero. Three rows get 0,
    // 0.5 and 1.
    height = std::max(2, height);
    auto t = Deferred(width, height, [width, height, bottom, top] {
        std::vector<std::uint8_t> px(static_cast<std::size_t>(width * height) * 4);
        for (int y = 0; y < height; ++y) {
            const Rgba c = Lerp(bottom, top, static_cast<float>(y) / static_cast<float>(height - 1));
            for (int x = 0; x < width; ++x) Put(px, static_cast<std::size_t>(y * width + x), c);
        }
        return px;
    }, "gradient");
    // With repeat, filtering at the top edge would blend in the bottom colour.
    t->SetWrap(TextureWrap::Clamp);
    return t;
}

Rgba Texture::Pixel(int x, int y) const {
    if (painter_) Paint();
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    return {static_cast<float>(pixels_[i]) / 255.0f, static_cast<float>(pixels_[i + 1]) / 255.0f,
            static_cast<float>(pixels_[i + 2]) / 255.0f, static_cast<float>(pixels_[i + 3]) / 255.0f};
}

std::vector<std::vector<std::uint8_t>> Texture::TakeMipLevels() const {
    if (filter_ != TextureFilter::Mipmapped) return {};
    // version_ starts at 1 and only grows, so a recorded 0 matches nothing. Resetting it here
    // makes a second call build the levels afresh instead of returning the emptied member.
    if (mipLevelsVersion_ == version_) {
        mipLevelsVersion_ = 0;
        return std::move(mipLevels_);
    }
    std::vector<std::vector<std::uint8_t>> levels;
    int w = width_, h = height_;
    while (w > 1 || h > 1) {
        // w and h are the size of the level being read, and are halved only afterwards. A 5x3
        // picture yields 2x1 and then 1x1; a 1x1 picture yields no levels.
        std::vector<std::uint8_t> next = HalveTexels(levels.empty() ? pixels() : levels.back(), w, h);
        levels.push_back(std::move(next));
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    return levels;
}

void Texture::Prepare() const {
    if (painter_) Paint();
    if (filter_ != TextureFilter::Mipmapped || mipLevelsVersion_ == version_) return;
    // The versions differ here, so this call takes the building path. A later SetFilter() or
    // SetWrap() that changes something raises version_ and makes these levels stale, so set both
    // before preparing.
    mipLevels_ = TakeMipLevels();
    mipLevelsVersion_ = version_;
}

void Texture::SetPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    // A painter left in place would overwrite the new pixels at the next read.
    painter_ = nullptr;
    mipLevels_.clear();
    mipLevelsVersion_ = 0;
    pixels_ = std::move(rgba);
    pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 255);
    ++version_;
}

void Texture::SetFilter(TextureFilter f) {
    // Only a real change raises the version, so setting the same filter again causes no new
    // upload.
    if (f != filter_) ++version_;
    filter_ = f;
}

void Texture::SetWrap(TextureWrap w) {
    if (w != wrap_) ++version_;
    wrap_ = w;
}

}  // namespace eng
