/*
 * Keeps the values in a map in memory and decides when the derived store's Commit is asked to make
 * them durable. A write updates the map first, then either commits at once and raises the events
 * or joins a list that is later committed as a whole. Reads look only at the map.
 */
#include "engine/platform/PreferenceStore.h"

#include <algorithm>

namespace eng {

int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    const PreferenceValue* v = Find(key);
    const std::int32_t* i = v ? std::get_if<std::int32_t>(v) : nullptr;
    return i ? *i : defaultValue;
}

std::string PreferenceStore::GetString(const std::string& key) const {
    const PreferenceValue* v = Find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string();
}

const PreferenceValue* PreferenceStore::Find(const std::string& key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

bool PreferenceStore::Write(const std::string& key, PreferenceValue value) {
    // Listeners get their own copies: a listener that writes may rehash the map or replace this value.
    const std::string k = key;
    values_.insert_or_assign(k, value);
    if (hold_) {
        held_.emplace_back(k, std::move(value));
        return false;  // not committed yet: CommitHeld tells
    }
    const bool committed = Commit({k});
    if (committed) OnCommitted.Raise();
    OnWrite.Raise(k, value, committed);
    return committed;
}

void PreferenceStore::HoldWrites(bool hold) {
    if (!hold) CommitHeld();
    hold_ = hold;
}

std::vector<std::string> PreferenceStore::HeldKeys() const {
    std::vector<std::string> keys;
    keys.reserve(held_.size());
    // Writes to a, b, a give the keys a, b: Commit takes the values now in memory, so one mention
    // is enough.
    for (const auto& [k, v] : held_)
        if (std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);
    return keys;
}

bool PreferenceStore::CommitHeld() {
    if (held_.empty()) return true;
    const bool committed = Commit(HeldKeys());
    // Taken out first: listeners' writes are held for the next commit.
    const auto writes = std::move(held_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    held_.clear();
    if (committed) OnCommitted.Raise();
    // Overwritten values are reported too: a = 1 then a = 2 commits only 2 but raises OnWrite
    // twice, with 1 and then 2.
    for (const auto& [k, v] : writes) OnWrite.Raise(k, v, committed);
    return committed;
}

void PreferenceStore::CommitHeldQuietly() {
    if (held_.empty()) return;
    Commit(HeldKeys());
    held_.clear();
}

}  // namespace eng
