#pragma once
// Reading the authored JSON tables field by field, for the content loaders.
//
// Include only from the loaders' .cpp files: this header brings all of nlohmann-json, which costs
// seconds of compile time in every file that includes it (every function here is inline, so no
// third file has to pay it).
//
// Contract: every rule break throws a ContentError naming the file, the entry and the rule. Every
// field of an object must be read (or be "note") before Done(), so a misspelt field is an error
// rather than a silent default; a field given a fallback counts as read when it is absent.
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <cstdint>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/TrackContent.h"

namespace content {

class JsonFields {
public:
    using json = nlohmann::json;

    // The fields of `j`, any value (it may be read as a whole with ParseColour or Fail). `file` must
    // outlive the reader.
    JsonFields(const std::string& file, std::string entry, const json& j)
        : file_(file), entry_(std::move(entry)), j_(j) {}
    // The fields of `j`, which must be an object.
    static JsonFields Object(const std::string& file, std::string entry, const json& j) {
        JsonFields f(file, std::move(entry), j);
        if (!j.is_object()) f.Fail("must be an object");
        return f;
    }

    [[noreturn]] void Fail(const std::string& rule) const { throw ContentError(file_, entry_, rule); }
    const std::string& entry() const { return entry_; }
    // The entry's name from here on, once a field has told what it is.
    void Rename(std::string entry) { entry_ = std::move(entry); }

    bool Has(const char* key) const { return j_.contains(key); }
    const json& Get(const char* key) const {
        seen_.insert(key);
        if (!j_.contains(key)) Fail(std::string("missing field \"") + key + "\"");
        return j_.at(key);
    }
    // A whole number that fits 32 bits (a larger one would wrap: 4294973896 would read as 6600).
    int Int(const char* key) const {
        const json& v = Get(key);
        if (!v.is_number_integer()) Fail(Quoted(key) + " must be a whole number");
        const bool fits = v.is_number_unsigned()
                              ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                              : v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                    v.get<std::int64_t>() <= std::numeric_limits<int>::max();
        if (!fits) Fail(Quoted(key) + " must be a whole number from -2147483648 to 2147483647");
        return v.get<int>();
    }
    int Int(const char* key, int fallback) const { return Has(key) ? Int(key) : (seen_.insert(key), fallback); }
    // A number that stays finite as a float (1e39 would become infinity).
    float Float(const char* key) const { return ToFloat(Get(key), Quoted(key) + " must be a number"); }
    float Float(const char* key, float fallback) const { return Has(key) ? Float(key) : (seen_.insert(key), fallback); }
    bool Bool(const char* key, bool fallback) const {
        if (!Has(key)) return seen_.insert(key), fallback;
        const json& v = Get(key);
        if (!v.is_boolean()) Fail(Quoted(key) + " must be true or false");
        return v.get<bool>();
    }
    std::string Text(const char* key) const {
        const json& v = Get(key);
        if (!v.is_string()) Fail(Quoted(key) + " must be a text");
        return v.get<std::string>();
    }
    std::string Text(const char* key, const std::string& fallback) const {
        return Has(key) ? Text(key) : (seen_.insert(key), fallback);
    }
    // A list of texts; none when absent.
    std::vector<std::string> Texts(const char* key) const {
        std::vector<std::string> out;
        if (!Has(key)) {
            seen_.insert(key);
            return out;
        }
        const json& v = Get(key);
        if (!v.is_array()) Fail(Quoted(key) + " must be a list of texts");
        for (const json& e : v) {
            if (!e.is_string()) Fail(Quoted(key) + " must be a list of texts");
            out.push_back(e.get<std::string>());
        }
        return out;
    }
    const json& List(const char* key) const {
        const json& v = Get(key);
        if (!v.is_array()) Fail(Quoted(key) + " must be a list");
        return v;
    }
    // A list; an empty one when absent.
    const json& ListOrEmpty(const char* key) const {
        static const json empty = json::array();
        if (!Has(key)) {
            seen_.insert(key);
            return empty;
        }
        return List(key);
    }
    // A list of exactly `n` numbers.
    std::vector<float> Numbers(const char* key, std::size_t n) const {
        const json& v = Get(key);
        const std::string rule = Quoted(key) + " must be a list of " + std::to_string(n) + " numbers";
        if (!v.is_array() || v.size() != n) Fail(rule);
        std::vector<float> out;
        for (const json& e : v) out.push_back(ToFloat(e, rule));
        return out;
    }
    // `v` as a finite float; otherwise fails with `rule` (and says why when it is too large).
    float ToFloat(const json& v, const std::string& rule) const {
        if (!v.is_number()) Fail(rule);
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::abs(d) > static_cast<double>(std::numeric_limits<float>::max()))
            Fail(rule + " of a sane size (this one is too large to hold)");
        return static_cast<float>(d);
    }
    // Fails with "`what` must lie in lo..hi" unless lo <= value <= hi.
    template <class T>
    void Range(T value, T lo, T hi, const std::string& what) const {
        if (!(value >= lo && value <= hi)) Fail(what + " must lie in " + Number(lo) + ".." + Number(hi));
    }
    eng::Rgba Colour(const char* key) const { return ParseColour(Get(key), Quoted(key)); }
    eng::Rgba Colour(const char* key, const eng::Rgba& fallback) const {
        return Has(key) ? Colour(key) : (seen_.insert(key), fallback);
    }
    // A colour written "#RRGGBB"; `what` names the value in the rule.
    eng::Rgba ParseColour(const json& v, const std::string& what) const {
        const std::string s = v.is_string() ? v.get<std::string>() : std::string();
        if (s.size() != 7 || s[0] != '#') Fail(what + " must be a colour written #RRGGBB");
        unsigned rgb = 0;
        for (std::size_t i = 1; i < 7; ++i) {
            const char c = s[i];
            int d = -1;
            if (c >= '0' && c <= '9') d = c - '0';
            if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            if (d < 0) Fail(what + " must be a colour written #RRGGBB");
            rgb = rgb * 16 + static_cast<unsigned>(d);
        }
        return eng::Rgba::Hex(rgb);
    }
    // Fails on the first field of the object not read so far (other than "note").
    void Done() const {
        seen_.insert("note");
        for (auto it = j_.begin(); it != j_.end(); ++it)
            if (!seen_.count(it.key())) Fail("unknown field \"" + it.key() + "\"");
    }

private:
    template <class T>
    static std::string Number(T v) {
        if constexpr (std::is_integral_v<T>) {
            return std::to_string(v);
        } else {
            std::ostringstream s;
            s << v;
            return s.str();
        }
    }
    static std::string Quoted(const char* key) { return std::string("\"") + key + "\""; }

    const std::string& file_;
    std::string entry_;
    const json& j_;
    mutable std::set<std::string> seen_;
};

// `text` parsed; broken JSON is a ContentError of `file`.
// A number beyond the range of a double (1e400) is one of these errors too.
inline nlohmann::json ParseJson(const std::string& text, const std::string& file) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw ContentError(file, "(file)", std::string("not valid JSON: ") + e.what());
    } catch (const nlohmann::json::exception& e) {
        throw ContentError(file, "(file)", std::string("not readable: ") + e.what());
    }
}

// The whole of `dir`/`file`; a file that cannot be read is a ContentError of `file`.
// Authored tables are a few tens of kilobytes; anything far larger is refused before it is read.
inline constexpr std::uintmax_t kMaxContentFileBytes = 4u << 20;

// The whole of `dir`/`file`; a file that cannot be read (missing, a folder, too large) is a
// ContentError of `file`.
inline std::string ReadContentFile(const std::string& dir, const std::string& file) {
    const std::string path = dir + "/" + file;
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) throw ContentError(file, "(file)", "is a folder in " + dir);
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > kMaxContentFileBytes)
        throw ContentError(file, "(file)", "is " + std::to_string(size) + " bytes, more than an authored table can be");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(file, "(file)", "cannot be read from " + dir);
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) throw ContentError(file, "(file)", "cannot be read from " + dir);
    return s.str();
}

}  // namespace content
