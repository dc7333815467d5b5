#pragma once
// GameManager: the run controller. Sets a level up from the saved level number, starts it, ends it
// as a fail or a finish, grants the one second chance per set-up, tears the track down and advances
// the level number. Holds the run's numbers (budget, money spent, lives, level), turns the hand's
// item and obstacle touches into them, builds the track section by section, and answers the
// catalogue and price-band lookups of the containers.
//
// Order of start-up: Awake sets the frame rate and `instance`; Start (the first frame) subscribes to
// the hand, the skin controller and the ad service, and must run before the screen controller's
// first InitGame, because the stored skin reaches the hand only through the skin event raised
// inside InitGame.
//
// Events (raised by this controller only; subscribers must not destroy the controller):
//   OnLevelUp(level)        InitGame (the current level), LevelUp(true) (the new level)
//   OnMoneySpend(spent)     InitGame (0), every SpentMoney, after moneySpent changed
//   OnProgressUpdate(p)     InitGame, every SpentMoney, after OnMoneySpend; p in [0, 1]
//   OnLifeUpdate(l, max)    every obstacle touch: the lives held BEFORE the loss, and lifeMax
//   OnScoreUpdate(score)    AddScore
//   OnMoneyReached          never raised
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "game/track/ItemsDB.h"
#include "game/track/PriceColorRange.h"
#include "game/track/Stand.h"

namespace game {

class DropItem;
class UI_Controller;
struct Skin;

using LevelUpDel = eng::Event<int>;
using ScoreDel = eng::Event<int>;
using ProgressDel = eng::Event<float>;
using LifeDel = eng::Event<int, int>;

class GameManager : public eng::Component {
public:
    static inline GameManager* instance = nullptr;

    // Authored.
    eng::Handle<eng::Transform> container;           // parent of every generated track object
    eng::Handle<eng::GameObject> goPrefFinish;
    eng::Handle<eng::GameObject> goPrefRoom;
    eng::Handle<eng::GameObject> goPrefSwitcherLinear;
    eng::Handle<eng::GameObject> goPrefSwitcherCurve;
    eng::Handle<eng::GameObject> goPrefSwitcherPyramid;
    std::shared_ptr<const ItemsDB> itemsDataBase;
    std::vector<PriceColorRange> arrPriceColorRange;

    bool ready = false;         // a run is in play: items that land count only while true
    bool continueUsed = false;  // the second chance of this set-up has been used
    bool inControl = false;     // swipes steer the hand only while true; never cleared
    float startSwipeY = 0.0f;   // steering input (pixels, upwards)
    float endSwipeY = 0.0f;
    bool inSwipe = false;
    int moneyMax = 0;
    int moneySpent = 0;
    int level = 0;
    static constexpr int newColorEveryLevel = 1;
    LevelUpDel OnLevelUp;
    ScoreDel OnMoneySpend;
    ScoreDel OnMoneyReached;
    ProgressDel OnProgressUpdate;
    int score = 0;
    int scoreBest = 0;
    bool newBest = false;
    ScoreDel OnScoreUpdate;
    // For the event log and tools (not part of the run's own flow): raised as the last step of
    // InitGame ("setup"), StartGame ("start"), FailGame ("fail"), FinishGame ("finish") and
    // ContinueGame ("continue").
    eng::Event<const char*> OnRunPhase;
    int life = 0;
    int lifeMax = 0;
    LifeDel OnLifeUpdate;
    bool inPerfect = false;
    static constexpr int countMaxCombo = 4;
    int counterCombo = 0;
    std::vector<eng::Handle<Stand>> standList;  // every stand of this level, in placing order
    eng::Handle<Stand> standLast;                // the next piece of track starts at its spawn point
    eng::Handle<Stand> standActive;              // the stand the hand is on
    static constexpr eng::Vec3 startPos{1.63f, 0.0f, 1.5f};
    static constexpr float distanceBetweenStands = 1.2f;
    bool skipCurve = false;     // the next draw gives the curved kind weight 0
    eng::Vec3 oldRoomPos{0.0f, 0.0f, 0.0f};
    // Where every level's first room section goes (oldRoomPos after each set-up).
    static constexpr eng::Vec3 firstRoomPos{0.0f, 0.0f, 5.98f};
    eng::Handle<eng::Transform> transFinish;

    // Length of one room section along z.
    static constexpr float roomLength = 11.35f;

    void Awake() override;
    void Start() override;
    // The steering input, every frame (game/run/Steering.cpp): a vertical swipe of at least
    // kSwipeThreshold pixels moves the hand one shelf height, once per press.
    void Update() override;
    static constexpr float kSwipeThreshold = 20.0f;
    void OnDestroy() override;

    // --- run control ---
    void InitGame();
    void StartGame();
    void FailGame();
    void FinishGame();
    void ContinueGame();
    void CleanUP();
    void LevelUp(bool updateListeners);
    void LevelUpCallback(int _lvl);
    void SkinChangeCallback(const Skin& _skin);
    bool IsReady() const { return ready; }
    int Get_Level() const { return level; }
    void IncrementSession();
    int GetSessionCount() const;

    // --- money, lives, score, combo ---
    int Get_MoneyMax() const { return moneyMax; }
    int Get_MoneySpent() const { return moneySpent; }
    // moneySpent / moneyMax as reals, clamped to [0, 1].
    float Get_LevelProgress() const;
    void SpentMoney(int count);
    void DropCallback(DropItem* _item);
    void HitCallback(eng::Vec3 _hitPos);
    void AddScore(int _s);
    void ResetScore() { score = 0; }
    int GetBest() const { return scoreBest; }
    void IncrementCombo();
    void ResetCombo() { counterCombo = 0; }
    void EnablePerfectMode() { inPerfect = true; }
    void DisablePerfectMode();
    bool InPerfect() const { return inPerfect; }
    int Get_ComboStage() const { return counterCombo; }

    // --- track builder ---
    void GenerationCheck();
    void GenerateRoom();
    eng::GameObject& GenerateStandFirst(const eng::Vec3& v);
    eng::GameObject& GenerateSwitcher(const eng::Vec3& _v, StandType _standType);
    // Places the finish section at v and, unless every skin is unlocked, the next skin's figure on
    // its podium (the section's child "podium", hidden until a figure stands on it): a copy of the
    // skin's template named "NewSkin", at its place marker's position and scale, at the local
    // Euler angles (70, 90, 90). Those angles stand up a figure model that stands along its own -z and faces its
    // own -y: upright, leaning 20 degrees towards the aisle, facing back down the track. A skin's
    // model is built in the hand rig's frame (y up, front and reach along +z), so the figure turns
    // the copy's child named names::rig::kSkinModel by kFigureModelTurn; a copy without that child is
    // left as it is.
    void GenerateFinish(const eng::Vec3& v);
    // Half a turn about (0, 1, -1): x to -x, y to -z, z to -y.
    static inline const eng::Quat kFigureModelTurn{0.0f, 0.0f, 0.70710678f, -0.70710678f};
    // Index i with probability weights[i] / sum; 0 with one entry or none. A weight of 0 is never
    // drawn before the last position.
    static int Get_RandomWeightedIndex(const std::vector<float>& weights);
    void SetActiveStand(Stand* _stand) { standActive = _stand; }
    Stand* GetActiveStand() const { return standActive.get(); }
    // The entry of standList after _stand, or _stand itself when it is the last (or not listed).
    Stand* GetNextStand(Stand* _stand) const;

    // --- catalogue and price bands ---
    eng::GameObject* GetItemFromDB(const std::string& _name) const;
    // The candidates of one container of a stand of that kind; empty for pyramid stands (which are
    // never filled from the catalogue).
    std::vector<eng::Handle<eng::GameObject>> GetItemsFromDB(StandType _standType, int minPrice, int maxPrice,
                                                             const std::vector<std::string>& excludeNames) const;
    std::vector<eng::Handle<eng::GameObject>> GetNormalItemsFromDB(int minPrice, int maxPrice,
                                                                   const std::vector<std::string>& excludeNames) const;
    std::vector<eng::Handle<eng::GameObject>> GetQuestItemsFromDB(int minPrice, int maxPrice,
                                                                  const std::vector<std::string>& excludeNames) const;
    // The first band with priceMin <= _price <= priceMax - 1, else the first band.
    const PriceColorRange& GetPriceColorRange(int _price) const;

private:
    void ShowResultLater(void (UI_Controller::*screen)());
    // Runs `action` once after `seconds` of game time, unless this controller is gone by then.
    void After(float seconds, std::function<void()> action);
    eng::GameObject& Place(const eng::GameObject& prefab, const eng::Vec3& at);
    Stand& PlaceStand(const eng::Handle<eng::GameObject>& prefab, const eng::Vec3& at);
    // A run of stands of one kind from v: a switcher first unless the track already is of that kind,
    // then one stand (no maxRun: nothing drawn) or a uniform [1, maxRun) of them end to end, each
    // from nextTemplate(), filled (pyramids: priced) and listed.
    void PlaceStands(eng::Vec3 v, StandType kind, std::optional<int> maxRun,
                     const std::function<eng::Handle<eng::GameObject>()>& nextTemplate);
};

}  // namespace game
