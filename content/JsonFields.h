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
#include <cstddef>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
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
    int Int(const char* key) const {
        const json& v = Get(key);
        if (!v.is_number_integer()) Fail(Quoted(key) + " must be a whole number");
        return v.get<int>();
    }
    int Int(const char* key, int fallback) const { return Has(key) ? Int(key) : (seen_.insert(key), fallback); }
    float Float(const char* key) const {
        const json& v = Get(key);
        if (!v.is_number()) Fail(Quoted(key) + " must be a number");
        return v.get<float>();
    }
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
        for (const json& e : v) {
            if (!e.is_number()) Fail(rule);
            out.push_back(e.get<float>());
        }
        return out;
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
    static std::string Quoted(const char* key) { return std::string("\"") + key + "\""; }

    const std::string& file_;
    std::string entry_;
    const json& j_;
    mutable std::set<std::string> seen_;
};

// `text` parsed; broken JSON is a ContentError of `file`.
inline nlohmann::json ParseJson(const std::string& text, const std::string& file) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw ContentError(file, "(file)", std::string("not valid JSON: ") + e.what());
    }
}

// The whole of `dir`/`file`; a file that cannot be read is a ContentError of `file`.
inline std::string ReadContentFile(const std::string& dir, const std::string& file) {
    std::ifstream in(dir + "/" + file, std::ios::binary);
    if (!in) throw ContentError(file, "(file)", "cannot be read from " + dir);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace content
