// TEMPORARY probe (auditor); removed before hand-over.
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include "item_session_fixture.h"

namespace {
using namespace item_test;

// Taps the offer on the disabled clear button, then prints whether the usable state shows before
// and after a restart. It expects nothing itself, so the printed lines are the result.
TEST(Probe, GrantSurvivesAppRestart) {
    Stored values;
    {
        Play play(itemGame(lettersWithAPair(), 1), Services{true, false});
        play.tapCell(0);
        play.s.frames(1);
        play.tap("Buttons/ClearA/Disabled/Offer");
        play.s.frames(2);
        std::cout << "usable after grant " << play.shown("Buttons/ClearA/Usable") << "\n";
        play.s.wait(5);
        // The values are copied out here because the first Play ends with this block.
        for (auto& [k, v] : play.s.store().values()) values[k] = v;
    }
    Play again(values, Services{true, false});
    std::cout << "usable after app restart " << again.shown("Buttons/ClearA/Usable") << " time "
              << again.textAt("Buttons/ClearA/Disabled/Time") << "\n";
}
}  // namespace
