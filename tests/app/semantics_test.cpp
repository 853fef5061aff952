// The screen reader's view of the game, through the headless session: the semantics tree of
// each screen (what is named, how, and where) and the live announcements each step makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/session/screen_reader.h"
#include "app/session/spoken_text.h"
#include "engine/ui/focus.h"
#include "game/board_play_fixture.h"
#include "game/board_session_fixture.h"
#include "game/items/item_clear_a.h"
#include "game/tutorial_fixture.h"

namespace {

using app::SemanticsNode;
using app::SemanticsRole;
using board_test::Stored;

constexpr int kEnglish = 0;
constexpr int kJapanese = 3;

// A session and a reader that looks at it after every frame, as the page does.
class Reading {
public:
    explicit Reading(std::unique_ptr<app::GameSession> session, int lan)
        : session_(std::move(session)), lan_(lan) {
        look();
    }

    app::GameSession& session() { return *session_; }

    // Runs `count` frames, reading after each; answers the announcements they made.
    std::vector<std::string> frames(int count) {
        std::vector<std::string> said;
        for (int i = 0; i < count; ++i) {
            session_->frames(1);
            if (std::string text = look(); !text.empty()) said.push_back(text);
        }
        return said;
    }

    std::string look() {
        reader_.update(session_->scene(), lan_);
        return reader_.announcement();
    }
    const std::vector<SemanticsNode>& nodes() const { return reader_.nodes(); }
    const std::string& firstSaid() const { return reader_.announcement(); }

    const SemanticsNode* node(const std::string& id) const {
        const auto& all = nodes();
        const auto found = std::find_if(all.begin(), all.end(),
                                        [&](const SemanticsNode& n) { return n.id == id; });
        return found == all.end() ? nullptr : &*found;
    }
    std::string nameOf(const std::string& id) const {
        const SemanticsNode* found = node(id);
        return found ? found->name : "<no node " + id + ">";
    }
    std::vector<const SemanticsNode*> withRole(SemanticsRole role) const {
        std::vector<const SemanticsNode*> out;
        for (const SemanticsNode& n : nodes()) {
            if (n.role == role) out.push_back(&n);
        }
        return out;
    }
    std::vector<std::string> buttonNames() const {
        std::vector<std::string> names;
        for (const SemanticsNode* n : withRole(SemanticsRole::Button))
            names.push_back(n->name);
        return names;
    }

private:
    std::unique_ptr<app::GameSession> session_;
    int lan_;
    app::ScreenReader reader_;
};

const char* languageName(int lan) {
    return lan == kJapanese ? "Japanese" : "English";
}

// Cells 11 and 13 hold an "A" each, which merge into the empty cell 12; an "E" sits in cell 0.
// Preview letters: a "B" on cell 6 and an "A" on cell 20. Score 40, best 300.
Stored boardWithAPair() {
    return play_test::storedBoard({{0, 5}, {11, 1}, {13, 1}}, {{6, 2}, {20, 1}}, 40, 300);
}

// boardWithAPair() with both items used `level` times, their cooldowns started `secondsAgo`.
Stored itemsUsed(int level, int secondsAgo) {
    Stored stored = boardWithAPair();
    const auto start = static_cast<std::int32_t>(board_test::kNow) - secondsAgo;
    stored["clearATimes"] = level;
    stored["swapTimes"] = level;
    stored["startTime"] = start;
    stored["swapStartTime"] = start;
    return stored;
}

Reading playing(Stored stored, int lan, std::uint64_t seed = 1) {
    return Reading(board_test::startSession(std::move(stored), seed, languageName(lan)), lan);
}

TEST(SemanticsTree, ThePlayScreenIsOneGridOfNamedCellsTheScoresAndTheButtons) {
    struct Case {
        int lan;
        std::map<std::string, std::string> names;
        std::vector<std::string> buttons;  // in reading order
    };
    const Case cases[] = {
        {kEnglish,
         {{"Board", "Board"},
          {"Board/Cell0", "Row 1, column 1, E"},
          {"Board/Cell6", "Row 2, column 2, empty, preview B"},
          {"Board/Cell11", "Row 3, column 2, A"},
          {"Board/Cell12", "Row 3, column 3, empty"},
          {"Board/Cell20", "Row 5, column 1, empty, preview A"},
          {"Board/Cell24", "Row 5, column 5, empty"},
          {"ScoreUi/ScorePanel/ScoreBox", "SCORE 40"},
          {"ScoreUi/ScorePanel/BestBox", "BEST 300"}},
         {"Settings", "Share", "Swap, ready", "Clear A, ready", "Next"}},
        {kJapanese,
         {{"Board", "盤面"},
          {"Board/Cell0", "1行1列、E"},
          {"Board/Cell6", "2行2列、空き、次はB"},
          {"Board/Cell12", "3行3列、空き"},
          {"ScoreUi/ScorePanel/ScoreBox", "スコア 40"},
          {"ScoreUi/ScorePanel/BestBox", "ベスト 300"}},
         {"設定", "友達に推薦して", "入れ替え、使えます", "Aを消す、使えます", "次に"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(languageName(c.lan));
        Reading reading = playing(boardWithAPair(), c.lan);
        for (const auto& [id, name] : c.names)
            EXPECT_EQ(reading.nameOf(id), name) << id;
        EXPECT_EQ(reading.buttonNames(), c.buttons);

        ASSERT_EQ(reading.withRole(SemanticsRole::Grid).size(), 1u);
        const auto cells = reading.withRole(SemanticsRole::GridCell);
        ASSERT_EQ(cells.size(), 25u);
        for (int cell = 0; cell < 25; ++cell) {
            // Cell N is at row N / 5 + 1, column N % 5 + 1, top left first, inside the board.
            const SemanticsNode& node = *cells[cell];
            EXPECT_EQ(node.id, "Board/Cell" + std::to_string(cell));
            EXPECT_EQ(node.parent, "Board");
            EXPECT_EQ(node.row, cell / 5 + 1);
            EXPECT_EQ(node.column, cell % 5 + 1);
            const SemanticsNode& board = *reading.node("Board");
            EXPECT_GE(node.left, board.left);
            EXPECT_LE(node.left + node.width, board.left + board.width);
        }
        // Boxes on the canvas: the top row above the bottom row, the left column left of the
        // right one.
        EXPECT_LT(cells[0]->top, cells[20]->top);
        EXPECT_LT(cells[0]->left, cells[4]->left);
        int focused = 0;
        for (const SemanticsNode& node : reading.nodes()) {
            EXPECT_FALSE(node.name.empty()) << node.id;
            EXPECT_GT(node.width, 0) << node.id;
            EXPECT_NE(node.role, SemanticsRole::Dialog) << node.id;
            focused += node.focused;
        }
        EXPECT_EQ(focused, 1);
        EXPECT_TRUE(reading.node("Board/Cell12")->focused) << "the keyboard starts in the middle";
    }
}

TEST(SemanticsTree, ItemsSayWhetherTheyAreReadyOrHowLongTheyRest) {
    struct Case {
        int lan;
        int level;           // uses so far: 0 ready, 1 a 15-minute cooldown just started
        int secondsAgo;      // since the cooldown started, a second before the start-up
        std::string clearA;  // the clear-A button's name
    };
    const Case cases[] = {
        {kEnglish, 0, 0, "Clear A, ready"},
        {kEnglish, 1, 0, "Clear A, 14 minutes 59 seconds left"},
        {kEnglish, 1, 839, "Clear A, 1 minute left"},
        {kEnglish, 1, 844, "Clear A, 55 seconds left"},
        {kJapanese, 1, 0, "Aを消す、あと14分59秒"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.secondsAgo));
        Reading reading = playing(itemsUsed(c.level, c.secondsAgo), c.lan);
        reading.frames(2);
        EXPECT_EQ(reading.nameOf("Buttons/ClearA"), c.clearA);
    }
}

TEST(ScreenReaderMessages, NodesGoToThePageOnlyWhenTheyChanged) {
    auto session = board_test::startSession(boardWithAPair());
    app::ScreenReader reader;
    ASSERT_TRUE(reader.update(session->scene(), kEnglish)) << "the first look sends the nodes";
    const std::string first = reader.json();
    EXPECT_TRUE(first.starts_with("{\"nodes\":[{\"id\":\"Buttons/Settings\",\"role\":\"button\","))
        << first;
    EXPECT_NE(first.find("{\"id\":\"Board/Cell6\",\"role\":\"gridcell\",\"name\":\"Row 2, column "
                         "2, empty, preview B\",\"parent\":\"Board\",\"row\":2,\"column\":2,"),
              std::string::npos)
        << first;
    EXPECT_TRUE(first.ends_with("],\"say\":\"\"}")) << first;
    // The buttons' entrance settles; then a frame that changes nothing on screen sends nothing.
    int frames = 0;
    for (bool changed = true; changed && frames < 200; ++frames) {
        session->frames(1);
        changed = reader.update(session->scene(), kEnglish);
    }
    ASSERT_LT(frames, 200) << "the screen came to rest";
    session->frames(1);
    EXPECT_FALSE(reader.update(session->scene(), kEnglish));
    EXPECT_EQ(reader.json(), "{\"nodes\":null,\"say\":\"\"}");
    // A tap moves the letters: the nodes go again, and once the step is over, what it said.
    ASSERT_TRUE(session->tap("Board/Cell12"));
    session->frames(1);
    EXPECT_TRUE(reader.update(session->scene(), kEnglish));
    EXPECT_TRUE(reader.nodesChanged());
}

TEST(ScreenReaderMessages, APanelDrawnOverTheSceneIsTheWholeScreenWhileItIsOpen) {
    auto session = board_test::startSession(boardWithAPair());
    app::ScreenReader reader;
    const app::OverlayView panel{.id = "Sponsor",
                                 .name = "A word from our sponsor",
                                 .buttonName = "Close",
                                 .buttonCentre = {0, -600},
                                 .buttonSize = {300, 120}};
    ASSERT_TRUE(reader.update(session->scene(), kEnglish, &panel));
    const auto& nodes = reader.nodes();
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0].role, SemanticsRole::Dialog);
    EXPECT_EQ(nodes[0].name, "A word from our sponsor");
    EXPECT_EQ(nodes[1].role, SemanticsRole::Button);
    EXPECT_EQ(nodes[1].parent, "Sponsor");
    EXPECT_TRUE(nodes[1].focused);
    // Centred, 600 units below the canvas's centre: 1560 from the top.
    EXPECT_EQ((std::vector<int>{nodes[1].left, nodes[1].top, nodes[1].width, nodes[1].height}),
              (std::vector<int>{390, 1500, 300, 120}));
    // Closed, the board is back.
    ASSERT_TRUE(reader.update(session->scene(), kEnglish));
    EXPECT_EQ(
        std::count_if(reader.nodes().begin(), reader.nodes().end(),
                      [](const SemanticsNode& n) { return n.role == SemanticsRole::GridCell; }),
        25);
}

TEST(SemanticsTree, APanelOnTopIsADialogOfItsOwnButtonsAndTexts) {
    struct Case {
        int lan;
        std::string dialog;
        std::vector<std::string> buttons;
    };
    const Case cases[] = {
        {kEnglish,
         "Settings",
         {"Sound, On", "Theme, System", "Calm motion, Off", "How to play", "Full screen, Off",
          "Close"}},
        {kJapanese,
         "設定",
         {"サウンド、オン", "テーマ、システム", "動きを控えめに、オフ", "遊び方", "全画面、オフ",
          "閉じる"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(languageName(c.lan));
        Reading reading = playing(boardWithAPair(), c.lan);
        ASSERT_TRUE(reading.session().tap("Buttons/Settings"));
        reading.frames(30);
        ASSERT_FALSE(reading.nodes().empty());
        EXPECT_EQ(reading.nodes().front().role, SemanticsRole::Dialog);
        EXPECT_EQ(reading.nodes().front().name, c.dialog);
        EXPECT_EQ(reading.buttonNames(), c.buttons);
        EXPECT_TRUE(reading.withRole(SemanticsRole::GridCell).empty()) << "the board is below";
        ASSERT_NE(reading.node("SettingsPanel/Sound"), nullptr);
        EXPECT_TRUE(reading.node("SettingsPanel/Sound")->focused);
        // Closed, the board and its focus are back.
        ASSERT_TRUE(reading.session().tap("SettingsPanel/Close"));
        reading.frames(30);
        EXPECT_EQ(reading.withRole(SemanticsRole::Dialog).size(), 0u);
        EXPECT_TRUE(reading.node("Board/Cell12")->focused);
    }
}

TEST(SemanticsTree, FocusGivenToANodeIsTheKeyboardsFocus) {
    Reading reading = playing(boardWithAPair(), kEnglish);
    std::vector<engine::KeyboardFocus*> found;
    reading.session().scene().root().getComponentsInChildren(found);
    ASSERT_EQ(found.size(), 1u);
    engine::KeyboardFocus& focus = *found.front();
    EXPECT_TRUE(focus.focusOn(support::element(reading.session(), "Buttons/Next")));
    reading.frames(1);
    EXPECT_TRUE(reading.node("Buttons/Next")->focused);
    EXPECT_FALSE(reading.node("Board/Cell12")->focused);
    // Not where focus cannot rest: a hidden panel's button, an element that is no focusable.
    EXPECT_FALSE(focus.focusOn(support::element(reading.session(), "GameOver/Restart")));
    EXPECT_FALSE(focus.focusOn(support::element(reading.session(), "ScoreUi/ScorePanel/ScoreBox")));
    reading.frames(1);
    EXPECT_TRUE(reading.node("Buttons/Next")->focused);
    // The arrows go on from there, to the board.
    reading.session().key(engine::Key::Up);
    reading.session().key(engine::Key::Up);
    reading.frames(1);
    EXPECT_FALSE(reading.node("Buttons/Next")->focused);
}

TEST(SpokenText, DurationsAreSaidInWholeUnits) {
    struct Case {
        int seconds;
        int lan;
        std::string said;
    };
    for (const Case& c :
         {Case{1, kEnglish, "1 second"}, Case{59, kEnglish, "59 seconds"},
          Case{60, kEnglish, "1 minute"}, Case{61, kEnglish, "1 minute 1 second"},
          Case{899, kEnglish, "14 minutes 59 seconds"}, Case{3600, kEnglish, "60 minutes"},
          Case{899, kJapanese, "14分59秒"}, Case{60, kJapanese, "1分"}}) {
        EXPECT_EQ(app::spoken::duration(c.seconds, c.lan), c.said) << c.seconds;
    }
}

TEST(SpokenText, PlaceholdersAreFilledInOrderAndOtherBracesKept) {
    EXPECT_EQ(app::spoken::fill("{2} before {1}, {x} {9}", {"one", "two"}),
              "two before one, {x} {9}");
    EXPECT_EQ(app::spoken::plain("<color=#FF8D8DFF>Unable to merge\nMaybe</color>"),
              "Unable to merge Maybe");
}

// The preview letters on the board now, as an announcement lists them ("A at row 3, column
// 5; ..."), read from the board controller.
std::string previewsOnTheBoard(int lan) {
    std::string out;
    for (int cell = 0; cell < 25; ++cell) {
        if (!board_test::isPreviewAt(cell)) continue;
        if (!out.empty()) out += lan == kJapanese ? "、" : "; ";
        const std::string letter = app::spoken::letter(board_test::shownAt(cell));
        const std::string row = std::to_string(cell / 5 + 1);
        const std::string column = std::to_string(cell % 5 + 1);
        out += lan == kJapanese ? row + "行" + column + "列に" + letter
                                : letter + " at row " + row + ", column " + column;
    }
    return out;
}

TEST(Announcements, AMergeIsAnnouncedOnceWithItsPointsAndTheLettersItBrought) {
    struct Case {
        int lan;
        std::string said;  // before the list of the next preview letters
        std::string next;  // the word before that list
    };
    const Case cases[] = {
        {kEnglish, "B made, plus 100. New: B at row 2, column 2; A at row 5, column 1. ", "Next: "},
        {kJapanese, "Bができました、100点。新しい文字：2行2列にB、5行1列にA。", "次の文字："},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(languageName(c.lan));
        Reading reading = playing(boardWithAPair(), c.lan);
        EXPECT_EQ(reading.firstSaid(), "") << "a resumed game starts in silence";
        EXPECT_EQ(reading.frames(30), std::vector<std::string>{}) << "nothing changed";
        // The tap on the empty cell between the two "A": the letters fly, land and the step
        // ends; one announcement says all of it.
        ASSERT_TRUE(reading.session().tap("Board/Cell12"));
        const std::vector<std::string> said = reading.frames(40);
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said.front(), c.said + c.next + previewsOnTheBoard(c.lan));
        EXPECT_EQ(reading.nameOf("Board/Cell12"),
                  c.lan == kJapanese ? "3行3列、B" : "Row 3, column 3, B");
        EXPECT_EQ(reading.nameOf("ScoreUi/ScorePanel/ScoreBox"),
                  c.lan == kJapanese ? "スコア 140" : "SCORE 140");
        // Three idle seconds: the board is as it was, nothing more is said.
        EXPECT_EQ(reading.frames(90), std::vector<std::string>{});
    }
}

// Every cell but 12 holds a letter, in a pattern without a merge, except an "A" on either
// side of cell 12; the stored preview letters point at a letter and do not come back.
Stored lastMergeOfTheGame(int bestScore) {
    Stored stored = board_test::boardWithEmptyTail(0);
    for (int cell = 0; cell < 25; ++cell) {
        if (stored[std::to_string(cell)] == 1) stored[std::to_string(cell)] = 6;
    }
    stored["11"] = 1;
    stored["12"] = 0;
    stored["13"] = 1;
    stored["bestScore"] = bestScore;
    return stored;
}

TEST(Announcements, GameOverSaysTheScoreAndTheBestAndWhetherItIsANewBest) {
    struct Case {
        int lan;
        int bestScore;
        std::string said;
    };
    const Case cases[] = {
        {kEnglish, 0, "Game over. Score 100, best 100. New best!"},
        {kEnglish, 5000, "Game over. Score 100, best 5000"},
        {kJapanese, 0, "ゲームオーバー。スコア100、ベスト100。新記録！"},
        {kJapanese, 5000, "ゲームオーバー。スコア100、ベスト5000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(languageName(c.lan)) + " best " + std::to_string(c.bestScore));
        Reading reading = playing(lastMergeOfTheGame(c.bestScore), c.lan);
        ASSERT_TRUE(reading.session().tap("Board/Cell12"));
        ASSERT_EQ(reading.frames(40).size(), 1u) << "the merge";
        // The next steps put the preview letters on the two empty cells: the board is full.
        std::vector<std::string> said;
        for (int step = 0; step < 3 && !support::shown(reading.session(), "GameOver"); ++step) {
            ASSERT_TRUE(reading.session().tap("Buttons/Next"));
            said = reading.frames(20);
        }
        ASSERT_TRUE(support::shown(reading.session(), "GameOver"));
        ASSERT_FALSE(said.empty());
        EXPECT_EQ(said.back(), c.said);
        EXPECT_EQ(reading.frames(60), std::vector<std::string>{}) << "the panel slides in quietly";

        // The panel is a dialog that holds the screen's nodes and the focus; the board is gone.
        const auto& nodes = reading.nodes();
        ASSERT_FALSE(nodes.empty());
        EXPECT_EQ(nodes.front().role, SemanticsRole::Dialog);
        EXPECT_EQ(nodes.front().id, "GameOver");
        for (std::size_t i = 1; i < nodes.size(); ++i)
            EXPECT_EQ(nodes[i].parent, "GameOver") << nodes[i].id;
        EXPECT_TRUE(reading.withRole(SemanticsRole::GridCell).empty());
        ASSERT_NE(reading.node("GameOver/Restart"), nullptr);
        EXPECT_TRUE(reading.node("GameOver/Restart")->focused);

        // The restart deals a new game, and says so.
        ASSERT_TRUE(reading.session().tap("GameOver/Restart"));
        EXPECT_EQ(reading.frames(30),
                  std::vector<std::string>{c.lan == kJapanese ? "新しいゲーム" : "New game"});
        EXPECT_EQ(reading.withRole(SemanticsRole::GridCell).size(), 25u);
    }
}

TEST(Announcements, EachLessonIsReadAsItOpens) {
    struct Case {
        int lan;
        std::string first;
        std::string second;
    };
    const Case cases[] = {
        {kEnglish,
         "Click on the 1 empty grid to merge the 2 \"A\" into this grid and upgrade them to "
         "\"B\".",
         "Letters can move transversely or vertically, so in this case they can be merge. In "
         "the next step, The dark \"B\" will become available."},
        {kJapanese,
         "空の格子をクリックし、同じ「A」をこの格子に合併させることで、 "
         "「B」にアップさせることができる。",
         "アルファベットは横方向または縦移動するので、 だから、以下の場合も合併することができま。 "
         "次のステップにおいて、暗い『B』が利用可能になる。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(languageName(c.lan));
        Reading reading(tutorial_test::firstRun(languageName(c.lan)), c.lan);
        EXPECT_EQ(reading.firstSaid(), c.first);
        ASSERT_EQ(reading.withRole(SemanticsRole::GridCell).size(), 5u) << "lesson 1's row";
        EXPECT_EQ(reading.nameOf("Teach/Lesson1/Cell0"),
                  c.lan == kJapanese ? "1行1列、A" : "Row 1, column 1, A");
        EXPECT_EQ(reading.frames(30), std::vector<std::string>{});
        ASSERT_TRUE(reading.session().tap(tutorial_test::cellPath(1, 2)));
        EXPECT_EQ(reading.frames(tutorial_test::kFlightFrames + tutorial_test::kPopupFrames),
                  std::vector<std::string>{c.second});
        // Lesson 2: three rows of five, a faded "B" among them.
        EXPECT_EQ(reading.withRole(SemanticsRole::GridCell).size(), 15u);
        EXPECT_EQ(reading.nameOf("Teach/Lesson2/Cell8"),
                  c.lan == kJapanese ? "2行4列、空き、次はB" : "Row 2, column 4, empty, preview B");
    }
}

TEST(Announcements, TheItemsTheIdleHintAndACooldownsEndAreEachSaidOnce) {
    struct Case {
        std::string what;
        Stored stored;
        std::vector<std::string> taps;  // each followed by 45 frames
        int idleFrames;                 // then
        std::vector<std::string> said;
    };
    Stored withAs = play_test::storedBoard({{0, 5}, {3, 1}, {11, 1}, {13, 1}}, {{6, 2}}, 40, 300);
    Stored cooling = itemsUsed(1, 897);
    const Case cases[] = {
        {"clear A", withAs, {"Buttons/ClearA"}, 0, {"Every A cleared"}},
        {"swap", withAs, {"Buttons/Swap", "Board/Cell0", "Board/Cell24"}, 0, {"Letters moved"}},
        {"stuck", board_test::boardWithEmptyTail(6), {}, 150, {"No merge possible. Try Next"}},
        {"cooldown", cooling, {}, 150, {"Clear A is ready. Swap is ready"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reading reading = playing(c.stored, kEnglish);
        std::vector<std::string> said;
        for (const std::string& path : c.taps) {
            ASSERT_TRUE(reading.session().tap(path)) << path;
            for (std::string& text : reading.frames(45))
                said.push_back(std::move(text));
        }
        for (std::string& text : reading.frames(c.idleFrames))
            said.push_back(std::move(text));
        std::sort(said.begin(), said.end());
        EXPECT_EQ(said, c.said);
    }
}

}  // namespace

// After a tap on a letter, a cooling item offers a video above its face: a button of its own,
// named with its item, that the keyboard reaches and a tap at its node pays with a video.
TEST(SemanticsTree, AVideoOfferIsAButtonOfItsOwnAndActivatingItPlaysTheVideo) {
    Stored stored = itemsUsed(1, 0);
    stored["itemsHint"] = 1;  // seen: a tap goes to the board, not to the hint
    app::SessionOptions options;
    options.stored = std::move(stored);
    options.nowEpoch = board_test::kNow;
    options.firstVideoReady = true;
    Reading reading(std::make_unique<app::GameSession>(std::move(options)), kEnglish);
    reading.frames(2);
    reading.session().tapCell(0);
    reading.frames(2);
    const SemanticsNode* offer = reading.node("Buttons/ClearA/Disabled/Offer");
    ASSERT_NE(offer, nullptr) << "the offer is not in the tree";
    EXPECT_EQ(offer->role, SemanticsRole::Button);
    EXPECT_EQ(offer->name, "Clear A, Use now (AD)");
    EXPECT_EQ(reading.nameOf("Buttons/ClearA"), "Clear A, 14 minutes 59 seconds left");

    const engine::Vec2 centre{
        static_cast<float>(offer->left) + offer->width / 2.0f - engine::kCanvasWidth / 2,
        engine::kCanvasHeight / 2 - static_cast<float>(offer->top) - offer->height / 2.0f};
    reading.session().click(centre);
    reading.frames(3);
    ASSERT_NE(ItemClearA::_instance, nullptr);
    EXPECT_EQ(ItemClearA::_instance->iCACountdown, 100) << "the video did not pay for the item";
}
