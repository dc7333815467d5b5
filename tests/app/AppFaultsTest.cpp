// The process refusing what it cannot do, in its own words and exit codes: content that breaks a
// rule stops it before anything is written, and an event log that cannot be written is reported.
#include "app/App.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "content/TrackContent.h"

namespace {

namespace fs = std::filesystem;

class AppFaults : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("plinkora-appfaults-" + std::string(info->name()));
        fs::remove_all(dir);
        fs::create_directories(dir / "content");
        for (const auto& e : fs::directory_iterator(content::DefaultContentDir()))
            fs::copy_file(e.path(), dir / "content" / e.path().filename());
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Replaces the first `from` in the copied table `file`.
    void Edit(const std::string& file, const std::string& from, const std::string& to) {
        std::ifstream in(dir / "content" / file);
        std::stringstream s;
        s << in.rdbuf();
        std::string text = s.str();
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        std::ofstream(dir / "content" / file, std::ios::trunc) << text;
    }

    app::Options Headless() {
        app::Options o;
        o.headless = true;
        o.seconds = 1.0;
        o.seed = 3;
        o.logLevel = "off";
        o.dataDir = (dir / "data").string();
        o.contentDir = (dir / "content").string();
        return o;
    }

    fs::path dir;
};

TEST_F(AppFaults, RefusedContentStopsWithItsMessageAndWritesNothing) {
    Edit("catalogue.json", "\"size\": [0.12, 0.20, 0.12]", "\"size\": [0.12, 3.4e38, 0.12]");
    app::Options o = Headless();
    o.events = (dir / "events.jsonl").string();
    ::testing::internal::CaptureStderr();
    const int code = app::Run(o);
    const std::string message = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, app::kExitContentRefused);
    EXPECT_NE(message.find("catalogue.json: items[0] (SodaCan): every size must lie in"), std::string::npos)
        << message;
    EXPECT_FALSE(fs::exists(dir / "data"));  // no data folder, no empty prefs.db
    EXPECT_FALSE(fs::exists(dir / "events.jsonl"));
}

TEST_F(AppFaults, EditedContentPlays) {
    Edit("levels.json", "\"maxMoney\": 8500", "\"maxMoney\": 6100");
    app::Options o = Headless();
    o.events = (dir / "events.jsonl").string();
    EXPECT_EQ(app::Run(o), 0);
    std::stringstream all;
    all << std::ifstream(dir / "events.jsonl").rdbuf();
    EXPECT_NE(all.str().find("\"budget\":6100"), std::string::npos);
}

TEST_F(AppFaults, AnEventLogThatCannotBeWrittenFailsTheRun) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
    app::Options o = Headless();
    o.events = "/dev/full";
    ::testing::internal::CaptureStderr();
    const int code = app::Run(o);
    const std::string message = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 1);
    EXPECT_NE(message.find("cannot write the event log '/dev/full'"), std::string::npos) << message;
}

}  // namespace
