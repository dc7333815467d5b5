/*
 * Checks the one-line JSON builder and the analytics service that appends each progression event
 * to a file as a line of JSON. The builder is compared with one exact string. The service is
 * judged by the file it leaves and by OnProgression, the event its subscribers hear.
 */
#include "engine/services/AnalyticsService.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/JsonLine.h"

namespace {

// A file that cannot be opened gives an empty list, so check the size before indexing the result.
std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

TEST(JsonLine, EscapesTextAndKeepsEveryLineValid) {
    // The number 0.1f must be printed as a float: widened to double it would read
    // 0.10000000149011612. JSON has no NaN, so that value becomes null.
    const std::string s = eng::JsonLine()
                              .Add("name", "say \"hi\"\\\n\x01")
                              .Add("n", 3)
                              .Add("x", 0.5)
                              .Add("f", 0.1f)
                              .Add("nan", std::nan(""))
                              .Add("ok", true)
                              .Str();
    EXPECT_EQ(s, R"({"name":"say \"hi\"\\\n\u0001","n":3,"x":0.5,"f":0.1,"nan":null,"ok":true})");
}

TEST(JsonLinesAnalytics, AppendsOneLinePerEventAcrossRuns) {
    const auto dir = std::filesystem::temp_directory_path() / "plinkora-analytics-test";
    // The service appends, so lines left by an earlier run would break the count of three.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "analytics.jsonl").string();
    {
        eng::JsonLinesAnalyticsService s(path);
        s.Initialize();
        s.ProgressionEvent(eng::ProgressionStatus::Start, "Level 3");
        s.ProgressionEvent(eng::ProgressionStatus::Fail, "Level 3");
    }
    {
        eng::JsonLinesAnalyticsService s(path);
        std::vector<std::string> seen;
        s.OnProgression.Subscribe(
            [&](eng::ProgressionStatus st, const std::string& n) { seen.push_back(eng::ToString(st) + (" " + n)); });
        // Initialize was not called on this second service, yet its event must reach both the
        // subscriber and the file.
        s.ProgressionEvent(eng::ProgressionStatus::Complete, "Level 4");
        EXPECT_EQ(seen, std::vector<std::string>{"Complete Level 4"});
    }
    const auto lines = ReadLines(path);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find(R"("status":"Start","name":"Level 3")"), std::string::npos);
    EXPECT_NE(lines[2].find(R"("status":"Complete","name":"Level 4")"), std::string::npos);
}

TEST(JsonLinesAnalytics, UnwritablePathNeverStopsTheGame) {
    eng::JsonLinesAnalyticsService s("/nonexistent-dir/for/sure/analytics.jsonl");
    int raised = 0;
    s.OnProgression.Subscribe([&](eng::ProgressionStatus, const std::string&) { ++raised; });
    s.ProgressionEvent(eng::ProgressionStatus::Start, "Level 1");
    EXPECT_EQ(raised, 1);
}

}  // namespace
