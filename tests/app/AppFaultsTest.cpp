// The process refusing what it cannot do, in its own words and exit codes: content that breaks a
// rule stops it before anything is written, and an event log that cannot be written is reported.
// A window's run prepares the game on a worker while its window opens: what either side refuses
// stops the start the same way, the preparation's reason first, and no window is left open.
#include "app/App.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "content/TrackContent.h"

namespace {

namespace fs = std::filesystem;

// Gives each test its own temporary folder holding a private copy of the content tables, so a test
// can break a table without touching the ones other tests read. Only the "content" subfolder is
// made here. The data folder and the event log are left for the run to create, which is what lets
// a test judge by their presence how far a start got.
class AppFaults : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name keeps the folders apart, and a leftover from an interrupted earlier run
        // is removed before the copy, since copy_file fails on a target that already exists.
        dir = fs::temp_directory_path() / ("plinkora-appfaults-" + std::string(info->name()));
        fs::remove_all(dir);
        fs::create_directories(dir / "content");
        for (const auto& e : fs::directory_iterator(content::DefaultContentDir()))
            fs::copy_file(e.path(), dir / "content" / e.path().filename());
    }
    void TearDown() override {
        // The error_code overload reports a failed removal through ec instead of throwing out of
        // TearDown.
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
        // A missing file reads as empty text and stops here too. ASSERT_NE leaves Edit only, so
        // the calling test carries on with the table unedited and the failure recorded.
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        // The temporary stream is destroyed at the end of this statement, so the new text is
        // flushed and the file closed before app::Run reads it.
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
    // 3.4e38 lies just under the largest float, about 3.403e38, so the size is still a finite
    // number and it is the range rule that has to refuse it.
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
    // The log's path was set in the options, so its absence shows that the refusal came before the
    // log was opened.
    EXPECT_FALSE(fs::exists(dir / "events.jsonl"));
}

TEST_F(AppFaults, EditedContentPlays) {
    Edit("levels.json", "\"maxMoney\": 8500", "\"maxMoney\": 6100");
    app::Options o = Headless();
    o.events = (dir / "events.jsonl").string();
    EXPECT_EQ(app::Run(o), 0);
    std::stringstream all;
    all << std::ifstream(dir / "events.jsonl").rdbuf();
    // 6100 replaces a budget of 8500 in the copied table alone, so finding it in the log proves
    // that the run played from contentDir.
    EXPECT_NE(all.str().find("\"budget\":6100"), std::string::npos);
}

TEST_F(AppFaults, AnEventLogThatCannotBeWrittenFailsTheRun) {
    // On Linux this device can be opened but every write fails as if the disk were full, so the
    // error appears on writing, not on opening.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
    app::Options o = Headless();
    o.events = "/dev/full";
    ::testing::internal::CaptureStderr();
    const int code = app::Run(o);
    const std::string message = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 1);
    EXPECT_NE(message.find("cannot write the event log '/dev/full'"), std::string::npos) << message;
}

TEST_F(AppFaults, AWindowsRunRefusedWhileItsWindowOpensStopsWithTheReasonAndLeavesNoWindow) {
    struct Case {
        const char* what;
        const char* videoDriver;  // SDL's driver for the window
        bool brokenContent, brokenScript;
        int exitCode;
        const char* message;
        bool dataFolder;  // whether the data folder was made before the start stopped
    };
    // The second row fails on both sides at once and expects the content's message, which pins the
    // order: the preparation's reason wins over the missing display. The last two rows expect a
    // data folder because their content is accepted before the start stops.
    const Case cases[] = {
        {"content refused", "offscreen", true, false, app::kExitContentRefused, "every size must lie in", false},
        {"content refused, and no display", "no-such-driver", true, false, app::kExitContentRefused,
         "every size must lie in", false},
        {"a broken script", "offscreen", false, true, 2, "unknown action 'wave'", true},
        {"no display", "no-such-driver", false, false, 1, "no display found", true},
    };
    // The copied table is broken once for all rows; a row that needs good content is pointed at
    // the default folder below.
    Edit("catalogue.json", "\"size\": [0.12, 0.20, 0.12]", "\"size\": [0.12, 3.4e38, 0.12]");
    const std::string goodContent = content::DefaultContentDir();
    std::ofstream(dir / "broken.script") << "1.0 wave\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A row that gets past the content check leaves a data folder, which would spoil the next
        // row's check if it stayed.
        fs::remove_all(dir / "data");
        app::Options o = Headless();
        o.headless = false;
        o.events = (dir / "events.jsonl").string();
        if (!c.brokenContent) o.contentDir = goodContent;
        if (c.brokenScript) o.script = (dir / "broken.script").string();
        setenv("SDL_VIDEODRIVER", c.videoDriver, 1);
        ::testing::internal::CaptureStderr();
        const int code = app::Run(o);
        const std::string message = ::testing::internal::GetCapturedStderr();
        // Cleared before any check can leave the test, so that later tests in this process don't
        // inherit the driver.
        unsetenv("SDL_VIDEODRIVER");
        // An exit code of 1 with an OpenGL message, in a row expecting another code, means the
        // machine cannot give the window a GL context. The skip ends the whole test, remaining
        // rows included.
        if (code == 1 && c.exitCode != 1 && message.find("OpenGL") != std::string::npos)
            GTEST_SKIP() << "no GL window here: " << message;
        EXPECT_EQ(code, c.exitCode);
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        EXPECT_EQ(fs::exists(dir / "data"), c.dataFolder);
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the window was closed again";
    }
}

}  // namespace
