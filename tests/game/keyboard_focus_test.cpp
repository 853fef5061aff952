// Keyboard focus in the running scene, driven by headless scripts with `key` commands: what
// focus can rest on in play, at game over, over the QR panel, the ad-failure notice and in the
// tutorial; what the keys tap; and where the ring is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/desktop/headless_runner.h"
#include "app/desktop/script.h"
#include "engine/render/draw_builder.h"
#include "engine/ui/focus.h"
#include "engine/ui/graphics.h"
#include "item_session_fixture.h"
#include "share_fixture.h"
#include "tutorial_fixture.h"

namespace {

using item_test::Play;
using item_test::Stored;

// Runs `text` as a headless script; returns its dump lines.
std::vector<std::string> run(app::GameSession& session, const std::string& text) {
    const app::script::Parsed parsed = app::script::parse(text, "keys.txt");
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    std::ostringstream out;
    app::HeadlessRunner runner(session, out, "keys.txt");
    const app::ScriptOutcome outcome = runner.run(parsed.commands);
    EXPECT_EQ(outcome.end, app::ScriptOutcome::End::Quit) << outcome.error;
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The dump line of the ring, as the script sees it.
std::string focusLine(app::GameSession& session) {
    const auto lines = run(session, "dump Focus\n");
    return lines.empty() ? "" : lines.front();
}

engine::KeyboardFocus& focus(app::GameSession& session) {
    engine::Element* keyboard = session.scene().find("Keyboard");
    EXPECT_NE(keyboard, nullptr);
    return *keyboard->getComponent<engine::KeyboardFocus>();
}

// The path of what focus is on ("" for nothing).
std::string focusPath(app::GameSession& session) {
    engine::Element* target = focus(session).target();
    return target ? target->path() : "";
}

std::string press(app::GameSession& session, const std::string& key) {
    run(session, "key " + key + "\nframes 1\n");
    return focusPath(session);
}

// "element Focus shown at X Y" for the centre of the element at `path`.
std::string ringOn(app::GameSession& session, const std::string& path) {
    const engine::Vec3 at = session.scene().find(path)->worldPosition();
    std::ostringstream line;
    line << "element Focus shown at " << at.x << " " << at.y;
    return line.str();
}

// A full board: the game is over in the first frame.
Stored finishedGame() {
    Stored stored = board_test::boardWithEmptyTail(0);
    stored["score"] = 320;
    return stored;
}

TEST(KeyboardFocus, TabReachesPlayAgainAtGameOverAndReturnDealsANewGame) {
    Play play(finishedGame());
    run(play.s, "wait 1.5\n");
    ASSERT_TRUE(play.shown("GameOver"));
    std::vector<std::string> visited;
    do {
        visited.push_back(press(play.s, "Tab"));
    } while (visited.size() < 6 && visited.back() != "GameOver/Restart");
    ASSERT_EQ(focusPath(play.s), "GameOver/Restart");
    EXPECT_EQ(focusLine(play.s), ringOn(play.s, "GameOver/Restart"));
    // Every stop of Tab is one of the panel's buttons.
    for (int i = 0; i < 4; ++i)
        visited.push_back(press(play.s, "Tab"));
    for (const std::string& path : visited) {
        EXPECT_TRUE(path == "GameOver/Restart" || path == "GameOver/Rank" ||
                    path == "GameOver/Rate")
            << path;
    }
    EXPECT_NE(std::find(visited.begin(), visited.end(), "GameOver/Rank"), visited.end());
    EXPECT_NE(std::find(visited.begin(), visited.end(), "GameOver/Rate"), visited.end());
    // Arrows cannot leave the panel for the board below it.
    for (const char* key : {"Up", "Left", "Down", "Right"})
        EXPECT_TRUE(press(play.s, key).starts_with("GameOver/")) << key;

    while (focusPath(play.s) != "GameOver/Restart")
        press(play.s, "Tab");
    play.s.clearTrace();
    run(play.s, "key Return\nframes 2\n");
    EXPECT_EQ(play.game().isGameOver, 0);
    EXPECT_EQ(play.s.count("store isGameOver 0"), 1);
    EXPECT_FALSE(play.shown("GameOver"));
    EXPECT_GE(play.game().nullGrids, 20) << "a new deal";
    EXPECT_TRUE(focusPath(play.s).starts_with("Board/Cell")) << focusPath(play.s);
}

TEST(KeyboardFocus, StaysOnTheQrPanelWhileItIsOpenAndEscapeClosesIt) {
    Play play(share_test::gameInProgress());
    run(play.s, "key Right\nframes 1\n");
    const std::string onBoard = focusPath(play.s);
    ASSERT_TRUE(onBoard.starts_with("Board/Cell")) << onBoard;
    run(play.s, "tap Share\nwait 1\n");
    ASSERT_TRUE(play.shown("QR"));
    // Even before a key, focus waits on the panel, not under it.
    EXPECT_TRUE(focusPath(play.s).starts_with("QR/")) << focusPath(play.s);
    for (const char* key : {"Down", "Left", "Tab", "Right", "Up", "Shift+Tab", "Tab", "Down"}) {
        const std::string path = press(play.s, key);
        EXPECT_TRUE(path == "QR/Card/Rank" || path == "QR/Card/ShareLink" || path == "QR/Card/Rate")
            << key << ": " << path;
        EXPECT_EQ(focusLine(play.s), ringOn(play.s, path));
    }
    // N belongs to the game below: it does nothing while the panel covers it.
    play.s.clearTrace();
    run(play.s, "key n\nframes 1\n");
    EXPECT_TRUE(play.s.traceLines("cue ").empty());
    EXPECT_TRUE(play.shown("QR"));

    run(play.s, "key Escape\nframes 1\n");
    EXPECT_FALSE(play.shown("QR"));
    EXPECT_TRUE(play.shown("Share"));
    EXPECT_EQ(focusPath(play.s), onBoard) << "back where it was before the panel";
}

TEST(KeyboardFocus, ArrowsWalkTheBoardAndReturnTapsTheCellThroughHitTesting) {
    // A pair of "A" in cells 11 and 13 merges into the empty cell 12.
    Play play(item_test::itemGame(item_test::lettersWithAPair(), 0));
    EXPECT_FALSE(play.shown("Focus")) << "no ring before the keyboard is used";
    EXPECT_EQ(press(play.s, "Up"), "Board/Cell12") << "the first key only shows the ring";
    EXPECT_TRUE(play.shown("Focus"));
    struct Step {
        const char* key;
        const char* path;
    };
    const Step steps[] = {{"Up", "Board/Cell7"},    {"Left", "Board/Cell6"},
                          {"Left", "Board/Cell5"},  {"Left", "Board/Cell5"},
                          {"Down", "Board/Cell10"}, {"Right", "Board/Cell11"},
                          {"Right", "Board/Cell12"}};
    for (const Step& step : steps) {
        EXPECT_EQ(press(play.s, step.key), step.path) << step.key;
        EXPECT_EQ(focusLine(play.s), ringOn(play.s, step.path));
    }
    play.s.clearTrace();
    run(play.s, "key space\nwait 2\n");
    EXPECT_EQ(play.game().gridAll[12], 2) << "the pair merged into the focused cell";
    EXPECT_GE(play.s.count("cue merge"), 1);

    // A mouse tap hides the ring; the next key shows it again where it was.
    run(play.s, "tap-cell 0\nframes 1\n");
    EXPECT_FALSE(play.shown("Focus"));
    EXPECT_EQ(press(play.s, "Left"), "Board/Cell12");
    EXPECT_TRUE(play.shown("Focus"));
}

TEST(KeyboardFocus, TabCyclesTheButtonsInReadingOrderAndShortcutsTapThem) {
    Play play(item_test::itemGame(item_test::lettersWithAPair(), 0));
    press(play.s, "Tab");  // shows the ring
    std::vector<std::string> forward;
    for (int i = 0; i < 5; ++i)
        forward.push_back(press(play.s, "Tab"));
    // The settings gear sits above the header, so it comes first.
    EXPECT_EQ(forward, (std::vector<std::string>{"Buttons/Settings", "Share", "Buttons/Swap",
                                                 "Buttons/ClearA", "Buttons/Next"}));
    EXPECT_EQ(press(play.s, "Tab"), "Buttons/Settings") << "wraps round";
    EXPECT_EQ(press(play.s, "Shift+Tab"), "Buttons/Next");
    EXPECT_EQ(press(play.s, "Up"), "Board/Cell24") << "an arrow goes back to the board";

    // Return on the swap item arms it; Escape cancels it through its activated face.
    while (focusPath(play.s) != "Buttons/Swap")
        press(play.s, "Tab");
    play.s.clearTrace();
    run(play.s, "key Return\nframes 1\n");
    ASSERT_TRUE(play.game().swapIsActivation);
    run(play.s, "tap-cell 11\nframes 1\n");
    ASSERT_EQ(play.game().selectNum, 1);
    run(play.s, "key Escape\nframes 1\n");
    EXPECT_FALSE(play.game().swapIsActivation);
    EXPECT_EQ(play.game().selectNum, 0);
    EXPECT_EQ(play.s.count("cue cancle"), 1);
    EXPECT_TRUE(play.shown("Buttons/Swap/Usable"));

    // N takes the next step wherever the ring is.
    play.s.clearTrace();
    run(play.s, "key n\nframes 1\n");
    EXPECT_EQ(play.s.count("cue button"), 1);
    EXPECT_GE(play.writesOf("willLoadPosition1"), 1) << "new preview letters were dealt";
}

TEST(KeyboardFocus, TheAdFailureNoticeTakesFocusAndReturnClosesIt) {
    Play play(item_test::itemGame(item_test::lettersWithAPair(), 1), {true, false});
    run(play.s, "key Down\nframes 1\n");
    play.at("AdError").setActive(true);
    run(play.s, "frames 1\n");
    EXPECT_EQ(focusPath(play.s), "AdError/Card");
    run(play.s, "key Return\nframes 1\n");
    EXPECT_FALSE(play.shown("AdError"));
    EXPECT_TRUE(focusPath(play.s).starts_with("Board/")) << focusPath(play.s);
    play.at("AdError").setActive(true);
    run(play.s, "frames 1\nkey Escape\nframes 1\n");
    EXPECT_FALSE(play.shown("AdError"));
}

TEST(KeyboardFocus, TheTutorialIsPlayedWithKeysAlone) {
    auto session = tutorial_test::firstRun();
    // Lesson 1: any cell between the two "A"; lesson 2: pos 2, then pos 7 (the middle, where
    // focus starts); lessons 3 and 4: the centre of the plus, where focus starts.
    run(*session,
        "key Return\nframes 1\nkey Return\nwait 2\n"  // lesson 1, on the middle cell
        "key Return\nframes 1\nkey Up\nframes 1\nkey Return\nwait 2\n"  // lesson 2, phase 1
        "key Down\nframes 1\nkey Return\nwait 2\n"                      // lesson 2, phase 2
        "key Return\nframes 1\nkey Return\nwait 2\n"                    // lesson 3
        "key Return\nframes 1\nkey Return\nwait 2\n");                  // lesson 4
    ASSERT_EQ(tutorial_test::shownPanels(*session), (std::vector<std::string>{"Closing"}));
    EXPECT_EQ(focusPath(*session), "Teach/Finish");
    run(*session, "key Return\nframes 2\n");
    EXPECT_EQ(session->store().getInt("teached"), 1);
    EXPECT_TRUE(support::shown(*session, "Board"));
    EXPECT_TRUE(focusPath(*session).starts_with("Board/Cell")) << focusPath(*session);
}

// The index in the draw list of the first image drawn with `sprite`'s name, or -1.
int indexOfSprite(const engine::DrawList& list, const std::string& name) {
    for (std::size_t i = 0; i < list.commands.size(); ++i) {
        const auto* image = std::get_if<engine::DrawImage>(&list.commands[i]);
        if (image && image->sprite->name == name) return static_cast<int>(i);
    }
    return -1;
}

TEST(KeyboardFocus, TheRingIsDrawnOverItsTargetAndUnderWhatCoversIt) {
    Play play(item_test::itemGame(item_test::lettersWithAPair(), 0));
    run(play.s, "key Right\nframes 1\nkey Return\nwait 0.45\n");  // merge into cell 12
    engine::DrawList list;
    engine::buildDrawList(play.s.scene(), list);
    const int ring = indexOfSprite(list, "focus-ring");
    ASSERT_GE(ring, 0);
    const int pill = indexOfSprite(list, "score-popup-pill");
    ASSERT_GE(pill, 0) << "the popup of the merge shows";
    EXPECT_LT(ring, pill) << "popups pass over the ring";
    const auto& drawn = std::get<engine::DrawImage>(list.commands[ring]);
    EXPECT_EQ(drawn.centre, play.at("Board/Cell12").worldPosition().xy());
    EXPECT_GT(drawn.size.x, play.at("Board/Cell12").size.x) << "it stands round the cell";

    // With the QR panel open the ring is on the panel's buttons, drawn after the panel's card.
    run(play.s, "tap Share\nwait 1\nkey Down\nframes 1\n");
    engine::buildDrawList(play.s.scene(), list);
    const int card = indexOfSprite(list, "card");
    const int qrRing = indexOfSprite(list, "focus-ring");
    ASSERT_GE(card, 0);
    EXPECT_GT(qrRing, card);
}

}  // namespace

namespace {

TEST(KeyboardFocus, TheSettingsAndHowToPlayPanelsByKeyboard) {
    Play play(item_test::itemGame(item_test::lettersWithAPair(), 0));
    run(play.s, "wait 1\n");
    // Tab reaches the gear among the buttons of play; Return opens the panel.
    std::vector<std::string> visited;
    do {
        visited.push_back(press(play.s, "Tab"));
    } while (visited.size() < 10 && visited.back() != "Buttons/Settings");
    ASSERT_EQ(focusPath(play.s), "Buttons/Settings");
    run(play.s, "key Return\nframes 1\n");
    ASSERT_TRUE(play.shown("SettingsPanel"));
    EXPECT_EQ(focusPath(play.s), "SettingsPanel/Sound") << "focus starts on the first row";

    // Tab stays on the panel's rows and its close button, and reaches every one of them.
    std::set<std::string> stops;
    for (int i = 0; i < 7; ++i)
        stops.insert(press(play.s, "Tab"));
    EXPECT_EQ(stops, (std::set<std::string>{"SettingsPanel/Sound", "SettingsPanel/Theme",
                                            "SettingsPanel/Motion", "SettingsPanel/Help",
                                            "SettingsPanel/FullScreen", "SettingsPanel/Close"}));

    // Return on the theme row switches it; on "How to play" it opens the help, which Escape
    // closes, and a second Escape closes the settings.
    while (focusPath(play.s) != "SettingsPanel/Theme")
        press(play.s, "Tab");
    run(play.s, "key Return\nframes 1\n");
    EXPECT_EQ(play.stored("theme"), 1);
    while (focusPath(play.s) != "SettingsPanel/Help")
        press(play.s, "Tab");
    run(play.s, "key Return\nframes 1\n");
    ASSERT_TRUE(play.shown("HelpPanel"));
    EXPECT_EQ(focusPath(play.s), "HelpPanel/Card");
    run(play.s, "key Escape\nframes 1\n");
    EXPECT_FALSE(play.shown("HelpPanel"));
    EXPECT_TRUE(play.shown("SettingsPanel"));
    run(play.s, "key Escape\nframes 1\n");
    EXPECT_FALSE(play.shown("SettingsPanel"));
}

TEST(KeyboardFocus, F11SwitchesFullScreen) {
    Play play(item_test::itemGame(item_test::lettersWithAPair(), 0));
    run(play.s, "key F11\nframes 1\n");
    EXPECT_TRUE(play.s.device().fullScreen());
    run(play.s, "key F11\nframes 1\ntap Buttons/Settings\nframes 1\n");
    EXPECT_FALSE(play.s.device().fullScreen());
    EXPECT_EQ(play.textAt("SettingsPanel/FullScreen/Value"), "Off");
}

}  // namespace

// The panels that Escape closes, counted up to the one on top: what the browser's Back closes,
// one entry of its history each. The game-over panel and an armed swap are not such panels.
TEST(KeyboardFocus, CountsThePanelsThatEscapeCloses) {
    struct Step {
        const char* script;
        int panels;
    };
    const std::vector<Step> settingsAndHelp = {
        {"wait 1\n", 0},
        {"tap Buttons/Settings\nwait 1\n", 1},
        {"tap SettingsPanel/Help\nwait 1\n", 2},
        {"key Escape\nwait 1\n", 1},
        {"key Escape\nwait 1\n", 0},
        {"tap Buttons/Swap\nwait 1\n", 0},
    };
    Play play(item_test::itemGame(item_test::lettersWithAPair(), 0));
    for (const Step& step : settingsAndHelp) {
        run(play.s, step.script);
        EXPECT_EQ(focus(play.s).closablePanelsShown(), step.panels) << step.script;
    }
    EXPECT_TRUE(play.shown("Buttons/Swap/Activation")) << "the swap is armed";

    const std::vector<Step> shareAndLeaderboard = {
        {"tap Share\nwait 1\n", 1},
        {"tap QR/Card/Rank\nwait 1\n", 2},
        {"key Escape\nwait 1\n", 1},
        {"key Escape\nwait 1\n", 0},
    };
    Play sharing(share_test::gameInProgress());
    for (const Step& step : shareAndLeaderboard) {
        run(sharing.s, step.script);
        EXPECT_EQ(focus(sharing.s).closablePanelsShown(), step.panels) << step.script;
    }

    Play over(finishedGame());
    run(over.s, "wait 1\n");
    ASSERT_TRUE(over.shown("GameOver"));
    EXPECT_EQ(focus(over.s).closablePanelsShown(), 0);
}
