/*
 * Starts a session from a full stored board and prints, frame by frame, how the game-over panel
 * and its restart button move, scale and fade, then the state of the share element. It only prints
 * and checks nothing.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "app/core/game_session.h"
#include "engine/ui/graphics.h"
TEST(Scratch, Restart) {
    app::SessionOptions o;
    o.nowEpoch = 1'800'000'000;
    o.stored = {{"version", 1}, {"teached", 1}, {"isGameOver", 0}, {"NumNext1", 1}, {"willLoadPosition1", 0}, {"NumNext2", 1}, {"willLoadPosition2", 99}};
    // Neighbours never match: a step right adds 2 and a step down adds 1, modulo 5, so the rows
    // begin 1 3 5 2 4 and 2 4 1 3 5.
    for (int c = 0; c < 25; ++c) o.stored[std::to_string(c)] = 1 + (c / 5 + 2 * (c % 5)) % 5;
    app::GameSession s(std::move(o));
    auto* r = s.scene().find("GameOver/Restart");
    auto* g = s.scene().find("GameOver");
    for (int f = 0; f < 45; ++f) {
        s.frames(1);
        auto* cg = r->getComponent<engine::CanvasGroup>();
        std::printf("%d panel=%d pos=%.0f scale=%.3f alpha=%.2f\n", f, g->activeSelf(), r->localPosition.x, r->localScale.x, cg ? cg->alpha : -1);
    }
    auto* sh = s.scene().find("Share");
    std::printf("share shown=%d scale=%.3f\n", sh->activeInHierarchy(), sh->localScale.x);
}
