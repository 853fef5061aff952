// Start-up of the board controller: first run, new deal after a finished game, resuming a saved
// game, the stored keys it writes, the language, the new-board check and damaged saved games.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "board_session_fixture.h"
#include "game/board/grid.h"
#include "game/board/letter_images.h"

namespace {

using namespace board_test;

TEST(FirstRun, DealsNothingHidesTheButtonsAndStoresTheTutorialState) {
    // An empty store is the first run: absent keys read 0, and a "teached" of 0 leads to the
    // tutorial instead of a deal.
    auto session = startSession({});
    Game& g = game();
    EXPECT_EQ(session->store().getInt("teached"), 0);
    // Reading 0 back would also succeed if the key were absent; the trace shows that it was really
    // written, and once.
    EXPECT_EQ(session->count("store teached 0"), 1);
    EXPECT_EQ(session->store().getInt("version"), 1);
    EXPECT_EQ(g.teached, 0);

    for (engine::Element* button : {g.buttonSwap, g.buttonClearA, g.buttonNext}) {
        ASSERT_NE(button, nullptr) << "the item bar sets the three buttons";
        EXPECT_FALSE(button->activeSelf()) << button->path();
    }
    EXPECT_EQ(letterCount(g.gridAll), 0);
    // Asks hasKey and not getInt, because an empty cell and a missing key both read 0.
    for (int cell = 0; cell < 25; ++cell) {
        EXPECT_FALSE(gridAt(cell).numImage) << "no image dealt in cell " << cell;
        EXPECT_FALSE(session->store().hasKey(std::to_string(cell))) << "cell " << cell;
    }
    EXPECT_FALSE(session->store().hasKey("NumNext1"));
    EXPECT_FALSE(session->store().hasKey("Year")) << "the date is recorded only after the tutorial";
}

TEST(VersionKey, IsWrittenOnlyWhenItReadsZero) {
    struct Case {
        Stored stored;
        int writes;
        int value;
    };
    // A missing key and a stored 0 read the same, so each causes one write of 1. A value of 2 is
    // kept and not lowered to 1.
    const std::vector<Case> cases{
        {{}, 1, 1}, {{{"version", 0}}, 1, 1}, {{{"version", 1}}, 0, 1}, {{{"version", 2}}, 0, 2}};
    for (const Case& c : cases) {
        auto session = startSession(c.stored);
        EXPECT_EQ(static_cast<int>(session->traceLines("store version ").size()), c.writes);
        EXPECT_EQ(session->store().getInt("version"), c.value);
    }
}

TEST(Language, ChosenFromTheSystemLanguageInTheGivenOrder) {
    const std::vector<std::pair<std::string, int>> cases{{"ChineseSimplified", 1},
                                                         {"Chinese", 1},
                                                         {"ChineseTraditional", 2},
                                                         {"Japanese", 3},
                                                         {"English", 0},
                                                         {"Korean", 0},
                                                         {"French", 0},
                                                         {"Unknown", 0}};
    // The session lives for one turn of the loop, so its controller is gone before the next one
    // takes the single Game::_instance. Languages without a code of their own share 0 with
    // English.
    for (const auto& [language, code] : cases) {
        auto session = startSession({}, 1, language);
        EXPECT_EQ(game().lan, code) << language;
        EXPECT_EQ(session->scene().clock().targetFrameRate(), 30);
    }
}

TEST(StartAfterGameOver, DealsANewGameKeepsTheBestScoreAndIgnoresTheCooldownKeys) {
    Stored stored = gameInProgress();
    stored["isGameOver"] = 1;
    // Fills the board with levels 1 to 7, which are all valid, so the new deal is due to
    // isGameOver and not to a damaged cell. A letter left over from the old board would show in
    // the letter count.
    for (int cell = 0; cell < 25; ++cell)
        stored[std::to_string(cell)] = 1 + cell % 7;
    // The cooldown keys get values other than the expected 0 and 1, so that a controller that read
    // them would be noticed.
    stored["startTime"] = 12345;
    stored["swapStartTime"] = 999;
    stored["clearATimes"] = 3;
    stored["swapTimes"] = 3;
    auto session = startSession(stored);
    Game& g = game();

    EXPECT_EQ(session->store().getInt("isGameOver"), 0);
    EXPECT_EQ(g.isGameOver, 0);
    EXPECT_EQ(g.score, 0);
    EXPECT_EQ(textOf(g.Score), "0");
    EXPECT_EQ(session->store().getInt("score"), 0);
    EXPECT_EQ(g.bestScore, 300);
    EXPECT_EQ(textOf(g.BestScore), "300");
    EXPECT_EQ(session->store().getInt("bestScore"), 300);
    // The best score is read and kept without being written again; the stored value alone could
    // not show that.
    EXPECT_TRUE(session->traceLines("store bestScore").empty());

    EXPECT_EQ(letterCount(g.gridAll), 2) << "a new game deals two letters";
    // Below 25 means that some empty cell can merge the two dealt letters.
    EXPECT_LT(board::anyMergeableCell(g.gridAll), 25);
    EXPECT_EQ(g.nullGrids, 23);
    // The board exists three times, in the store, in gridAll and in each cell's gridValue, and a
    // deal must leave all three equal.
    for (int cell = 0; cell < 25; ++cell) {
        EXPECT_EQ(session->store().getInt(std::to_string(cell)), g.gridAll[cell]);
        EXPECT_EQ(gridAt(cell).gridValue, g.gridAll[cell]);
    }
    EXPECT_EQ(session->count("cue restart"), 1);

    EXPECT_EQ(g.startTime, 0);
    EXPECT_EQ(g.swapStartTime, 0);
    EXPECT_EQ(g.clearAGoTime, 0);
    EXPECT_EQ(g.swapGoTime, 0);
    // Both counts start at 1 here although 3 was stored for each; a resumed game takes them from
    // the store instead.
    EXPECT_EQ(g.clearATimes, 1);
    EXPECT_EQ(g.swapTimes, 1);
    for (engine::Element* shown :
         {g.buttonSwap, g.buttonClearA, g.buttonNext, g.ScorePanel, g.shareQR}) {
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->activeSelf()) << shown->path();
    }
}

TEST(StartWithGameInProgress, RestoresTheBoardPreviewsScoresAndCooldownClocks) {
    const Stored stored = gameInProgress();
    auto session = startSession(stored);
    Game& g = game();
    const board::Board saved = boardIn(stored);

    EXPECT_EQ(g.gridAll, saved);
    for (int cell = 0; cell < 25; ++cell) {
        EXPECT_EQ(gridAt(cell).gridValue, saved[cell]) << "cell " << cell;
        // Cells 5 and 20 show a preview while their board value is 0, so the shown level differs
        // from the saved one on purpose. They are checked separately below.
        if (cell == 5 || cell == 20) continue;
        EXPECT_EQ(shownAt(cell), saved[cell]) << "cell " << cell;
        EXPECT_FLOAT_EQ(alphaAt(cell), 1.0f) << "cell " << cell;
    }
    EXPECT_EQ(shownAt(5), 2);
    EXPECT_FLOAT_EQ(alphaAt(5), board::kPreviewAlpha);
    EXPECT_EQ(shownAt(20), 1);
    EXPECT_FLOAT_EQ(alphaAt(20), board::kPreviewAlpha);
    // Seven letters on 25 cells leave 18, the two preview cells included.
    EXPECT_EQ(g.nullGrids, 18) << "preview cells count as empty";

    EXPECT_EQ(g.score, 42);
    EXPECT_EQ(textOf(g.Score), "42");
    EXPECT_EQ(textOf(g.BestScore), "300");
    EXPECT_EQ(g.startTime, static_cast<int>(kNow) - 100);
    // The elapsed times are the session's clock minus the stored starts, which the fixture places
    // 100 and 1000 seconds before kNow.
    EXPECT_EQ(g.clearAGoTime, 100);
    EXPECT_EQ(g.swapGoTime, 1000);
    EXPECT_EQ(g.clearATimes, 2);
    EXPECT_EQ(g.swapTimes, 3);
    EXPECT_EQ(g.willCount, 3);
    EXPECT_EQ(session->count("cue restart"), 1);
    EXPECT_TRUE(session->traceLines("log error").empty());

    // Resuming writes nothing of the game itself.
    for (const std::string& line : session->traceLines("store ")) {
        const std::string key = storedKeyOf(line);
        // Cells are stored under their decimal index, so a key that begins with a digit is a write
        // to the board.
        EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(key[0]))) << line;
        // The search for "Score" is case-sensitive and catches bestScore but not score, which is
        // why that key is compared by itself.
        EXPECT_TRUE(key.find("Score") == std::string::npos && key != "score" &&
                    key.find("willLoad") == std::string::npos &&
                    key.find("NumNext") == std::string::npos && key != "isGameOver")
            << line;
    }
    // The date is written here because the tutorial is finished; on a first run the same keys stay
    // absent. The expected values come from the session's device, so the test depends on no fixed
    // day.
    const engine::LocalDate today = session->device().localDate();
    EXPECT_EQ(session->store().getInt("Year"), today.year);
    EXPECT_EQ(session->store().getInt("Month"), today.month);
    EXPECT_EQ(session->store().getInt("Day"), today.day);
}

TEST(StartWithGameInProgress, PreviewsComeBackOnlyWhereStoredAndOnEmptyCells) {
    struct Case {
        std::string what;
        int position1, position2;
        std::set<int> previews;
    };
    // In the fixture cells 0, 3 and 24 hold letters and cells 5 and 20 are empty. A preview
    // position is honoured only if its cell is empty, and each of the two is judged separately.
    const std::vector<Case> cases{
        {"99: no second preview letter", 5, 99, {5}},
        {"first preview cell holds a letter", 0, 20, {20}},
        {"both preview cells hold letters", 3, 24, {}},
    };
    for (const Case& c : cases) {
        Stored stored = gameInProgress();
        stored["willLoadPosition1"] = c.position1;
        stored["willLoadPosition2"] = c.position2;
        auto session = startSession(stored);
        std::set<int> previews;
        for (int cell = 0; cell < 25; ++cell) {
            // isPreviewAt needs a board value of 0 together with a faint image, so an opaque
            // letter shown on an empty cell is not counted.
            if (isPreviewAt(cell)) previews.insert(cell);
        }
        EXPECT_EQ(previews, c.previews) << c.what;
        EXPECT_EQ(game().gridAll, boardIn(stored)) << c.what;
        // The count stays 18 whether two, one or no previews are shown.
        EXPECT_EQ(game().nullGrids, 18) << c.what;
    }
}

TEST(StartFunc, WritesOnlyTheBoardTheScoreAndThePreviewKeys) {
    auto session = startSession(gameInProgress());
    // A copy of the whole store, taken before the deal, against which the keys that must not
    // change are compared afterwards.
    const Stored before(session->store().values().begin(), session->store().values().end());
    session->clearTrace();
    // Cleared first, so that the true value expected at the end must come from this deal.
    game().canMerge = false;
    game().StartFunc();

    std::set<std::string> allowed{
        "score", "NumNext1", "NumNext2", "willLoadPosition1", "willLoadPosition2", "willCount"};
    for (int cell = 0; cell < 25; ++cell)
        allowed.insert(std::to_string(cell));
    std::set<std::string> written;
    for (const std::string& line : session->traceLines("store ")) {
        written.insert(storedKeyOf(line));
    }
    for (const std::string& key : written)
        EXPECT_TRUE(allowed.count(key)) << key;
    // The loop above names each key that should not have been written; the equality also catches a
    // key that was left out.
    EXPECT_EQ(written, allowed) << "a deal writes every cell and every preview key";
    // All of these keys are in the fixture, which matters because at() throws for a missing one.
    for (const char* untouched : {"bestScore", "teached", "version", "startTime", "swapStartTime",
                                  "clearATimes", "swapTimes", "isGameOver"}) {
        EXPECT_EQ(session->store().getInt(untouched), before.at(untouched)) << untouched;
    }
    EXPECT_EQ(game().bestScore, 300);
    EXPECT_EQ(textOf(game().Score), "0");
    EXPECT_TRUE(game().canMerge);
    EXPECT_EQ(session->count("cue restart"), 1);
}

// With canMerge clear, a deal of two equal letters is kept when they are in different rows and
// columns, or in one row or column with a cell between them; every other deal is dealt again.
bool acceptableDeal(const std::vector<std::pair<int, int>>& letters) {
    // Two letters of different levels can never merge, so such a deal is refused wherever they
    // lie.
    if (letters.size() != 2 || letters[0].second != letters[1].second) return false;
    const int a = letters[0].first, b = letters[1].first;
    const bool sameRow = a / 5 == b / 5, sameColumn = a % 5 == b % 5;
    // The cell where one letter's row crosses the other's column sees both, and with two letters
    // on the board nothing can block the view. For cells 4 and 20 that is cell 0.
    if (!sameRow && !sameColumn) return true;
    // Cells 0 and 2 are 2 apart with cell 1 between them, so the deal is kept. Cells 0 and 1 are 1
    // apart and leave no cell from which to merge them.
    const int distance = sameRow ? std::abs(a % 5 - b % 5) : std::abs(a / 5 - b / 5);
    return distance >= 2;
}

TEST(MayMerge, DealsAgainUntilTheFirstAcceptableDeal) {
    int redeals = 0;
    // How often a deal is refused depends on the random draws, so several seeds are run to meet
    // both a first deal that is kept and one that is dealt again.
    for (std::uint64_t seed = 1; seed <= 25; ++seed) {
        Stored stored = gameInProgress();
        stored["isGameOver"] = 1;
        auto session = startSession(stored, seed);
        // Split the stored writes into deals: each begins with the score reset of GridClear,
        // and its letters are the non-zero cell writes before its preview levels.
        std::vector<std::vector<std::pair<int, int>>> deals;
        // Set by the score reset and cleared by the first preview level, so that cell writes
        // outside this stretch are not taken for dealt letters.
        bool inFillIn = false;
        for (const std::string& line : session->traceLines("store ")) {
            const std::string key = storedKeyOf(line);
            // The value follows the last space: "store 12 1" gives key 12 and value 1.
            const int value = std::stoi(line.substr(line.rfind(' ') + 1));
            if (key == "score") {
                deals.emplace_back();
                inFillIn = true;
            } else if (key == "NumNext1") {
                inFillIn = false;
            } else if (inFillIn && value != 0 && std::isdigit(static_cast<unsigned char>(key[0]))) {
                // The flag is set only after a deal has been appended, so back() has an element to
                // refer to.
                deals.back().emplace_back(std::stoi(key), value);
            }
        }
        ASSERT_FALSE(deals.empty()) << "seed " << seed;
        // Each deal but the last must be one that had to be refused. With the check of the last
        // deal below, this shows that dealing stopped at the first acceptable one, neither earlier
        // nor later.
        for (std::size_t i = 0; i + 1 < deals.size(); ++i) {
            EXPECT_FALSE(acceptableDeal(deals[i])) << "seed " << seed << " deal " << i;
        }
        EXPECT_TRUE(acceptableDeal(deals.back())) << "seed " << seed;
        // The cue sounds once for the whole sequence, however many deals it took.
        EXPECT_EQ(session->count("cue restart"), 1) << "seed " << seed;
        EXPECT_TRUE(game().canMerge);
        redeals += static_cast<int>(deals.size()) - 1;
    }
    // Without a single repeated deal the loop over refused deals would have had nothing to check,
    // and the test would pass without proving anything.
    EXPECT_GT(redeals, 0) << "some seed must have dealt again";
}

TEST(MayMerge, KeepsAnUnmergeableBoardOnceCanMergeIsSet) {
    auto session = startSession(gameInProgress());
    Game& g = game();
    // Two equal letters side by side have no empty cell between them, so no cell can merge them
    // although the levels match.
    board::Board lonePair{};
    lonePair[0] = 1;
    lonePair[1] = 1;

    struct Case {
        std::string what;
        board::Board board;
        bool canMerge;
        bool dealsAgain;
        int restartCues;
    };
    // A board that can merge is kept even with the flag clear. One that cannot is kept only if the
    // flag was already set, and then no restart cue sounds; with the flag clear it is dealt again.
    const std::vector<Case> cases{
        {"mergeable board", boardIn(gameInProgress()), false, false, 1},
        {"unmergeable board, canMerge set", lonePair, true, false, 0},
        {"unmergeable board, canMerge clear", lonePair, false, true, 1},
    };
    for (const Case& c : cases) {
        // Board and flag are both set anew in each case, so what an earlier case left behind, a
        // fresh deal included, has no influence.
        g.gridAll = c.board;
        g.canMerge = c.canMerge;
        session->clearTrace();
        g.MayMerge();
        EXPECT_EQ(session->count("cue restart"), c.restartCues) << c.what;
        EXPECT_TRUE(g.canMerge) << c.what;
        // A deal begins by resetting the score, so a write of that key shows that the board was
        // dealt again.
        EXPECT_EQ(!session->traceLines("store score").empty(), c.dealsAgain) << c.what;
        if (c.dealsAgain) {
            EXPECT_LT(board::anyMergeableCell(g.gridAll), 25) << c.what;
        } else {
            EXPECT_EQ(g.gridAll, c.board) << c.what;
        }
    }
}

// A saved game whose board holds a cell without a level is not resumed: a new game replaces it
// and one error line names the cell.
TEST(DamagedSavedGame, IsReplacedByANewDealThatKeepsTheBestScore) {
    struct Case {
        std::string key;
        int value;
        std::string mentioned;
    };
    // Levels run from 0 to 7, so 8 is the first value too high and -2 lies below the range. The
    // cells are taken from the start, the middle and the end of the board.
    const std::vector<Case> cases{
        {"3", 9, "3 was 9"},
        {"10", -2, "10 was -2"},
        {"24", 8, "24 was 8"},
    };
    for (const Case& c : cases) {
        Stored stored = gameInProgress();
        stored[c.key] = c.value;
        auto session = startSession(stored);
        Game& g = game();
        const auto errors = session->traceLines("log error ");
        ASSERT_EQ(errors.size(), 1u) << c.key;
        EXPECT_NE(errors[0].find(c.mentioned), std::string::npos) << errors[0];
        EXPECT_EQ(letterCount(g.gridAll), 2) << c.key;
        EXPECT_LT(board::anyMergeableCell(g.gridAll), 25) << c.key;
        for (int cell = 0; cell < 25; ++cell) {
            // The new deal overwrites the stored board as well, so the bad level does not survive
            // to the next start.
            EXPECT_EQ(session->store().getInt(std::to_string(cell)), g.gridAll[cell]) << c.key;
        }
        EXPECT_EQ(textOf(g.Score), "0") << c.key;
        EXPECT_EQ(textOf(g.BestScore), "300") << c.key;
        EXPECT_EQ(session->store().getInt("bestScore"), 300) << c.key;
        EXPECT_EQ(session->store().getInt("isGameOver"), 0) << c.key;
        // The saved game already holds 0 here, so only the trace can show that the new game wrote
        // the key.
        EXPECT_EQ(session->count("store isGameOver 0"), 1) << c.key;
        EXPECT_EQ(session->count("cue restart"), 1) << c.key;
    }
}

TEST(DamagedSavedGame, OneLineNamesEveryProblemAndABestScoreBelowTheScoreRisesToIt) {
    // Two faults at once, a level far out of range in cell 4 and a negative best score, must still
    // give a single error line.
    Stored stored = gameInProgress();
    stored["4"] = 100;
    stored["bestScore"] = -7;
    auto session = startSession(stored);
    const auto errors = session->traceLines("log error ");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("4 was 100"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("bestScore was -7"), std::string::npos) << errors[0];
    // The board is lost, yet the best score becomes the larger of -7 and the saved game's score,
    // 42.
    EXPECT_EQ(game().bestScore, 42) << "the score of the saved game was reached";
    EXPECT_EQ(textOf(game().BestScore), "42");
    EXPECT_EQ(session->store().getInt("bestScore"), 42);
}

// A preview that cannot be shown as stored is dropped, and only it: the board and the scores
// come back without that preview letter.
TEST(DamagedSavedGame, ABadPreviewAloneDropsOnlyThePreview) {
    struct Case {
        Stored changes;
        // Text expected in the error line; left empty where no error is expected at all.
        std::string mentioned;
        std::vector<std::pair<int, int>> shownPreviews;  // (cell, level)
    };
    // Undamaged, the fixture shows level 2 in cell 5 and level 1 in cell 20, so each case expects
    // whichever of the two was left alone. For the second position 99 means "none" and needs no
    // repair, while 98 is a bad cell number and is reported.
    const std::vector<Case> cases{
        {{{"NumNext1", 0}}, "", {{20, 1}}},  // "none dealt": nothing to repair, nothing shown
        {{{"NumNext1", 8}}, "NumNext1 was 8", {{20, 1}}},
        {{{"NumNext1", 5}}, "NumNext1 was 5", {{20, 1}}},  // new letters are A to C
        {{{"willLoadPosition1", 25}}, "willLoadPosition1 was 25", {{20, 1}}},
        {{{"willLoadPosition1", -1}}, "willLoadPosition1 was -1", {{20, 1}}},
        {{{"NumNext2", 8}}, "NumNext2 was 8", {{5, 2}}},
        {{{"willLoadPosition2", 98}}, "willLoadPosition2 was 98", {{5, 2}}},
        {{{"NumNext1", 0}, {"willLoadPosition2", 99}}, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mentioned);
        Stored stored = gameInProgress();
        for (const auto& [key, value] : c.changes)
            stored[key] = value;
        auto session = startSession(stored);
        Game& g = game();
        const auto errors = session->traceLines("log error ");
        ASSERT_EQ(errors.size(), c.mentioned.empty() ? 0u : 1u);
        if (!errors.empty()) {
            EXPECT_NE(errors[0].find(c.mentioned), std::string::npos) << errors[0];
        }
        EXPECT_EQ(g.gridAll, boardIn(stored)) << "the board comes back";
        EXPECT_EQ(g.score, 42);
        EXPECT_EQ(textOf(g.Score), "42");
        EXPECT_EQ(g.bestScore, 300);
        // Collects whatever image stands on an empty cell, at any opacity, so a dropped preview
        // must have left nothing behind.
        std::vector<std::pair<int, int>> shown;
        for (int cell = 0; cell < 25; ++cell) {
            const Grid* grid = board::gridOf(g, cell);
            if (g.gridAll[cell] == 0 && grid && board::shownLevel(*grid) != 0) {
                shown.emplace_back(cell, board::shownLevel(*grid));
            }
        }
        EXPECT_EQ(shown, c.shownPreviews);
        // The repaired keys need no repair at the next start.
        const auto& repairedStore = session->store().values();
        // The copy has to be made before the reset below, because the store goes away with its
        // session.
        const Stored repaired(repairedStore.begin(), repairedStore.end());
        // Ends the first session before the second starts, so that two controllers do not compete
        // for the one Game::_instance.
        session.reset();
        auto again = startSession(repaired);
        EXPECT_TRUE(again->traceLines("log error ").empty());
    }
}

TEST(DamagedSavedGame, UnusedPreviewLevelsDoNotStopTheResume) {
    struct Case {
        std::string what;
        Stored changes;
    };
    // In both cases the preview is not shown anyway, because its position is 99 or its cell holds
    // a letter. The level stored beside it is then irrelevant, and a 0 there must not be reported.
    const std::vector<Case> cases{
        {"no second preview: its level is not used", {{"willLoadPosition2", 99}, {"NumNext2", 0}}},
        {"first preview cell holds a letter", {{"willLoadPosition1", 0}, {"NumNext1", 0}}},
    };
    for (const Case& c : cases) {
        Stored stored = gameInProgress();
        for (const auto& [key, value] : c.changes)
            stored[key] = value;
        auto session = startSession(stored);
        EXPECT_TRUE(session->traceLines("log error").empty()) << c.what;
        EXPECT_EQ(game().gridAll, boardIn(stored)) << c.what;
        EXPECT_EQ(game().score, 42) << c.what;
    }
}

TEST(GameController, ClearsItsSingletonWhenTheSceneGoes) {
    auto session = startSession(gameInProgress());
    EXPECT_NE(Game::_instance, nullptr);
    // Destroys the session together with its scene and the controller in it.
    session.reset();
    // Helpers such as moveInFlight() test this pointer before using it, and a pointer left behind
    // by a dead scene would pass that test.
    EXPECT_EQ(Game::_instance, nullptr);
}

}  // namespace
