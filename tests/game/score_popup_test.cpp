// The score popup's text by the kind of merge, case by case in the order of the mark-up table,
// for a finished tutorial (the merge's points) and during the tutorial (the lesson's points).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/presentation/add_score.h"

namespace {

// Each row feeds one set of flags and points to AddScore::popupText and holds the exact mark-up
// expected back. With teached at 1 the rows expect addScore to be shown and the flags to be tested
// before the points: Is3, is4 and 40000 together must come out in the Is3 colour at size 72. With
// teached at 0 they expect teachAddScore to decide, so is4 with 100 still gives plain text.
struct PopupCase {
    const char* name;
    int teached;
    bool Is3;
    bool is4;
    int addScore;
    int teachAddScore;
    // Empty means that popupText returns no text at all, which is not the same as an empty string.
    // The lesson row with 300 expects this although its addScore is 100.
    std::optional<std::string> text;
};

TEST(PopupText, FollowsTheMarkUpTableInItsOrder) {
    const std::vector<PopupCase> cases{
        {"pair", 1, false, false, 100, 0, "100"},
        {"three letters", 1, true, false, 200, 0, "<color=#4DFFBDFF><size=72>200</size></color>"},
        {"three letters before 20000", 1, true, false, 20000, 0,
         "<color=#4DFFBDFF><size=72>20000</size></color>"},
        {"three letters before four", 1, true, true, 40000, 0,
         "<color=#4DFFBDFF><size=72>40000</size></color>"},
        {"four letters before 40000", 1, false, true, 40000, 0,
         "<color=#FFBF4DFF><size=81>40000</size></color>"},
        {"20000", 1, false, false, 20000, 0, "<color=#F94AFBFF><size=102>20000</size></color>"},
        {"10000", 1, false, false, 10000, 0, "<color=#F94AFBFF><size=90>10000</size></color>"},
        {"40000", 1, false, false, 40000, 0, "<color=#000000FF><size=111>40000</size></color>"},
        {"other points", 1, false, false, 2400, 400, "2400"},
        {"lesson 400", 0, false, false, 0, 400, "<color=#FFBF4DFF><size=81>400</size></color>"},
        {"lesson 200", 0, true, false, 0, 200, "<color=#4DFFBDFF><size=72>200</size></color>"},
        {"lesson 100", 0, false, true, 0, 100, "100"},
        {"lesson, unlisted value keeps the template's text", 0, false, false, 100, 300,
         std::nullopt},
    };
    for (const PopupCase& c : cases) {
        EXPECT_EQ(AddScore::popupText(c.teached, c.Is3, c.is4, c.addScore, c.teachAddScore), c.text)
            << c.name;
    }
}

}  // namespace
