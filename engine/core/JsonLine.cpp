/*
 * Grows the text of one JSON object in a single string: each Add writes the key, then the value in
 * its JSON form, and returns the object so calls chain. The buffer never holds the closing brace;
 * Str() puts it on a copy, so more members can follow.
 */
#include "engine/core/JsonLine.h"

#include <cmath>
#include <cstdio>

namespace eng {

void JsonLine::AppendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (const char ch : text) {
        // Plain char may be signed; without the cast, UTF-8 bytes from 0x80 up could be negative
        // and pass the < 0x20 test.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

void JsonLine::Key(std::string_view key) {
    // The body starts as one brace, so a length above 1 means an earlier member needs a comma
    // after it.
    if (body_.size() > 1) body_ += ',';
    AppendQuoted(body_, key);
    body_ += ':';
}

JsonLine& JsonLine::Add(std::string_view key, std::string_view value) {
    Key(key);
    AppendQuoted(body_, value);
    return *this;
}

JsonLine& JsonLine::Add(std::string_view key, long long value) {
    Key(key);
    body_ += std::to_string(value);
    return *this;
}

static void AppendNumber(std::string& out, double value, int digits) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.*g", digits, value);
    out += buf;
}

JsonLine& JsonLine::Add(std::string_view key, double value) {
    Key(key);
    AppendNumber(body_, value, 12);
    return *this;
}

JsonLine& JsonLine::Add(std::string_view key, float value) {
    Key(key);
    // Seven digits print 0.1f as 0.1; twelve would show its widened value, 0.10000000149.
    AppendNumber(body_, static_cast<double>(value), 7);
    return *this;
}

JsonLine& JsonLine::Add(std::string_view key, bool value) {
    Key(key);
    body_ += value ? "true" : "false";
    return *this;
}

JsonLine& JsonLine::AddRaw(std::string_view key, std::string_view json) {
    Key(key);
    body_ += json;
    return *this;
}

}  // namespace eng
