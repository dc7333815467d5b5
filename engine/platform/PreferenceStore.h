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
//   why) or, while writes are held, because it is not committed yet. A failure is never reported as
//   success. The game may ignore the result.
// - Held writes (the game's frames): while HoldWrites(true) is in force, a write is readable at once
//   but waits for CommitHeld(), which commits every write held since the last one in one transaction
//   (all or none) and only then raises OnWrite for each, in the order written, with the outcome. The
//   game commits once at the end of every frame, so the writes of one frame share one transaction.
// - Main thread only. Reads never touch storage: every store keeps its values in memory, loaded once
//   when it opens; a write updates memory first, then commits.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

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

    // Holding on: writes wait for CommitHeld(). Holding off commits what is held first.
    void HoldWrites(bool hold);
    bool holdingWrites() const { return hold_; }
    // Commits the held writes in one transaction, then raises OnCommitted once (when they were
    // committed) and OnWrite for each. True when nothing was held. Writes made by OnWrite listeners are held
    // for the next call.
    bool CommitHeld();
    std::size_t heldWrites() const { return held_.size(); }

    // Raised for every write once its outcome is known (at the write, or at CommitHeld while writes
    // are held), with the new value readable: the key, the value written, and whether it was
    // committed. Listeners may read and write the store; a listener's own write, when not held, raises
    // its own OnWrite, nested inside this one.
    Event<const std::string&, const PreferenceValue&, bool> OnWrite;
    // Raised once each time writes have reached the store's storage (one transaction: a write, or the
    // writes a CommitHeld commits together), right after the commit and before their OnWrite calls.
    // Whoever must copy the storage further (the browser build, to the page's persistent storage)
    // listens here. Never raised for a commit that failed.
    Event<> OnCommitted;

protected:
    // Makes the values now in memory of `keys` (each named once) durable in the store's storage, in one
    // transaction: all or none. Returns whether they were committed. Never called for values given to
    // Load.
    virtual bool Commit(const std::vector<std::string>& keys) = 0;

    // The held writes committed without raising anything: for a store closing while writes are held.
    void CommitHeldQuietly();

    // Puts a value read from storage into memory, with no commit and no OnWrite.
    void Load(std::string key, PreferenceValue value) {
        values_.insert_or_assign(std::move(key), std::move(value));
    }
    // The value in memory, or null.
    const PreferenceValue* Find(const std::string& key) const;

private:
    bool Write(const std::string& key, PreferenceValue value);
    std::vector<std::string> HeldKeys() const;

    std::unordered_map<std::string, PreferenceValue> values_;
    std::vector<std::pair<std::string, PreferenceValue>> held_;  // in the order written
    bool hold_ = false;
};

// The store for tests and tools: memory only, gone with the object. Every write commits.
class MemoryPreferenceStore final : public PreferenceStore {
protected:
    bool Commit(const std::vector<std::string>&) override { return true; }
};

}  // namespace eng
