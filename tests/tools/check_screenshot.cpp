// check_screenshot FILE [--size WxH] [--same OTHER]
//
// Checks that a screenshot of the game holds a real picture: the expected size, many colours with
// none filling most of the frame, and cel shading: colours that are one material's tone in several
// light bands (same hue and saturation, different brightness), each band covering a real area.
// With --same, the pixels must equal those of OTHER (renders are deterministic). Prints what it
// measured; exits 1 on the first failed check.
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

struct Image {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
};

bool Load(const char* path, Image& img) {
    int n = 0;
    unsigned char* d = stbi_load(path, &img.w, &img.h, &n, 3);
    if (!d) return false;
    img.rgb.assign(d, d + static_cast<std::size_t>(img.w) * static_cast<std::size_t>(img.h) * 3);
    stbi_image_free(d);
    return true;
}

int Fail(const std::string& what) {
    std::fprintf(stderr, "check_screenshot: %s\n", what.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Fail("usage: check_screenshot FILE [--size WxH] [--same OTHER]");
    Image img;
    if (!Load(argv[1], img)) return Fail(std::string(argv[1]) + ": cannot read the PNG");
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--size") == 0) {
            int w = 0, h = 0;
            if (std::sscanf(argv[i + 1], "%dx%d", &w, &h) != 2) return Fail("bad --size");
            if (w != img.w || h != img.h)
                return Fail("size " + std::to_string(img.w) + "x" + std::to_string(img.h) + ", expected " + argv[i + 1]);
        } else if (std::strcmp(argv[i], "--same") == 0) {
            Image other;
            if (!Load(argv[i + 1], other)) return Fail(std::string(argv[i + 1]) + ": cannot read the PNG");
            if (other.w != img.w || other.h != img.h || other.rgb != img.rgb)
                return Fail(std::string(argv[1]) + " and " + argv[i + 1] + " differ");
            std::printf("identical to %s\n", argv[i + 1]);
        }
    }

    const std::size_t total = static_cast<std::size_t>(img.w) * static_cast<std::size_t>(img.h);
    std::map<unsigned, std::size_t> hist;
    for (std::size_t p = 0; p < total; ++p)
        ++hist[(unsigned{img.rgb[p * 3]} << 16) | (unsigned{img.rgb[p * 3 + 1]} << 8) | img.rgb[p * 3 + 2]];
    std::size_t largest = 0;
    for (const auto& [c, n] : hist) largest = std::max(largest, n);
    const double largestShare = static_cast<double>(largest) / static_cast<double>(total);
    std::printf("%zu distinct colours, the most common covers %.1f %% of the frame\n", hist.size(), 100.0 * largestShare);
    if (hist.size() < 32) return Fail("too few colours for a rendered scene");
    if (largestShare > 0.6) return Fail("one colour fills most of the frame");

    // Light bands: significant colours grouped by hue. A cel-shaded material shows as one hue at a
    // few distinct brightness levels, each filling a real area (its shadow colour may tint the darker
    // bands a little, so hues are compared loosely).
    struct Tone {
        double hue;
        std::vector<double> levels;
    };
    std::vector<Tone> tones;
    const std::size_t significant = total / 1000;  // 0.1 % of the frame
    std::size_t inSignificant = 0;
    for (const auto& [c, n] : hist) {
        if (n < significant) continue;
        inSignificant += n;
        const double r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
        const double v = std::max({r, g, b}), d = v - std::min({r, g, b});
        if (v < 24.0 || d < 0.25 * v) continue;  // too dark or too grey to tell a hue
        double hue = v == r ? (g - b) / d : (v == g ? 2.0 + (b - r) / d : 4.0 + (r - g) / d);
        hue = std::fmod(hue * 60.0 + 360.0, 360.0);
        Tone* match = nullptr;
        for (Tone& t : tones) {
            const double dh = std::fabs(t.hue - hue);
            if (std::min(dh, 360.0 - dh) < 10.0) match = &t;
        }
        if (!match) {
            tones.push_back({hue, {}});
            match = &tones.back();
        }
        match->levels.push_back(v);
    }
    const double flatShare = static_cast<double>(inSignificant) / static_cast<double>(total);
    std::printf("%.1f %% of the frame in flat colours of at least 0.1 %% each\n", 100.0 * flatShare);
    if (flatShare < 0.6) return Fail("the picture is not cel-shaded: too little of it is in flat colours");
    std::size_t banded = 0;
    for (Tone& t : tones) {
        std::sort(t.levels.begin(), t.levels.end());
        std::size_t distinct = 0;
        double last = -100.0;
        for (double v : t.levels)
            if (v - last >= 8.0) {
                ++distinct;
                last = v;
            }
        if (distinct >= 3) ++banded;
        if (distinct >= 2) std::printf("hue %.0f: %zu brightness levels\n", t.hue, distinct);
    }
    std::printf("%zu hues show three or more light bands\n", banded);
    if (banded < 1) return Fail("no material shows its light bands");
    std::printf("ok: %s\n", argv[1]);
    return 0;
}
