#pragma once
// Texture: an RGBA8 image on the CPU, with how it is sampled. The GL backend uploads it when first
// used and again whenever version() changed. Textures are shared (shared_ptr).
//
// Row 0 is the BOTTOM row (OpenGL's order): v = 0 samples the bottom of the picture. LoadPng flips the
// file's top-down rows accordingly.
//
// A texture is either painted at once (its pixels given) or deferred: its size, name, filter and wrap
// are known at once, and its pixels are painted by a painter function the first time anything needs
// them: pixels(), Pixel(), a copy, and through pixels() the GL backend's upload. A run that never
// shows a picture never pays for painting it. Painting is not a change: version() stays as it was,
// and the bytes are the ones the painter gives (a deterministic painter gives the same bytes as
// painting at once would). The painter runs at most once, on the caller's thread, and is dropped
// once it has run (with whatever it captured).
//
// Traps for painters: capture what they read by value or shared_ptr (the objects they were made
// from may be gone by the time they run); they may read other textures (deferred ones are painted
// on the way) but never the texture they paint.
//
// The procedural generators are deferred and deterministic (their own hash, never the game's random
// source), so the same call always gives the same pixels.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

enum class TextureFilter { Nearest, Linear, Mipmapped };
enum class TextureWrap { Repeat, Clamp };

// Gives the RGBA8 pixels of a width x height texture, bottom row first. A shorter result is filled
// up with opaque white, a longer one cut.
using TexturePainter = std::function<std::vector<std::uint8_t>()>;

class Texture {
public:
    Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name = "");
    // Deferred: `painter` paints the pixels when they are first needed.
    Texture(int width, int height, TexturePainter painter, std::string name = "");
    // A copy has the source's pixels (painting the source first if it is deferred) and its own GPU copy.
    Texture(const Texture& other);
    Texture& operator=(const Texture&) = delete;
    ~Texture();

    // Reads a PNG (or any format stb_image knows). Returns null and sets `error` when it cannot.
    static std::shared_ptr<Texture> LoadPng(const std::string& path, std::string* error = nullptr);

    // One colour (the white texture every untextured material samples).
    static std::shared_ptr<Texture> Solid(const Rgba& color, int size = 1);
    static const std::shared_ptr<Texture>& White();
    // `count` stripes alternating a and b, vertical (across u) or horizontal (across v).
    static std::shared_ptr<Texture> Stripes(int size, int count, const Rgba& a, const Rgba& b, bool vertical = true);
    // A board of cells x cells squares.
    static std::shared_ptr<Texture> Checker(int size, int cells, const Rgba& a, const Rgba& b);
    // Smooth value noise between a and b; `scale` is the number of noise cells across the texture.
    // Tiles seamlessly.
    static std::shared_ptr<Texture> Noise(int size, float scale, const Rgba& a, const Rgba& b, std::uint32_t seed = 1);
    // From `bottom` (v = 0) to `top` (v = 1).
    static std::shared_ptr<Texture> Gradient(int width, int height, const Rgba& bottom, const Rgba& top);

    static std::shared_ptr<Texture> Deferred(int width, int height, TexturePainter painter, std::string name = "");

    int width() const { return width_; }
    int height() const { return height_; }
    // Paints a deferred texture first.
    const std::vector<std::uint8_t>& pixels() const {
        if (painter_) Paint();
        return pixels_;
    }
    // Colour of pixel (x, y), y from the bottom (clamped to the picture). Paints a deferred texture first.
    Rgba Pixel(int x, int y) const;
    // Replaces the contents (bumps version()); a painter not yet run is dropped unrun.
    void SetPixels(int width, int height, std::vector<std::uint8_t> rgba);
    // False while a deferred texture waits for its first use.
    bool painted() const { return !painter_; }

    // A mipmapped texture's levels below the picture, each half the one above (HalveTexels), down to
    // 1x1; none for the other filters. Worked out now (painting first) unless Prepare() already did
    // for the pixels as they are. Taken, not kept: the GL backend uploads them and lets them go.
    std::vector<std::vector<std::uint8_t>> TakeMipLevels() const;
    // Does ahead, on the caller's thread, the work of the texture's first upload but the copy:
    // paints a deferred texture and works out a mipmapped one's levels (kept until taken, or until
    // the pixels change). For a worker preparing the first frame while the window opens. Not a
    // change: version() stays.
    void Prepare() const;

    TextureFilter filter() const { return filter_; }
    void SetFilter(TextureFilter f);
    TextureWrap wrap() const { return wrap_; }
    void SetWrap(TextureWrap w);

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }

    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }

private:
    void Paint() const;

    int width_, height_;
    // Both filled in by Paint(), which the const readers call: painting is not a change.
    mutable std::vector<std::uint8_t> pixels_;
    mutable TexturePainter painter_;
    // The levels Prepare() worked out, and the version they are of (0: none).
    mutable std::vector<std::vector<std::uint8_t>> mipLevels_;
    mutable std::uint64_t mipLevelsVersion_ = 0;
    std::string name_;
    TextureFilter filter_ = TextureFilter::Mipmapped;
    TextureWrap wrap_ = TextureWrap::Repeat;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
};

using TexturePtr = std::shared_ptr<Texture>;

// The next, smaller level of a mipmapped texture: max(1, width / 2) x max(1, height / 2) texels, each
// the mean of a 2x2 block of `rgba` (width x height, RGBA8): the rounded (half up) means of the
// block's two rows, then the rounded mean of those, as a bilinear filter halfway between the texels
// gives it. A dimension of 1 stays 1 and averages pairs along the other; an odd last row or column
// is left out. Mip chains are built with this (TakeMipLevels) rather than the driver's own generator: the
// same texels on every driver, and no shader compiled for it (which, on a software rasteriser, cost
// more than a first frame may).
std::vector<std::uint8_t> HalveTexels(const std::vector<std::uint8_t>& rgba, int width, int height);

}  // namespace eng
