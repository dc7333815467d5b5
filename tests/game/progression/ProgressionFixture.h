#pragma once
// A booted game for the progression tests: levels 1..6 of straight stands only (each level's budget
// 1000), three quests in order (Q1 wants 2 Duck and 1 Cup, Q2 wants 1 Cup, Q3 wants 1 Duck; their
// rewards Crown, Robot, Vase), skins unlocking at levels 1, 3 and 6, and three colour themes over the
// eleven shared materials.
#include "../GameFixture.h"

namespace gametest {

class ProgressionFixture : public GameFixture {
protected:
    std::vector<std::shared_ptr<game::Quest>> quests;
    std::vector<std::shared_ptr<game::ColorData>> themes;
    std::vector<eng::MaterialPtr> mats;  // the eleven shared materials, in the controller's order
    GameObject* duck = nullptr;          // item templates
    GameObject* cup = nullptr;
    GameObject* jar = nullptr;

    void SetUp() override { GameFixture::SetUp(); }

    static std::shared_ptr<game::Quest> MakeQuest(const std::string& id, const std::string& reward,
                                                  std::vector<game::CollectItem> wants) {
        auto q = std::make_shared<game::Quest>();
        q->ID = id;
        q->rewardItemID = reward;
        q->collectItems = std::move(wants);
        return q;
    }

    // Boots the whole game; `extra` authors more before the controllers wake.
    template <class Extra>
    void BootGame(Extra&& extra, bool withScreens = true) {
        Boot([&] {
            duck = &MakeItem("Duck", 40, 0.5f, true, 2);
            cup = &MakeItem("Cup", 20, 0.5f, true, 2);
            jar = &MakeItem("Jar", 30, 0.5f, false, 2);
            GameObject& crown = MakeItem("Crown", 500, 0.5f, true);
            GameObject& robot = MakeItem("Robot", 400, 0.5f, true);
            GameObject& vase = MakeItem("Vase", 300, 0.5f, true);
            db->items = {duck, cup, jar, &crown, &robot, &vase};
            db->itemsNormal = {jar, duck, cup};
            db->itemsQuest = {duck, cup, &crown, &robot, &vase};
            for (int n = 1; n <= 6; ++n) {
                game::Level l = MakeLevel(n, 1000, true);
                l.minPrice = 0;
                l.maxPrice = 100;
                lm->levels.push_back(l);
            }
            StraightStands();
            quests = {MakeQuest("Q1", "Crown", {{"Duck", 2, nullptr}, {"Cup", 1, nullptr}}),
                      MakeQuest("Q2", "Robot", {{"Cup", 1, nullptr}}), MakeQuest("Q3", "Vase", {{"Duck", 1, nullptr}})};
            qm->quests = quests;
            sm->skins.front()->levelToUnlock = 1;
            AddSkins({{"Skin3", 3}, {"Skin6", 6}});
            extra();
        });
        for (const game::ThemedMaterial& t : game::kThemedMaterials) {
            mats.push_back(eng::Material::Toon(eng::Rgba::White(), t.name));
            cc->*t.material = mats.back();
        }
        for (int t = 0; t < 3; ++t) themes.push_back(MakeTheme(t));
        for (const auto& t : themes) cc->colors.push_back(t);
        if (withScreens) AddScreens();
    }
    void BootGame() {
        BootGame([] {});
    }

    // A theme whose every colour says which theme it is (r = 0.1 * (t + 1)) and which setting.
    static std::shared_ptr<game::ColorData> MakeTheme(int t) {
        auto d = std::make_shared<game::ColorData>();
        const float r = 0.1f * static_cast<float>(t + 1);
        int k = 0;
        auto toony = [&](game::ColorSettingsToony& s, bool textured) {
            const float g = 0.05f * static_cast<float>(++k);
            s.colorMain = eng::Rgba(r, g, 0.1f);
            s.colorHighlight = eng::Rgba(r, g, 0.9f);
            s.colorShadow = eng::Rgba(r, g, 0.3f);
            // Every setting has a texture, as authoring tools leave them; only two are applied.
            s.mainTexture = eng::Texture::Solid(eng::Rgba(r, g, textured ? 1.0f : 0.0f));
        };
        for (const game::ThemedMaterial& m : game::kThemedMaterials) {
            if (m.setting) toony((*d).*m.setting, m.textured);
            if (m.tiling) (*d).*m.tiling = eng::Vec2(2.0f + static_cast<float>(t), 8.0f);
            if (!m.setting) d->colorStandLine = eng::Rgba(r, 0.77f, 0.5f);
        }
        return d;
    }

    // A copy of an item template on the shelf of the first stand, as a fill would place it.
    game::DropItem& ShelfCopy(GameObject& item) {
        GameObject& copy = scene->Instantiate(item, container);
        return *copy.GetComponent<game::DropItem>();
    }

    int Progress(const std::string& quest, const std::string& item) const {
        return store.GetInt("gameplay.quest." + quest + ".progress." + item, 0);
    }

    // Tears down and sets up again, as "replay" or "next" does.
    void SetUpAgain() {
        gm->CleanUP();
        gm->InitGame();
        scene->Frame();
    }
};

}  // namespace gametest
