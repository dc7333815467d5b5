/*
 * Pins down the bounds of integer and real ranges and the dependence of the sequence on the seed,
 * with fixed seeds so that every run draws the same values.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(Random, IntegerRangeExcludesUpperBoundAndCoversTheRest) {
    eng::Random r(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.Range(3, 8);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 8);
        seen.insert(v);
    }
    // Exactly 3, 4, 5, 6 and 7; with 2000 draws a uniform range practically cannot miss one.
    EXPECT_EQ(seen.size(), 5u);
}

TEST(Random, IntegerRangeOfEqualBoundsIsTheBound) {
    eng::Random r(1);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(r.Range(5, 5), 5);
}

TEST(Random, IntegerRangeReversedStaysBetweenTheBounds) {
    eng::Random r(3);
    for (int i = 0; i < 500; ++i) {
        const int v = r.Range(8, 3);  // (3, 8]
        ASSERT_GT(v, 3);
        ASSERT_LE(v, 8);
    }
}

TEST(Random, RealRangeIncludesBothEnds) {
    eng::Random r(7);
    for (int i = 0; i < 5000; ++i) {
        const float v = r.Range(-1.5f, 2.5f);
        ASSERT_GE(v, -1.5f);
        ASSERT_LE(v, 2.5f);
    }
    EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
}

TEST(Random, SameSeedSameSequence) {
    eng::Random a(99), b(99), c(100);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const auto va = a.NextU32();
        // All three generators advance once per pass, so draws are compared at the same position.
        EXPECT_EQ(va, b.NextU32());
        differs |= va != c.NextU32();
    }
    EXPECT_TRUE(differs);
}

}  // namespace
