// The game's sound bindings on the real track: which run moment plays which generated sound, heard
// through the headless device's reports, and silence once sound is switched off.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/SoundSet.h"
#include "engine/ui/Button.h"
#include "tests/support/TestGame.h"

namespace {

class SoundSetTest : public ::testing::Test, protected testsupport::TestGame {
protected:
    SoundSetTest() : TestGame(31) {}
    std::vector<std::string> heard;
    struct : eng::Tracked {} listener;

    void SetUp() override {
        content::GameSceneOptions o = TrackWorld();
        o.screens = true;
        o.screenController = false;  // added below, once the device is listened to
        Build(o);
        audioDevice->OnSoundStart.Subscribe(listener, [this](const eng::AudioChannel& c) { heard.push_back(c.clip()->name()); });
        AddScreens();
        scene->Frame();  // the first frame sets the stored level up under the menu
        gm->StartGame();
        heard.clear();
    }
};

TEST_F(SoundSetTest, RunMomentsPlayTheirSounds) {
    gm->SpentMoney(10);   // cheap band
    gm->SpentMoney(500);  // high band: a higher chime
    player->OnObstacleHit.Raise(eng::Vec3(0.0f));
    EXPECT_EQ(heard, (std::vector<std::string>{"land0", "land3", "hit"}));
    heard.clear();
    gm->FailGame();  // with lives left: a watching camera saw the hand
    EXPECT_EQ(heard, std::vector<std::string>{"alarm"});
    for (int i = 0; i < 60 * 4; ++i) scene->Frame();
    EXPECT_NE(std::find(heard.begin(), heard.end(), "fail"), heard.end()) << "the fail tune with its screen";
}

TEST_F(SoundSetTest, EveryButtonClicksAndTheStoredSettingSilencesAll) {
    std::size_t total = 0;
    for (std::size_t i = 0; i < scene->rootCount(); ++i) total += scene->root(i).GetComponentsInChildren<eng::Button>(true).size();
    ASSERT_GT(total, 5u);
    for (std::size_t i = 0; i < scene->rootCount(); ++i)
        for (eng::Button* b : scene->root(i).GetComponentsInChildren<eng::Button>(true)) {
            heard.clear();
            b->OnPress.Raise();
            if (audio->Is_Muted()) {
                // The sound switch: silent as it goes off, heard as it comes back on.
                EXPECT_TRUE(heard.empty()) << b->gameObject().name();
                b->OnPress.Raise();
            }
            EXPECT_NE(std::find(heard.begin(), heard.end(), "click"), heard.end()) << b->gameObject().name();
            audio->Stop_All();
        }
    audio->Mute(true);
    heard.clear();
    gm->SpentMoney(10);
    player->OnObstacleHit.Raise(eng::Vec3(0.0f));
    EXPECT_TRUE(heard.empty());
}

}  // namespace
