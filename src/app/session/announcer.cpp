/*
 * Compares what the scene shows after a frame with what it showed before, and puts the difference
 * into words. look takes a snapshot, observe hands it to compare, and compare words the single
 * events and leaves the board to stepSaid. Two older snapshots are kept: last_, from the previous
 * call, shows what has just appeared, while settled_, from the last call with no move in flight,
 * lets a move that takes many frames be told once. Both must be replaced only after compare has
 * read them.
 */
#include "app/session/announcer.h"

#include <algorithm>
#include <vector>

#include "app/session/spoken_text.h"
#include "engine/core/element.h"
#include "engine/core/scene.h"
#include "game/board/game.h"
#include "game/board/grid.h"
#include "game/board/letter_images.h"
#include "game/items/item_clear_a.h"
#include "game/items/item_swap.h"
#include "game/records/records.h"
#include "game/texts/text_table.h"

namespace app {

namespace {

using texts::TextId;
using Seen = Announcer::Seen;

// A null pointer counts as not shown, so callers can pass the result of find without a test.
bool shown(const engine::Element* element) {
    return element && element->activeInHierarchy() && !element->isDestroyed();
}

// 1 to 4 while that lesson shows, 5 on the closing panel, 0 outside the tutorial.
int lessonShown(engine::Scene& scene) {
    for (int lesson = 1; lesson <= 4; ++lesson) {
        if (shown(scene.find("Teach/Lesson" + std::to_string(lesson)))) return lesson;
    }
    return shown(scene.find("Teach/Closing")) ? 5 : 0;
}

// Asks the first Records component found under the root; with none in the scene the answer is
// false.
bool raisedBest(engine::Scene& scene) {
    std::vector<Records*> records;
    scene.root().getComponentsInChildren(records);
    return !records.empty() && records.front()->raisedBest();
}

Seen look(engine::Scene& scene) {
    Seen seen;
    seen.lesson = lessonShown(scene);
    const Game* game = Game::_instance;
    // Without a game only the lesson is filled in; the rest keeps its defaults, an empty board and
    // a score of 0.
    if (!game) return seen;
    seen.letters = game->gridAll;
    for (int cell = 0; cell < board::kBoardCells; ++cell) {
        const Grid* grid = board::gridOf(*game, cell);
        // A preview is noted only where there is no real letter, so a cell is non-zero in at most
        // one of the two boards.
        if (seen.letters[cell] == 0 && grid) seen.previews[cell] = board::shownLevel(*grid);
    }
    seen.score = game->score;
    seen.best = game->bestScore;
    seen.moving = game->moveInFlight();
    seen.itemsShown = shown(game->buttonClearA) && shown(game->buttonSwap);
    seen.itemReady = {ItemClearA::_instance && shown(ItemClearA::_instance->buttonUsable),
                      ItemSwap::_instance && shown(ItemSwap::_instance->buttonUsable)};
    seen.stuckHint = shown(game->click.get());
    seen.itemTip = game->isLonelyAll;
    seen.gameOver = shown(game->gameOver);
    // The scene is searched for the records only once the game is over.
    seen.raisedBest = seen.gameOver && raisedBest(scene);
    return seen;
}

int countOf(const board::Board& letters, int level) {
    return static_cast<int>(std::count(letters.begin(), letters.end(), level));
}

// Cells are numbered from 0 along the rows, but spoken from 1: on a side of 5, cell 6 is row 2,
// column 2, and cell 20 is row 5, column 1.
std::string row(int cell) {
    return std::to_string(cell / board::kBoardSide + 1);
}

std::string column(int cell) {
    return std::to_string(cell % board::kBoardSide + 1);
}

// "B at row 2, column 2; A at row 5, column 1": the letters of `cells` where they are.
std::string places(const board::Board& letters, const std::vector<int>& cells, int lan) {
    std::string out;
    for (const int cell : cells) {
        if (!out.empty()) out += texts::text(TextId::SpokenPlaceBreak, lan);
        out += spoken::filled(TextId::SpokenLetterAt, lan,
                              {spoken::letter(letters[cell]), row(cell), column(cell)});
    }
    return out;
}

std::string lessonText(int lesson, int lan) {
    if (lesson == 5) return spoken::plain(texts::text(TextId::TutorialClosing, lan));
    // Needs Lesson1 to Lesson4 to stand in a row in TextId: lesson 3 is Lesson1 + 2.
    const auto id = static_cast<TextId>(static_cast<int>(TextId::Lesson1) + lesson - 1);
    return spoken::plain(texts::text(id, lan));
}

}  // namespace

std::string Announcer::observe(engine::Scene& scene, int lan) {
    const Seen now = look(scene);
    std::string said;
    if (!started_) {
        started_ = true;
        // The first call has nothing to compare with, so apart from an open lesson it only records
        // where things stand.
        if (now.lesson != 0) said = lessonText(now.lesson, lan);
    } else {
        said = compare(now, lan);
    }
    last_ = now;
    // While a move runs, settled_ keeps the board from before it, and the first frame at rest is
    // compared with that.
    if (!now.moving) settled_ = now;
    return said;
}

std::string Announcer::compare(const Seen& now, int lan) const {
    // The game's end is said alone: returning here leaves out the last step and whatever else
    // changed in the same frame.
    if (now.gameOver && !last_.gameOver) {
        std::vector<std::string> parts{spoken::filled(
            TextId::SpokenGameOver, lan, {std::to_string(now.score), std::to_string(now.best)})};
        if (now.raisedBest) parts.push_back(spoken::plain(texts::text(TextId::NewBest, lan)));
        return spoken::sentences(parts, lan);
    }
    std::vector<std::string> parts;
    // A new deal replaces the board: what changed on it is no step of the player's.
    const bool newGame = (last_.gameOver && !now.gameOver) ||
                         (last_.lesson != 0 && now.lesson == 0) || now.score < settled_.score;
    // One of the three signs is enough, for example a settled score of 120 that is now 0. The new
    // board is then not described as a step.
    if (newGame) parts.emplace_back(texts::text(TextId::SpokenNewGame, lan));
    if (now.lesson != last_.lesson && now.lesson != 0) parts.push_back(lessonText(now.lesson, lan));
    if (!newGame && !now.moving) parts.push_back(stepSaid(now, lan));
    // The buttons must show in both snapshots; otherwise items that appear together with their
    // buttons would be announced as ready again.
    if (now.itemsShown && last_.itemsShown) {
        const TextId captions[2] = {TextId::ClearACaption, TextId::SwapCaption};
        for (int item = 0; item < 2; ++item) {
            if (now.itemReady[item] && !last_.itemReady[item])
                parts.push_back(spoken::filled(TextId::SpokenItemBack, lan,
                                               {texts::text(captions[item], lan)}));
        }
    }
    // Said only in the frame where the hint appears, not while it stays.
    if (now.stuckHint && !last_.stuckHint)
        parts.push_back(
            spoken::filled(TextId::SpokenStuck, lan, {texts::text(TextId::NextCaption, lan)}));
    if (now.itemTip && !last_.itemTip)
        parts.push_back(spoken::plain(texts::text(TextId::ItemTip, lan)));
    return spoken::sentences(parts, lan);
}

// What the step since the board last settled did: the merge and its points (or the items'
// work), the preview letters that became real and the next preview letters.
std::string Announcer::stepSaid(const Seen& now, int lan) const {
    const Seen& before = settled_;
    if (now.letters == before.letters && now.previews == before.previews &&
        now.score == before.score)
        return {};
    std::vector<int> made;    // cells whose letter the move made
    std::vector<int> placed;  // preview letters that became real
    for (int cell = 0; cell < board::kBoardCells; ++cell) {
        const int level = now.letters[cell];
        // Emptied and unchanged cells say nothing: a merge empties one cell, and only the cell
        // with the new letter counts.
        if (level == 0 || level == before.letters[cell]) continue;
        // If a cell was empty with a preview of 2 and now holds 2, that letter was placed; if it
        // holds 3, the move made it.
        const bool wasPreview = before.letters[cell] == 0 && before.previews[cell] == level;
        (wasPreview ? placed : made).push_back(cell);
    }
    std::vector<std::string> parts;
    // The points and the made letters together tell the kinds of step apart. A score going from 40
    // to 48 with a letter made is a merge for 8 points; the same gain with no letter made takes
    // the second branch.
    const int points = now.score - before.score;
    if (points > 0 && !made.empty()) {
        parts.push_back(
            spoken::filled(TextId::SpokenMerged, lan,
                           {spoken::letter(now.letters[made.front()]), std::to_string(points)}));
    } else if (points > 0) {
        parts.push_back(spoken::filled(TextId::SpokenAllACleared, lan, {std::to_string(points)}));
    } else if (made.empty() && countOf(before.letters, board::kLetterA) > 0 &&
               countOf(now.letters, board::kLetterA) == 0) {
        parts.emplace_back(texts::text(TextId::SpokenClearedA, lan));
    } else if (!made.empty()) {
        // Letters in new cells without points: swapping two different letters changes both cells,
        // so both are in made.
        parts.emplace_back(texts::text(TextId::SpokenMoved, lan));
    }
    std::vector<int> next;
    for (int cell = 0; cell < board::kBoardCells; ++cell) {
        if (now.previews[cell] != 0) next.push_back(cell);
    }
    if (!placed.empty())
        parts.push_back(
            spoken::filled(TextId::SpokenNewLetters, lan, {places(now.letters, placed, lan)}));
    // When a preview has changed, the full list of current ones is read out, not just the new
    // ones; if none is left, nothing is said.
    if (now.previews != before.previews && !next.empty())
        parts.push_back(
            spoken::filled(TextId::SpokenNextLetters, lan, {places(now.previews, next, lan)}));
    return spoken::sentences(parts, lan);
}

}  // namespace app
