#include "engine/scene/ObjectName.h"

#include <unordered_map>

namespace eng {

namespace {
// Keyed by views of the entries' own text. Made once and never freed, so names outliving every
// other static (an object destroyed at exit) still find it.
template <class Entry>
std::unordered_map<std::string_view, Entry*>& Pool() {
    static auto* pool = new std::unordered_map<std::string_view, Entry*>();
    return *pool;
}
}  // namespace

ObjectName::ObjectName(std::string_view text) {
    auto& pool = Pool<Entry>();
    if (auto it = pool.find(text); it != pool.end()) {
        entry_ = it->second;
    } else {
        entry_ = new Entry{std::string(text)};
        pool.emplace(entry_->text, entry_);
    }
    ++entry_->refs;
}

void ObjectName::Release() {
    if (!entry_ || --entry_->refs != 0) return;
    Pool<Entry>().erase(entry_->text);
    delete entry_;
}

}  // namespace eng
