// The records: a game played to its end is counted once, the best letter ever reached is kept,
// this game's best letter is marked on the game-over panel's row of letters, and "New best!"
// shows only when the game raised the best score.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/board/board_rules.h"
#include "game/records/records.h"
#include "item_session_fixture.h"

namespace {

using namespace item_test;

// A board with no merge left: levels 1 to 4 repeat along the diagonals (no two equal letters
// share a row or a column as neighbours), an "E" in cell 12 as its highest letter, and the two
// last cells empty with an "A" announced in each; one next step fills it.
Stored boardWithBest(int bestLetterCell, int bestLevel) {
    std::map<int, int> letters;
    for (int cell = 0; cell < 23; ++cell)
        letters[cell] = (cell / 5 + cell % 5) % 4 + 1;
    letters[bestLetterCell] = bestLevel;
    return play_test::storedBoard(letters, {{23, 1}, {24, 1}}, 120, 400);
}

Records& records(Play& play) {
    return *play.at("Records").getComponent<Records>();
}

// Ends the game on `play` with next steps; the panel then shows.
void skipToTheEnd(Play& play) {
    for (int step = 0; step < 200 && !play.shown("GameOver"); ++step)
        play.tap("Buttons/Next");
    ASSERT_TRUE(play.shown("GameOver"));
}

TEST(Records, AGamePlayedToItsEndIsCountedOnce) {
    Stored stored = boardWithBest(12, 5);
    stored["gamesPlayed"] = 4;
    Play play(stored);
    EXPECT_EQ(play.stored("gamesPlayed"), 4) << "a game in progress is not counted";
    skipToTheEnd(play);
    play.s.wait(2.0f);
    EXPECT_EQ(play.stored("gamesPlayed"), 5);
    EXPECT_EQ(play.writesOf("gamesPlayed"), 1) << "the panel at rest counts nothing more";
    EXPECT_EQ(play.textAt("GameOver/Backdrop/Card/Records"), "Games played 5   Best letter E");

    // The restart begins a new game, which is counted when it ends.
    play.tap("GameOver/Restart");
    play.s.frames(3);
    EXPECT_EQ(play.stored("gamesPlayed"), 5);
    skipToTheEnd(play);
    EXPECT_EQ(play.stored("gamesPlayed"), 6);
}

TEST(Records, TheBestLetterOfTheGameIsMarkedAndTheBestEverKept) {
    struct Case {
        int level;         // the game's best letter
        int storedBest;    // "bestLevel" before the game
        int expectedBest;  // "bestLevel" after it
    };
    for (const Case c :
         {Case{5, 0, 5}, Case{5, 3, 5}, Case{5, 7, 7}, Case{6, 6, 6}, Case{4, 2, 4}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", stored " +
                     std::to_string(c.storedBest));
        Stored stored = boardWithBest(12, c.level);
        if (c.storedBest > 0) stored["bestLevel"] = c.storedBest;
        Play play(stored);
        skipToTheEnd(play);
        EXPECT_EQ(play.stored("bestLevel"), c.expectedBest);
        EXPECT_EQ(records(play).gameBestLevel(), c.level);

        // The mark sits on the tile of the game's best letter on the row of letters.
        engine::Element& mark = play.at("GameOver/Backdrop/Card/Ladder/BestMark");
        ASSERT_TRUE(mark.activeInHierarchy());
        const Records& r = records(play);
        EXPECT_FLOAT_EQ(mark.localPosition.x, r.ladderFirstX + (c.level - 1) * r.ladderStep);
    }
}

TEST(Records, TheRowOfLettersSpansAToG) {
    // The mark's places match the drawn row: "A" at its left end, "G" at its right, D centred.
    Play play(boardWithBest(12, 5));
    const Records& r = records(play);
    const engine::Element& ladder = play.at("GameOver/Backdrop/Card/Ladder");
    const float side = ladder.size.y * 0.9f;
    EXPECT_FLOAT_EQ(r.ladderFirstX, -(ladder.size.x - side) / 2);
    EXPECT_FLOAT_EQ(r.ladderFirstX + 3 * r.ladderStep, 0);
    EXPECT_FLOAT_EQ(r.ladderFirstX + 6 * r.ladderStep, (ladder.size.x - side) / 2);
}

// The vertical extent of an element on the canvas.
struct Span {
    float low, high;
};
Span spanOf(const engine::Element& element) {
    const float y = element.worldPosition().y;
    return {y - element.size.y / 2, y + element.size.y / 2};
}

TEST(Records, TheLabelsSitInTheGapsOfTheCard) {
    Play play(boardWithBest(12, 5));
    skipToTheEnd(play);
    play.s.wait(2.0f);  // every element of the panel is in place
    const Span best = spanOf(play.at("GameOver/ScoreAnchor/BestScore"));
    const Span restart = spanOf(play.at("GameOver/Restart"));
    const Span ladder = spanOf(play.at("GameOver/Backdrop/Card/Ladder"));
    // "New best!" and the records line: a line of text each, clear of their neighbours.
    const float newBestY = play.at("GameOver/Backdrop/Card/NewBest").worldPosition().y;
    const float recordsY = play.at("GameOver/Backdrop/Card/Records").worldPosition().y;
    EXPECT_LT(newBestY + 24, best.low);
    EXPECT_GT(newBestY - 24, restart.high);
    EXPECT_LT(recordsY + 18, restart.low);
    EXPECT_GT(recordsY - 18, ladder.high);
}

TEST(Records, NewBestShowsOnlyWhenTheGameRaisedTheBestScore) {
    struct Case {
        int bestScore;
        bool newBest;
    };
    for (const Case c : {Case{0, true}, Case{1'000'000, false}}) {
        SCOPED_TRACE("best score " + std::to_string(c.bestScore));
        Play play({{"teached", 1}, {"isGameOver", 1}, {"bestScore", c.bestScore}});
        for (int merge = 0; merge < 4; ++merge) {
            const int cell = board::anyMergeableCell(play.game().gridAll);
            if (cell >= board::kBoardCells) break;
            play.tapCell(cell);
            play_test::landMove(play.s);
            play.s.wait(0.6f);
        }
        ASSERT_GT(play.game().score, 0) << "the game scored";
        skipToTheEnd(play);
        EXPECT_EQ(play.shown("GameOver/Backdrop/Card/NewBest"), c.newBest);
        EXPECT_EQ(records(play).raisedBest(), c.newBest);
    }
}

TEST(Records, AResumedGameBelowTheBestIsNoNewBest) {
    // The stored game has 120 points against a best of 400: ending it raises nothing.
    Play play(boardWithBest(12, 5));
    skipToTheEnd(play);
    EXPECT_FALSE(play.shown("GameOver/Backdrop/Card/NewBest"));
    EXPECT_EQ(play.stored("bestScore"), 400);
}

TEST(Records, AResumedGameThatTiesTheBestIsNoNewBest) {
    // Quit with the score equal to the best, resumed and ended without another point: a tie.
    Stored stored = boardWithBest(12, 5);
    stored["score"] = 400;
    Play play(stored);
    skipToTheEnd(play);
    EXPECT_FALSE(play.shown("GameOver/Backdrop/Card/NewBest"));
    EXPECT_FALSE(records(play).raisedBest());
    EXPECT_EQ(play.stored("bestScore"), 400);
}

TEST(Records, TheRecordsLineReadsInThePlayersLanguage) {
    Stored stored = boardWithBest(12, 5);
    stored["gamesPlayed"] = 2;
    Play play(stored, {}, "Japanese");
    skipToTheEnd(play);
    EXPECT_EQ(play.textAt("GameOver/Backdrop/Card/Records"), "プレイ回数 3   最高の文字 E");
    EXPECT_EQ(play.textAt("GameOver/Backdrop/Card/NewBest"), "新記録！");
}

}  // namespace
