#pragma once
// JsonLine: builds one JSON object on one line, for the event log and the analytics file.
//   JsonLine().Add("event", "start").Add("level", 3).Str()  ->  {"event":"start","level":3}
// Texts are escaped (quotes, backslashes, control characters as \uXXXX); non-finite numbers are
// written as null so every line stays valid JSON.
#include <string>
#include <string_view>

namespace eng {

class JsonLine {
public:
    JsonLine& Add(std::string_view key, std::string_view value);
    JsonLine& Add(std::string_view key, const char* value) { return Add(key, std::string_view(value)); }
    JsonLine& Add(std::string_view key, long long value);
    JsonLine& Add(std::string_view key, int value) { return Add(key, static_cast<long long>(value)); }
    JsonLine& Add(std::string_view key, double value);
    JsonLine& Add(std::string_view key, float value);  // written with float precision (7 digits)
    JsonLine& Add(std::string_view key, bool value);
    // Adds a value that is already JSON (an array or object built elsewhere).
    JsonLine& AddRaw(std::string_view key, std::string_view json);

    std::string Str() const { return body_ + "}"; }

    static void AppendQuoted(std::string& out, std::string_view text);

private:
    void Key(std::string_view key);
    std::string body_ = "{";
};

}  // namespace eng
