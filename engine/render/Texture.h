#pragma once
// Texture: an RGBA8 image on the CPU, with how it is sampled. The GL backend uploads it when first
// used and again whenever version() changed. Textures are shared (shared_ptr).
//
// Row 0 is the BOTTOM row (OpenGL's order): v = 0 samples the bottom of the picture. LoadPng flips the
// file's top-down rows accordingly.
//
// The procedural generators are deterministic (their own hash, never the game's random source), so
// the same call always gives the same pixels.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

enum class TextureFilter { Nearest, Linear, Mipmapped };
enum class TextureWrap { Repeat, Clamp };

class Texture {
public:
    Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name = "");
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

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Colour of pixel (x, y), y from the bottom.
    Rgba Pixel(int x, int y) const;
    void SetPixels(int width, int height, std::vector<std::uint8_t> rgba);

    TextureFilter filter() const { return filter_; }
    void SetFilter(TextureFilter f);
    TextureWrap wrap() const { return wrap_; }
    void SetWrap(TextureWrap w);

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }

    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }

private:
    int width_, height_;
    std::vector<std::uint8_t> pixels_;
    std::string name_;
    TextureFilter filter_ = TextureFilter::Mipmapped;
    TextureWrap wrap_ = TextureWrap::Repeat;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace eng
