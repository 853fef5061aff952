// The screen reader's tree after a frame that changes what it names equals a tree read from
// scratch, and the one walk of the scene that answers every focusable's tap test answers what a
// tap test per element does.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/session/screen_reader.h"
#include "engine/ui/focus.h"
#include "game/board_play_fixture.h"
#include "game/board_session_fixture.h"
#include "support/session_lookup.h"

namespace {

using board_test::Stored;

constexpr int kEnglish = 0;

engine::KeyboardFocus& focusOf(app::GameSession& session) {
    std::vector<engine::KeyboardFocus*> found;
    session.scene().root().getComponentsInChildren(found);
    EXPECT_EQ(found.size(), 1u);
    return *found.front();
}

// Every focusable of the scene, hidden ones included.
std::vector<engine::Element*> focusables(app::GameSession& session) {
    std::vector<engine::Focusable*> found;
    session.scene().root().getComponentsInChildren(found, /*includeHidden=*/true);
    std::vector<engine::Element*> elements;
    for (engine::Focusable* focusable : found)
        elements.push_back(&focusable->element());
    return elements;
}

// After the frame: the reader's nodes are a fresh tree's, and the picture of where taps land
// answers each focusable as its own tap test does.
void expectFresh(app::GameSession& session, app::ScreenReader& reader, const std::string& when) {
    SCOPED_TRACE(when);
    reader.update(session.scene(), kEnglish);
    EXPECT_EQ(reader.nodes(), app::readSemantics(session.scene(), kEnglish));
    engine::KeyboardFocus& focus = focusOf(session);
    engine::TapPicture taps;
    taps.take(session.scene());
    int focusableNow = 0;
    for (engine::Element* element : focusables(session)) {
        const bool alone = focus.canFocus(*element);
        EXPECT_EQ(focus.canFocus(*element, taps), alone) << element->path();
        focusableNow += alone ? 1 : 0;
    }
    EXPECT_GT(focusableNow, 0) << "something can take focus";
}

Stored boardWithAPair() {
    return play_test::storedBoard({{0, 5}, {11, 1}, {13, 1}}, {{6, 2}, {20, 1}}, 40, 300);
}

Stored itemsCooling() {
    Stored stored = boardWithAPair();
    stored["clearATimes"] = 1;
    stored["swapTimes"] = 1;
    stored["startTime"] = static_cast<std::int32_t>(board_test::kNow);
    stored["swapStartTime"] = static_cast<std::int32_t>(board_test::kNow);
    stored["itemsHint"] = 1;
    return stored;
}

TEST(SemanticsFresh, EveryFrameThatChangesWhatTheTreeNamesLeavesAFreshTree) {
    using Step = std::function<void(app::GameSession&)>;
    auto tap = [](std::string path) {
        return [path](app::GameSession& s) { ASSERT_TRUE(s.tap(path)) << path; };
    };
    struct Case {
        std::string name;
        Stored stored;
        std::vector<Step> steps;  // each followed by frames read one at a time
        int framesAfterEach;
    };
    const Case cases[] = {
        // The letters fly, land in cell 12 and change its name; new letters come.
        {"a merge", boardWithAPair(), {tap("Board/Cell12")}, 60},
        // A panel opens over the board (a dialog, the board gone) and closes again.
        {"a panel", boardWithAPair(), {tap("Buttons/Settings"), tap("SettingsPanel/Close")}, 30},
        // A tap on a letter brings a cooling item's video offer over its face.
        {"an offer", itemsCooling(), {[](app::GameSession& s) { s.tapCell(0); }}, 20},
        // A step with the next-step button: previews become letters.
        {"a step", boardWithAPair(), {tap("Buttons/Next")}, 40},
        // The keyboard moves focus over the cells.
        {"focus moves",
         boardWithAPair(),
         {[](app::GameSession& s) { s.key(engine::Key::Up); },
          [](app::GameSession& s) { s.key(engine::Key::Left); },
          [](app::GameSession& s) { s.key(engine::Key::Tab); }},
         2},
        // A button is no longer focusable; a cell moves off the canvas; a letter's cell moves
        // over another (its own letter goes with it, the cell below is covered).
        {"scene changes",
         boardWithAPair(),
         {[](app::GameSession& s) {
              support::element(s, "Buttons/Next")
                  .getComponent<engine::Focusable>()
                  ->setEnabled(false);
          },
          [](app::GameSession& s) { support::element(s, "Board/Cell24").localPosition.x += 2000; },
          [](app::GameSession& s) {
              engine::Element& cell = support::element(s, "Board/Cell0");
              cell.localPosition = support::element(s, "Board/Cell7").localPosition;
          }},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto session = board_test::startSession(c.stored);
        app::ScreenReader reader;
        expectFresh(*session, reader, "at the start");
        for (std::size_t step = 0; step < c.steps.size(); ++step) {
            c.steps[step](*session);
            for (int frame = 0; frame < c.framesAfterEach; ++frame) {
                session->frames(1);
                expectFresh(*session, reader,
                            "step " + std::to_string(step) + ", frame " + std::to_string(frame));
                if (::testing::Test::HasFailure()) return;
            }
        }
    }
}

}  // namespace
