// Reading the services' settings. The only file of the services' content that parses JSON.
#include <map>
#include <memory>
#include <string>

#include "content/JsonFields.h"
#include "content/ServiceContent.h"
#include "engine/platform/LinkOpener.h"

namespace content {

namespace {

// These three tests compare plain ASCII ranges, so they do not depend on the locale, and a byte
// outside ASCII just fails.
bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// An empty string passes, as no character breaks the rule. Callers must therefore test for
// emptiness or an exact length themselves, as those here do.
template <class Allowed>
bool AllOf(const std::string& s, Allowed allowed) {
    for (char c : s)
        if (!allowed(c)) return false;
    return true;
}

// Dot-separated labels, each a letter then letters, digits or underscores; at least two labels.
bool IsReverseDomain(const std::string& id) {
    // Walks the text dot by dot. "com.example.game" gives three labels and passes; "game" has one
    // and fails; "com." fails because the label after the dot is empty. `start` is at most the
    // text's length, so substr cannot throw.
    if (id.empty() || id.size() > 150) return false;
    int labels = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = id.find('.', start);
        const std::string label = id.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (label.empty() || !IsLetter(label[0])) return false;
        if (!AllOf(label, [](char c) { return IsLetter(c) || IsDigit(c) || c == '_'; })) return false;
        ++labels;
        if (dot == std::string::npos) return labels >= 2;
        start = dot + 1;
    }
}

std::string AdUnit(const JsonFields& f, const char* key) {
    const std::string unit = f.Text(key);
    if (unit.size() != 32 || !AllOf(unit, IsLowerHex))
        f.Fail(std::string("\"") + key + "\" must be 32 lower-case hexadecimal characters");
    return unit;
}

// The number stays text: up to 30 digits would not fit a 64-bit integer, and leading zeros are
// kept.
std::string Digits(const JsonFields& f, const char* key) {
    const std::string s = f.Text(key);
    if (s.empty() || s.size() > 30 || !AllOf(s, IsDigit)) f.Fail(std::string("\"") + key + "\" must be decimal digits");
    return s;
}

std::string WebAddress(const JsonFields& f, const char* key) {
    const std::string s = f.Text(key);
    if ((s.rfind("https://", 0) != 0 && s.rfind("http://", 0) != 0) || !eng::IsSafeLink(s))
        f.Fail(std::string("\"") + key + "\" must be a web address (http or https, a host name, no spaces)");
    return s;
}

// Reads one ad unit's object below "localAds"; `key` picks the object and also completes the entry
// named in errors.
eng::LocalAdUnitSettings UnitSettings(const std::string& file, const JsonFields& parent, const char* key) {
    JsonFields f = JsonFields::Object(file, std::string("localAds.") + key, parent.Get(key));
    eng::LocalAdUnitSettings s;
    s.fillDelay = f.Float("fillDelay");
    s.failureRate = f.Float("failureRate");
    // The range is written as a negated "inside" test so that a NaN, for which every comparison is
    // false, would be refused as well. The delays further down are tested the same way.
    if (!(s.fillDelay >= 0.0f && s.fillDelay <= 60.0f)) f.Fail("\"fillDelay\" must be 0..60 seconds");
    if (!(s.failureRate >= 0.0f && s.failureRate <= 1.0f)) f.Fail("\"failureRate\" must be 0..1");
    f.Done();
    return s;
}

}  // namespace

// Goes through the document section by section, opening a reader for each nested object and
// calling Done once all of its fields have been asked for. "ads" is therefore closed only after
// its "network" object has been read.
game::ServiceSettings ParseServiceSettings(const std::string& text, const std::string& file) {
    const nlohmann::json doc = ParseJson(text, file);
    JsonFields top = JsonFields::Object(file, "(file)", doc);
    game::ServiceSettings s;

    JsonFields ads = JsonFields::Object(file, "ads", top.Get("ads"));
    s.bannerAdUnit = AdUnit(ads, "bannerUnit");
    s.interstitialAdUnit = AdUnit(ads, "interstitialUnit");
    s.rewardedAdUnit = AdUnit(ads, "rewardedUnit");
    // All three pairs are compared, because the first unit differing from both others would not
    // show that those two differ from each other.
    if (s.bannerAdUnit == s.interstitialAdUnit || s.bannerAdUnit == s.rewardedAdUnit ||
        s.interstitialAdUnit == s.rewardedAdUnit)
        ads.Fail("the three ad units must differ");
    JsonFields network = JsonFields::Object(file, "ads.network", ads.Get("network"));
    s.networkName = network.Text("name");
    s.networkKeyEntry = network.Text("keyEntry");
    s.networkSdkKey = network.Text("sdkKey");
    if (s.networkName.empty()) network.Fail("\"name\" must not be empty");
    if (s.networkKeyEntry.empty()) network.Fail("\"keyEntry\" must not be empty");
    if (s.networkSdkKey.size() != 86 ||
        !AllOf(s.networkSdkKey, [](char c) { return IsLetter(c) || IsDigit(c) || c == '-' || c == '_'; }))
        network.Fail("\"sdkKey\" must be 86 characters: letters, digits, \"-\" and \"_\"");
    network.Done();
    ads.Done();

    JsonFields local = JsonFields::Object(file, "localAds", top.Get("localAds"));
    // A reference into the result, so the values below land in `s` directly.
    eng::LocalAdSettings& la = s.localAds;
    la.banner = UnitSettings(file, local, "banner");
    la.interstitial = UnitSettings(file, local, "interstitial");
    la.rewardedVideo = UnitSettings(file, local, "rewarded");
    la.interstitialCloseDelay = local.Float("interstitialCloseDelay");
    la.rewardedVideoSeconds = local.Float("rewardedVideoSeconds");
    // The only optional delay: without it the default in LocalAdSettings stands, and that default
    // goes through the range check below too.
    la.consentDelay = local.Float("consentDelay", la.consentDelay);
    if (!(la.interstitialCloseDelay >= 0.0f && la.interstitialCloseDelay <= 30.0f))
        local.Fail("\"interstitialCloseDelay\" must be 0..30 seconds");
    // Unlike the close and consent delays, a video's length may not be 0.
    if (!(la.rewardedVideoSeconds > 0.0f && la.rewardedVideoSeconds <= 60.0f))
        local.Fail("\"rewardedVideoSeconds\" must be above 0 and at most 60 seconds");
    if (!(la.consentDelay >= 0.0f && la.consentDelay <= 60.0f)) local.Fail("\"consentDelay\" must be 0..60 seconds");
    local.Done();

    s.leaderboardId = top.Text("leaderboard");
    if (s.leaderboardId.size() != 18 || !AllOf(s.leaderboardId, [](char c) { return IsLetter(c) || c == '-'; }))
        top.Fail("\"leaderboard\" must be 18 characters: letters and \"-\"");
    s.applicationId = top.Text("applicationId");
    if (!IsReverseDomain(s.applicationId))
        top.Fail("\"applicationId\" must be a reverse-domain identifier such as com.example.game");

    JsonFields links = JsonFields::Object(file, "links", top.Get("links"));
    s.facebookPageId = Digits(links, "facebookPage");
    s.twitterUserId = Digits(links, "twitterUser");
    s.instagramAccount = links.Text("instagram");
    if (s.instagramAccount.empty() || s.instagramAccount.size() > 30 ||
        !AllOf(s.instagramAccount, [](char c) { return IsLetter(c) || IsDigit(c) || c == '.' || c == '_'; }))
        links.Fail("\"instagram\" must be 1 to 30 letters, digits, \".\" and \"_\"");
    s.webSite = WebAddress(links, "web");
    s.privacyPolicy = WebAddress(links, "privacy");
    links.Done();
    top.Done();
    return s;
}

game::ServiceSettings LoadServiceSettings(const std::string& dir) {
    return ParseServiceSettings(ReadContentFile(dir, "services.json"));
}

// The folder's text is the key, so two spellings of the same folder are loaded separately. Entries
// are never removed and each value sits behind its own pointer, so a returned reference stays
// valid as more folders are added.
const game::ServiceSettings& LoadedServiceSettings(const std::string& dir) {
    static std::map<std::string, std::unique_ptr<const game::ServiceSettings>> loaded;
    // Indexing creates an empty slot before anything is loaded. If loading throws, the slot stays
    // null and the next call tries again.
    auto& slot = loaded[dir];
    if (!slot) slot = std::make_unique<const game::ServiceSettings>(LoadServiceSettings(dir));
    return *slot;
}

}  // namespace content
