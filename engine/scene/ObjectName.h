#pragma once
// ObjectName: a scene object's name or tag, shared. Copies of a template repeat its names and tags
// thousands of times ("shelf", "price", "SodaCan(Clone)", "Item"), so each distinct text is kept
// once, with a count of the objects that bear it, and freed with the last of them. One thread only,
// like the scene.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace eng {

class ObjectName {
public:
    ObjectName() : ObjectName(std::string_view()) {}
    explicit ObjectName(std::string_view text);
    ObjectName(const ObjectName& other) : entry_(other.entry_) { ++entry_->refs; }
    ObjectName& operator=(const ObjectName& other) {
        ObjectName(other).Swap(*this);
        return *this;
    }
    ObjectName& operator=(std::string_view text) { return *this = ObjectName(text); }
    ~ObjectName() { Release(); }

    const std::string& str() const { return entry_->text; }
    friend bool operator==(const ObjectName& a, std::string_view b) { return a.entry_->text == b; }

private:
    struct Entry {
        std::string text;
        std::uint32_t refs = 0;
    };
    void Swap(ObjectName& other) noexcept { std::swap(entry_, other.entry_); }
    void Release();

    Entry* entry_;
};

}  // namespace eng
