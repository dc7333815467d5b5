/*
 * Checks which subscribers an event calls, in what order, and what happens when the list changes
 * or an owner dies. Listeners append tagged text to a shared log, so comparing the whole log shows
 * both who ran and when. Unsubscribing during a raise takes effect with the next one, whereas a
 * destroyed owner is skipped at once.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Both handlers write through `log` without a check, so a test must set it before raising.
struct Listener : eng::Tracked {
    std::vector<std::string>* log = nullptr;
    std::string name;
    void OnValue(int v) { log->push_back(name + std::to_string(v)); }
    void OnOther(int v) { log->push_back(name + "other" + std::to_string(v)); }
};

TEST(Event, RaisesInSubscriptionOrderAndEmptyRaiseDoesNothing) {
    eng::Event<int> e;
    e.Raise(1);  // nothing subscribed: no effect, no crash
    std::vector<std::string> log;
    Listener a, b;
    a.log = b.log = &log;
    a.name = "a";
    b.name = "b";
    e.Subscribe(&b, &Listener::OnValue);
    e.Subscribe(&a, &Listener::OnValue);
    e.Raise(3);
    EXPECT_EQ(log, (std::vector<std::string>{"b3", "a3"}));
}

TEST(Event, UnsubscribeRemovesOnlyTheLastEqualEntry) {
    eng::Event<int> e;
    std::vector<std::string> log;
    Listener a, b;
    a.log = b.log = &log;
    a.name = "a";
    b.name = "b";
    e.Subscribe(&a, &Listener::OnValue);
    e.Subscribe(&b, &Listener::OnValue);
    e.Subscribe(&a, &Listener::OnValue);
    e.Subscribe(&a, &Listener::OnOther);
    e.Unsubscribe(&a, &Listener::OnValue);  // the third entry, not the first
    e.Unsubscribe(&b, &Listener::OnOther);  // no such entry: nothing happens
    e.Raise(1);
    // Removing the first entry instead would give b1, a1, aother1.
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "aother1"}));
}

TEST(Event, ChangesDuringARaiseAffectOnlyLaterRaises) {
    eng::Event<> e;
    std::vector<std::string> log;
    eng::SubscriptionId second{};
    e.Subscribe([&] {
        log.push_back("first");
        e.Unsubscribe(second);                           // still called in this raise
        e.Subscribe([&] { log.push_back("added"); });  // first called by the next raise
    });
    // The first handler captures `second` by reference, so the id assigned here is the one it sees
    // once Raise runs.
    second = e.Subscribe([&] { log.push_back("second"); });
    e.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    log.clear();
    // This raise subscribes another "added" as well, but only a third raise would call both.
    e.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "added"}));
}

TEST(Event, DestroyedOwnerIsNeverCalledEvenWhenItDiesMidRaise) {
    eng::Event<int> e;
    std::vector<std::string> log;
    auto victim = std::make_unique<Listener>();
    victim->log = &log;
    victim->name = "victim";
    e.Subscribe([&](int) { victim.reset(); });  // kills the next subscriber during the raise
    e.Subscribe(victim.get(), &Listener::OnValue);
    e.Raise(1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(e.Count(), 1u);

    Listener owner;
    int calls = 0;
    {
        auto scoped = std::make_unique<Listener>();
        // Ties the lambda to the owner's life: Raise(2) counts one call, then the block ends and
        // destroys the owner before Raise(3).
        e.Subscribe(*scoped, [&](int) { ++calls; });
        e.Raise(2);
    }
    e.Raise(3);
    EXPECT_EQ(calls, 1);
}

TEST(Event, CopyOfAnEventIsEmpty) {
    eng::Event<int> e;
    int calls = 0;
    e.Subscribe([&](int) { ++calls; });
    eng::Event<int> copy = e;
    copy.Raise(1);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(copy.Empty());
}

}  // namespace
