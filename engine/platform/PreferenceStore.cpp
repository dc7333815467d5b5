#include "engine/platform/PreferenceStore.h"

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
    const bool committed = Commit(k, value);
    if (committed) OnCommitted.Raise();
    OnWrite.Raise(k, value, committed);
    return committed;
}

}  // namespace eng
