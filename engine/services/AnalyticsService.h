#pragma once
// The analytics service: progression events with a status and a name ("Level 7").
// A real SDK can replace the local implementation behind this interface. Reports are fire and
// forget: the game never waits for, checks or retries one.
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace eng {

enum class ProgressionStatus { Start, Complete, Fail };

const char* ToString(ProgressionStatus status);

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void Initialize() = 0;
    virtual void ProgressionEvent(ProgressionStatus status, const std::string& name) = 0;

    // Raised after every progression event a service accepted (for the game's event log).
    Event<ProgressionStatus, const std::string&> OnProgression;
};

// Appends each progression event as one JSON line to a file:
//   {"time":12.5,"status":"Start","name":"Level 3"}
// where time is game seconds. A file that cannot be opened is reported once and events are
// dropped (analytics never stops the game).
class JsonLinesAnalyticsService final : public AnalyticsService {
public:
    explicit JsonLinesAnalyticsService(std::string path);
    void Initialize() override;
    void ProgressionEvent(ProgressionStatus status, const std::string& name) override;
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::ofstream out_;
    bool initialized_ = false;
    bool warned_ = false;
};

// Keeps the events in memory; for tests and headless runs without a data folder.
class MemoryAnalyticsService final : public AnalyticsService {
public:
    struct Record {
        ProgressionStatus status;
        std::string name;
    };
    void Initialize() override { ++initializeCount; }
    void ProgressionEvent(ProgressionStatus status, const std::string& name) override {
        records.push_back({status, name});
        OnProgression.Raise(status, name);
    }
    int initializeCount = 0;
    std::vector<Record> records;
};

}  // namespace eng
