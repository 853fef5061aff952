// What the window's keyboard taps, found in the real scene: the board's cells and the
// next-step button, where hit-testing sends a tap at their centres.
#include "app/core/key_targets.h"

#include <gtest/gtest.h>

#include <string>

#include "app/core/game_session.h"
#include "engine/core/element.h"
#include "engine/ui/pointer.h"

namespace app {
namespace {

using backend::KeyTarget;

SessionOptions gameInProgress() {
    SessionOptions options;
    options.stored = {{"teached", 1}, {"isGameOver", 1}, {"version", 1}};
    return options;
}

TEST(KeyTargets, AreTheCellsAndTheNextButtonWhereTheyStand) {
    GameSession session(gameInProgress());
    session.frames(2);
    const backend::KeyTargets targets = keyTargetsFor(session.scene());
    ASSERT_EQ(targets.cellCount, 25);
    for (int cell = 0; cell < 25; ++cell) {
        SCOPED_TRACE("cell " + std::to_string(cell));
        const auto box = targets.locate({KeyTarget::Kind::Cell, cell});
        ASSERT_TRUE(box.has_value());
        engine::Element* element = session.scene().find("Board/Cell" + std::to_string(cell));
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(box->centre, element->worldPosition().xy());
        EXPECT_GT(box->size.x, 0);
        // A tap at the box's centre reaches that cell through hit-testing.
        EXPECT_EQ(engine::tapReceiver(session.scene(), box->centre), element);
    }
    const auto next = targets.locate({KeyTarget::Kind::Next, 0});
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->centre, session.scene().find("Buttons/Next")->worldPosition().xy());
    EXPECT_FALSE(targets.locate({KeyTarget::Kind::Cell, 25}).has_value());
    EXPECT_FALSE(targets.locate({KeyTarget::Kind::Cell, -1}).has_value());
}

TEST(KeyTargets, AHiddenTargetCannotBeTapped) {
    GameSession session(gameInProgress());
    session.frames(2);
    const backend::KeyTargets targets = keyTargetsFor(session.scene());
    session.scene().find("Buttons/Next")->setActive(false);
    EXPECT_FALSE(targets.locate({KeyTarget::Kind::Next, 0}).has_value());
    session.scene().find("Board")->setActive(false);
    EXPECT_FALSE(targets.locate({KeyTarget::Kind::Cell, 12}).has_value());
}

}  // namespace
}  // namespace app
