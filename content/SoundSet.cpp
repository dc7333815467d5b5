/*
 * Synthesizes the game's clips from presets and ties game events to them. The clip list is laid
 * out by SoundIndex, and the generator and the event handlers both go through that index, so a
 * sound finds the clip made for it. AuthorAudio hands the finished set to the sound controller.
 * The two Bind functions then subscribe handlers in that controller's name, and these look the
 * controller up again whenever they play something.
 */
#include "content/SoundSet.h"

#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/feedback/Audio_Manager.h"
#include "game/feedback/SoundCue.h"
#include "game/hand/Player.h"
#include "game/run/GameManager.h"
#include "game/ui/UI_Controller.h"

namespace content {

namespace {

constexpr int kSteps = SoundSetInfo::kSteps;
// A major pentatonic climb: every step sounds good after any other.
constexpr float kKnockSteps[kSteps] = {0.0f, 2.0f, 4.0f, 7.0f, 9.0f};
// Semitone offsets by price band: the first band sounds 7 below the preset's pitch, the fourth at
// it and the fifth 3 above.
constexpr float kLandSteps[kSteps] = {-7.0f, -4.0f, -2.0f, 0.0f, 3.0f};

// Volumes of the bindings: the knocks under the prices, hits and alarms over both.
constexpr float kKnockVolume = 0.45f;
constexpr float kLandVolume = 0.55f;
constexpr float kHitVolume = 0.9f;
constexpr float kAlarmVolume = 0.85f;
constexpr float kPerfectVolume = 0.8f;
constexpr float kFinishVolume = 0.9f;
constexpr float kFailVolume = 0.8f;
constexpr float kClickVolume = 0.6f;

// The step number goes into the name, so knock step 2 becomes "knock2" and the clips of one preset
// can be told apart.
eng::AudioClipPtr Step(eng::SoundPreset preset, const char* name, int step, float semitones) {
    eng::SoundRecipe r = eng::Transposed(eng::PresetRecipe(preset), semitones);
    r.name = std::string(name) + std::to_string(step);
    return eng::Synthesize(r);
}

eng::AudioClipPtr Named(eng::SoundPreset preset, const char* name) {
    eng::SoundRecipe r = eng::PresetRecipe(preset);
    r.name = name;
    return eng::Synthesize(r);
}

SoundSet Generate() {
    SoundSet set;
    // Sized before filling because the clips are written by index. Count is 15, one past Fail.
    set.clips.resize(static_cast<std::size_t>(GameSound::Count));
    for (int i = 0; i < kSteps; ++i) {
        // Step 2 lands in slot 0 + 2 for Knock and 5 + 2 for Land. The enum's fixed starts leave
        // room for exactly five steps, so a larger kSteps needs Land and Hit moved as well or the
        // runs overwrite each other.
        set.clips[static_cast<std::size_t>(SoundIndex(GameSound::Knock, i))] = Step(eng::SoundPreset::Pop, "knock", i, kKnockSteps[i]);
        set.clips[static_cast<std::size_t>(SoundIndex(GameSound::Land, i))] = Step(eng::SoundPreset::Coin, "land", i, kLandSteps[i]);
    }
    set.clips[SoundIndex(GameSound::Hit)] = Named(eng::SoundPreset::Crash, "hit");
    set.clips[SoundIndex(GameSound::Alarm)] = Named(eng::SoundPreset::Alarm, "alarm");
    set.clips[SoundIndex(GameSound::Perfect)] = Named(eng::SoundPreset::Sparkle, "perfect");
    set.clips[SoundIndex(GameSound::Finish)] = Named(eng::SoundPreset::Fanfare, "finish");
    set.clips[SoundIndex(GameSound::Fail)] = Named(eng::SoundPreset::Fail, "fail");
    set.ui = Named(eng::SoundPreset::Click, "click");
    return set;
}

// What the bindings remember between two events.
struct BindingState {
    int lastSpent = 0;
    int knockStep = -1;
    // Negative means no knock yet, so the first one always starts at step 0.
    double lastKnock = -1.0;
};

void Play(GameSound s, float volume, int step = 0) {
    if (game::Audio_Manager* audio = game::Audio_Manager::instance) audio->Play(SoundIndex(s, step), volume);
}

// The band of a price among the run controller's price bands, as a step 0 .. kSteps - 1.
int PriceStep(const game::GameManager& gm, int price) {
    const auto& bands = gm.arrPriceColorRange;
    // A band includes its lowest price and excludes its highest. Bands past the fifth share the
    // top step, and a price in no band gets step 0.
    for (std::size_t i = 0; i < bands.size(); ++i)
        if (bands[i].priceMin <= price && price < bands[i].priceMax)
            return static_cast<int>(i < static_cast<std::size_t>(kSteps) ? i : kSteps - 1);
    return 0;
}

}  // namespace

const SoundSet& GameSoundSet() {
    static const SoundSet set = Generate();
    return set;
}

void AuthorAudio(game::Audio_Manager& audio, eng::AudioDevice* device) {
    const SoundSet& set = GameSoundSet();
    audio.clips = set.clips;
    audio.clip_ui = set.ui;
    // Without a device the controller keeps the channels it had, while the clips are set either
    // way.
    if (device) audio.a_sources = device->channels();
}

void AddPerfectSound(eng::GameObject& volume) {
    // A volume that already has a cue is left as it is, so a repeated call doesn't make the lever
    // sound twice.
    if (volume.GetComponent<game::SoundCue>()) return;
    auto& cue = volume.AddComponent<game::SoundCue>();
    cue.clip = SoundIndex(GameSound::Perfect);
    cue.volume = kPerfectVolume;
}

void BindRunSounds() {
    game::Audio_Manager* audio = game::Audio_Manager::instance;
    if (!audio) return;
    const eng::Tracked& owner = *audio;
    // Shared ownership keeps the state alive after this function returns, for as long as a handler
    // holds it.
    auto state = std::make_shared<BindingState>();

    if (game::Player* player = game::Player::instance) {
        player->OnItemHit.Subscribe(owner, [state](game::DropItem* item) {
            if (!item) return;
            const double now = eng::Time::time();
            // The window runs from the previous knock, not from the first of the run. Knocks at
            // 10.0, 10.3 and 10.6 s play steps 0, 1 and 2; one at 11.2 s is back at 0.
            const bool quick = state->lastKnock >= 0.0 && now - state->lastKnock <= static_cast<double>(SoundSetInfo::kComboWindow);
            state->knockStep = quick ? (state->knockStep + 1) % kSteps : 0;
            state->lastKnock = now;
            Play(GameSound::Knock, kKnockVolume, state->knockStep);
        });
        player->OnObstacleHit.Subscribe(owner, [](eng::Vec3) { Play(GameSound::Hit, kHitVolume); });
    }
    if (game::GameManager* gm = game::GameManager::instance) {
        gm->OnMoneySpend.Subscribe(owner, [state](int spent) {
            // The event carries the running total, so totals of 30 and then 75 mean prices of 30
            // and 45. The total is stored before the early return below; otherwise, after a reset
            // to 0, the next price would still be measured from the old total.
            const int price = spent - state->lastSpent;
            state->lastSpent = spent;
            if (price <= 0) return;  // a new level's set-up starts the count again
            if (const game::GameManager* g = game::GameManager::instance) Play(GameSound::Land, kLandVolume, PriceStep(*g, price));
        });
        gm->OnRunPhase.Subscribe(owner, [](const char* phase) {
            // Made a string so that the comparisons go by content; comparing the raw pointers
            // would not.
            const std::string p(phase);
            const game::GameManager* g = game::GameManager::instance;
            if (p == "finish") Play(GameSound::Finish, kFinishVolume);
            // Lives left at a fail: it was not the last obstacle, so a camera saw the hand.
            if (p == "fail" && g && g->life > 0) Play(GameSound::Alarm, kAlarmVolume);
        });
    }
}

void BindScreenSounds(eng::Scene& scene) {
    // Only the buttons in the scene at this moment are subscribed, so this has to run after the
    // screens are built.
    game::Audio_Manager* audio = game::Audio_Manager::instance;
    if (!audio) return;
    const eng::Tracked& owner = *audio;
    if (game::UI_Controller* ui = game::UI_Controller::instance)
        ui->OnScreenChange.Subscribe(owner, [](const std::string& screen) {
            if (screen == "fail" || screen == "secondChance") Play(GameSound::Fail, kFailVolume);
        });

    // Every button clicks, at one place, whatever screen it belongs to.
    for (std::size_t i = 0; i < scene.rootCount(); ++i)
        for (eng::Button* b : scene.root(i).GetComponentsInChildren<eng::Button>(true))
            b->OnPress.Subscribe(owner, [] {
                // The click lies outside the indexed clips and therefore goes through PlayUI, not
                // Play.
                if (game::Audio_Manager* a = game::Audio_Manager::instance) a->PlayUI(kClickVolume);
            });
}

}  // namespace content
