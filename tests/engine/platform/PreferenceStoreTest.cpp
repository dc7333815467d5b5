// The preference store contract, run against every store. Stores that keep their values in a file
// are also checked after closing and reopening it, so each rule is shown to survive the round trip.
#include "engine/platform/PreferenceStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/platform/SqlitePreferenceStore.h"
#include "tests/engine/platform/PreferenceTestSupport.h"

namespace {

using eng::PreferenceStore;
using eng::PreferenceValue;

// Runs one set of typed tests against a store in memory and one backed by SQLite. Each kind is a
// small struct with a flag saying whether its values outlast the object and a function that opens
// a store in a given folder. The fixture opens the store, the test writes to it, and the
// expectations go into a function that the fixture runs on the live store and, where the flag is
// set, once more on a freshly opened one. Expectations placed in that function must therefore hold
// in both situations and read only from the store they are passed. The later tests cover listeners
// and held writes, where the order of reports matters as much as the values.
struct MemoryStore {
    static constexpr bool kPersists = false;
    static std::unique_ptr<PreferenceStore> Open(const prefs_test::TempDir&) {
        return std::make_unique<eng::MemoryPreferenceStore>();
    }
};

struct SqliteStore {
    static constexpr bool kPersists = true;
    static std::unique_ptr<PreferenceStore> Open(const prefs_test::TempDir& dir) {
        auto store = eng::SqlitePreferenceStore::Open(dir / eng::SqlitePreferenceStore::kFileName);
        // Open can hand back a store that runs from memory when it cannot use its file. Checks in
        // the same run would still pass on that, so it is ruled out here.
        EXPECT_TRUE(store->persistent());
        return store;
    }
};

// To add a store, write a kind with the same two members, list it in StoreKinds and give it a name
// in StoreKindNames.
template <class Kind>
class PreferenceStoreContract : public ::testing::Test {
protected:
    // Relies on dir being declared before store, since members are initialised in order of
    // declaration.
    PreferenceStoreContract() : store(Kind::Open(dir)) {}

    // Runs `check` on the open store, then, for a store that persists, again after reopening it.
    void ExpectNowAndAfterReopen(const std::function<void(const PreferenceStore&)>& check) {
        {
            // The inner braces end this trace before the second pass, so a failure names just the
            // pass it came from.
            SCOPED_TRACE("in the same run");
            check(*store);
        }
        // Decided at compile time for each kind: values in memory are gone once the store is, so a
        // second pass would fail there.
        if constexpr (Kind::kPersists) {
            // Closes the old store first. Assignment alone would open the new one while the old
            // still had the file, and before it had written out what it held.
            store.reset();
            store = Kind::Open(dir);
            SCOPED_TRACE("after reopening");
            check(*store);
        }
    }

    // Must stay above store: members are destroyed in reverse, so the store closes its file before
    // the folder is removed.
    prefs_test::TempDir dir;
    std::unique_ptr<PreferenceStore> store;
};

using StoreKinds = ::testing::Types<MemoryStore, SqliteStore>;
class StoreKindNames {
public:
    template <class T>
    static std::string GetName(int) {
        // Whatever is not the memory store is called Sqlite, so a third kind needs its own branch
        // here.
        return std::is_same_v<T, MemoryStore> ? "Memory" : "Sqlite";
    }
};
TYPED_TEST_SUITE(PreferenceStoreContract, StoreKinds, StoreKindNames);

TYPED_TEST(PreferenceStoreContract, MissingKeysReadAsEachTypesMissingValue) {
    // One real key shows that the store was read at all; otherwise an empty store would pass every
    // check for a missing key.
    this->store->SetInt("present", 5);
    this->ExpectNowAndAfterReopen([](const PreferenceStore& s) {
        EXPECT_FALSE(s.HasKey("gameplay.level"));
        EXPECT_EQ(s.GetInt("gameplay.level"), 0);
        EXPECT_EQ(s.GetInt("gameplay.level", 7), 7);
        EXPECT_EQ(s.GetInt("gameplay.level", -1), -1);
        EXPECT_EQ(s.GetString("Skins.current"), "");
        EXPECT_TRUE(s.HasKey("present"));
        EXPECT_EQ(s.GetInt("present", 7), 5);  // a stored value wins over the default
    });
}

TYPED_TEST(PreferenceStoreContract, LastWriteWinsAndEveryWriteCommits) {
    // With no hold in force each write is committed on its own, and true means that this has
    // happened.
    EXPECT_TRUE(this->store->SetInt("gameplay.levelSimplify", 1));
    EXPECT_TRUE(this->store->SetInt("gameplay.levelSimplify", 2));
    EXPECT_TRUE(this->store->SetInt("gameplay.levelSimplify", 3));
    EXPECT_TRUE(this->store->SetString("Skins.current", "hand_basic"));
    EXPECT_TRUE(this->store->SetString("Skins.current", "hand_gold"));
    this->ExpectNowAndAfterReopen([](const PreferenceStore& s) {
        EXPECT_EQ(s.GetInt("gameplay.levelSimplify"), 3);
        EXPECT_EQ(s.GetString("Skins.current"), "hand_gold");
    });
}

TYPED_TEST(PreferenceStoreContract, OneKeyHoldsOneValueOfTheTypeWrittenLast) {
    this->store->SetInt("int.then.text", 42);
    this->store->SetString("int.then.text", "forty-two");
    this->store->SetString("text.then.int", "seven");
    this->store->SetInt("text.then.int", 7);
    this->store->SetString("numeric.text", "12");  // a text that looks like a number stays a text
    this->ExpectNowAndAfterReopen([](const PreferenceStore& s) {
        EXPECT_TRUE(s.HasKey("int.then.text"));
        EXPECT_EQ(s.GetString("int.then.text"), "forty-two");
        // A key asked for as the wrong type reads as if it were missing: 0 here, the caller's
        // default of 9 on the next line, though HasKey is true.
        EXPECT_EQ(s.GetInt("int.then.text"), 0);
        EXPECT_EQ(s.GetInt("int.then.text", 9), 9);

        EXPECT_TRUE(s.HasKey("text.then.int"));
        EXPECT_EQ(s.GetInt("text.then.int", 9), 7);
        EXPECT_EQ(s.GetString("text.then.int"), "");

        // No conversion takes place: the text "12" asked for as a number gives the default -1, not
        // 12.
        EXPECT_EQ(s.GetInt("numeric.text", -1), -1);
        EXPECT_EQ(s.GetString("numeric.text"), "12");
    });
}

TYPED_TEST(PreferenceStoreContract, ValuesKeepTheirFullRangeAndEveryByte) {
    const std::vector<std::pair<std::string, int>> ints = {
        {"min", INT_MIN}, {"max", INT_MAX}, {"minus.one", -1}, {"zero", 0}};
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"empty", ""},
        {"quotes", "it's \"quoted\""},
        {"sql", "'); DROP TABLE preferences; --"},
        {"unicode", "ручка \xF0\x9F\x96\x90"},
        {"nul.inside", std::string("a\0b", 3)},
        {"newlines", "line 1\nline 2\r\n\t"},
        {"long", std::string(100000, 'x')},
    };
    for (const auto& [k, v] : ints) this->store->SetInt(k, v);
    for (const auto& [k, v] : texts) this->store->SetString(k, v);
    this->ExpectNowAndAfterReopen([&](const PreferenceStore& s) {
        // The default 12345 is none of the stored values, so a lost key shows up. With the usual
        // default of 0, losing "zero" would go unnoticed.
        for (const auto& [k, v] : ints) EXPECT_EQ(s.GetInt(k, 12345), v) << k;
        for (const auto& [k, v] : texts) {
            EXPECT_TRUE(s.HasKey(k)) << k;  // an empty text is a present key
            EXPECT_EQ(s.GetString(k), v) << k;
        }
    });
}

TYPED_TEST(PreferenceStoreContract, KeysAreStoredVerbatimAndNeverConfused) {
    // Each key gets its own value: keys that differ in case, spacing, quoting or one byte stay apart,
    // and keys that look like SQL are only data.
    const std::vector<std::string> keys = {
        "Skins",
        "skins",
        "Skins ",
        " Skins",
        "Skins.current",
        "",
        "'",
        "\"",
        "key'); DELETE FROM preferences; --",
        "x' OR '1'='1",
        "%",
        "_",
        "a\\b",
        std::string("a\0b", 3),
        std::string("a", 1),
        "Notify.\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87",
    };
    // Adding 100 keeps the values, 100 to 115, away from 0, which a missing key reads as. If keys
    // were cut at a zero byte, the one holding a, zero, b (113) would be overwritten by plain "a"
    // (114).
    for (std::size_t i = 0; i < keys.size(); ++i) this->store->SetInt(keys[i], static_cast<int>(i) + 100);
    this->store->SetString("text'key\"", "'; DROP TABLE preferences; --");
    this->ExpectNowAndAfterReopen([&](const PreferenceStore& s) {
        for (std::size_t i = 0; i < keys.size(); ++i)
            EXPECT_EQ(s.GetInt(keys[i]), static_cast<int>(i) + 100) << i;
        EXPECT_EQ(s.GetString("text'key\""), "'; DROP TABLE preferences; --");
        // Not written by this test. It would be found only if lookups stopped at the zero byte and
        // matched "a".
        EXPECT_FALSE(s.HasKey(std::string("a\0", 2)));
        EXPECT_FALSE(s.HasKey("SKINS"));
    });
}

TYPED_TEST(PreferenceStoreContract, OnWriteReportsEachWriteOnceItIsReadable) {
    struct Seen {
        std::string key;
        PreferenceValue value;
        bool committed;
        int readBack;
    };
    std::vector<Seen> seen;
    PreferenceStore& s = *this->store;
    const auto id =
        s.OnWrite.Subscribe([&](const std::string& key, const PreferenceValue& value, bool committed) {
            // Reads the key back from inside the callback. For the text key this gives -99, the
            // default for a value of another type.
            seen.push_back({key, value, committed, s.GetInt(key, -99)});
        });
    s.SetInt("gameplay.level", 2);
    s.SetString("Skins.current", "hand_gold");
    s.SetInt("gameplay.level", 3);
    // The write of 4 after this must go unreported, which is why three entries are expected from
    // four writes.
    s.OnWrite.Unsubscribe(id);
    s.SetInt("gameplay.level", 4);

    // Stops the test on a wrong count, because the lines below index into the list.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].key, "gameplay.level");
    EXPECT_EQ(seen[0].value, PreferenceValue(2));
    EXPECT_EQ(seen[0].readBack, 2);  // already readable inside the callback
    EXPECT_EQ(seen[1].key, "Skins.current");
    EXPECT_EQ(seen[1].value, PreferenceValue(std::string("hand_gold")));
    EXPECT_EQ(seen[2].value, PreferenceValue(3));
    for (const auto& w : seen) EXPECT_TRUE(w.committed);
}

TYPED_TEST(PreferenceStoreContract, AListenerMayWriteToTheStore) {
    PreferenceStore& s = *this->store;
    std::vector<std::string> order;
    const auto id = s.OnWrite.Subscribe([&](const std::string& key, const PreferenceValue&, bool) {
        order.push_back(key);
        // The inner write calls this listener again before the outer call returns. The test on the
        // key ends the recursion there: audit.count is recorded but triggers no further write. Two
        // level writes therefore give a count of 2.
        if (key == "gameplay.level") s.SetInt("audit.count", s.GetInt("audit.count") + 1);
    });
    s.SetInt("gameplay.level", 2);
    s.SetInt("gameplay.level", 3);
    // The listener refers to locals of this test, while the store belongs to the fixture and
    // outlives them.
    s.OnWrite.Unsubscribe(id);
    EXPECT_EQ(order,
              (std::vector<std::string>{"gameplay.level", "audit.count", "gameplay.level", "audit.count"}));
    this->ExpectNowAndAfterReopen([](const PreferenceStore& st) {
        EXPECT_EQ(st.GetInt("audit.count"), 2);
        EXPECT_EQ(st.GetInt("gameplay.level"), 3);
    });
}

// The game's frames: every write of a frame is readable at once, and committed with the others of
// that frame at its end, when each is reported.
TYPED_TEST(PreferenceStoreContract, HeldWritesAreReadableAtOnceAndReportedWhenCommittedTogether) {
    PreferenceStore& s = *this->store;
    std::vector<std::string> seen;
    int commits = 0;
    s.OnWrite.Subscribe([&](const std::string& key, const PreferenceValue& value, bool committed) {
        seen.push_back(key + "=" + (std::holds_alternative<std::int32_t>(value)
                                        ? std::to_string(std::get<std::int32_t>(value))
                                        : std::get<std::string>(value)) +
                       (committed ? "" : " (not committed)"));
        // Writes from within the report of a commit while the hold is still on. The key is tested
        // first because std::get throws when the value is a text.
        if (key == "gameplay.level" && std::get<std::int32_t>(value) == 3) s.SetInt("gameplay.session", 1);
    });
    s.OnCommitted.Subscribe([&] { ++commits; });
    s.HoldWrites(true);
    EXPECT_FALSE(s.SetInt("gameplay.level", 2));  // not committed yet
    s.SetString("Skins.current", "hand_gold");
    s.SetInt("gameplay.level", 3);
    EXPECT_EQ(s.GetInt("gameplay.level"), 3);
    EXPECT_TRUE(seen.empty());
    // Counts writes, not keys: the level was set twice and the skin once.
    EXPECT_EQ(s.heldWrites(), 3u);

    EXPECT_TRUE(s.CommitHeld());
    // Both level writes are reported, in the order made and each with its own value, even though
    // reading the key already gave 3.
    EXPECT_EQ(seen, (std::vector<std::string>{"gameplay.level=2", "Skins.current=hand_gold", "gameplay.level=3"}));
    // OnCommitted fires once for the whole batch, whereas OnWrite fires for each write in it.
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(s.heldWrites(), 1u);  // the listener's own write waits for the next commit
    s.HoldWrites(false);            // which letting go makes
    EXPECT_EQ(seen.back(), "gameplay.session=1");
    EXPECT_EQ(commits, 2);
    // An empty commit counts as a success but does not fire OnCommitted, so the number of commits
    // stays at 2.
    EXPECT_TRUE(s.CommitHeld());  // nothing held: nothing to do
    EXPECT_EQ(commits, 2);
    this->ExpectNowAndAfterReopen([](const PreferenceStore& r) {
        EXPECT_EQ(r.GetInt("gameplay.level"), 3);
        EXPECT_EQ(r.GetInt("gameplay.session"), 1);
        EXPECT_EQ(r.GetString("Skins.current"), "hand_gold");
    });
}

TYPED_TEST(PreferenceStoreContract, WritesHeldWhenTheStoreClosesAreKept) {
    this->store->HoldWrites(true);
    this->store->SetInt("gameplay.level", 5);
    // Nothing commits explicitly, so for the SQLite store the second pass finds 5 only if closing
    // wrote it out. For the memory store this shows just that a held write can be read.
    this->ExpectNowAndAfterReopen([](const PreferenceStore& r) { EXPECT_EQ(r.GetInt("gameplay.level"), 5); });
}

}  // namespace
