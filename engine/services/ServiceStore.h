#pragma once
// ServiceStore: what the local services keep between runs (the leaderboard's scores with their
// time, the consent answer), beside the saved state but not in it: its own SQLite file,
// "services.db" in the data folder, so the preference store's file keeps only the game's keys.
//
// Contract:
// - Opening never fails: a file that cannot be opened or is not a services database runs the store
//   from memory for this run, with one warning. Every write is committed before it returns.
// - Texts reach SQL only as bound parameters.
// - Scores: BestScores(board, n) gives at most n entries of that board, the highest first; equal
//   scores keep the order they were reported in.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct ScoreEntry {
    std::string player;
    std::int64_t score = 0;
    std::int64_t unixTime = 0;  // seconds since 1970 (UTC) when it was reported
};

class ServiceStore {
public:
    virtual ~ServiceStore() = default;
    virtual void AddScore(const std::string& board, const ScoreEntry& entry) = 0;
    virtual std::vector<ScoreEntry> BestScores(const std::string& board, int count) const = 0;
    virtual std::optional<std::string> Value(const std::string& key) const = 0;
    virtual void SetValue(const std::string& key, const std::string& value) = 0;
};

class MemoryServiceStore final : public ServiceStore {
public:
    void AddScore(const std::string& board, const ScoreEntry& entry) override;
    std::vector<ScoreEntry> BestScores(const std::string& board, int count) const override;
    std::optional<std::string> Value(const std::string& key) const override;
    void SetValue(const std::string& key, const std::string& value) override { values_[key] = value; }

private:
    std::map<std::string, std::vector<ScoreEntry>> scores_;
    std::map<std::string, std::string> values_;
};

class SqliteServiceStore final : public ServiceStore {
public:
    static constexpr const char* kFileName = "services.db";

    static std::unique_ptr<SqliteServiceStore> Open(const std::filesystem::path& file);
    ~SqliteServiceStore() override;

    // False when the store runs from memory only.
    bool persistent() const { return db_ != nullptr; }

    void AddScore(const std::string& board, const ScoreEntry& entry) override;
    std::vector<ScoreEntry> BestScores(const std::string& board, int count) const override;
    std::optional<std::string> Value(const std::string& key) const override;
    void SetValue(const std::string& key, const std::string& value) override;

private:
    struct Db;
    explicit SqliteServiceStore(std::unique_ptr<Db> db);
    void Failed(const char* what);

    std::unique_ptr<Db> db_;      // null: memory only
    MemoryServiceStore memory_;   // what this run wrote when the file is unusable
};

}  // namespace eng
