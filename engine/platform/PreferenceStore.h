#pragma once
// PreferenceStore: the game's saved state, a persistent map from text keys to 32-bit integers or texts.
//
// Contract (the same for every store):
// - One key, one value. A key holds either an integer or a text, whichever was written last: writing a
//   text under a key that held an integer replaces the integer, and the other way round.
// - Reading a key as the other type than it holds gives that type's missing value: GetInt gives 0 (or
//   the default passed), GetString gives the empty text. HasKey is true for a key of either type, and
//   for a key whose text is empty.
// - Missing keys are never an error: GetInt gives 0 or the default, GetString the empty text.
// - Keys and texts are kept byte for byte (case, quotes, spaces, any bytes); "Skins" and "skins" are
//   two keys. Keys are never deleted.
// - Every write is visible to the next read at once, whether or not it reached storage.
// - SetInt and SetString return true once the value is committed to the store's storage, false when it
//   could not be (the value is still kept and read back for the rest of the run; the store has logged
//   why). A failure is never reported as success. The game may ignore the result.
// - Main thread only. Reads never touch storage: every store keeps its values in memory, loaded once
//   when it opens; a write updates memory first, then commits.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <variant>

#include "engine/core/Event.h"

namespace eng {

static_assert(sizeof(int) == sizeof(std::int32_t), "preference integers are 32-bit ints");

// What one key holds: an integer or a text.
using PreferenceValue = std::variant<std::int32_t, std::string>;

class PreferenceStore {
public:
    PreferenceStore() = default;
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;
    virtual ~PreferenceStore() = default;

    bool HasKey(const std::string& key) const { return values_.find(key) != values_.end(); }

    // 0 when the key is missing or holds a text.
    int GetInt(const std::string& key) const { return GetInt(key, 0); }
    // defaultValue when the key is missing or holds a text.
    int GetInt(const std::string& key, int defaultValue) const;
    // The empty text when the key is missing or holds an integer.
    std::string GetString(const std::string& key) const;

    bool SetInt(const std::string& key, int value) { return Write(key, PreferenceValue(value)); }
    bool SetString(const std::string& key, const std::string& value) {
        return Write(key, PreferenceValue(value));
    }

    // Raised after every write, once the new value is readable: the key, the value written, and whether
    // it was committed (the same as the write's result). Listeners may read and write the store; a
    // listener's own write raises its own OnWrite, nested inside this one.
    Event<const std::string&, const PreferenceValue&, bool> OnWrite;
    // Raised each time writes have reached the store's storage, right after the commit (before
    // OnWrite). Whoever must copy the storage further (the browser build, to the page's persistent
    // storage) listens here. Never raised for a write that failed to commit.
    Event<> OnCommitted;

protected:
    // Makes one write durable in the store's storage; the value is already in memory. Returns whether
    // it was committed. Called once per write, never for values given to Load.
    virtual bool Commit(const std::string& key, const PreferenceValue& value) = 0;

    // Puts a value read from storage into memory, with no commit and no OnWrite.
    void Load(std::string key, PreferenceValue value) {
        values_.insert_or_assign(std::move(key), std::move(value));
    }
    // The value in memory, or null.
    const PreferenceValue* Find(const std::string& key) const;

private:
    bool Write(const std::string& key, PreferenceValue value);

    std::unordered_map<std::string, PreferenceValue> values_;
};

// The store for tests and tools: memory only, gone with the object. Every write commits.
class MemoryPreferenceStore final : public PreferenceStore {
protected:
    bool Commit(const std::string&, const PreferenceValue&) override { return true; }
};

}  // namespace eng
