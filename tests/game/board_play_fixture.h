// Helpers for tests that play moves on a prepared board: stored boards, running a move until it
// lands, and read-outs of the popup and the merge record.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board_session_fixture.h"
#include "game/presentation/fly_holder.h"

namespace play_test {

using board_test::Stored;

// A game in progress (tutorial finished) with the given letters by cell. Preview letters are
// given as (cell, level); without them the stored preview cells point at a letter, so none is
// shown and the first step deals fresh ones.
inline Stored storedBoard(const std::map<int, int>& letters,
                          const std::vector<std::pair<int, int>>& previews = {}, int score = 0,
                          int bestScore = 0) {
    Stored stored{{"teached", 1},           {"version", 1},   {"isGameOver", 0}, {"score", score},
                  {"bestScore", bestScore}, {"willCount", 3}, {"NumNext1", 1},   {"NumNext2", 1}};
    for (int cell = 0; cell < 25; ++cell)
        stored[std::to_string(cell)] = 0;
    for (const auto& [cell, level] : letters)
        stored[std::to_string(cell)] = level;
    const int letterCell = letters.empty() ? 0 : letters.begin()->first;
    stored["willLoadPosition1"] = previews.size() > 0 ? previews[0].first : letterCell;
    if (previews.size() > 0) stored["NumNext1"] = previews[0].second;
    stored["willLoadPosition2"] = previews.size() > 1 ? previews[1].first : 99;
    if (previews.size() > 1) stored["NumNext2"] = previews[1].second;
    return stored;
}

// Cell 12 with the given levels in cells 11, 13, 17 and 7 (slots 1 to 4); 0 leaves a cell
// empty. A far letter in cell 0 keeps the stored preview cell valid.
inline std::map<int, int> aroundCentre(int left, int right, int below, int above) {
    std::map<int, int> letters{{0, 5}};
    for (const auto& [cell, level] :
         std::vector<std::pair<int, int>>{{11, left}, {13, right}, {17, below}, {7, above}}) {
        if (level != 0) letters[cell] = level;
    }
    return letters;
}

inline bool moveInFlight() {
    return Game::_instance && Game::_instance->moveInFlight();
}

// Runs frames until the move in flight has landed (at most two seconds); returns the frames run.
inline int landMove(app::GameSession& session) {
    int frames = 0;
    while (moveInFlight() && frames < 60) {
        session.frames(1);
        ++frames;
    }
    EXPECT_FALSE(moveInFlight()) << "the move never landed";
    return frames;
}

// Taps a cell, then lands the move it started (if any) and runs the frame in which the score
// popup starts.
inline void playTap(app::GameSession& session, int cell) {
    session.tapCell(cell);
    session.frames(1);
    landMove(session);
    session.frames(1);
}

// The text of the score popup on screen, or "<none>".
inline std::string popupText() {
    engine::Element* popup = board_test::game().AddSco.get();
    if (!popup) return "<none>";
    return board_test::textOf(popup->getComponent<engine::Text>());
}

inline int storedCell(app::GameSession& session, int cell) {
    return session.store().getInt(std::to_string(cell));
}

}  // namespace play_test
