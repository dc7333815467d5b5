#pragma once
// Analytics: the level progression reports (Start, Complete, Fail) named "Level " + the number,
// passed to the analytics service. It keeps no state of its own beyond the list of what it sent.
//
// `service` is authored by the scene before the component wakes (the app owns the service and it
// outlives the scene); without one the reports are only kept in `sent`. Creation initialises the
// service; a report is never waited for, checked or retried.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/services/AnalyticsService.h"

namespace game {

class Analytics : public eng::Component {
public:
    static inline Analytics* instance = nullptr;

    using Status = eng::ProgressionStatus;
    struct Progression {
        Status status;
        std::string name;
    };

    eng::AnalyticsService* service = nullptr;  // authored, not owned
    std::vector<Progression> sent;            // every event sent, in order

    void Awake() override;
    void OnDestroy() override;

    void LevelStart(int _level) { Send(Status::Start, _level); }
    void LevelComplete(int _level) { Send(Status::Complete, _level); }
    void LevelFail(int _level) { Send(Status::Fail, _level); }

private:
    void Send(Status s, int _level);
};

}  // namespace game
