/*
 * Checks links and hands the accepted ones to an opener. Open is the way in: it sends an app link
 * to its app or back through itself in web form, while other links must pass IsSafeLink, which
 * checks length and characters over the whole link before the host or mail addresses. DoOpen is
 * the last step, and the system version makes sure an opener can be found before it calls SDL.
 */
#include "engine/platform/LinkOpener.h"

#include <SDL2/SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/core/Log.h"

namespace eng {

namespace {

constexpr std::size_t kMaxLinkLength = 2048;

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char c) { return IsDigit(c) || (Lower(c) >= 'a' && Lower(c) <= 'z'); }
bool IsHex(char c) { return IsDigit(c) || (Lower(c) >= 'a' && Lower(c) <= 'f'); }

// Only `s` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (Lower(s[i]) != prefix[i]) return false;
    return true;
}

// Printable ASCII, none of the characters a URL never carries unescaped, escapes well formed.
bool HasOnlyUrlCharacters(std::string_view s) {
    constexpr std::string_view kForbidden = "\"<>\\^`{|}";
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it
        // is unsigned, they fail the second.
        if (c <= 0x20 || c >= 0x7f || kForbidden.find(c) != std::string_view::npos) return false;
        // Both hex digits must lie inside the link: in "a%4" the size is 3 and i is 1, so 1 + 2 >=
        // 3 refuses it before s[i + 2] is read.
        if (c == '%' && (i + 2 >= s.size() || !IsHex(s[i + 1]) || !IsHex(s[i + 2]))) return false;
    }
    return true;
}

// Dot-separated labels of letters, digits and inner hyphens, each 1 to 63 characters.
bool IsHostName(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = host.find('.', start);
        const std::string_view label = host.substr(start, dot == std::string_view::npos ? host.npos : dot - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
        for (char c : label)
            if (!IsAlnum(c) && c != '-') return false;
        if (dot == std::string_view::npos) return true;
        // After a final dot, start equals the size and the next label is empty, so "example.com."
        // is refused.
        start = dot + 1;
    }
}

bool IsWebLink(std::string_view rest) {  // what follows "http:" or "https:"
    if (rest.substr(0, 2) != "//") return false;
    rest.remove_prefix(2);
    // The authority ends at the first of / ? # or at the end of the link, so an '@' or ':' later
    // in a path or query is not taken for part of it.
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) return false;  // user names hide the real host
    std::string_view host = authority;
    if (const std::size_t colon = authority.find(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        const std::string_view port = authority.substr(colon + 1);
        // Five digits at most keep value at 99999 or below, so it cannot overflow before the range
        // check; "00080" passes as 80.
        if (port.empty() || port.size() > 5) return false;
        long value = 0;
        for (char c : port) {
            if (!IsDigit(c)) return false;
            value = value * 10 + (c - '0');
        }
        if (value < 1 || value > 65535) return false;
    }
    return IsHostName(host);
}

bool IsMailLink(std::string_view rest) {  // what follows "mailto:"
    const std::string_view addresses = rest.substr(0, rest.find('?'));
    if (addresses.empty()) return false;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = addresses.find(',', start);
        const std::string_view address =
            addresses.substr(start, comma == std::string_view::npos ? addresses.npos : comma - start);
        const std::size_t at = address.find('@');
        if (at == 0 || at == std::string_view::npos || address.find('@', at + 1) != std::string_view::npos)
            return false;
        if (!IsHostName(address.substr(at + 1))) return false;
        if (comma == std::string_view::npos) return true;
        start = comma + 1;
    }
}

// The link as it may go into a log line: no control characters, bounded length.
std::string Printable(std::string_view link) {
    std::string out;
    for (char c : link.substr(0, 200)) {
        if (c >= 0x20 && c < 0x7f) {
            out += c;
        } else {
            constexpr char kHex[] = "0123456789abcdef";
            // Through unsigned char, since a negative char would index kHex out of bounds; a
            // newline, 0x0a, comes out as \x0a.
            const auto u = static_cast<unsigned char>(c);
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 0xf];
        }
    }
    if (link.size() > 200) out += "...";
    return out;
}

}  // namespace

bool IsSafeLink(std::string_view link) {
    if (link.empty() || link.size() > kMaxLinkLength || !HasOnlyUrlCharacters(link)) return false;
    // Each prefix includes its colon, so an "https:" link never matches "http:"; the offsets 6, 5
    // and 7 are the prefix lengths.
    if (StartsWithNoCase(link, "https:")) return IsWebLink(link.substr(6));
    if (StartsWithNoCase(link, "http:")) return IsWebLink(link.substr(5));
    if (StartsWithNoCase(link, "mailto:")) return IsMailLink(link.substr(7));
    return false;
}

std::optional<std::string> FindExecutableOnPath(std::string_view name, std::string_view pathList) {
    if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
    std::size_t start = 0;
    while (start <= pathList.size()) {
        const std::size_t colon = pathList.find(':', start);
        const std::string_view dir =
            pathList.substr(start, colon == std::string_view::npos ? pathList.npos : colon - start);
        if (!dir.empty() && dir.front() == '/') {
            std::string candidate(dir);
            if (candidate.back() != '/') candidate += '/';
            candidate += name;
            struct stat info {};
            // The regular-file test is needed because access with X_OK also succeeds on a folder
            // that may be searched. stat follows symbolic links, so a link to a program counts.
            if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        if (colon == std::string_view::npos) break;
        start = colon + 1;
    }
    return std::nullopt;
}

std::optional<std::string> WebFormOfAppLink(std::string_view link) {
    struct Form {
        std::string_view prefix, web, suffix;
    };
    static constexpr Form kForms[] = {
        {"fb://page/", "https://www.facebook.com/", ""},
        {"twitter://user?user_id=", "https://twitter.com/intent/user?user_id=", ""},
        {"instagram://user?username=", "https://www.instagram.com/", "/"},
        {"market://details?id=", "https://play.google.com/store/apps/details?id=", ""},
    };
    for (const Form& f : kForms) {
        if (link.substr(0, f.prefix.size()) != f.prefix) continue;
        const std::string_view id = link.substr(f.prefix.size());
        if (id.empty()) return std::nullopt;
        // Without '/', '?', '&' or '%' the identifier cannot add a path segment or a parameter to
        // the web address.
        for (char c : id)
            if (!IsAlnum(c) && c != '.' && c != '_' && c != '-') return std::nullopt;
        return std::string(f.web) + std::string(id) + std::string(f.suffix);
    }
    return std::nullopt;
}

bool LinkOpener::Open(std::string_view link) {
    const std::size_t colon = link.find("://");
    const std::string_view scheme = colon == std::string_view::npos ? std::string_view() : link.substr(0, colon);
    if (scheme == "fb" || scheme == "twitter" || scheme == "instagram" || scheme == "market") {
        if (OpensAppScheme(scheme) && HasOnlyUrlCharacters(link) && link.size() <= kMaxLinkLength)
            return DoOpen(std::string(link));
        // The web form starts with https, so this second call skips the app branch and goes
        // through IsSafeLink: it recurses once at most. An app link with no web form falls through
        // and is refused below.
        if (const std::optional<std::string> web = WebFormOfAppLink(link)) return Open(*web);
    }
    if (!IsSafeLink(link)) {
        spdlog::warn("Link refused (only http, https and mailto links are opened): {}", Printable(link));
        return false;
    }
    return DoOpen(std::string(link));
}

bool SystemLinkOpener::OpenerAvailable() {
#if defined(__linux__) || defined(__FreeBSD__) || defined(__OpenBSD__) || defined(__NetBSD__)
    const char* path = std::getenv("PATH");
    return FindExecutableOnPath("xdg-open", path != nullptr ? path : "").has_value();
#else
    return true;
#endif
}

bool SystemLinkOpener::DoOpen(const std::string& link) {
    if (!OpenerAvailable()) {
        spdlog::warn("No program to open links (xdg-open is not on PATH): {}", Printable(link));
        return false;
    }
    // SDL returns 0 when it accepted the request, which does not prove that the page was shown.
    if (SDL_OpenURL(link.c_str()) != 0) {
        spdlog::warn("Opening the link failed ({}): {}", SDL_GetError(), Printable(link));
        return false;
    }
    return true;
}

}  // namespace eng
