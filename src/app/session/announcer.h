// The screen reader's live announcements: after a frame, what changed that a sighted player
// sees without looking for it — a merge and its points, the new letters and the next preview
// letters after a step, an item ready again, the idle hint, a lesson opening, the game's end
// with score and best, a new game. At most one announcement (one string) per call, and none
// while nothing changed.
#pragma once

#include <array>
#include <string>

#include "game/board/board_constants.h"

namespace engine {
class Scene;
}

namespace app {

class Announcer {
public:
    // Looks at the scene after a frame and answers what to announce in language code `lan`
    // (empty: nothing). The first call only announces a lesson that is open.
    std::string observe(engine::Scene& scene, int lan);

    // What the announcer compares from one call to the next.
    struct Seen {
        board::Board letters{};   // real letters by cell
        board::Board previews{};  // preview letters shown on empty cells
        int score = 0;
        int best = 0;
        bool moving = false;  // a merge or a swap is in flight
        bool itemsShown = false;
        std::array<bool, 2> itemReady{};  // clear A, swap
        bool stuckHint = false;           // the hand pointer at the next-step button
        bool itemTip = false;             // the tip to try the items
        int lesson = 0;                   // 1 to 4, 5 the closing panel, 0 none
        bool gameOver = false;
        bool raisedBest = false;
    };

private:
    std::string compare(const Seen& now, int lan) const;
    std::string stepSaid(const Seen& now, int lan) const;

    bool started_ = false;
    Seen last_;
    Seen settled_;  // the board as it was when no move was in flight
};

}  // namespace app
