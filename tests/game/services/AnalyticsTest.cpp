/*
 * Reports level progress through the analytics component to an in-memory service and reads back
 * the records. Activating the object initialises the service once, and destroying it clears the
 * shared instance.
 */
#include "game/services/Analytics.h"

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"

namespace {

TEST(Analytics, ReportsEachProgressionToTheServiceNamedByLevel) {
    eng::MemoryAnalyticsService service;
    eng::Scene scene;
    eng::GameObject& go = scene.CreateObject("Analytics");
    // Kept inactive until `service` is assigned, because activation already needs it for
    // initialising.
    go.SetActive(false);
    auto& analytics = go.AddComponent<game::Analytics>();
    analytics.service = &service;
    go.SetActive(true);
    EXPECT_EQ(game::Analytics::instance, &analytics);
    EXPECT_EQ(service.initializeCount, 1);

    analytics.LevelStart(3);
    analytics.LevelFail(3);
    analytics.LevelComplete(10);
    ASSERT_EQ(service.records.size(), 3u);
    EXPECT_EQ(service.records[0].status, eng::ProgressionStatus::Start);
    EXPECT_EQ(service.records[0].name, "Level 3");
    EXPECT_EQ(service.records[1].status, eng::ProgressionStatus::Fail);
    EXPECT_EQ(service.records[2].name, "Level 10");
    EXPECT_EQ(analytics.sent.size(), 3u);

    scene.DestroyImmediate(go);
    EXPECT_EQ(game::Analytics::instance, nullptr);
}

}  // namespace
