#pragma once
// A booted game with the game's screens and a small level table: levels 1..4 authored, the default
// record past them, one straight stand kind, and skins unlocking at levels 1, 3 and 5.
#include "../GameFixture.h"

namespace gametest {

class RunFixture : public GameFixture {
protected:
    // The small world with the game's screens on the screen controller: the in-run display shows
    // what the run controller reports.
    static content::GameSceneOptions WithScreens() {
        content::GameSceneOptions o = SmallWorld();
        o.screens = true;
        return o;
    }

    std::vector<std::string> events;  // the run controller's events, in order

    void SetUp() override {
        GameFixture::SetUp();
        Boot([&] {
            db->itemsNormal = {&MakeItem("Jar", 30)};
            for (int n = 1; n <= 4; ++n) lm->levels.push_back(MakeLevel(n, 1000 * n, false, true));
            lm->levelDefault.startSpeed = 1.3f;
            lm->levelDefault.maxSpeed = 2.2f;
            lm->levelDefault.speedStep = 0.06f;
            StraightStands();
            AddSkins({{"Skin3", 3}, {"Skin5", 5}});
        }, WithScreens());
        AddScreens();
        gm->OnProgressUpdate.Subscribe([this](float p) { events.push_back("progress " + std::to_string(p)); });
        gm->OnMoneySpend.Subscribe([this](int m) { events.push_back("money " + std::to_string(m)); });
        gm->OnLevelUp.Subscribe([this](int l) { events.push_back("level " + std::to_string(l)); });
        gm->OnLifeUpdate.Subscribe(
            [this](int l, int m) { events.push_back("life " + std::to_string(l) + "/" + std::to_string(m)); });
    }
    void TearDown() override {
        gm = nullptr;
        GameFixture::TearDown();
    }
};

}  // namespace gametest
