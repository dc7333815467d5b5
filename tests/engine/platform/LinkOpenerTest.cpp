// Links: which are safe to hand to the system, finding the opener on PATH, and what Open reports.
#include "engine/platform/LinkOpener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

using eng::IsSafeLink;

// Checks the link rule as a plain function, then the two openers that apply it, then the search
// for a program along a PATH string. The link table and the recording opener start nothing on the
// system, while the PATH tests build a small tree of folders under the temporary directory and
// search that. The tree holds one usable opener among near misses, so a result shows which entries
// were passed over. Two tests also change state shared by the whole process, the current folder
// and the PATH variable, and put it back at the end.
TEST(LinkOpener, SafeLinksAreWebAndMailAddressesOnly) {
    struct Case {
        const char* link;
        bool safe;
    };
    const Case cases[] = {
        {"https://example.com", true},
        {"https://www.example.com/privacy-policy.html", true},
        {"HTTP://Example.COM:8080/a/b?c=d&e=%20f#top", true},
        {"http://127.0.0.1/", true},
        {"https://shop.example.co.uk/path?x=1", true},
        {"mailto:support@example.com", true},
        {"mailto:a@example.com,b@example.org?subject=Hello%20there", true},
        // Other schemes: local files, scripts, app links, store links.
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"data:text/html,hi", false},
        {"fb://page/12345", false},
        {"market://details?id=com.example", false},
        {"ftp://example.com/file", false},
        {"-https://example.com", false},
        {"example.com", false},
        {"", false},
        // Broken web links.
        {"https://", false},
        {"https:example.com", false},
        {"https:///path", false},
        {"https://exa_mple.com", false},
        {"https://-example.com", false},
        {"https://example..com", false},
        {"https://example.com:0/", false},
        {"https://example.com:65536/", false},
        {"https://example.com:/", false},
        {"https://user:pw@evil.example/", false},
        // Characters a URL never carries unescaped, and broken escapes.
        {"https://example.com/a b", false},
        {"https://example.com/\"quoted\"", false},
        {"https://example.com/<script>", false},
        {"https://example.com/a\nb", false},
        {"https://example.com/\x7f", false},
        {"https://example.com/caf\xc3\xa9", false},
        {"https://example.com/%zz", false},
        {"https://example.com/%4", false},
        {"https://example.com/a`b", false},
        // Broken mail links.
        {"mailto:", false},
        {"mailto:?subject=hi", false},
        {"mailto:nobody", false},
        {"mailto:@example.com", false},
        {"mailto:a@b@example.com", false},
        {"mailto:a@example.com,", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsSafeLink(c.link), c.safe) << c.link;

    // The fixed part is 20 characters, so 2020 in total must pass and 2120 must not: the length
    // limit lies between the two.
    EXPECT_TRUE(IsSafeLink("https://example.com/" + std::string(2000, 'a')));
    EXPECT_FALSE(IsSafeLink("https://example.com/" + std::string(2100, 'a')));
    // The explicit length of 22 keeps the zero byte and the x after it in the view. Built from the
    // bare literal, the view would end at the zero byte and hold an acceptable link.
    EXPECT_FALSE(IsSafeLink(std::string_view("https://example.com/\0x", 22)));
}

TEST(LinkOpener, RefusedLinksNeverReachTheOpener) {
    eng::RecordingLinkOpener opener;
    EXPECT_FALSE(opener.Open("javascript:alert(1)"));
    EXPECT_FALSE(opener.Open("https://example.com/\x1b[2J"));
    EXPECT_TRUE(opener.Open("https://example.com/privacy"));
    EXPECT_EQ(opener.links(), std::vector<std::string>{"https://example.com/privacy"});

    // An opener told to fail still records the link. That separates a link refused by the rule,
    // which leaves no record, from one that passed it but could not be opened.
    eng::RecordingLinkOpener noOpener(false);
    EXPECT_FALSE(noOpener.Open("mailto:support@example.com"));
    EXPECT_EQ(noOpener.links().size(), 1u);
}

class OpenerOnPath : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep runs in parallel from sharing, and deleting, each
        // other's folders.
        root = std::filesystem::temp_directory_path() /
               ("plinkora-links-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        for (const char* d : {"empty", "plain", "tools", "dirs"}) std::filesystem::create_directories(root / d);
        MakeFile(root / "plain" / "xdg-open", 0644);  // not executable
        MakeFile(root / "tools" / "xdg-open", 0755);
        std::filesystem::create_directories(root / "dirs" / "xdg-open");  // a folder, not a program
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    static void MakeFile(const std::filesystem::path& p, mode_t mode) {
        // The stream is a temporary, so the file is written and closed by the end of this
        // statement, before its mode is set.
        std::ofstream(p) << "#!/bin/sh\nexit 0\n";
        ::chmod(p.c_str(), mode);
    }
    std::string Dir(const char* d) const { return (root / d).string(); }

    std::filesystem::path root;
};

TEST_F(OpenerOnPath, FindsOnlyExecutableFilesInAbsoluteFolders) {
    using eng::FindExecutableOnPath;
    const std::string tools = Dir("tools");
    EXPECT_EQ(FindExecutableOnPath("xdg-open", Dir("empty") + ":" + tools), tools + "/xdg-open");
    // A trailing slash on the folder must not be doubled in the result.
    EXPECT_EQ(FindExecutableOnPath("xdg-open", tools + "/"), tools + "/xdg-open");
    // Three entries fail in different ways (no execute permission, a folder, an empty entry), and
    // the search must go on past each to the last.
    EXPECT_EQ(FindExecutableOnPath("xdg-open", Dir("plain") + ":" + Dir("dirs") + "::" + tools), tools + "/xdg-open");
    EXPECT_EQ(FindExecutableOnPath("xdg-open", Dir("plain") + ":" + Dir("dirs")), std::nullopt);
    EXPECT_EQ(FindExecutableOnPath("xdg-open", ""), std::nullopt);
    EXPECT_EQ(FindExecutableOnPath("xdg-open", "::"), std::nullopt);
    // Joined to the folder, this name would lead to the real executable in tools, so a name
    // carrying a path has to be refused.
    EXPECT_EQ(FindExecutableOnPath("../tools/xdg-open", Dir("plain")), std::nullopt);

    // A relative folder would mean "wherever the game was started": never searched.
    const auto cwd = std::filesystem::current_path();
    // From here both relative entries would lead to the executable, so only the rule against
    // relative folders can explain an empty result.
    std::filesystem::current_path(root);
    EXPECT_EQ(FindExecutableOnPath("xdg-open", "tools:./tools"), std::nullopt);
    std::filesystem::current_path(cwd);
}

TEST_F(OpenerOnPath, SystemOpenerReportsFailureWhenNoOpenerIsOnPath) {
    const char* old = std::getenv("PATH");
    // Copied because setenv may invalidate the pointer getenv returned.
    const std::string saved = old != nullptr ? old : "";
    ::setenv("PATH", (Dir("empty") + ":" + Dir("plain")).c_str(), 1);
    eng::SystemLinkOpener opener;
    EXPECT_FALSE(eng::SystemLinkOpener::OpenerAvailable());
    EXPECT_FALSE(opener.Open("https://example.com/privacy"));
    ::setenv("PATH", Dir("tools").c_str(), 1);
    // Same process, new PATH, new answer: the variable is read again at each call, not remembered
    // from the first.
    EXPECT_TRUE(eng::SystemLinkOpener::OpenerAvailable());
    EXPECT_FALSE(opener.Open("javascript:alert(1)"));  // refused before the opener is looked for
    ::setenv("PATH", saved.c_str(), 1);
}

}  // namespace
