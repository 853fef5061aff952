// The path movers: Move's trip to (5, 5, 1) and back with its logged notifications, and Path's
// walk along waypoints.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/motion/motion_service.h"
#include "game/CommonCode/path_mover.h"
#include "share_fixture.h"

namespace {

const std::string kStart = "log info start :5";
const std::string kUpdate = "log info update :True";
const std::string kEnd = "log info end : end";

float distance(engine::Vec3 a, engine::Vec3 b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}

TEST(MoveTest, GoesToTheFixedPointAndBackLoggingEachNotification) {
    auto session = share_test::startSession();
    engine::Element& mover = session->scene().createElement("Mover");
    mover.addComponent<CommonCode::Move>();
    session->clearTrace();

    // The delay of 0.1 s passes without any notification.
    session->frames(2);
    EXPECT_TRUE(session->traceLines("log ").empty());

    int frames = 2;
    while (session->count(kEnd) == 0 && frames < 90) {
        session->frames(1);
        ++frames;
    }
    // Speed 10 over the distance sqrt(51), after the delay.
    const float expected = 0.1f + std::sqrt(51.0f) / 10;
    EXPECT_NEAR(frames / 30.0f, expected, 2.0f / 30);
    EXPECT_LT(distance(mover.worldPosition(), {5, 5, 1}), 1e-3f);
    // Facing the origin from (5, 5).
    EXPECT_NEAR(mover.localEulerAngles.z, -135, 0.5f);

    const std::vector<std::string> lines = session->traceLines("log ");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), kStart);
    EXPECT_EQ(session->count(kStart), 1);
    EXPECT_EQ(lines.back(), kEnd);
    // One update line in every frame of the move.
    EXPECT_EQ(session->count(kUpdate), static_cast<int>(lines.size()) - 2);

    // Ping-pong: back to the start, then out again, ending each leg with a line.
    int back = 0;
    while (session->count(kEnd) == 1 && back < 90) {
        session->frames(1);
        ++back;
    }
    EXPECT_NEAR(back / 30.0f, std::sqrt(51.0f) / 10, 2.0f / 30);
    EXPECT_LT(distance(mover.worldPosition(), {0, 0, 0}), 1e-3f);
    EXPECT_EQ(session->count(kStart), 1);
}

TEST(MoveTest, NotificationsWithOtherArgumentsAreWrittenAsGiven) {
    auto session = share_test::startSession();
    auto& move = session->scene().createElement("Mover").addComponent<CommonCode::Move>();
    session->clearTrace();
    move.onMessage("AnimationStart", 0.25f);
    move.onMessage("AnimationUpdate", false);
    move.onMessage("AnimationEnd", std::string("done"));
    move.onMessage("AnimationEnd", 3.0f);  // a wrong argument type is ignored
    move.onMessage("Other", true);
    EXPECT_EQ(session->traceLines("log "),
              (std::vector<std::string>{"log info start :0.25", "log info update :False",
                                        "log info end : done"}));
}

TEST(PathTest, WalksTheWaypointsAtSpeedTenFacingAlongThePath) {
    auto session = share_test::startSession();
    engine::Scene& scene = session->scene();
    engine::Element& first = scene.createElement("Waypoint0");
    first.localPosition = {3, 0, 0};
    engine::Element& second = scene.createElement("Waypoint1");
    second.localPosition = {3, 4, 0};
    engine::Element& walker = scene.createElement("Walker");
    walker.addComponent<CommonCode::Path>().paths = {&first, &second};

    // Linear at 10 units per second from the origin: after 0.2 s at (2, 0) heading right,
    // after 0.5 s at (3, 2) heading up, after 0.7 s at the last waypoint.
    session->frames(6);
    EXPECT_LT(distance(walker.worldPosition(), {2, 0, 0}), 0.05f);
    EXPECT_NEAR(walker.localEulerAngles.z, 0, 0.5f);
    session->frames(9);
    EXPECT_LT(distance(walker.worldPosition(), {3, 2, 0}), 0.05f);
    EXPECT_NEAR(walker.localEulerAngles.z, 90, 0.5f);
    session->frames(10);
    EXPECT_LT(distance(walker.worldPosition(), {3, 4, 0}), 1e-3f);
    EXPECT_FALSE(scene.motion().isMoving(walker));
}

}  // namespace
