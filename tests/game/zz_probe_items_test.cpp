// TEMPORARY probe (auditor); removed before hand-over.
#include <gtest/gtest.h>
#include <iostream>
#include "item_session_fixture.h"
#include "game/screens/restart.h"

namespace {
using namespace item_test;

Stored finishedGame() {
    Stored stored = board_test::boardWithEmptyTail(0);
    stored["clearATimes"] = 0;
    stored["swapTimes"] = 0;
    return stored;
}

TEST(Probe, TapsDuringGameOver) {
    Play play(finishedGame());
    play.s.wait(1.5f);
    ASSERT_TRUE(play.shown("GameOver"));
    play.s.clearTrace();
    play.tap("Buttons/Next");
    for (auto& l : play.s.trace()) std::cout << "NEXT " << l << "\n";
    play.s.clearTrace();
    play.tap("Buttons/Swap");
    for (auto& l : play.s.trace()) std::cout << "SWAP " << l << "\n";
    std::cout << "act " << play.game().swapIsActivation << "\n";
    play.s.clearTrace();
    play.tap("Buttons/ClearA");
    for (const char* p : {"Buttons/ClearA","GameOver/Rank","GameOver/Rate","Share","GameOver/Restart"}) { auto w = play.at(p).worldPosition(); std::cout << p << " " << w.x << "," << w.y << " shown " << play.shown(p) << "\n"; }
    std::cout << "panel " << play.shown("Service") << "\n";
    for (auto& l : play.s.trace()) std::cout << "CLEARA " << l << "\n";
}
}  // namespace
