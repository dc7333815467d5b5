// The exact shape tests the world uses beside Bullet: how near two shapes are, as Bullet's narrow
// phase measures them (a box's core grown by its margin, so its edges and corners are rounded).
#include <gtest/gtest.h>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <random>

#include "engine/physics/ShapeQueries.h"

namespace {

using eng::shapes::CompareDistance;
using eng::shapes::Reach;

constexpr btScalar kReach = 0.01f;  // as far apart as a contact lasts

btTransform At(const btVector3& p, const btQuaternion& q = btQuaternion::getIdentity()) { return btTransform(q, p); }

// A box standing with one corner straight down: turned 45 degrees about z, then by the angle
// that brings the diagonal upright about x.
btQuaternion CornerDown() {
    return btQuaternion(btVector3(1, 0, 0), std::atan(std::sqrt(btScalar(0.5)))) * btQuaternion(btVector3(0, 0, 1), SIMD_PI / 4);
}

double GjkDistance(const btConvexShape& a, const btTransform& pa, const btConvexShape& b, const btTransform& pb) {
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver depth;
    btGjkPairDetector gjk(&a, &b, &simplex, &depth);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = pa;
    input.m_transformB = pb;
    btPointCollector out;
    gjk.getClosestPoints(input, out, nullptr);
    return out.m_hasResult ? static_cast<double>(out.m_distance) : 1e9;
}

TEST(CompareDistanceTest, SettlesFacesCornersAndOverlapsAsTheRoundedShapesStand) {
    const btBoxShape floor(btVector3(2, 0.5f, 2));  // top at y = 0.5; margin 0.04
    const btBoxShape item(btVector3(0.5f, 0.5f, 0.5f));
    ASSERT_FLOAT_EQ(item.getMargin(), 0.04f);
    const btScalar corner = std::sqrt(btScalar(3)) * 0.5f;  // the corner-down box's lowest point, below its centre
    // The corner of the rounded box stands 0.04 * (sqrt 3 - 1) = 2.9 cm above the box's own corner.
    struct Case {
        const char* what;
        btTransform pose;
        Reach expected;
    } cases[] = {
        {"face on face, 5 mm apart", At(btVector3(0, 1.005f, 0)), Reach::Within},
        {"face on face, 2 cm apart", At(btVector3(0, 1.02f, 0)), Reach::Apart},
        {"sunk 5 cm into the floor", At(btVector3(0, 0.95f, 0)), Reach::Within},
        {"a metre above", At(btVector3(0.3f, 2, 0.1f)), Reach::Apart},
        {"the box's corner on the floor: rounded, 2.9 cm apart", At(btVector3(0, 0.5f + corner, 0), CornerDown()), Reach::Apart},
        {"the box's corner 2 cm into the floor: 9 mm apart", At(btVector3(0, 0.48f + corner, 0), CornerDown()), Reach::Within},
    };
    const btTransform floorPose = At(btVector3(0, 0, 0));
    for (const Case& c : cases) {
        EXPECT_EQ(CompareDistance(item, c.pose, floor, floorPose, kReach), c.expected) << c.what;
        EXPECT_EQ(CompareDistance(floor, floorPose, item, c.pose, kReach), c.expected) << c.what << " (sides swapped)";
    }

    const btSphereShape ball(0.5f);
    EXPECT_EQ(CompareDistance(ball, At(btVector3(0, 3, 0)), floor, floorPose, kReach), Reach::Unsure)
        << "only two boxes are settled here";
}

// Turned boxes all around each other: a sure answer never contradicts GJK, whose estimate of the
// distance is never shorter than the true one and at most a few millimetres longer.
TEST(CompareDistanceTest, SureAnswersAgreeWithGjkOnTurnedBoxes) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const btBoxShape a(btVector3(0.3f, 0.1f, 0.2f));
    const btBoxShape b(btVector3(0.05f, 0.25f, 0.15f));
    int apart = 0, within = 0, unsure = 0;
    for (int i = 0; i < 4000; ++i) {
        const btQuaternion qa(btVector3(unit(rng), unit(rng), unit(rng) + 1.5f).normalized(), 3 * unit(rng));
        const btQuaternion qb(btVector3(unit(rng) + 1.5f, unit(rng), unit(rng)).normalized(), 3 * unit(rng));
        const btTransform pa = At(btVector3(0, 0, 0), qa);
        const btTransform pb = At(btVector3(unit(rng), unit(rng), unit(rng)) * 0.6f, qb);
        const double gjk = GjkDistance(a, pa, b, pb);
        switch (CompareDistance(a, pa, b, pb, kReach)) {
            case Reach::Apart:
                ++apart;
                EXPECT_GT(gjk, static_cast<double>(kReach)) << "case " << i;
                break;
            case Reach::Within:
                ++within;
                EXPECT_LT(gjk, static_cast<double>(kReach) + 0.01) << "case " << i;
                break;
            case Reach::Unsure: ++unsure; break;
        }
    }
    // Most poses are settled without GJK.
    EXPECT_GT(apart, 1000);
    EXPECT_GT(within, 500);
    EXPECT_LT(unsure, 400);
}

}  // namespace
