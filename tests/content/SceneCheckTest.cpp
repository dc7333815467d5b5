// The start-up check of the game's scene: the scene the game builds has everything its controllers
// rely on, and a missing template child or authored reference, or a panel wired to the wrong object,
// stops it with the object and the name.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "content/GameScene.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/platform/InputSystem.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/scene/Scene.h"
#include "game/contract/SceneCheck.h"
#include "game/contract/SceneNames.h"
#include "game/run/GameManager.h"
#include "game/save/SavedState.h"
#include "game/track/LevelManager.h"
#include "game/ui/UI_Controller.h"

namespace contenttest {
namespace {

// Builds the complete game scene, damages one thing in it and expects the check to stop with a
// message naming the object and what it lacks. BuildGame replaces the scene, the case's remove
// step reaches into it through the controllers' global instances, and CheckScene then examines the
// result. The undamaged scene is tested first, which shows that the errors in the other test come
// from the damage. The saved-state store stays bound for the whole test, across all rebuilds.
class SceneCheckTest : public ::testing::Test {
protected:
    eng::MemoryPreferenceStore store;
    std::unique_ptr<eng::Scene> scene;
    std::unique_ptr<content::GameScene> game;

    void SetUp() override { game::SavedState::Bind(&store); }
    void TearDown() override {
        // The scene goes while the store is still bound, so objects that touch saved state during
        // their destruction still find it.
        scene.reset();
        game::SavedState::Bind(nullptr);
    }
    void BuildGame() {
        // Drops the previous scene before the next one is constructed. The assignment below would
        // destroy the old one only after the new one exists, and the controllers are reached
        // through global instances.
        scene.reset();
        // The clock is global too and would otherwise carry on from the previous case.
        eng::Time::Reset();
        scene = std::make_unique<eng::Scene>();
        scene->System<eng::InputSystem>();
        game = content::BuildGameScene(*scene);
    }
    // Removes the direct child `name` of an object at once, as if it had never been authored.
    void RemoveChild(const eng::GameObject& parent, const char* name) {
        eng::Transform* child = parent.transform().Find(name);
        ASSERT_NE(child, nullptr) << name;
        // The check runs straight after the damage with no frame in between, so a removal put off
        // to the end of a frame would leave the child to be found.
        scene->DestroyImmediate(child->gameObject());
    }
};

TEST_F(SceneCheckTest, TheGamesSceneHasEverythingItsControllersRelyOn) {
    ASSERT_NO_THROW(BuildGame());
    EXPECT_NO_THROW(game::CheckScene({}));
}

TEST_F(SceneCheckTest, AMissingChildOrReferenceIsNamedWithItsObject) {
    // The message is matched as a fragment, so cases where the object's own name may vary, such as
    // a stand, give only the part after it.
    struct Case {
        const char* what;
        // Runs after the scene is built. The instances must be looked up inside the function,
        // because a pointer taken while the table is filled would belong to no scene or to an
        // earlier one.
        std::function<void()> remove;
        std::string message;
    };
    const Case cases[] = {
        {"the finish's second figure place",
         [&] { RemoveChild(*game::GameManager::instance->goPrefFinish, game::names::finish::kSkinPos2); },
         "scene check: \"Finish\" has no child \"skinPos2\""},
        {"the banner's caption",
         [&] {
             // Goes down two levels: the banner is a child of the finish and the caption a child
             // of the banner. The error therefore names "banner2", the direct parent, and not
             // "Finish".
             const eng::GameObject& finish = *game::GameManager::instance->goPrefFinish;
             RemoveChild(finish.transform().Find(game::names::finish::kBanner)->gameObject(),
                         game::names::finish::kBannerText);
         },
         "scene check: \"banner2\" has no child \"txtLevel\""},
        {"a stand's end trigger",
         [&] {
             RemoveChild(*game::LevelManager::instance->prefStandsLinear.front(),
                         game::names::stand::kTriggerEnd);
         },
         "has no child \"TriggerEnd\""},
        {"an authored button", [] { game::UI_Controller::instance->btnNext = nullptr; },
         "scene check: \"UI_Controller\" has no \"btnNext\""},
        {"the settings drawer", [] { game::UI_Controller::instance->cgSettings = nullptr; },
         "scene check: \"UI_Controller\" has no \"cgSettings\""},
        {"the socials drawer's back", [] { game::UI_Controller::instance->rectSocialsBack = nullptr; },
         "scene check: \"UI_Controller\" has no \"rectSocialsBack\""},
        {"a social button", [] { game::UI_Controller::instance->btnINST = nullptr; },
         "scene check: \"UI_Controller\" has no \"btnINST\""},
        {"the skins dot", [] { game::UI_Controller::instance->goNotifySkin = nullptr; },
         "scene check: \"UI_Controller\" has no \"goNotifySkin\""},
        {"the touch arrows", [] { game::UI_Controller::instance->cgArrows = nullptr; },
         "scene check: \"UI_Controller\" has no \"cgArrows\""},
        {"the down arrow",
         [&] { RemoveChild(game::UI_Controller::instance->cgArrows->gameObject(), game::names::ui::kArrowDown); },
         "scene check: \"arrows\" has no child \"btnDown\""},
        {"a skins cell short",
         [] { game::UI_Controller::instance->uiSkins.pop_back(); },
         "scene check: \"UI_Controller\" has no \"uiSkins\""},
        {"the quest bar's slots", [] { game::UI_Controller::instance->rectQuestBarItems.clear(); },
         "scene check: \"UI_Controller\" has no \"rectQuestBarItems\""},
        {"a quest bar slot whose third child holds no text",
         [] { game::UI_Controller::instance->txtQuestBarItemCount.back() = nullptr; },
         "scene check: \"UI_Controller\" has no \"rectQuestBarItems (a slot's count text)\""},
        {"a quest pop-up slot's check",
         [&] {
             RemoveChild(game::UI_Controller::instance->rectQuestPopupItems.front()->gameObject(),
                         game::names::ui::kSlotCheck);
         },
         "has no child \"check\""},
        {"the reward's aura", [] { game::UI_Controller::instance->psAura = nullptr; },
         "scene check: \"UI_Controller\" has no \"psAura\""},
        {"the reward's idle clip",
         [] {
             // Points the field at a second player on the same object that has been given no
             // clips. The object's name is unchanged, so the error still says "animReward" while
             // the idle clip cannot be found through the field.
             eng::ClipPlayer& anim = *game::UI_Controller::instance->animReward;
             anim.AddClip(std::make_shared<eng::AnimationClip>("Other", 1.0f, false));
             game::UI_Controller::instance->animReward = &anim.gameObject().AddComponent<eng::ClipPlayer>();
         },
         "scene check: \"animReward\" has no clip \"QuestRewardAnim\""},
        {"the reward drawn under the pop-up",
         [] {
             // The camera stays where it is and only its flag is turned off, so this shows that
             // having a camera on the parent is not enough.
             eng::Transform& pivot = *game::UI_Controller::instance->pivot3D;
             pivot.parent()->gameObject().GetComponent<eng::Camera>()->SetDrawsOverInterface(false);
         },
         "scene check: \"pivot3D\" has no camera drawing over the interface as its parent"},
    };
    for (const Case& c : cases) {
        // Every case damages the live scene, so each needs a new one. Building stands outside the
        // try block, so an error raised while building is not taken for the expected one.
        BuildGame();
        c.remove();
        try {
            game::CheckScene({});
            // Reached only if the check accepted the damaged scene. The failure is not fatal, so
            // the remaining cases still run.
            ADD_FAILURE() << c.what << ": not caught";
        } catch (const game::SceneError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

}  // namespace
}  // namespace contenttest
