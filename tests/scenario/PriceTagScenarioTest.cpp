// The price tags of every stand of the game: each plate stands clear of its stand's boards, posts and
// edges (so no view angle hides part of it inside them), its text lies on the plate, and the text
// shows whole over the plate for every camera looking down the track.
#include "ScenarioFixture.h"

#include <string>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "game/track/ItemContainer.h"
#include "game/track/LevelManager.h"

namespace {

using scenario::Scenario;

bool Overlap(const eng::Bounds& a, const eng::Bounds& b) {
    for (int i = 0; i < 3; ++i)
        if (a.max[i] < b.min[i] || b.max[i] < a.min[i]) return false;
    return true;
}

// What is wrong with the price tags of one stand template, one line each.
void CheckTags(const eng::GameObject& stand, std::vector<std::string>& faults) {
    for (const game::ItemContainer* row : stand.GetComponentsInChildren<game::ItemContainer>(true)) {
        const eng::Transform* tag = row->transPrice.get();
        if (!tag) continue;
        const std::string where = stand.name() + " row at z " + std::to_string(row->transform().localPosition().z);
        const eng::Transform* plateT = tag->Find("sprite");
        const eng::Transform* textT = tag->Find("text");
        const auto* plate = plateT ? plateT->gameObject().GetComponent<eng::SpriteRenderer>() : nullptr;
        auto* text = textT ? textT->gameObject().GetComponent<eng::TextMesh>() : nullptr;
        if (!plate || !text) {
            faults.push_back(where + ": no plate or text");
            continue;
        }
        text->SetText("8888");  // the widest price a tag shows
        const eng::Bounds p = plate->worldBounds();
        const eng::Bounds t = text->worldBounds();
        if (t.min.x < p.min.x || t.max.x > p.max.x || t.min.y < p.min.y || t.max.y > p.max.y)
            faults.push_back(where + ": the text runs off its plate");
        // The text's glyphs are transparent, drawn far to near by their own origins: beside a
        // transparent plate some of them sort behind it at an angle and vanish under it. An opaque
        // plate is drawn first, into the depth buffer, and the text in front of it (on the side
        // the cameras look from, down the track) shows whole over it.
        if (plate->sharedMaterial()->transparent())
            faults.push_back(where + ": the plate is transparent, sorted against its own text");
        if (textT->position().z > plateT->position().z - 0.001f)
            faults.push_back(where + ": the text is not in front of its plate");
        // The stand's own parts are its root's direct children.
        for (std::size_t i = 0; i < stand.transform().childCount(); ++i) {
            const eng::GameObject& part = stand.transform().GetChild(i).gameObject();
            if (const auto* r = part.GetComponent<eng::MeshRenderer>(); r && Overlap(r->worldBounds(), p))
                faults.push_back(where + ": the plate cuts into \"" + part.name() + "\"");
        }
    }
}

TEST_F(Scenario, PriceTagsStandClearOfTheirShelvesAndShowTheirTextOnTop) {
    std::vector<std::string> faults;
    int stands = 0;
    app::Options o;
    o.seconds = 0.1;
    Play(o, {}, "events.jsonl", [&] {
        const game::LevelManager* lm = game::LevelManager::instance;
        if (stands > 0 || !lm) return;
        std::vector<eng::Handle<eng::GameObject>> all{lm->prefStandFirst};
        for (const auto* list : {&lm->prefStandsLinear, &lm->prefStandsCurve, &lm->prefStandPyramid,
                                 &lm->prefStandsPerfect})
            all.insert(all.end(), list->begin(), list->end());
        for (const auto& s : all)
            if (s) {
                ++stands;
                CheckTags(*s, faults);
            }
    });
    ASSERT_GT(stands, 3);
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, first: " << (faults.empty() ? "" : faults.front());
}

}  // namespace
