/*
 * Carries a level from set-up to its result and extends the track while it is played. InitGame
 * comes first, since it fills the budget, the lives and standLast, the stand at which the next
 * section is attached. The hand's touches arrive in DropCallback and HitCallback: spent money
 * raises the progress that GenerationCheck reads to choose between more stands and the finish, and
 * lost lives end in FailGame. FinishGame raises and stores the level number, which the next
 * InitGame reads back.
 */
#include "game/run/GameManager.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ArmIK.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Scene.h"
#include "engine/tween/DelayedCall.h"
#include "engine/tween/Tween.h"
#include "game/contract/SceneNames.h"
#include "game/feedback/EffectManager.h"
#include "game/feedback/Vibro_Controller.h"
#include "game/hand/CurveSwitcher.h"
#include "game/hand/Player.h"
#include "game/progression/Color_Controller.h"
#include "game/progression/QuestManager.h"
#include "game/progression/SkinManager.h"
#include "game/run/Extensions.h"
#include "game/save/SavedState.h"
#include "game/services/Analytics.h"
#include "game/services/Monetization_System.h"
#include "game/track/DropItem.h"
#include "game/track/LevelManager.h"
#include "game/ui/UI_Controller.h"

namespace game {

// ---- lifecycle ----------------------------------------------------------------------------------

void GameManager::Awake() {
    eng::Time::SetTargetFrameRate(60);
    if (!instance) instance = this;
    standList.clear();
}

// Subscribes here rather than in Awake because instance pointers such as SkinManager's are set in
// Awake, in an order this controller does not control.
void GameManager::Start() {
    OnLevelUp.Subscribe(this, &GameManager::LevelUpCallback);
    if (Player* p = Player::instance) {
        p->OnItemHit.Subscribe(this, &GameManager::DropCallback);
        p->OnObstacleHit.Subscribe(this, &GameManager::HitCallback);
    }
    if (SkinManager* sm = SkinManager::instance) sm->OnSkinUpdate.Subscribe(this, &GameManager::SkinChangeCallback);
    if (EffectManager* fx = EffectManager::instance) fx->DoFadeMatObstacle();
    if (Monetization_System* ms = Monetization_System::instance)
        ms->OnReward.Subscribe(this, &GameManager::ContinueGame);
}

void GameManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// ---- run control --------------------------------------------------------------------------------

void GameManager::InitGame() {
    level = SavedState::Level();
    const Level& data = LevelManager::instance->Get_LevelData(level);
    continueUsed = false;
    int offset = 0;
    float speedStart = data.startSpeed;
    float speedMax = data.maxSpeed;
    float speedStep = data.speedStep;
    // Data with level -1 gets drawn speeds and a shifted budget, while prices and lives stay as
    // given. The upper bound of the integer draw is exclusive: a maxMoney of 10000 becomes 3000 to
    // 12999.
    if (data.level == -1) {
        eng::Random& rnd = eng::Random::Global();
        offset = rnd.Range(-7000, 3000);
        speedStart = rnd.Range(1.2f, 1.6f);
        speedMax = rnd.Range(2.1f, 2.5f);
        speedStep = rnd.Range(0.04f, 0.08f);
    }
    moneySpent = 0;
    moneyMax = data.maxMoney + offset;
    lifeMax = life = data.maxLife;
    oldRoomPos = firstRoomPos;
    // Raises OnSkinUpdate, so SkinChangeCallback dresses the hand before Init sets its speeds.
    SkinManager::instance->Load_currentSkin();
    Player::instance->Init(speedStart, speedMax, speedStep, true);
    Color_Controller::instance->Update_Colors();

    eng::GameObject& first = GenerateStandFirst(startPos);
    standLast = first.GetComponent<Stand>();
    standLast->GenerateItems(data.minPrice, data.maxPrice);
    standActive = standLast;
    standList.clear();
    standList.push_back(standLast);

    GenerateRoom();

    QuestManager* qm = QuestManager::instance;
    UI_Controller* ui = UI_Controller::instance;
    if (qm->GetLockedQuestCount() > 0) {
        if (qm->CheckQuestState()) {
            // The subscription comes off the quest that is active before CompleteActiveQuest and
            // goes onto the one active after it, so the bar follows a change of questActive and is
            // not left listening to the old quest.
            qm->questActive->OnUpdate.Unsubscribe(ui, &UI_Controller::QuestBarUpdate);
            qm->CompleteActiveQuest();
            qm->questActive->OnUpdate.Subscribe(ui, &UI_Controller::QuestBarUpdate);
            ui->SetNotifyCollect(true);
        }
        ui->InitQuest();
    }

    OnProgressUpdate.Raise(Get_LevelProgress());
    OnMoneySpend.Raise(moneySpent);
    // Carries the current level, so LevelUpCallback also runs at every set-up and not just after a
    // win.
    OnLevelUp.Raise(level);

    Monetization_System* ms = Monetization_System::instance;
    if (level > 1 && !ms->IsBannerLoaded()) ms->Show_Banner();
    OnRunPhase.Raise("setup");
}

void GameManager::StartGame() {
    ready = true;
    Player::instance->StartMove();
    Analytics::instance->LevelStart(level);
    // Swipes start to count one second after the hand moves. The flag stays true afterwards, so
    // later runs have no such delay.
    After(1.0f, [this] { inControl = true; });
    IncrementSession();
    OnRunPhase.Raise("start");
}

// The end of a run, 3 s after a fail or a finish: the quest-reward pop-up first when the active
// quest is fulfilled (and some quest is still locked), closing into `screen`; else `screen` at once.
void GameManager::ShowResultLater(void (UI_Controller::*screen)()) {
    const QuestManager* qm = QuestManager::instance;
    // Decided now and captured by value: quest progress that arrives during the 3 s, such as the
    // AddProgress that DropCallback delays, no longer changes which screen comes up.
    bool questComplete = qm->CheckQuestState();
    if (qm->GetLockedQuestCount() == 0) questComplete = false;
    After(3.0f, [questComplete, screen] {
        // The result stays on screen a while: the time to paint the next level's theme (won, the
        // next one) while little moves, rather than in the frame that sets the level up.
        if (Color_Controller::instance) Color_Controller::instance->PaintAhead();
        UI_Controller* ui = UI_Controller::instance;
        if (!ui) return;
        if (questComplete) {
            ui->ShowQuestReward();
            // Runs when the pop-up closes, long after this lambda has returned, so it copies the
            // member pointer and looks the screen controller up again.
            ui->RewardComplete = [screen] {
                if (UI_Controller::instance) (UI_Controller::instance->*screen)();
            };
        } else {
            (ui->*screen)();
        }
    });
}

void GameManager::FailGame() {
    // Cleared before anything else: from here HitCallback ignores further touches and FinishGame
    // cannot turn the failed attempt into a win.
    ready = false;
    Player::instance->StopMove(0.2f);
    Player::instance->Fail();
    LevelManager::instance->Simplify();
    Analytics::instance->LevelFail(level);
    ShowResultLater(&UI_Controller::GameToFail);
    OnRunPhase.Raise("fail");
}

void GameManager::FinishGame() {
    // A level is won once: the hand's camera can meet the finish again while the finish plays
    // (after a continue, the fail's camera turn resumes with it).
    if (!ready) return;
    ready = false;
    // From here on level is the next level. After a win on level 4, LevelUpCallback has already
    // unlocked the skin for level 5, and the Get_SkinByLevel call below asks for 5 as well.
    LevelUp(true);
    Player::instance->Finish();
    LevelManager::instance->SimplifyReset();
    Analytics::instance->LevelComplete(level);
    // The leaderboard keeps the levels won: the number of the level just finished.
    Monetization_System::instance->Report_Score(level - 1);
    UI_Controller::instance->FillProgress();
    Color_Controller::instance->Set_NextData();
    ShowResultLater(&UI_Controller::GameToFinish);
    // Holds when some skin's unlock level equals the new level, so the figure placed by
    // GenerateFinish is the skin just won. If no figure was placed, Find returns null and the step
    // is skipped.
    if (SkinManager::instance->Get_SkinByLevel(level) && transFinish) {
        if (eng::Transform* figure = transFinish->Find(names::finish::kFigure)) {
            static constexpr float blends[] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
            // The upper bound 6 is exclusive, so the index runs from 0 to 5 and fits the table.
            const float blend = blends[eng::Random::Global().Range(0, 6)];
            if (eng::Animator* anim = figure->gameObject().GetComponentInChildren<eng::Animator>()) {
                anim->SetFloat(names::anim::kBlend, blend);
                eng::Handle<eng::Animator> a = anim;
                After(0.3f, [a] {
                    if (a) a->Play(names::anim::kFinishState);
                });
            }
        }
    }
    OnRunPhase.Raise("finish");
}

void GameManager::ContinueGame() {
    ready = true;
    continueUsed = true;
    inControl = true;
    // One life whatever lifeMax is: the next obstacle takes it to 0 and fails the run again. The
    // money spent and the track are left as they were.
    life = 1;
    const Level& data = LevelManager::instance->Get_LevelData(level);
    Player::instance->Init(data.startSpeed, data.maxSpeed, data.speedStep, false);
    Player::instance->StartMove();
    UI_Controller::instance->Continue();
    OnRunPhase.Raise("continue");
}

void GameManager::CleanUP() {
    // With standLast null, GenerationCheck starts from startPos instead of the spawn point of a
    // stand that is being destroyed.
    standLast = nullptr;
    if (eng::Transform* c = container.get()) {
        // Walking upwards by index relies on Destroy leaving the child list unchanged during the
        // loop. If children left the list at once, every second one would be passed over.
        for (std::size_t i = 0; i < c->childCount(); ++i) scene().Destroy(c->GetChild(i).gameObject());
    }
}

void GameManager::LevelUp(bool updateListeners) {
    // The cap is applied before the addition, so the number can neither overflow nor pass
    // kMaxLevel: at kMaxLevel, min gives kMaxLevel - 1 and the sum is kMaxLevel again.
    level = std::min(level, SavedState::kMaxLevel - 1) + 1;
    SavedState::Store().SetInt(SavedState::kLevel, level);
    if (updateListeners) OnLevelUp.Raise(level);
}

void GameManager::LevelUpCallback(int _lvl) {
    SkinManager* sm = SkinManager::instance;
    if (sm->Is_AllSkinsUnlocked()) return;
    const std::shared_ptr<Skin> skin = sm->Get_SkinByLevel(_lvl);
    if (!skin) return;
    // False keeps OnSkinUpdate silent, so the hand does not change its look at this moment. The
    // skin is stored as current, and the next InitGame puts it on through Load_currentSkin.
    sm->Set_currentSkin(*skin, false);
    UI_Controller* ui = UI_Controller::instance;
    if (UISkin* cell = ui->GetUISkin(skin->ID)) cell->Set_Notify();
    ui->SetNotifySkins(true);
}

void GameManager::SkinChangeCallback(const Skin& _skin) {
    const eng::GameObject* prefab = _skin.goPrefab.get();
    // A skin without a model leaves the hand as it is.
    if (!prefab) return;
    eng::GameObject& copy = scene().Instantiate(*prefab);
    Player::instance->ReSkin(copy, _skin.t_Normal, _skin.t_Mad);
}

void GameManager::IncrementSession() {
    SavedState::Store().SetInt(SavedState::kSession, std::min(GetSessionCount(), SavedState::kMaxCount - 1) + 1);
}

int GameManager::GetSessionCount() const { return SavedState::Session(); }

// ---- money, lives, score, combo -----------------------------------------------------------------

float GameManager::Get_LevelProgress() const {
    // Both values are cast first, because an integer division would give 0 until the whole budget
    // is spent. With moneyMax 2000, spending 500 gives 0.25, and 2500 gives 1.25, clamped to 1.
    return eng::Clamp01(static_cast<float>(moneySpent) / static_cast<float>(moneyMax));
}

void GameManager::SpentMoney(int count) {
    moneySpent = moneySpent + count;
    OnMoneySpend.Raise(moneySpent);
    OnProgressUpdate.Raise(Get_LevelProgress());
}

void GameManager::DropCallback(DropItem* _item) {
    if (!_item) return;
    const std::string name = Extensions::StripClone(_item->gameObject().name());
    const QuestManager* qm = QuestManager::instance;
    const bool quest = qm->GetLockedQuestCount() > 0 && qm->IsItemUnderCollect(name);
    // The 0.8 s match the item's own path below, 0.3 s of falling and 0.5 s of flight, so the
    // quest advances as the item reaches the bar. The name is captured instead of the item, which
    // may be gone by then.
    if (quest)
        After(0.8f, [name] {
            if (QuestManager::instance) QuestManager::instance->AddProgress(name, 1);
        });
    eng::GameObject& go = _item->gameObject();
    if (go.childCount() == 2) go.child(1).SetActive(false);
    _item->Drop(1.0f);
    if (quest) {
        // In this method only a quest item adds to the money spent. The handle lets the delayed
        // step notice that the item has been destroyed in the meantime.
        eng::Handle<DropItem> item = _item;
        After(0.3f, [this, item] {
            DropItem* d = item.get();
            if (!d) return;
            d->Freeze();
            SpentMoney(d->price);
            // Without a screen controller the target is the item's own position, so it stays in
            // place and is hidden after 0.5 s.
            const eng::Vec3 bar = UI_Controller::instance ? UI_Controller::instance->GetQuestBarWorldPos(d->icon)
                                                          : d->transform().position();
            eng::Handle<eng::GameObject> flying = &d->gameObject();
            eng::tween::Move(d->transform(), bar, 0.5f).SetEase(eng::Ease::InQuad).OnComplete([flying] {
                if (flying) flying->SetActive(false);
            });
        });
    }
    Vibro_Controller::instance->Vibrate_Soft();
}

void GameManager::HitCallback(eng::Vec3 _hitPos) {
    // Once the run has ended (failed by a camera, lost, won) the hand may still brush an obstacle
    // while it stops: that costs nothing, and must not fail the same attempt a second time.
    if (!ready) return;
    life = life - 1;
    OnLifeUpdate.Raise(life + 1, lifeMax);
    if (life > 0) Player::instance->Damage(true);
    // FailGame goes first, so the hand gets StopMove and Fail before Damage(false), and ready is
    // already false if another touch follows.
    if (life == 0) {
        FailGame();
        Player::instance->Damage(false);
    }
    EffectManager::instance->DoBoom(_hitPos);
    Vibro_Controller::instance->Vibrate_Medium();
}

void GameManager::AddScore(int _s) {
    score = score + _s;
    if (score > scoreBest) {
        scoreBest = score;
        newBest = true;
    }
    OnScoreUpdate.Raise(score);
}

void GameManager::IncrementCombo() {
    // The stage stops at countMaxCombo and stands still in perfect mode; leaving that mode sets it
    // back to 0.
    if (!inPerfect) counterCombo = std::min(counterCombo + 1, countMaxCombo);
}

void GameManager::DisablePerfectMode() {
    counterCombo = 0;
    inPerfect = false;
}

// ---- track builder ------------------------------------------------------------------------------

int GameManager::Get_RandomWeightedIndex(const std::vector<float>& weights) {
    // Tests the entries in turn, each time drawing against the weight that is still left. With
    // weights 2, 1 and 1 the first draw, out of 4, takes index 0 when it is below 2. Otherwise
    // total drops to 2 and a new draw takes index 1 when below 1, else index 2 is left. The
    // chances are 1/2, 1/4 and 1/4.
    const std::size_t n = weights.size();
    if (n <= 1) return 0;
    float total = 0.0f;
    for (float w : weights) total += w;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const float r = eng::Random::Global().Range(0.0f, total);
        // The comparison must stay strict, or a draw of exactly 0 would pick an entry of weight 0.
        if (r < weights[i]) return static_cast<int>(i);
        total = total - weights[i];
    }
    return static_cast<int>(n - 1);
}

eng::GameObject& GameManager::Place(const eng::GameObject& prefab, const eng::Vec3& at) {
    // Without a container the copy gets no parent, and CleanUP, which destroys the container's
    // children, does not reach it.
    eng::GameObject* parent = container ? &container->gameObject() : nullptr;
    return scene().Instantiate(prefab, at, prefab.transform().rotation(), parent);
}

Stand& GameManager::PlaceStand(const eng::Handle<eng::GameObject>& prefab, const eng::Vec3& at) {
    eng::GameObject& go = Place(*prefab, at);
    // Each stand template must carry a Stand component on its root object.
    return *go.GetComponent<Stand>();
}

eng::GameObject& GameManager::GenerateStandFirst(const eng::Vec3& v) {
    return Place(*LevelManager::instance->GetStandFirst(), v);
}

eng::GameObject& GameManager::GenerateSwitcher(const eng::Vec3& _v, StandType _standType) {
    const eng::Handle<eng::GameObject>& prefab = _standType == StandType::curve     ? goPrefSwitcherCurve
                                                 : _standType == StandType::pyramid ? goPrefSwitcherPyramid
                                                                                    : goPrefSwitcherLinear;
    return Place(*prefab, _v);
}

// Adds one section at the end of the track: the finish once the money spent has reached moneyMax,
// otherwise a run of stands whose kind is drawn by weight.
void GameManager::GenerationCheck() {
    const Level& data = LevelManager::instance->Get_LevelData(level);
    eng::Vec3 v = startPos;
    if (standLast) v = standLast->GetSpawnPoint();
    if (Get_LevelProgress() >= 1.0f) {
        GenerateFinish(v);
        return;
    }
    float curveWeight = data.curvePathChance;
    // Set after a curved run and used up by the next draw, so two curved runs never follow each
    // other directly.
    if (skipCurve) {
        curveWeight = 0.0f;
        skipCurve = false;
    }
    // The position of a weight gives kind its meaning: 0 linear, 1 curve, 2 pyramid, 3 perfect.
    // With weights 5, 0, 3 and 2, half of the draws are linear, none curved, 3 in 10 pyramid and 2
    // in 10 perfect.
    const int kind =
        Get_RandomWeightedIndex({data.linearPathChance, curveWeight, data.pyramidChance, data.perfectChance});
    LevelManager& lm = *LevelManager::instance;
    // Perfect stands count as linear ones and differ only in their template, so no switcher is
    // placed between the two. Without a maxRun the section is a single stand.
    if (kind == 0 || kind == 3) {
        PlaceStands(v, StandType::linear, std::nullopt,
                    [&] { return kind == 0 ? lm.GetStandLinear(data) : lm.GetStandPerfect(data); });
    } else if (kind == 1) {
        skipCurve = true;
        PlaceStands(v, StandType::curve, data.curvePathMaxLenght, [&] {
            // Evaluated anew for each stand of the run. PlaceStands has moved standLast on by
            // then, so each template is chosen by the allowedID of its direct neighbour.
            const std::vector<std::string> allowed = standLast ? standLast->allowedID : std::vector<std::string>();
            return lm.GetStandCurve(data, allowed);
        });
    } else {
        PlaceStands(v, StandType::pyramid, data.pyramidMaxLenght, [&] { return lm.GetStandPyramid(data); });
    }
}

void GameManager::PlaceStands(eng::Vec3 v, StandType kind, std::optional<int> maxRun,
                              const std::function<eng::Handle<eng::GameObject>()>& nextTemplate) {
    const Level& data = LevelManager::instance->Get_LevelData(level);
    CurveSwitcher* switcher = nullptr;
    float z = v.z;
    // A switcher is needed only where the kind changes, and the first stand then moves along z to
    // make room for it. From z = 10, a curved stand goes to 11.4 and any other kind to 11.2.
    if (!standLast || standLast->standType != kind) {
        switcher = GenerateSwitcher(v, kind).GetComponent<CurveSwitcher>();
        z = z + distanceBetweenStands + (kind == StandType::curve ? 0.2f : 0.0f);
    }
    // The upper bound is exclusive: a maxRun of 4 gives 1, 2 or 3 stands.
    const int count = maxRun ? eng::Random::Global().Range(1, *maxRun) : 1;
    for (int k = 0; k < count; ++k) {
        Stand& s = PlaceStand(nextTemplate(), {v.x, v.y, z});
        // Only the run's last stand asks for the next section.
        if (k != count - 1)
            if (eng::Transform* te = s.transform().Find(names::stand::kTriggerEnd)) te->gameObject().SetActive(false);
        standLast = &s;
        if (kind == StandType::pyramid)
            s.UpdatePrices();
        else
            s.GenerateItems(data.minPrice, data.maxPrice);
        standList.push_back(standLast);
        // The switcher brings the hand to the height of the run's first shelf.
        if (k == 0 && switcher)
            switcher->SetNextStandHandY(kind == StandType::curve     ? s.GetCurvePoint(0.0f).y
                                        : kind == StandType::pyramid ? 0.8f
                                                                     : 0.84f);
        // The next stand starts at this one's spawn point, so the gap for the switcher is added
        // once per run.
        v = s.GetSpawnPoint();
        z = v.z;
    }
}

void GameManager::GenerateFinish(const eng::Vec3& v) {
    eng::GameObject& finish = Place(*goPrefFinish, v);
    transFinish = &finish.transform();
    eng::Handle<eng::Transform> root = &finish.transform();
    // Holds a handle because the section may be torn down within the half second.
    After(0.5f, [root] {
        if (!root) return;
        if (eng::Transform* lenta = root->Find(names::finish::kTape)) lenta->gameObject().SetActive(true);
    });
    SkinManager* sm = SkinManager::instance;
    if (sm->Is_AllSkinsUnlocked()) return;
    // A win here makes the level number level + 1, so the search starts there: it finds the skin
    // this win unlocks or, failing that, the nearest later one.
    const std::shared_ptr<Skin> skin = sm->Get_SkinByLevelRange(level + 1);
    if (!skin || !skin->goPrefab) return;
    eng::GameObject& figure = scene().Instantiate(*skin->goPrefab, &finish);
    // FinishGame finds the figure again by this name under transFinish, so the name and the parent
    // must both stay.
    figure.SetName(names::finish::kFigure);
    figure.transform().SetLocalEulerAngles({70.0f, 90.0f, 90.0f});
    if (eng::Transform* model = figure.transform().Find(names::rig::kSkinModel)) {
        model->SetLocalRotation(kFigureModelTurn);
        // The elbows' bend directions are in the root's space: they turn with the model.
        if (eng::ArmIK* ik = figure.GetComponent<eng::ArmIK>())
            for (eng::IKArm* arm : {&ik->rightArm, &ik->leftArm})
                arm->bendConstraint.direction = kFigureModelTurn * arm->bendConstraint.direction;
    }
    eng::Transform& t = finish.transform();
    // The figure stands where its place marker is, at the marker's scale (a statuette of the skin),
    // and its podium shows with it (a finish without a figure leaves it hidden).
    const auto placeAt = [&t, &figure](const char* marker) {
        if (eng::Transform* p = t.Find(marker)) {
            figure.transform().SetPosition(p->position());
            figure.transform().SetLocalScale(p->localScale());
        }
    };
    if (eng::Transform* podium = t.Find(names::finish::kPodium)) podium->gameObject().SetActive(true);
    // On level 4, a skin with unlock level 5 is won by this very finish and stands at kSkinPos2
    // without the banner. One with unlock level 8 stands at kSkinPos, and its banner reads LEVEL
    // 7, the level whose win brings the number to 8.
    if (skin->levelToUnlock == level + 1) {
        placeAt(names::finish::kSkinPos2);
        if (eng::Transform* b = t.Find(names::finish::kBanner)) b->gameObject().SetActive(false);
    } else {
        placeAt(names::finish::kSkinPos);
        eng::Transform* banner = t.Find(names::finish::kBanner);
        if (banner) banner->gameObject().SetActive(true);
        // The figure holds the banner with its left hand.
        if (eng::ArmIK* ik = figure.GetComponentInChildren<eng::ArmIK>()) {
            ik->leftArm.effector.target = t.Find(names::finish::kIKTarget);
            ik->leftArm.effector.positionWeight = 1.0f;
            ik->leftArm.effector.rotationWeight = 1.0f;
            ik->leftArm.bendConstraint.weight = 1.0f;
        }
        if (eng::Transform* txt = banner ? banner->Find(names::finish::kBannerText) : nullptr)
            if (auto* mesh = txt->gameObject().GetComponent<eng::TextMesh>())
                mesh->SetText("LEVEL\n" + std::to_string(skin->levelToUnlock - 1));
    }
}

void GameManager::GenerateRoom() {
    Place(*goPrefRoom, oldRoomPos);
    // Moved on after placing, so oldRoomPos is where the next room goes, not where the last one
    // stands. From firstRoomPos the rooms lie at z 5.98, 17.33, 28.68 and so on.
    oldRoomPos = oldRoomPos + eng::Vec3(0.0f, 0.0f, roomLength);
}

Stand* GameManager::GetNextStand(Stand* _stand) const {
    for (std::size_t i = 0; i < standList.size(); ++i)
        if (standList[i].get() == _stand) return i + 1 < standList.size() ? standList[i + 1].get() : _stand;
    return _stand;
}

// ---- catalogue and price bands ------------------------------------------------------------------

eng::GameObject* GameManager::GetItemFromDB(const std::string& _name) const {
    if (!itemsDataBase) return nullptr;
    // The names must match exactly, so a copy's name has to go through StripClone before it is
    // passed in.
    for (const auto& h : itemsDataBase->items)
        if (h && h->name() == _name) return h.get();
    return nullptr;
}

std::vector<eng::Handle<eng::GameObject>> GameManager::GetItemsFromDB(
    StandType _standType, int minPrice, int maxPrice, const std::vector<std::string>& excludeNames) const {
    switch (_standType) {
        case StandType::linear: return GetNormalItemsFromDB(minPrice, maxPrice, excludeNames);
        case StandType::curve:
            // The draw is made only once a quest is fulfilled.
            if (QuestManager::instance->GetUnlockedQuestCount() > 0 && eng::Random::Global().Value() <= 0.2f)
                return GetQuestItemsFromDB(minPrice, maxPrice, excludeNames);
            return GetNormalItemsFromDB(minPrice, maxPrice, excludeNames);
        default: return {};
    }
}

namespace {
bool Excluded(const std::vector<std::string>& excludeNames, const std::string& name) {
    return !excludeNames.empty() && std::find(excludeNames.begin(), excludeNames.end(), name) != excludeNames.end();
}
}  // namespace

std::vector<eng::Handle<eng::GameObject>> GameManager::GetNormalItemsFromDB(
    int minPrice, int maxPrice, const std::vector<std::string>& excludeNames) const {
    std::vector<eng::Handle<eng::GameObject>> out;
    if (!itemsDataBase) return out;
    for (const auto& h : itemsDataBase->itemsNormal) {
        const eng::GameObject* t = h.get();
        if (!t || Excluded(excludeNames, t->name())) continue;
        const DropItem* d = t->GetComponent<DropItem>();
        if (!d) continue;
        // Collectable items ignore the price range: with 100 to 300, a collectable priced 900 is
        // still a candidate.
        if ((minPrice <= d->price && d->price <= maxPrice) || d->collectable) out.push_back(h);
    }
    return out;
}

std::vector<eng::Handle<eng::GameObject>> GameManager::GetQuestItemsFromDB(
    int /*minPrice*/, int /*maxPrice*/, const std::vector<std::string>& excludeNames) const {
    std::vector<eng::Handle<eng::GameObject>> out;
    if (!itemsDataBase) return out;
    const QuestManager* qm = QuestManager::instance;
    // The price range plays no part for quest items; only the excluded names and the quest check
    // below narrow the list.
    for (const auto& h : itemsDataBase->itemsQuest) {
        const eng::GameObject* t = h.get();
        if (!t || Excluded(excludeNames, t->name())) continue;
        const DropItem* d = t->GetComponent<DropItem>();
        if (d && d->collectable && qm->IsItemUnderQuest(Extensions::StripClone(t->name()))) continue;
        out.push_back(h);
    }
    return out;
}

const PriceColorRange& GameManager::GetPriceColorRange(int _price) const {
    // Static because the result is a reference, which must stay valid after the call when there
    // are no bands.
    static const PriceColorRange none;
    // priceMax itself belongs to the next band: with bands 0 to 100 and 100 to 200, a price of 99
    // falls in the first and 100 in the second.
    for (const PriceColorRange& band : arrPriceColorRange)
        if (band.priceMin <= _price && _price <= band.priceMax - 1) return band;
    return arrPriceColorRange.empty() ? none : arrPriceColorRange.front();
}

// ---- timing -------------------------------------------------------------------------------------

void GameManager::After(float seconds, std::function<void()> action) {
    // Tying the call to this controller is what allows the actions to capture this. Other scene
    // objects they need are held by handle or looked up through instance when the action runs.
    eng::tween::DelayedCall(*this, seconds, std::move(action));
}

}  // namespace game
