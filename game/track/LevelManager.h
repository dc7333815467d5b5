#pragma once
// LevelManager: the level table and the easing counter, and the choosers of the next stand template.
//
// Creation writes the first-launch keys (only when "gameplay.level" is missing) and loads the easing
// counter. Every level number without a record of its own plays the default record.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "game/track/Level.h"

namespace game {

class LevelManager : public eng::Component {
public:
    static inline LevelManager* instance = nullptr;

    // Authored.
    Level levelDefault;                    // its level is expected to be -1
    std::vector<Level> levels;             // the first record with a number wins
    eng::Handle<eng::GameObject> prefStandFirst;
    std::vector<eng::Handle<eng::GameObject>> prefStandsLinear;
    std::vector<eng::Handle<eng::GameObject>> prefStandsCurve;
    std::vector<eng::Handle<eng::GameObject>> prefStandPyramid;
    std::vector<eng::Handle<eng::GameObject>> prefStandsPerfect;

    int levelSimplify = 0;    // the easing counter, loaded from the store at creation
    int countToSimplify = 0;  // failures counted towards the next rise of the counter

    void Awake() override;
    void OnDestroy() override;

    // The record of a level number: the first of `levels` with that number, else levelDefault.
    const Level& Get_LevelData(int _level) const;

    // Weighted draws among the templates whose stand difficulty lies in the record's window (both ends
    // included); an empty handle when none fits.
    eng::Handle<eng::GameObject> GetStandLinear(const Level& _level) const;
    eng::Handle<eng::GameObject> GetStandPyramid(const Level& _level) const;
    // As GetStandLinear over the curved templates, keeping only IDs in _allowedID unless it is empty.
    eng::Handle<eng::GameObject> GetStandCurve(const Level& _level, const std::vector<std::string>& _allowedID) const;
    // A uniform entry of prefStandsPerfect; the record is not used. Empty handle when there is none.
    eng::Handle<eng::GameObject> GetStandPerfect(const Level& _level) const;
    eng::Handle<eng::GameObject> GetStandFirst() const { return prefStandFirst; }

    // A level was failed: the easing counter rises by one and is stored.
    void Simplify();
    // A level was finished: the easing counter returns to 0 and is stored.
    void SimplifyReset();
    int Get_SimplifyLevel() const { return levelSimplify; }

private:
    eng::Handle<eng::GameObject> Choose(const std::vector<eng::Handle<eng::GameObject>>& templates, const Level& _level,
                                        const std::vector<std::string>* allowed) const;
};

}  // namespace game
