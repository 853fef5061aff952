// The arrow steps of keyboard focus over a board of points: in line first, within 45 degrees
// otherwise, stopping at the edges; the middle and the nearest point.
#include "engine/ui/focus_geometry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace engine::focus {
namespace {

// A 5 x 5 board numbered row by row from the top left, 200 units apart, canvas y up.
std::vector<Vec2> boardCentres() {
    // Cell 0 lies at (-400, 700), cell 12 at (0, 300) and cell 24 at (400, -100). The row is
    // subtracted because y grows upwards while cell numbers grow downwards.
    std::vector<Vec2> centres;
    for (int cell = 0; cell < 25; ++cell) {
        const int row = cell / 5, column = cell % 5;
        centres.push_back({(column - 2) * 200.0f, 300 + (2 - row) * 200.0f});
    }
    return centres;
}

TEST(FocusGeometry, StepsAlongRowsAndColumns) {
    const auto centres = boardCentres();
    struct Step {
        int from;
        Direction direction;
        int to;
    };
    // The steps form one walk, each starting where the last one ended: 12, 13, 14, 9, 4, 3, 8.
    const Step steps[] = {
        {12, Direction::Right, 13}, {13, Direction::Right, 14}, {14, Direction::Up, 9},
        {9, Direction::Up, 4},      {4, Direction::Left, 3},    {3, Direction::Down, 8},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE("from " + std::to_string(step.from));
        // The starting point is itself in the list, so a step must not answer with the point it
        // came from.
        EXPECT_EQ(stepFrom(centres, centres[step.from], step.direction), step.to);
    }
    EXPECT_EQ(middleOf(centres), 12);
}

TEST(FocusGeometry, StopsAtEveryEdgeOfTheBoard) {
    const auto centres = boardCentres();
    struct Case {
        int from;
        Direction direction;
    };
    // Cell numbers run on from row to row, but steps do not: going right from 4 must not reach 5,
    // nor going left from 10 reach 9.
    const Case edges[] = {{0, Direction::Left}, {0, Direction::Up},    {4, Direction::Right},
                          {4, Direction::Up},   {20, Direction::Down}, {24, Direction::Right},
                          {10, Direction::Left}};
    for (const Case& edge : edges) {
        SCOPED_TRACE("cell " + std::to_string(edge.from));
        EXPECT_EQ(stepFrom(centres, centres[edge.from], edge.direction), std::nullopt);
    }
}

TEST(FocusGeometry, SkipsMissingPointsAndTakesTheNearestWithin45Degrees) {
    // The board without some cells; indices map back to cell numbers.
    auto without = [](std::vector<int> gone) {
        // The two lists grow together, so cells[i] is the board number of points[i]. Once a cell
        // is left out, an index from stepFrom no longer equals a cell number.
        std::vector<Vec2> points;
        std::vector<int> cells;
        const auto centres = boardCentres();
        for (int cell = 0; cell < 25; ++cell) {
            if (std::find(gone.begin(), gone.end(), cell) != gone.end()) continue;
            points.push_back(centres[cell]);
            cells.push_back(cell);
        }
        return std::pair{points, cells};
    };
    const Vec2 middle = boardCentres()[12];
    {
        const auto [points, cells] = without({13});
        const auto step = stepFrom(points, middle, Direction::Right);
        ASSERT_TRUE(step);
        // Cell 14 is 400 units away, and the diagonal cells 8 and 18 only about 283, so being in
        // line outranks being near.
        EXPECT_EQ(cells[*step], 14) << "the next cell in line";
    }
    {
        const auto [points, cells] = without({13, 14});
        const auto step = stepFrom(points, middle, Direction::Right);
        ASSERT_TRUE(step);
        // Cells 8 and 18 are equally far, at exactly 45 degrees, which therefore still counts;
        // either may win. Cells 9 and 19 lie closer to the axis, at about 27 degrees, but are
        // farther away at about 447 units.
        EXPECT_TRUE(cells[*step] == 8 || cells[*step] == 18) << cells[*step];
    }
    {
        // With the two right-hand columns gone, the remaining points are straight above, straight
        // below or to the left.
        const auto [points, cells] = without({3, 4, 8, 9, 13, 14, 18, 19, 23, 24});
        EXPECT_EQ(stepFrom(points, middle, Direction::Right), std::nullopt) << "nothing that way";
    }
    EXPECT_EQ(middleOf({}), std::nullopt);
    EXPECT_EQ(nearestTo({}, middle), std::nullopt);
    const std::vector<Vec2> two = {{0, 0}, {500, 0}};
    // The second point is about 135 units away, the first 410.
    EXPECT_EQ(nearestTo(two, {400, 90}), 1);
}

}  // namespace
}  // namespace engine::focus
