// Every caption of the scene reads in the player's language from the first drawn frame (the
// scene is built with them, before any start step), and the items are explained once: a hint in
// the tip area the first time a game is on screen after the tutorial, never again after it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/draw_builder.h"
#include "game/board/stored_keys.h"
#include "game/texts/text_table.h"
#include "item_session_fixture.h"
#include "tutorial_fixture.h"

namespace {

using texts::TextId;

struct Caption {
    const char* path;
    TextId id;
};

// Captions of elements that may be hidden when the scene is built; each must already read in
// the language when it first shows.
const Caption kCaptions[] = {
    {"ScoreUi/ScorePanel/ScoreBox/Label", TextId::ScoreCaption},
    {"ScoreUi/ScorePanel/BestBox/Label", TextId::BestCaption},
    {"GameOver/ScoreAnchor/NowScore/Label", TextId::ScoreCaption},
    {"GameOver/ScoreAnchor/BestScore/Label", TextId::BestCaption},
    {"GameOver/Restart/Caption", TextId::RestartCaption},
    {"GameOver/HeadlineAnchor/Headline", TextId::GameOverHeadline},
    {"Buttons/ClearA/Disabled/Offer", TextId::UseNowCaption},
    {"Buttons/Swap/Disabled/Offer", TextId::UseNowCaption},
    {"Buttons/ClearA/Usable/Caption", TextId::ClearACaption},
    {"Buttons/Swap/Usable/Caption", TextId::SwapCaption},
    {"Buttons/Swap/Activation/Caption", TextId::SwapCaption},
    {"Buttons/Next/Caption", TextId::NextCaption},
    {"Share/Label", TextId::ShareLabel},
    {"QR/Card/GetIt", TextId::QRCaption},
    {"AdError/Card/Message", TextId::AdErrorNotice},
};

const char* const kLanguages[] = {"English", "ChineseSimplified", "ChineseTraditional", "Japanese"};

TEST(Captions, ReadInThePlayersLanguageBeforeTheFirstFrame) {
    for (int lan = 0; lan < 4; ++lan) {
        SCOPED_TRACE(kLanguages[lan]);
        app::SessionOptions options;
        options.language = kLanguages[lan];
        options.stored = board_test::boardWithEmptyTail(3);
        app::GameSession session(std::move(options));  // built; no frame has run
        for (const Caption& caption : kCaptions) {
            EXPECT_EQ(support::textAt(session, caption.path), texts::text(caption.id, lan))
                << caption.path;
        }
        // And they stay so once the start steps have run and the panels have shown.
        session.frames(2);
        for (const char* path : {"GameOver", "QR", "Buttons/ClearA/Disabled/Offer"})
            session.scene().find(path)->setActive(true);
        session.frames(2);
        for (const Caption& caption : kCaptions) {
            EXPECT_EQ(support::textAt(session, caption.path), texts::text(caption.id, lan))
                << caption.path << " after the start";
        }
    }
}

bool hintShown(app::GameSession& session) {
    return support::shown(session, "ItemsHint");
}

TEST(ItemsHint, ShowsOnceInTheFirstGameAfterTheTutorialAndNeverAgain) {
    for (int lan = 0; lan < 4; ++lan) {
        SCOPED_TRACE(kLanguages[lan]);
        auto session = tutorial_test::firstRun(kLanguages[lan]);
        session->frames(2);
        EXPECT_FALSE(hintShown(*session)) << "not during the tutorial";
        // Straight to the closing panel (which hides the tip line, as the last lesson's end
        // does), then the finish deals the first game.
        for (const char* panel : {"Teach/Lesson1", "Teach/Lesson2", "Teach/Lesson3", "Tip"})
            session->scene().find(panel)->setActive(false);
        session->scene().find("Teach/Closing")->setActive(true);
        session->scene().find("Teach/Finish")->setActive(true);
        session->frames(1);
        EXPECT_FALSE(hintShown(*session));
        session->tap("Teach/Finish");
        session->frames(2);
        ASSERT_TRUE(hintShown(*session));
        EXPECT_EQ(support::textAt(*session, "ItemsHint"), texts::text(TextId::ItemsHint, lan));
        EXPECT_EQ(session->store().getInt(std::string(stored_keys::kItemsHint)), 1);
        EXPECT_TRUE(stored_keys::accepts(stored_keys::kItemsHint, 1));
        session->wait(13);
        EXPECT_FALSE(hintShown(*session)) << "it goes after a while";
        session->wait(2);
        EXPECT_FALSE(hintShown(*session));
    }
}

TEST(ItemsHint, GivesWayToTheTipLineAndIsNotShownOnceStored) {
    {
        item_test::Play play(item_test::itemGame(item_test::lettersWithAPair(), 0));
        ASSERT_TRUE(play.shown("ItemsHint")) << "a game after the tutorial, never explained";
        play.tap("Buttons/Swap");  // the swap instruction takes the tip line
        ASSERT_TRUE(play.shown("Tip"));
        EXPECT_FALSE(play.shown("ItemsHint"));
        play.tap("Buttons/Swap");  // cancelled: the tip line is empty again
        play.s.frames(2);
        EXPECT_FALSE(play.shown("ItemsHint")) << "shown once only";
    }
    item_test::Stored stored = item_test::itemGame(item_test::lettersWithAPair(), 0);
    stored[std::string(stored_keys::kItemsHint)] = 1;
    item_test::Play play(stored);
    play.s.frames(5);
    EXPECT_FALSE(play.shown("ItemsHint"));
    // At game over it does not show either.
    item_test::Play over(board_test::boardWithEmptyTail(0));
    over.s.frames(5);
    EXPECT_FALSE(over.shown("ItemsHint"));
}

}  // namespace
