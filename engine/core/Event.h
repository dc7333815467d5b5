#pragma once
// Event<Args...>: an ordered multicast list of callbacks with a fixed argument list.
//
// Contract:
// - Subscribe appends; Unsubscribe removes the last equal entry (same object and member function,
//   or the same subscription id) and does nothing when there is none.
// - Raise calls every callback in subscription order over a snapshot taken when the raise begins:
//   a callback may subscribe or unsubscribe (on this event too) without disturbing the raise in
//   progress; an entry added during the raise is first called by the next raise. Raising an empty
//   event does nothing.
// - Lifetime: a subscription made with a Tracked owner (a scene object, a component, or anything
//   deriving from Tracked) is skipped and dropped once its owner is gone, so a destroyed object is
//   never called, even when it died during the raise that would call it. Subscriptions without an
//   owner (plain callables) must be removed by their subscriber.
// - Copying an event gives an empty event: subscriptions belong to the object they were made on,
//   never to its copies.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Tracked.h"

namespace eng {

// The id of a subscription made with a plain callable; pass it to Unsubscribe.
enum class SubscriptionId : std::uint64_t { None = 0 };

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    // Subscribes a member function of an object. Equality for Unsubscribe is (object, function).
    template <class T, class M>
    void Subscribe(T* object, void (M::*method)(Args...)) {
        static_assert(std::is_base_of_v<M, T>, "the method must belong to the object's class");
        Entry e;
        e.key = MakeKey(object, method);
        if constexpr (std::is_base_of_v<Tracked, T>) e.owner = object->anchor();
        e.callback = [object, method](Args... args) { (object->*method)(std::forward<Args>(args)...); };
        Append(std::move(e));
    }

    template <class T, class M>
    void Unsubscribe(T* object, void (M::*method)(Args...)) {
        RemoveLast(MakeKey(object, method));
    }

    // Subscribes a callable that lives as long as `owner`.
    SubscriptionId Subscribe(const Tracked& owner, Callback callback) {
        Entry e;
        e.key.id = ++nextId_;
        e.owner = owner.anchor();
        e.callback = std::move(callback);
        Append(std::move(e));
        return static_cast<SubscriptionId>(nextId_);
    }

    // Subscribes a callable with no owner; the subscriber must unsubscribe it before it goes away.
    SubscriptionId Subscribe(Callback callback) {
        Entry e;
        e.key.id = ++nextId_;
        e.callback = std::move(callback);
        Append(std::move(e));
        return static_cast<SubscriptionId>(nextId_);
    }

    void Unsubscribe(SubscriptionId id) {
        Key k;
        k.id = static_cast<std::uint64_t>(id);
        RemoveLast(k);
    }

    void Raise(Args... args) const {
        if (!entries_ || entries_->empty()) return;
        const std::shared_ptr<const List> snapshot = entries_;
        bool sawDead = false;
        for (const auto& e : *snapshot) {
            if (e.owner && e.owner->target == nullptr) {
                sawDead = true;
                continue;
            }
            e.callback(args...);
        }
        if (sawDead) const_cast<Event*>(this)->PruneDead();
    }

    // Live subscriptions (entries whose owner is gone are not counted).
    std::size_t Count() const {
        std::size_t n = 0;
        if (entries_)
            for (const auto& e : *entries_)
                if (!e.owner || e.owner->target) ++n;
        return n;
    }
    bool Empty() const { return Count() == 0; }
    void Clear() { entries_.reset(); }

private:
    struct Key {
        const void* object = nullptr;
        std::array<unsigned char, 2 * sizeof(void*)> method{};
        std::uint64_t id = 0;
        bool operator==(const Key&) const = default;
    };
    struct Entry {
        Key key;
        AnchorRef owner;  // null: no owner
        Callback callback;
    };
    using List = std::vector<Entry>;

    template <class T, class M>
    static Key MakeKey(T* object, void (M::*method)(Args...)) {
        static_assert(sizeof(method) <= sizeof(Key::method), "unexpected member-function pointer size");
        Key k;
        k.object = static_cast<const void*>(object);
        std::memcpy(k.method.data(), &method, sizeof(method));
        return k;
    }

    // Copy-on-write: a raise in progress keeps its own snapshot of the list.
    void Append(Entry e) {
        auto list = entries_ ? std::make_shared<List>(*entries_) : std::make_shared<List>();
        list->push_back(std::move(e));
        entries_ = std::move(list);
    }
    void RemoveLast(const Key& k) {
        if (!entries_) return;
        for (auto i = entries_->size(); i-- > 0;) {
            if ((*entries_)[i].key == k) {
                auto list = std::make_shared<List>(*entries_);
                list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
                entries_ = std::move(list);
                return;
            }
        }
    }
    void PruneDead() {
        if (!entries_) return;
        auto list = std::make_shared<List>();
        for (const auto& e : *entries_)
            if (!e.owner || e.owner->target) list->push_back(e);
        entries_ = std::move(list);
    }

    std::shared_ptr<const List> entries_;
    std::uint64_t nextId_ = 0;
};

}  // namespace eng
