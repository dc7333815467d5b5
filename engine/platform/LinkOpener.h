#pragma once
// LinkOpener: hands a web or mail link to the system's browser or mail program.
//
// Contract:
// - Open(link) returns true only when the link was handed to an opener. It returns false when the
//   link is refused or when nothing can open it; the caller then shows the address on screen.
//   Failures are logged (with the link made printable), never thrown, never fatal.
// - Only safe links are handed over (IsSafeLink): http and https links with a host name, and
//   mailto links with an address. Everything else (file:, javascript:, app schemes, links with
//   spaces, control characters or quotes) is refused before any opener sees it.
// - SystemLinkOpener uses SDL_OpenURL. On Linux SDL runs xdg-open and reports success even when
//   xdg-open does not exist, so the opener looks for xdg-open itself first, on PATH, without a shell.
// - App links (fb://, twitter://, instagram://, market://) go to their app on a platform that has
//   it (OpensAppScheme); elsewhere they are opened in their web form (WebFormOfAppLink), and an
//   app link without one is refused.
// - RecordingLinkOpener opens nothing and keeps the links it would have opened, for headless runs
//   and tests.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// True for "http://" and "https://" links with a valid host name (an optional port, no user
// name), and for "mailto:" links with one or more addresses; schemes in any letter case. The link
// must be printable ASCII with no space, no quote, none of <>\^`{|} and only well-formed %XX escapes,
// at most 2048 characters.
bool IsSafeLink(std::string_view link);

// The first executable regular file called `name` in the colon-separated directory list `pathList`
// (the form of $PATH). Empty and relative entries are skipped: they would mean the current folder.
// Checked with stat and access(X_OK) only; nothing is run.
std::optional<std::string> FindExecutableOnPath(std::string_view name, std::string_view pathList);

// The https form of an app link: "fb://page/ID" -> "https://www.facebook.com/ID",
// "twitter://user?user_id=ID" -> "https://twitter.com/intent/user?user_id=ID",
// "instagram://user?username=NAME" -> "https://www.instagram.com/NAME/",
// "market://details?id=APP" -> "https://play.google.com/store/apps/details?id=APP". Nothing for any
// other link, or when the identifier is empty or holds characters a link cannot carry.
std::optional<std::string> WebFormOfAppLink(std::string_view link);

class LinkOpener {
public:
    virtual ~LinkOpener() = default;

    // See the top of this file. Returns whether the link (or its web form) was handed over.
    bool Open(std::string_view link);
    // Whether links of this app scheme ("fb", "market", ...) reach their app here. A desktop has
    // none of these apps.
    virtual bool OpensAppScheme(std::string_view /*scheme*/) const { return false; }

protected:
    // Receives links that passed IsSafeLink.
    virtual bool DoOpen(const std::string& link) = 0;
};

class SystemLinkOpener final : public LinkOpener {
public:
    // Whether something can open links now: on Linux and the BSDs, xdg-open on the current PATH;
    // elsewhere SDL's own opener is trusted.
    static bool OpenerAvailable();

protected:
    bool DoOpen(const std::string& link) override;
};

class RecordingLinkOpener final : public LinkOpener {
public:
    // `opens`: what Open reports for a safe link, to act as a system with or without an opener.
    explicit RecordingLinkOpener(bool opens = true) : opens_(opens) {}

    // Safe links passed to Open, in order, whatever it reported (refused links never reach here).
    const std::vector<std::string>& links() const { return links_; }

protected:
    bool DoOpen(const std::string& link) override {
        links_.push_back(link);
        return opens_;
    }

private:
    bool opens_;
    std::vector<std::string> links_;
};

}  // namespace eng
