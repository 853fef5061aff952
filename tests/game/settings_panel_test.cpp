// The settings panel: opened by the gear, closed by its button or a tap outside, covering the
// board meanwhile; its rows store each choice at once and put it in force at once (sound,
// theme, calm motion, full screen), the how-to-play panel opens over it and a tap closes it.
#include "game/screens/settings_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/render/screenshot.h"
#include "engine/render/draw_builder.h"
#include "engine/render/draw_list.h"
#include "game/CommonCode/tween.h"
#include "game/CommonCode/ugui_sprite_animation.h"
#include "item_session_fixture.h"
#include "support/bare_scene.h"
#include "support/render_test_support.h"
#include "tutorial_fixture.h"

namespace {

using namespace item_test;

// A game in progress: an "A" pair around the empty cell 12.
Stored gameWithAPair(std::map<std::string, std::int32_t> settings = {}) {
    Stored stored = itemGame(lettersWithAPair(), 0);
    // A key that the game already stores is overwritten, so a test can change a part of the game
    // as well as add settings.
    for (const auto& [key, value] : settings)
        stored[key] = value;
    return stored;
}

TEST(SettingsPanel, TheGearOpensItAndItsButtonOrATapOutsideClosesIt) {
    // Each way of closing gets a Play of its own, so the second case does not depend on the first
    // having closed the panel.
    struct Case {
        const char* how;
        std::function<void(Play&)> close;
    };
    const Case cases[] = {{"close button", [](Play& p) { p.tap("SettingsPanel/Close"); }},
                          {"tap outside the card", [](Play& p) {
                               // A raw click in canvas units, with the origin at the centre and y
                               // up, lands below the card. It needs a frame of its own to take
                               // effect before the panel is checked.
                               p.s.click({0, -900});
                               p.s.frames(1);
                           }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Play play(gameWithAPair());
        EXPECT_FALSE(play.shown("SettingsPanel"));
        play.tap("Buttons/Settings");
        ASSERT_TRUE(play.shown("SettingsPanel"));
        // A tap on the card between the rows keeps the panel open.
        play.s.click({0, 560});
        play.s.frames(1);
        EXPECT_TRUE(play.shown("SettingsPanel"));
        c.close(play);
        EXPECT_FALSE(play.shown("SettingsPanel"));
    }
}

// The gear is a small picture, but a thumb that lands 22 CSS pixels (66 units, on a phone 360
// pixels wide) from its centre, in any direction, still opens the settings.
TEST(SettingsPanel, ATapAThumbsWidthFromTheGearsCentreOpensIt) {
    // The diagonal offsets lie on nearly the same circle as the straight ones: 46 units each way
    // is about 65 units from the centre, against 66.
    const engine::Vec2 offsets[] = {{66, 0},  {-66, 0},  {0, 66},   {0, -66},
                                    {46, 46}, {-46, 46}, {46, -46}, {-46, -46}};
    for (const engine::Vec2 offset : offsets) {
        SCOPED_TRACE(std::to_string(offset.x) + ", " + std::to_string(offset.y));
        // A new game for each offset: a panel left open by the previous tap would make a miss look
        // like a hit.
        Play play(gameWithAPair());
        const engine::Vec2 gear = play.at("Buttons/Settings").worldPosition().xy();
        play.s.click(gear + offset);
        play.s.frames(1);
        EXPECT_TRUE(play.shown("SettingsPanel"));
    }
}

TEST(SettingsPanel, WhileOpenTheBoardTakesNoTap) {
    Play play(gameWithAPair());
    play.tap("Buttons/Settings");
    // A copy taken before the tap, so a merge under the panel would show up as a difference.
    const board::Board before = play.game().gridAll;
    play.s.clearTrace();
    play.tapCell(12);
    // A move takes time to land, so the board is compared after a second and not right after the
    // tap.
    play.s.wait(1);
    EXPECT_EQ(play.game().gridAll, before) << "the pair around cell 12 did not merge";
    EXPECT_EQ(play.s.count("cue click"), 0);
    EXPECT_TRUE(play.shown("SettingsPanel")) << "a tap on the card's row area is no tap outside";

    // Closed, the same tap merges.
    play.tap("SettingsPanel/Close");
    // The counter-check: the same cell merges once the panel is closed, so the unchanged board
    // above was the panel's doing and not a cell that could not merge. Cell 12, empty before, then
    // holds 2.
    play.tapCell(12);
    play_test::landMove(play.s);
    EXPECT_EQ(play.game().gridAll[12], 2);
}

TEST(SettingsPanel, EachRowIsStoredAtOnceAndShowsItsValue) {
    // Each row starts from its default and is tapped until it is back there. Theme, for example,
    // starts at 0 and goes to 1, 2 and 0 again, which shows that the choices form a ring.
    struct Case {
        const char* row;
        const char* key;
        std::vector<std::pair<int, std::string>> afterEachTap;  // stored value, shown value
    };
    const Case cases[] = {
        {"Sound", "soundOn", {{0, "Off"}, {1, "On"}}},
        {"Theme", "theme", {{1, "Light"}, {2, "Dark"}, {0, "System"}}},
        {"Motion", "calmMotion", {{1, "On"}, {0, "Off"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Play play(gameWithAPair());
        play.tap("Buttons/Settings");
        const std::string row = std::string("SettingsPanel/") + c.row;
        // The taps share one open panel, so each expected value builds on the tap before it.
        for (const auto& [value, shown] : c.afterEachTap) {
            play.tap(row);
            // Stored in the frame of the tap (committed at its end).
            EXPECT_EQ(play.s.store().getInt(c.key), value);
            EXPECT_EQ(play.textAt(row + "/Value"), shown);
        }
    }
}

// Counts the clips that reach the sound output.
struct CountingAudio : engine::AudioSink {
    // Counts at the output itself, apart from the trace, so a test can compare the cues that were
    // raised with the clips that were really played.
    int played = 0;
    void play(const engine::AudioClipPtr&) override { ++played; }
};

TEST(SettingsPanel, WithSoundOffNoClipPlaysButTheCuesAreTraced) {
    struct Case {
        std::map<std::string, std::int32_t> stored;
        bool audible;
    };
    // The first case stores no sound setting at all and shows that sound is on by default.
    for (const Case& c :
         {Case{{}, true}, Case{{{"soundOn", 1}}, true}, Case{{{"soundOn", 0}}, false}}) {
        SCOPED_TRACE(c.audible ? "sound on" : "sound off");
        app::SessionOptions options;
        options.stored = gameWithAPair(c.stored);
        app::HeadlessServices standIns(options);
        CountingAudio audio;
        app::SessionServices services = standIns.services();
        services.audio = &audio;
        app::GameSession session(std::move(options), services);
        session.frames(3);
        session.tapCell(12);
        session.wait(1.5f);
        const int cues = static_cast<int>(session.traceLines("cue ").size());
        // The lower bound keeps the next check from passing on nothing: with no cues at all, 0
        // clips would match in both cases.
        EXPECT_GE(cues, 3) << "restart, click, merge";
        // With sound on, every traced cue plays exactly one clip; with sound off the same cues are
        // traced and none is played.
        EXPECT_EQ(audio.played, c.audible ? cues : 0);
    }
}

TEST(SettingsPanel, TurningTheSoundOffSilencesTheVeryNextCue) {
    app::SessionOptions options;
    options.stored = gameWithAPair();
    app::HeadlessServices standIns(options);
    CountingAudio audio;
    app::SessionServices services = standIns.services();
    services.audio = &audio;
    app::GameSession session(std::move(options), services);
    session.frames(2);
    session.tap("Buttons/Settings");
    session.frames(1);
    // Taken after the gear's cue, which still sounds. The two taps that follow must add nothing,
    // so even the cue of the sound row itself is already silent: the setting takes effect before
    // the cue is played.
    const int before = audio.played;
    session.tap("SettingsPanel/Sound");
    session.frames(1);
    session.tap("SettingsPanel/Close");
    session.frames(1);
    EXPECT_EQ(audio.played, before);
    EXPECT_EQ(session.count("cue button"), 3) << "the gear, the row and the close are traced";
}

TEST(SettingsPanel, TheThemeFollowsTheStoreAndTheSystemPreference) {
    using engine::ColourPreference;
    // An empty theme means that nothing is stored, which is shown as -1 in the trace of a failure.
    struct Case {
        std::optional<int> theme;
        ColourPreference system;
        bool dark;
    };
    // No stored theme and theme 0 both follow the system, while 1 is light and 2 is dark whatever
    // the system prefers. The stored 7 is out of range and goes back to 0, so with no system
    // preference the screen is light.
    for (const Case& c :
         {Case{{}, ColourPreference::None, false}, Case{{}, ColourPreference::Dark, true},
          Case{0, ColourPreference::Light, false}, Case{1, ColourPreference::Dark, false},
          Case{2, ColourPreference::None, true}, Case{2, ColourPreference::Light, true},
          Case{7, ColourPreference::None, false}}) {
        SCOPED_TRACE("theme " + std::to_string(c.theme.value_or(-1)) + ", system " +
                     std::to_string(static_cast<int>(c.system)));
        app::SessionOptions options;
        options.stored = c.theme ? gameWithAPair({{"theme", *c.theme}}) : gameWithAPair();
        options.colourPreference = c.system;
        app::GameSession session(std::move(options));
        session.frames(1);
        // A scene has a colour scheme just when it is dark; light is the absence of one. The drawn
        // background is checked as well, so a scheme that is set but not applied would be noticed.
        EXPECT_EQ(session.scene().colourScheme() != nullptr, c.dark);
        engine::DrawList list;
        engine::buildDrawList(session.scene(), list);
        // The strongest channel stands for the brightness, so a tinted background is not taken for
        // dark because one of its channels is low. The wide gap between 0.2 and 0.8 leaves no room
        // for a half-applied theme.
        const float brightness =
            std::max({list.background.r, list.background.g, list.background.b});
        if (c.dark) {
            EXPECT_LT(brightness, 0.2f);
        } else {
            EXPECT_GT(brightness, 0.8f);
        }
    }
}

TEST(SettingsPanel, ASettingOutOfRangeGoesBackToItsDefaultAtStartUp) {
    struct Case {
        const char* key;
        std::int32_t stored;
        std::int32_t repaired;
    };
    // Values are replaced by the default and not moved to the nearest allowed one: theme 7 becomes
    // 0, not 2, and soundOn -1 becomes 1, not 0.
    for (const Case& c : {Case{"soundOn", 5, 1}, Case{"soundOn", -1, 1}, Case{"theme", 7, 0},
                          Case{"theme", -3, 0}, Case{"calmMotion", 2, 0}}) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
        Play play(gameWithAPair({{c.key, c.stored}}));
        EXPECT_EQ(play.stored(c.key), c.repaired);
        // A bad setting must not cost the player the game: the letter in cell 11 is still there.
        EXPECT_EQ(play.game().gridAll[11], 1) << "the game itself is kept";
    }
}

TEST(SettingsPanel, CalmMotionStopsTheIdleLoops) {
    // The lively run is the counter-check: it proves that 30 frames are long enough to see both
    // loops move.
    for (const bool calm : {false, true}) {
        SCOPED_TRACE(calm ? "calm" : "lively");
        Play play(gameWithAPair({{"calmMotion", calm ? 1 : 0}}));
        EXPECT_EQ(play.s.scene().reducedMotion(), calm);
        play.s.wait(1.0f);  // the entrances are over; the next-step button breathes
        engine::Element& next = play.at("Buttons/Next");
        engine::Element& sparkle = play.at("Share/Sparkle");
        // The scale is copied, while next refers to the live element, so the loop compares each
        // later scale with this starting one.
        const engine::Vec3 scale = next.localScale;
        const auto* frame = sparkle.getComponent<engine::Image>()->sprite.get();
        bool moved = false;
        bool flipped = false;
        for (int i = 0; i < 30; ++i) {
            play.s.frames(1);
            // Once true, both flags stay true. A loop that happens to be back at its starting
            // scale or picture in the last frame still counts as moving.
            moved = moved || !(next.localScale == scale);
            flipped = flipped || sparkle.getComponent<engine::Image>()->sprite.get() != frame;
        }
        EXPECT_EQ(moved, !calm) << "the next-step button's breathing";
        EXPECT_EQ(flipped, !calm) << "the share sparkle";
    }
}

// A platform whose colour and motion preferences a test changes (a browser page's media
// queries).
class PreferringDevice : public engine::DesktopDevice {
public:
    // The virtual clock keeps the timing of the test apart from real time.
    PreferringDevice() : engine::DesktopDevice(support::virtualClock()) {}
    // Both overrides read the public fields at each call, so a test can change a preference in the
    // middle of a session, as a platform would.
    engine::ColourPreference colourPreference() const override { return colours; }
    bool prefersReducedMotion() const override { return reducedMotion; }
    engine::ColourPreference colours = engine::ColourPreference::None;
    bool reducedMotion = false;
};

// A session on the stand-ins but with `device` as its platform device.
std::unique_ptr<app::GameSession> sessionOn(PreferringDevice& device,
                                            app::HeadlessServices& standIns, Stored stored) {
    app::SessionOptions options;
    options.stored = std::move(stored);
    const app::SessionServices base = standIns.services();
    app::SessionServices services{.device = device,
                                  .audio = nullptr,
                                  .firstVideo = base.firstVideo,
                                  .secondVideo = base.secondVideo,
                                  .gameService = base.gameService,
                                  .pump = base.pump,
                                  .secondsUntilDue = base.secondsUntilDue,
                                  .clockFollowsFrames = base.clockFollowsFrames,
                                  .onPause = base.onPause};
    auto session = std::make_unique<app::GameSession>(std::move(options), services);
    // One frame is run here, so callers find the stored settings and the platform's preferences
    // already in force.
    session->frames(1);
    return session;
}

TEST(SettingsPanel, CalmMotionFollowsThePlatformUntilThePlayerChooses) {
    struct Case {
        std::optional<int> stored;
        bool platformAsks;
        bool calm;
    };
    // With nothing stored the platform decides. A stored value wins in both directions: 0 keeps
    // the motion although the platform asks for calm, and 1 calms it although the platform does
    // not ask.
    for (const Case& c : {Case{{}, false, false}, Case{{}, true, true}, Case{0, true, false},
                          Case{1, false, true}}) {
        SCOPED_TRACE(std::to_string(c.stored.value_or(-1)) + (c.platformAsks ? ", asks" : ""));
        PreferringDevice device;
        device.reducedMotion = c.platformAsks;
        app::HeadlessServices standIns(app::SessionOptions{});
        auto session =
            sessionOn(device, standIns,
                      c.stored ? gameWithAPair({{"calmMotion", *c.stored}}) : gameWithAPair());
        EXPECT_EQ(session->scene().reducedMotion(), c.calm);
        // The player's tap switches from what is in force, and is stored.
        session->tap("Buttons/Settings");
        session->frames(1);
        session->tap("SettingsPanel/Motion");
        session->frames(1);
        EXPECT_EQ(session->scene().reducedMotion(), !c.calm);
        // With nothing stored and the platform asking for calm, calm is in force, so the tap
        // stores 0. Counting the missing value as 0 and flipping that would store 1 and change
        // nothing on the screen.
        EXPECT_EQ(session->store().getInt("calmMotion"), c.calm ? 0 : 1);
    }
}

TEST(SettingsPanel, TheSystemThemeFollowsAChangeOfThePlatformsPreference) {
    // Theme 0 follows the platform and theme 1 is the counter-check: it must stay light through
    // the same changes.
    for (const int theme : {0, 1}) {
        SCOPED_TRACE("theme " + std::to_string(theme));
        PreferringDevice device;
        app::HeadlessServices standIns(app::SessionOptions{});
        auto session = sessionOn(device, standIns, gameWithAPair({{"theme", theme}}));
        EXPECT_EQ(session->scene().colourScheme(), nullptr);
        device.colours = engine::ColourPreference::Dark;
        // A single frame is enough for the session to notice the new preference; no restart and no
        // tap is needed.
        session->frames(1);
        EXPECT_EQ(session->scene().colourScheme() != nullptr, theme == 0);
        device.colours = engine::ColourPreference::Light;
        session->frames(1);
        EXPECT_EQ(session->scene().colourScheme(), nullptr);
    }
}

TEST(SettingsPanel, WithCalmMotionABoardAtRestNeedsNoFrameAtAll) {
    // Nothing counts (both items at level 0); the breathing and the sparkle are all that move.
    for (const bool calm : {false, true}) {
        SCOPED_TRACE(calm ? "calm" : "lively");
        Play play(gameWithAPair({{"calmMotion", calm ? 1 : 0}, {"itemsHint", 1}}));
        // Past the entrances and the idle prompt's check four seconds after the last step, well
        // before the idle loops of lively motion come to rest by themselves.
        play.s.wait(5);
        // kNoChange means that nothing in the scene is waiting to change, so no further frame has
        // to be drawn. The comparison with calm checks both sides: calm must reach this state, and
        // lively must not have reached it yet.
        EXPECT_EQ(play.s.scene().secondsUntilChange() == engine::Component::kNoChange, calm);
        play.tap("Buttons/Settings");
        // Gives the panel time to finish opening; its entrance is itself a change and would hide
        // the state of rest.
        play.s.wait(2);
        EXPECT_EQ(play.s.scene().secondsUntilChange() == engine::Component::kNoChange, calm)
            << "the open panel at rest adds nothing that changes";
    }
}

TEST(SettingsPanel, CalmMotionTakesEffectTheMomentItIsChosen) {
    Play play(gameWithAPair());
    play.s.wait(1.0f);
    play.tap("Buttons/Settings");
    // No frame is run by hand between the tap and the check, and the second tap shows that the way
    // back is just as direct. The other calm-motion test covers the setting as read at the start.
    play.tap("SettingsPanel/Motion");
    EXPECT_TRUE(play.s.scene().reducedMotion());
    play.tap("SettingsPanel/Motion");
    EXPECT_FALSE(play.s.scene().reducedMotion());
}

TEST(SettingsPanel, HowToPlayOpensOverThePanelAndATapClosesItLeavingTheGameAsItWas) {
    Play play(gameWithAPair());
    // Board and score are kept from before the panels open, so the comparison at the end covers
    // every tap made in between.
    const board::Board before = play.game().gridAll;
    const int score = play.game().score;
    play.tap("Buttons/Settings");
    play.tap("SettingsPanel/Help");
    ASSERT_TRUE(play.shown("HelpPanel"));
    EXPECT_TRUE(play.shown("SettingsPanel"));
    // Looks for one word of the merge rule, not the whole sentence, so the rest of the text may be
    // reworded without breaking the test.
    EXPECT_NE(play.textAt("HelpPanel/Card/Merge").find("three"), std::string::npos);
    // A tap anywhere on it closes it, even over the board's cell 12.
    play.tapCell(12);
    EXPECT_FALSE(play.shown("HelpPanel"));
    // One tap closes one layer: the help panel goes, and the settings panel below it neither
    // closes nor passes the tap on to the board.
    EXPECT_TRUE(play.shown("SettingsPanel"));
    play.tap("SettingsPanel/Close");
    EXPECT_EQ(play.game().gridAll, before);
    EXPECT_EQ(play.game().score, score);
}

TEST(SettingsPanel, FullScreenGoesToTheDeviceAndBack) {
    Play play(gameWithAPair());
    play.tap("Buttons/Settings");
    EXPECT_EQ(play.textAt("SettingsPanel/FullScreen/Value"), "Off");
    play.tap("SettingsPanel/FullScreen");
    // The device is asked first and the shown value second, so a label that changes without the
    // window would fail.
    EXPECT_TRUE(play.s.device().fullScreen());
    EXPECT_EQ(play.textAt("SettingsPanel/FullScreen/Value"), "On");
    play.tap("SettingsPanel/FullScreen");
    EXPECT_FALSE(play.s.device().fullScreen());
    EXPECT_EQ(play.writesOf("fullScreen"), 0) << "the window's state is not a stored setting";
}

TEST(SettingsPanel, ItReadsInThePlayersLanguageAndShowsTheRecords) {
    Play play(gameWithAPair({{"gamesPlayed", 12}, {"bestLevel", 6}}), {}, "Japanese");
    play.tap("Buttons/Settings");
    EXPECT_EQ(play.textAt("SettingsPanel/Title"), "設定");
    EXPECT_EQ(play.textAt("SettingsPanel/Sound/Caption"), "サウンド");
    EXPECT_EQ(play.textAt("SettingsPanel/Sound/Value"), "オン");
    EXPECT_EQ(play.textAt("SettingsPanel/Close/Caption"), "閉じる");
    // The best level is shown as a letter, counting from A as 1, so the stored 6 reads F.
    EXPECT_EQ(play.textAt("SettingsPanel/Records"), "プレイ回数 12   最高の文字 F");
}

// A first run whose store holds values out of range: they are repaired at the start, before
// the tutorial, so that the panel never shows them once the tutorial is over.
TEST(SettingsPanel, ValuesOutOfRangeAreRepairedBeforeTheTutorialToo) {
    // Nothing but bad values is stored, so there is no game to resume and the tutorial runs. Each
    // value goes to the limit it crossed: -5 games to 0, and the countdown of 100000 to 100.
    Play play(Stored{{"gamesPlayed", -5}, {"iCACountdown", 100000}, {"bestLevel", 9}});
    EXPECT_EQ(play.stored("gamesPlayed"), 0);
    EXPECT_EQ(play.stored("iCACountdown"), 100);
    // The three repairs are reported together, so a store with several bad values still writes a
    // single error line.
    ASSERT_EQ(play.s.traceLines("log error").size(), 1u);
    EXPECT_NE(play.s.traceLines("log error")[0].find("gamesPlayed was -5"), std::string::npos);
    // The tutorial has to be played through, as the settings are opened from the game that follows
    // it. The 30 frames after its last tap let that game take over.
    tutorial_test::playToClosing(play.s);
    play.tap("Teach/Finish");
    play.s.frames(30);
    play.tap("Buttons/Settings");
    // The stored best level 9 was brought down to 7, which reads G when A counts as 1.
    EXPECT_EQ(play.textAt("SettingsPanel/Records"), "Games played 0   Best letter G");
}

// Whether two pictures are the same, command by command.
bool samePicture(const engine::DrawList& a, const engine::DrawList& b) {
    // The background and the number of commands are compared first, so the loop can use one index
    // for both lists. The commands must match in the same order, since the order decides what
    // covers what.
    if (!(a.background == b.background) || a.commands.size() != b.commands.size()) return false;
    for (std::size_t i = 0; i < a.commands.size(); ++i) {
        const auto* imageA = std::get_if<engine::DrawImage>(&a.commands[i]);
        const auto* imageB = std::get_if<engine::DrawImage>(&b.commands[i]);
        if (imageA && imageB) {
            // Sprites are compared by identity and not by content, so a change to another frame of
            // an animation counts as a difference even if the two look alike.
            if (imageA->sprite != imageB->sprite || !(imageA->centre == imageB->centre) ||
                !(imageA->size == imageB->size) || imageA->rotationDeg != imageB->rotationDeg ||
                !(imageA->tint == imageB->tint))
                return false;
            continue;
        }
        const auto* textA = std::get_if<engine::DrawText>(&a.commands[i]);
        const auto* textB = std::get_if<engine::DrawText>(&b.commands[i]);
        // Reached when the two commands are not both images. If either is not a text, its pointer
        // is null and the pictures count as different, which also covers an image paired with a
        // text.
        if (!textA || !textB || textA->text != textB->text || !(textA->centre == textB->centre) ||
            !(textA->color == textB->color) || textA->scale != textB->scale)
            return false;
    }
    return true;
}

TEST(SettingsPanel, AtRestWithCalmMotionNothingNewIsDrawn) {
    struct Case {
        const char* screen;
        bool calm;
        std::function<void(Play&)> open;
        // What is expected: the lively board must change within the watched frames, which proves
        // that the comparison can see a change at all.
        bool still;
    };
    const Case cases[] = {
        {"board, lively", false, [](Play&) {}, false},
        {"board, calm", true, [](Play&) {}, true},
        {"settings, calm", true, [](Play& p) { p.tap("Buttons/Settings"); }, true},
        {"how to play, calm", true,
         [](Play& p) {
             p.tap("Buttons/Settings");
             p.tap("SettingsPanel/Help");
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        Play play(gameWithAPair({{"calmMotion", c.calm ? 1 : 0}}));
        c.open(play);
        play.s.wait(2.0f);  // entrances and presses are over
        engine::DrawList first;
        engine::buildDrawList(play.s.scene(), first);
        bool still = true;
        // Each frame is compared with the first one and not with the one before, so a slow drift
        // adds up until it shows. The loop ends at the first difference.
        for (int frame = 0; frame < 45 && still; ++frame) {
            play.s.frames(1);
            engine::DrawList now;
            engine::buildDrawList(play.s.scene(), now);
            still = samePicture(first, now);
        }
        EXPECT_EQ(still, c.still);
    }
}

// The colour a text is drawn in: its mark-up's first colour, else its own.
engine::Color drawnColour(const engine::DrawText& text) {
    const std::string_view markup = "<color=#";
    // The mark-up counts only at the very start of the text, and the length check makes sure that
    // all six digits are there before they are cut out.
    if (text.text.starts_with(markup) && text.text.size() >= markup.size() + 6) {
        // For a text that begins "<color=#FF8000>", the six characters after the 8 of the prefix
        // are read in base 16 as 0xFF8000. The opacity still comes from the text, as the mark-up
        // holds none.
        const unsigned rgb = std::stoul(text.text.substr(markup.size(), 6), nullptr, 16);
        return engine::Color::hex(rgb, text.color.a);
    }
    return text.color;
}

// The relative luminance used by the WCAG contrast rule. Each channel is first turned from its
// sRGB value into linear light, then weighted; the weights add up to 1, so white gives 1, black 0,
// and a grey of 0.5 about 0.21. Opacity plays no part.
float luminance(engine::Color colour) {
    auto linear = [](float c) {
        return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(colour.r) + 0.7152f * linear(colour.g) + 0.0722f * linear(colour.b);
}

// Whether `command` is a veil over the whole canvas (what it covers is dimmed on purpose).
bool coversTheCanvas(const engine::DrawCommand& command) {
    // Judged by size alone; the position and the opacity are not looked at. A text command gives a
    // null pointer and is no veil.
    const auto* image = std::get_if<engine::DrawImage>(&command);
    return image && image->size.x >= engine::kCanvasWidth && image->size.y >= engine::kCanvasHeight;
}

// Every opaque text above the topmost veil against what is drawn under its centre (the
// picture rendered without its texts) reaches `least` contrast.
void expectReadableTexts(const engine::DrawList& list, float least) {
    // The list is split in two: everything but texts goes into shapes, in the old order, and the
    // texts to be checked are kept aside. Rendering shapes alone makes the sampled pixel the
    // surface behind a text and not one of its letters.
    engine::DrawList shapes;
    shapes.background = list.background;
    std::vector<engine::DrawText> texts;
    for (const engine::DrawCommand& command : list.commands) {
        // Each veil discards the texts collected so far, so after the loop only those drawn above
        // the last veil are left. The veil itself still goes into shapes, as it colours what lies
        // below.
        if (coversTheCanvas(command)) texts.clear();
        if (const auto* text = std::get_if<engine::DrawText>(&command)) {
            // A text that is still fading in has no final contrast yet and is left out.
            if (text->color.a >= 0.9f) texts.push_back(*text);
        } else {
            shapes.commands.push_back(command);
        }
    }
    // Without this check a screen whose texts were all dropped would pass with nothing measured.
    ASSERT_FALSE(texts.empty());
    const backend::RgbaImage picture = backend::testing::render(shapes);
    for (const engine::DrawText& text : texts) {
        // One pixel under the centre of the text stands for its whole surface, read as bytes from
        // 0 to 255 and scaled to 0 to 1 below.
        const auto under = backend::testing::rgbAtCanvas(picture, text.centre);
        const engine::Color below{under[0] / 255.0f, under[1] / 255.0f, under[2] / 255.0f, 1};
        const float a = luminance(drawnColour(text)), b = luminance(below);
        // The lighter of the two goes on top, so light on dark and dark on light are measured
        // alike. White on black gives 1.05 / 0.05 = 21, and two equal colours give 1.
        const float ratio = (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
        EXPECT_GE(ratio, least) << "\"" << text.text << "\" at " << text.centre.x << " "
                                << text.centre.y;
    }
}

TEST(SettingsPanel, EveryTextReadsOnItsSurfaceInBothThemes) {
    // Bold large texts: the contrast rule for large text, the same in both themes.
    constexpr float kLeast = 3.0f;
    struct Screen {
        const char* name;
        std::function<void(Play&)> open;
    };
    const Screen screens[] = {
        {"board", [](Play&) {}},
        {"settings", [](Play& p) { p.tap("Buttons/Settings"); }},
        {"how to play",
         [](Play& p) {
             p.tap("Buttons/Settings");
             p.tap("SettingsPanel/Help");
         }},
    };
    // The two fixed themes are used because theme 0 would depend on the platform's preference.
    for (const int theme : {1, 2}) {
        for (const Screen& screen : screens) {
            SCOPED_TRACE(std::string(screen.name) + (theme == 2 ? ", dark" : ", light"));
            // The stored records give the settings panel's line of records real values to show, so
            // that line is measured too.
            Play play(gameWithAPair({{"theme", theme}, {"gamesPlayed", 3}, {"bestLevel", 4}}));
            // The board's entrances are waited out before the screen is opened, so its texts have
            // their final opacity when the board itself is measured.
            play.s.wait(1.5f);
            screen.open(play);
            play.s.frames(2);
            engine::DrawList list;
            engine::buildDrawList(play.s.scene(), list);
            expectReadableTexts(list, kLeast);
        }
    }
}

}  // namespace
