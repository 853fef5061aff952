// The tip line's plate shows only while the tip has something to read.
#include <gtest/gtest.h>

#include "app/session/game_session.h"
#include "engine/ui/graphics.h"
#include "game/board/game.h"

namespace {

engine::Image& tipPlate(app::GameSession& session) {
    engine::Element* tip = session.scene().find("Tip");
    EXPECT_NE(tip, nullptr);
    return *tip->getComponent<engine::Image>();
}

TEST(TextBackdrop, ThePlateFollowsWhetherTheTipHasText) {
    app::SessionOptions options;
    options.stored = {{"teached", 1}, {"isGameOver", 1}};
    app::GameSession session(std::move(options));
    session.frames(1);
    Game& game = *Game::_instance;
    // The tip is switched on by hand, so that its text alone decides whether the plate shows.
    game.tipText->element().setActive(true);

    struct Case {
        const char* text;
        bool plateShown;
    };
    // Blank and readable texts alternate, so from the second case on the plate has to change each
    // time and a stale state fails. Spaces and line breaks count as nothing to read; a letter
    // inside colour mark-up counts as text.
    for (const Case& c : {Case{" ", false}, Case{"Unable to merge", true}, Case{"\n ", false},
                          Case{"<color=#FF8D8DFF>x</color>", true}}) {
        game.tipText->setText(c.text);
        // The plate is given one frame to follow the new text.
        session.frames(1);
        EXPECT_EQ(tipPlate(session).enabled(), c.plateShown) << '"' << c.text << '"';
    }
}

}  // namespace
