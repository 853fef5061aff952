// The wall clock every device reads: the system's, the system's shifted to --now, or a virtual
// one that moves only when advanced; advance() moves each of them alike.
#include "engine/platform/wall_clock.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct ClockCase {
    std::string name;
    std::optional<double> startEpoch;
    bool virtualClock;
    double advanced;
    double expected;
};

TEST(WallClock, ReadsTheSystemTimeOrItsStartPlusWhatItWasAdvanced) {
    constexpr double kSystem = -1;  // marks "the system's time plus what was advanced"
    const std::vector<ClockCase> cases = {
        {"the system's", std::nullopt, false, 0, kSystem},
        {"the system's, advanced a day", std::nullopt, false, 86'400, kSystem},
        {"shifted to --now", 1'000'000'000, false, 0, 1'000'000'000},
        {"shifted and moved back", 1'000'000'000, false, -3'600, 1'000'000'000 - 3'600},
        {"virtual", 1'700'000'000.25, true, 0, 1'700'000'000.25},
        {"virtual, advanced", 1'700'000'000.25, true, 90.5, 1'700'000'090.75},
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::WallClock clock(c.startEpoch, c.virtualClock);
        clock.advance(c.advanced);
        const double expected =
            c.expected == kSystem ? engine::systemSeconds() + c.advanced : c.expected;
        // A real clock moves on while the test reads it; a virtual one does not move at all.
        EXPECT_NEAR(clock.utcNow(), expected, c.virtualClock ? 0.0 : 5.0);
    }
}

}  // namespace
