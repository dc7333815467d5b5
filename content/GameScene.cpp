/*
 * Assembles the scene in one pass: BuildGameScene copies the authored tables its options ask for,
 * turns them into templates and materials, and creates the controllers around them. The first five
 * controllers are made on inactive objects, filled, then activated in a fixed order.
 * MakeController does both steps at once for later ones, which may need the player, the ad service
 * or the dialogs made just before. AddScreenController reads the finished GameControllers, so it
 * must come after them. Loaded tables stay in caches shared by the process, while each GameScene
 * holds its own copy.
 */
#include "content/GameScene.h"

#include "content/EffectsSetup.h"
#include "content/GameUiBuilder.h"
#include "content/HandRigBuilder.h"
#include "content/HazardBuilders.h"
#include "content/SoundSet.h"
#include "content/UiIcons.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "game/contract/SceneCheck.h"
#include "game/contract/SceneNames.h"
#include "game/feedback/Audio_Manager.h"
#include "game/feedback/EffectManager.h"
#include "game/feedback/FovByAspect.h"
#include "game/feedback/Vibro_Controller.h"
#include "game/hand/Player.h"
#include "game/progression/Color_Controller.h"
#include "game/progression/QuestManager.h"
#include "game/progression/SkinManager.h"
#include "game/run/GameManager.h"
#include "game/services/Analytics.h"
#include "content/ServiceContent.h"
#include "engine/services/LocalAdService.h"
#include "engine/ui/UiDeviceDialogs.h"
#include "game/services/AdOverlay.h"
#include "game/services/LeaderboardScreen.h"
#include "game/services/Monetization_System.h"
#include "game/track/LevelManager.h"
#include "game/ui/ArrowKeys.h"
#include "game/ui/UI_Controller.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <string>

namespace content {

namespace {

// Makes a controller's object inactive with the controller on it, lets `author` fill its authored
// fields; Wake then runs its creation step with everything the scene gives it already in place.
template <class T, class Author>
T& MakeAsleep(eng::Scene& scene, const char* name, Author&& author) {
    eng::GameObject& go = scene.CreateObject(name);
    // Must come before AddComponent: on an active object the creation step would run at once,
    // before `author` has set a single field.
    go.SetActive(false);
    T& c = go.AddComponent<T>();
    author(c);
    return c;
}

// Activating the object is what starts the creation step, so every field that step reads must be
// set by now.
void Wake(eng::Component& c) { c.gameObject().SetActive(true); }

template <class T, class Author>
T& MakeController(eng::Scene& scene, const char* name, Author&& author) {
    // For a controller that needs nothing from those made after it. Controllers that refer to each
    // other use MakeAsleep and are woken together later.
    T& c = MakeAsleep<T>(scene, name, std::forward<Author>(author));
    Wake(c);
    return c;
}

template <class T>
T& MakeController(eng::Scene& scene, const char* name) {
    return MakeController<T>(scene, name, [](T&) {});
}

// The one skin of a scene without the authored progression: the classic hand when the scene has the
// hand rig, else an empty model.
std::shared_ptr<game::Skin> BasicSkin(eng::Scene& scene, bool hand) {
    auto skin = std::make_shared<game::Skin>();
    skin->ID = "SkinBasic";
    skin->levelToUnlock = 1;
    if (hand) {
        const SkinTemplate classic = BuildHandSkin(scene);
        // Only the template's root and its two textures are taken over; the local SkinTemplate
        // itself ends with this block.
        skin->goPrefab = classic.root;
        skin->t_Normal = classic.textureNormal;
        skin->t_Mad = classic.textureMad;
    } else {
        skin->goPrefab = &scene.CreateTemplate("HandBasic");
    }
    return skin;
}

// The house ads: a card for every skin and every colour theme of the game.
std::vector<game::AdOverlay::HouseAd> HouseAds(const ProgressionContent& p) {
    // The "Skin" prefix is cut from an ID only when something follows it: "SkinRobot" at level 5
    // gives "NEW HAND: ROBOT" and "Reach level 5 to wear it", while a bare "Skin" stays whole.
    std::vector<game::AdOverlay::HouseAd> ads;
    // Changes the letters a to z only and leaves every other byte as it is, so the result does not
    // depend on the locale.
    auto upper = [](std::string s) {
        for (char& c : s)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return s;
    };
    // Not the hands every player wears from the start: nothing to look forward to.
    for (const SkinDef& skin : p.skins)
        if (skin.levelToUnlock > 1)
            ads.push_back({"NEW HAND: " + upper(skin.ID.rfind("Skin", 0) == 0 && skin.ID.size() > 4 ? skin.ID.substr(4) : skin.ID),
                           "Reach level " + std::to_string(skin.levelToUnlock) + " to wear it", skin.sleeve, skin.tone,
                           icons::Glove()});
    // Themes have no unlock level to filter on here, so each one gets a card: "Mint" becomes "MINT
    // SHOP".
    for (const ThemeDef& theme : p.themes)
        ads.push_back({upper(theme.name) + " SHOP", "New colours after every level won", theme.wall.main,
                       theme.desk.main, icons::Shelves()});
    return ads;
}

}  // namespace

const TrackContent& LoadedTrackContent(const std::string& dir) {
    // Per folder: the game plays one, tests and tools may load others beside it. A folder whose
    // tables are refused is not kept, so asking again reports the same error again.
    static std::map<std::string, std::unique_ptr<const TrackContent>> loaded;
    auto& slot = loaded[dir];
    // The slot is assigned only after the load returns. If it throws, the slot stays a null
    // pointer, which this test takes as not loaded. A filled slot is never replaced, so the
    // returned reference stays valid.
    if (!slot) slot = std::make_unique<const TrackContent>(LoadTrackContent(dir));
    return *slot;
}

const ProgressionContent& LoadedProgressionContent(const std::string& dir) {
    static std::map<std::string, std::unique_ptr<const ProgressionContent>> loaded;
    auto& slot = loaded[dir];
    // The track tables of the same folder are loaded first, so an error in them is reported from
    // here too, even when the caller wanted only the progression.
    if (!slot) slot = std::make_unique<const ProgressionContent>(LoadProgressionContent(LoadedTrackContent(dir), dir));
    return *slot;
}

std::unique_ptr<GameScene> BuildGameScene(eng::Scene& scene, const GameSceneOptions& options) {
    auto game = std::make_unique<GameScene>();
    game->options = options;
    // A player supplied by the options replaces the rig, so from here on `hand` means that this
    // function builds the rig itself.
    const bool hand = options.hand && !options.player;
    const std::string& dir = options.services.contentDir;
    if (options.track) {
        // A copy, so that changes made to this scene's tables do not reach the cache that other
        // scenes load from.
        game->track = LoadedTrackContent(dir);
        game->trackAssets = BuildTrackAssets(scene, game->track);
    }
    const TrackAssets& ta = game->trackAssets;
    if (options.progression) {
        game->progression = LoadedProgressionContent(dir);
        game->progressionAssets = BuildProgressionAssets(scene, game->progression, ta);
    } else if (options.track) {
        // The colour controller is authored whenever there is a track, so it needs the themes even
        // when quests and skins are turned off.
        for (const ThemeDef& t : LoadedProgressionContent(dir).themes) game->progressionAssets.themes.push_back(MakeTheme(t));
    }
    const ProgressionAssets& pa = game->progressionAssets;
    // Done before any controller wakes, so the templates are complete before the run controller
    // can place copies of them.
    if (options.track && hand) AddTrackHazards(scene, ta);
    eng::GameObject* rigTemplate = hand ? &BuildHandRig(scene) : nullptr;

    // The toon light: from high up, ahead and across the track.
    eng::GameObject& light = scene.CreateObject("Light");
    light.transform().LookAt(eng::Vec3(-0.35f, -0.8f, 0.5f));
    light.AddComponent<eng::Light>();
    scene.System<eng::RenderSystem>().SetAmbient({0.16f, 0.15f, 0.2f, 1.0f});

    GameControllers& c = game->controllers;
    // Made before the run controller, whose authoring below takes this object's transform.
    c.container = &scene.CreateObject("Track");

    c.lm = &MakeAsleep<game::LevelManager>(scene, "LevelManager", [&](game::LevelManager& lm) {
        if (options.track) AuthorLevelTable(lm, game->track, ta);
    });
    c.gm = &MakeAsleep<game::GameManager>(scene, "GameManager", [&](game::GameManager& gm) {
        if (options.track)
            AuthorRunController(gm, game->track, ta, c.container->transform());
        else
            gm.container = &c.container->transform();
    });
    c.qm = &MakeAsleep<game::QuestManager>(scene, "QuestManager", [&](game::QuestManager& qm) {
        if (options.progression) AuthorQuestManager(qm, pa, ta);
    });
    c.sm = &MakeAsleep<game::SkinManager>(scene, "SkinManager", [&](game::SkinManager& sm) {
        if (options.progression)
            AuthorSkinManager(sm, pa);
        else
            sm.skins = {BasicSkin(scene, options.hand)};
    });
    c.cc = &MakeAsleep<game::Color_Controller>(scene, "Color_Controller", [&](game::Color_Controller& cc) {
        if (options.track) AuthorColorController(cc, pa, ta.materials);
    });
    // Only the container and the five controllers above are set in `c` at this point; the player,
    // the effects and all later pointers are still null.
    if (options.author) options.author(c);
    // The order of this list is the start-up order. All five exist and are filled before the first
    // one wakes, so a creation step can follow a pointer to a controller that is still asleep.
    for (eng::Component* asleep : std::initializer_list<eng::Component*>{c.lm, c.gm, c.qm, c.sm, c.cc}) Wake(*asleep);

    // The caller's own player wins over the rig, and a bare Player object is the last resort. This
    // has to precede the effects, which take the camera from the player.
    if (options.player)
        c.player = &options.player(scene);
    else if (rigTemplate)
        c.player = scene.Instantiate(*rigTemplate).GetComponent<game::Player>();
    else
        c.player = &scene.CreateObject("Player").AddComponent<game::Player>();
    c.fx = &MakeController<game::EffectManager>(scene, "EffectManager", [&](game::EffectManager& fx) {
        // The camera is passed on only for the rig built here. AuthorEffects accepts null and then
        // hangs the confetti on the effects object instead.
        AuthorEffects(fx, ta, hand ? c.player->camMain.get() : nullptr);
    });
    scene.System<eng::AudioSystem>().Attach(options.services.audio);
    c.audio = &MakeController<game::Audio_Manager>(
        scene, "Audio_Manager", [&](game::Audio_Manager& a) { AuthorAudio(a, options.services.audio); });
    c.vibro = &MakeController<game::Vibro_Controller>(
        scene, "Vibro_Controller", [&](game::Vibro_Controller& v) { v.device = options.services.vibration; });
    if (hand && options.track) {
        // The shelves fill the view on every screen: the cameras' field of view follows the aspect.
        for (eng::Camera* cam : {c.player->camMain.get(), c.player->camPost.get()})
            if (cam) {
                auto& fov = cam->gameObject().AddComponent<game::FovByAspect>();
                // The component goes onto a rig that already exists, so the component is switched
                // off instead of its object. Switching it on again then finds the table in place.
                fov.SetEnabled(false);
                fov.data = game->track.fovTable;
                fov.SetEnabled(true);
            }
    }
    BindRunSounds();
    eng::DeviceDialogs* dialogs = options.services.dialogs;
    // After this line `dialogs` is never null, and the ad service and Monetization_System share
    // the same one.
    if (!dialogs) dialogs = &scene.CreateObject("DeviceDialogs").AddComponent<eng::UiDeviceDialogs>();
    const game::ServiceSettings& serviceSettings = LoadedServiceSettings(dir);
    // Copied because the next step may overwrite the failure rates. `serviceSettings` is shared
    // through its loader, and Monetization_System is still given its values unchanged.
    eng::LocalAdSettings adSettings = serviceSettings.localAds;
    if (!options.services.adsFill)
        adSettings.banner.failureRate = adSettings.interstitial.failureRate = adSettings.rewardedVideo.failureRate = 1.0f;
    // Configured and given its dialogs and store before Monetization_System is made, since that
    // controller receives this pointer and wakes at once.
    c.ads = &scene.CreateObject("AdService").AddComponent<eng::LocalAdService>();
    c.ads->Configure(adSettings, options.services.adSeed);
    c.ads->SetDialogs(dialogs);
    c.ads->SetStore(options.services.serviceStore);
    c.ms = &MakeController<game::Monetization_System>(scene, "Monetization_System", [&](game::Monetization_System& ms) {
        ms.ads = c.ads;
        ms.leaderboard = options.services.leaderboard;
        ms.dialogs = dialogs;
        ms.links = options.services.links;
        ms.settings = serviceSettings;
    });
    c.analytics = &MakeController<game::Analytics>(
        scene, "Analytics", [&](game::Analytics& a) { a.service = options.services.analytics; });
    if (options.screenController) AddScreenController(scene, *game);

    game::SceneParts parts;
    parts.track = options.track;
    // Takes the narrowed `hand`, not options.hand, so a scene with the caller's own player is not
    // checked for the rig's parts.
    parts.hand = hand;
    parts.progression = options.progression;
    parts.screens = options.screens;
    parts.screenController = options.screenController;
    // Comes last because the check looks at what has been built. If it throws, the caller gets no
    // GameScene.
    game::CheckScene(parts);
    return game;
}

game::UI_Controller& AddScreenController(eng::Scene& scene, GameScene& game) {
    GameControllers& c = game.controllers;
    // `c.ui` is set only when MakeController returns, so it is still null while the screens are
    // built and during the controller's creation step.
    c.ui = &MakeController<game::UI_Controller>(scene, "UI_Controller", [&](game::UI_Controller& ui) {
        if (!game.options.screens) return;
        GameUiOptions ui_options;
        // Room is made for the most lives any level can give, the default level included: with 3
        // and 5 in the table and 4 by default, at least 5 images are built.
        for (const game::Level& l : c.lm->levels) ui_options.lifeImages = std::max(ui_options.lifeImages, l.maxLife);
        ui_options.lifeImages = std::max(ui_options.lifeImages, c.lm->levelDefault.maxLife);
        // The reward item shows before the main camera; a scene without the rig has a stand-in.
        if (c.player && c.player->camMain)
            ui_options.rewardPivotParent = &c.player->camMain->transform();
        else
            ui_options.rewardPivotParent = &scene.CreateObject(game::names::rig::kMainCamera).transform();
        // Skins and quests are read from the live controllers, not from the tables, so those a
        // test's `author` put there get their screens as well.
        for (const auto& skin : c.sm->skins) ui_options.skinIds.push_back(skin->ID);
        for (const auto& quest : c.qm->quests) {
            ui_options.questIds.push_back(quest->ID);
            // The quest with the most data entries sets the number of slots, so one panel can show
            // any of them.
            ui_options.questSlots = std::max(ui_options.questSlots, static_cast<int>(quest->GetDataAll().size()));
        }
        BuildGameUi(scene, ui, ui_options);
    });
    scene.CreateObject("ArrowKeys").AddComponent<game::ArrowKeys>();
    MakeController<game::AdOverlay>(scene, "AdOverlay", [&](game::AdOverlay& overlay) {
        overlay.service = c.ads;
        overlay.houseAds = HouseAds(game.progression);
    });
    MakeController<game::LeaderboardScreen>(scene, "LeaderboardScreen", [&](game::LeaderboardScreen& board) {
        board.leaderboard = game.options.services.leaderboard;
    });
    // Runs after the screens, the overlay and the board have been made, so that their buttons
    // already exist.
    BindScreenSounds(scene);
    return *c.ui;
}

}  // namespace content
