// A preview letter covered by a swap is gone for good, also for the next start of the app: once
// the letter that covered it leaves the cell again (a clear of the "A" letters), the stored game
// shows no preview there and the next step puts no letter there.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "item_session_fixture.h"

namespace {

using namespace item_test;
using board_test::isPreviewAt;
using board_test::shownAt;

TEST(CoveredPreview, StaysGoneAfterTheCoveringLetterLeavesAndTheAppStartsAgain) {
    struct Case {
        const char* what;
        int covered;     // the preview cell the "A" from cell 3 is swapped onto
        int other;       // the other preview cell
        int otherLevel;  // and its level
        const char* coveredKey;
    };
    const std::vector<Case> cases{
        {"first preview covered", 20, 21, 3, "willLoadPosition1"},
        {"second preview covered", 21, 20, 2, "willLoadPosition2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An "A" in cell 3 among letters that are not "A"; previews "B" on 20 and "C" on 21;
        // both items usable (level 0).
        Stored values;
        {
            Play play(itemGame({{3, 1}, {0, 5}, {8, 4}, {12, 6}}, 0, {{20, 2}, {21, 3}}));
            ASSERT_TRUE(isPreviewAt(c.covered));
            play.tap("Buttons/Swap");
            play.tapCell(3);
            play.tapCell(c.covered);
            play_test::landMove(play.s);
            ASSERT_EQ(play.game().gridAll[c.covered], 1) << "the swap has landed";
            EXPECT_EQ(play.stored(c.coveredKey), 99) << "a covered preview is stored as none";
            EXPECT_EQ(play.stored(c.covered == 20 ? "willLoadPosition2" : "willLoadPosition1"),
                      c.other)
                << "the other preview stays";

            play.tap("Buttons/ClearA");
            ASSERT_EQ(play.game().gridAll[c.covered], 0) << "the clear took the moved A";
            ASSERT_EQ(shownAt(c.covered), 0);
            values.insert(play.s.store().values().begin(), play.s.store().values().end());
        }

        Play again(values);
        Game& g = again.game();
        EXPECT_TRUE(again.s.traceLines("log error").empty()) << "the stored game resumes";
        EXPECT_EQ(shownAt(c.covered), 0) << "no preview comes back on the covered cell";
        EXPECT_TRUE(isPreviewAt(c.other));
        again.tap("Buttons/Next");
        EXPECT_EQ(g.gridAll[c.covered], 0) << "the next step puts no letter there";
        EXPECT_EQ(again.stored(std::to_string(c.covered)), 0);
        EXPECT_EQ(g.gridAll[c.other], c.otherLevel) << "the other preview became real";
    }
}

}  // namespace
