// Stored games that several test files start from.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace support {

using StoredValues = std::map<std::string, std::int32_t>;

// A saved game in progress with the tutorial finished, so that the item bar shows at once: an
// "A" in cells 0 and 6 and a "B" in cell 1, a preview "A" on cell 12 and no second preview, and
// both items at level 1 with their first cooldown started at `now`.
inline StoredValues gameWithItemsCoolingDown(std::int32_t now) {
    return {{"version", 1},     {"teached", 1},
            {"isGameOver", 0},  {"0", 1},
            {"1", 2},           {"6", 1},
            {"NumNext1", 1},    {"willLoadPosition1", 12},
            {"NumNext2", 1},    {"willLoadPosition2", 99},
            {"clearATimes", 1}, {"swapTimes", 1},
            {"startTime", now}, {"swapStartTime", now}};
}

// A full board but for `lastEmptyCell`, on which the preview letter waits, with the tutorial
// finished: the next step fills it and the game ends in the frame after.
inline StoredValues gameWithOneCellLeft(int lastEmptyCell) {
    StoredValues stored{{"teached", 1},
                        {"version", 1},
                        {"isGameOver", 0},
                        {"score", 75},
                        {"bestScore", 900},
                        {"willCount", 1},
                        {"willLoadPosition1", lastEmptyCell},
                        {"NumNext1", 1},
                        {"willLoadPosition2", 99},
                        {"NumNext2", 1}};
    for (int cell = 0; cell < 25; ++cell) {
        if (cell != lastEmptyCell)
            stored[std::to_string(cell)] = 1 + (cell / 5 + 2 * (cell % 5)) % 5;
    }
    return stored;
}

}  // namespace support
