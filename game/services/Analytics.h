#pragma once
// Analytics: the level progression reports (Start, Complete, Fail) named "Level " + the number.
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace game {

class Analytics : public eng::Component {
public:
    static inline Analytics* instance = nullptr;

    enum class Status { Start, Complete, Fail };
    struct Progression {
        Status status;
        std::string name;
    };
    // Every event sent, in order.
    std::vector<Progression> sent;

    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }

    void LevelStart(int _level) { Send(Status::Start, _level); }
    void LevelComplete(int _level) { Send(Status::Complete, _level); }
    void LevelFail(int _level) { Send(Status::Fail, _level); }

private:
    void Send(Status s, int _level) { sent.push_back({s, "Level " + std::to_string(_level)}); }
};

}  // namespace game
