// What the game hands to the platform: the QR panel's share-link button (the share sheet, the
// clipboard with its note, or the browser on the desktop), the store's addresses the build
// sets, the vibrations of a merge and of the game's end, and the settings' full-screen row
// where the platform cannot fill the screen.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/session/game_session.h"
#include "engine/platform/device.h"
#include "game/texts/text_table.h"
#include "scene/store_addresses.h"
#include "share_fixture.h"

namespace {

using share_test::element;
using share_test::game;
using share_test::gameInProgress;
using share_test::shown;
using share_test::textAt;

// The headless device, except for what the test sets: how a link is shared (unset: the
// desktop's way, which opens the address), whether full screen is offered, and a record of
// the links and vibrations it was handed.
class FakePlatform : public engine::DesktopDevice {
public:
    explicit FakePlatform(std::string language)
        : DesktopDevice({.language = std::move(language),
                         .startEpoch = 1'800'000'000,
                         .virtualClock = true,
                         .urlOpener = [](std::string_view) { return true; }}) {}

    std::optional<engine::LinkShared> answer;
    bool offers = true;
    std::vector<std::string> links;  // "URL | TITLE | TEXT"
    std::vector<engine::Vibration> vibrations;
    bool copyFails = false;  // the clipboard refuses the copy after shareLink answered

    engine::LinkShared shareLink(const engine::LinkToShare& link) override {
        links.push_back(std::string(link.url) + " | " + std::string(link.title) + " | " +
                        std::string(link.text));
        return answer ? *answer : DesktopDevice::shareLink(link);
    }
    bool offersFullScreen() const override { return offers; }
    bool takeCopyFailure() override { return std::exchange(copyFails, false); }
    void vibrate(engine::Vibration moment) override { vibrations.push_back(moment); }
};

// A session on the headless stand-ins with FakePlatform as its device.
struct FakeRun {
    explicit FakeRun(app::SessionOptions options, std::optional<engine::LinkShared> answer = {},
                     bool offersFullScreen = true)
        : standIns(options), platform(options.language) {
        platform.answer = answer;
        platform.offers = offersFullScreen;
        const app::SessionServices base = standIns.services();
        session = std::make_unique<app::GameSession>(
            std::move(options), app::SessionServices{.device = platform,
                                                     .audio = nullptr,
                                                     .firstVideo = base.firstVideo,
                                                     .secondVideo = base.secondVideo,
                                                     .gameService = base.gameService,
                                                     .pump = base.pump,
                                                     .secondsUntilDue = base.secondsUntilDue,
                                                     .clockFollowsFrames = true,
                                                     .onPause = base.onPause});
        session->frames(5);
    }

    app::HeadlessServices standIns;
    FakePlatform platform;
    std::unique_ptr<app::GameSession> session;
};

app::SessionOptions optionsFor(std::map<std::string, std::int32_t> stored,
                               std::string language = "English") {
    app::SessionOptions options;
    options.stored = std::move(stored);
    options.language = std::move(language);
    options.sceneOptions.downloadUrl = "https://play.example.net/lexifuse/";
    return options;
}

void openQrPanel(app::GameSession& session) {
    session.tap("Share");
    session.wait(1);
    ASSERT_TRUE(shown(session, "QR"));
}

// Each way the platform can take the link: what the trace says, and whether the note shows.
TEST(ShareLinkTest, TheLinkGoesToThePlatformAndTheNoteShowsOnlyWhenItWasCopied) {
    struct Case {
        const char* name;
        std::optional<engine::LinkShared> answer;
        std::vector<std::string> trace;
        bool note;
    };
    const std::string url = "https://play.example.net/lexifuse/";
    for (const Case& c : {
             Case{"share sheet", engine::LinkShared::Sheet, {"share sheet " + url}, false},
             Case{"clipboard", engine::LinkShared::Copied, {"share copy " + url}, true},
             Case{"the desktop opens it", std::nullopt, {"url " + url}, false},
             Case{"nothing", engine::LinkShared::Failed, {}, false},
         }) {
        SCOPED_TRACE(c.name);
        FakeRun run(optionsFor(gameInProgress()), c.answer);
        app::GameSession& session = *run.session;
        openQrPanel(session);
        session.clearTrace();
        ASSERT_TRUE(session.tap("QR/Card/ShareLink"));
        session.frames(1);
        EXPECT_EQ(
            run.platform.links,
            std::vector<std::string>{url + " | Lexifuse | Merge letters with me in Lexifuse!"});
        std::vector<std::string> handedOn = session.traceLines("share ");
        for (const auto& line : session.traceLines("url "))
            handedOn.push_back(line);
        EXPECT_EQ(handedOn, c.trace);
        EXPECT_EQ(session.traceLines("cue "), std::vector<std::string>{"cue button"});
        EXPECT_TRUE(shown(session, "QR")) << "the tap went to the button, not the panel";
        EXPECT_EQ(shown(session, "QR/Copied"), c.note);
    }
}

TEST(ShareLinkTest, TheCopiedNoteGoesAfterTwoSecondsOrWithThePanel) {
    FakeRun run(optionsFor(gameInProgress()), engine::LinkShared::Copied);
    app::GameSession& session = *run.session;
    openQrPanel(session);
    session.tap("QR/Card/ShareLink");
    session.wait(1.9f);
    EXPECT_TRUE(shown(session, "QR/Copied"));
    session.wait(0.2f);
    EXPECT_FALSE(shown(session, "QR/Copied"));
    EXPECT_TRUE(shown(session, "QR"));

    session.tap("QR/Card/ShareLink");
    session.frames(1);
    EXPECT_TRUE(shown(session, "QR/Copied"));
    session.tap("QR");  // closes the panel
    session.frames(1);
    openQrPanel(session);
    EXPECT_FALSE(shown(session, "QR/Copied")) << "the panel opens again without the old note";
}

TEST(ShareLinkTest, ACopyTheClipboardRefusesLaterTakesTheNoteBack) {
    FakeRun run(optionsFor(gameInProgress()), engine::LinkShared::Copied);
    app::GameSession& session = *run.session;
    openQrPanel(session);
    session.tap("QR/Card/ShareLink");
    session.frames(2);
    ASSERT_TRUE(shown(session, "QR/Copied"));
    run.platform.copyFails = true;
    session.frames(1);
    EXPECT_FALSE(shown(session, "QR/Copied")) << "the note must not say the link was copied";
    EXPECT_TRUE(shown(session, "QR"));
}

TEST(ShareLinkTest, TheButtonTheNoteAndTheMessageReadInThePlayersLanguage) {
    struct Case {
        const char* language;
        const char* button;
        const char* note;
        const char* message;
    };
    for (const Case& c : {
             Case{"English", "Share link", "Link copied", "Merge letters with me in Lexifuse!"},
             Case{"ChineseSimplified", "分享链接", "链接已复制",
                  "来和我一起玩 Lexifuse，合并字母吧！"},
             Case{"ChineseTraditional", "分享連結", "連結已複製",
                  "來和我一起玩 Lexifuse，合併字母吧！"},
             Case{"Japanese", "リンクを共有", "リンクをコピーしました",
                  "Lexifuseで一緒に文字を合体させよう！"},
         }) {
        SCOPED_TRACE(c.language);
        FakeRun run(optionsFor(gameInProgress(), c.language), engine::LinkShared::Copied);
        app::GameSession& session = *run.session;
        openQrPanel(session);
        EXPECT_EQ(textAt(session, "QR/Card/ShareLink/Caption"), c.button);
        session.tap("QR/Card/ShareLink");
        session.frames(1);
        EXPECT_EQ(textAt(session, "QR/Copied/Caption"), c.note);
        ASSERT_EQ(run.platform.links.size(), 1u);
        EXPECT_TRUE(run.platform.links[0].ends_with(std::string(" | ") + c.message))
            << run.platform.links[0];
    }
}

// The desktop build's addresses are its build settings: the QR code's address line, the share
// link and the rating buttons all lead there.
TEST(ShareLinkTest, TheDesktopLeadsToTheAddressesOfTheBuild) {
    const std::string download = scene::store_addresses::kDownload;
    const std::string rate = scene::store_addresses::kRate;
    ASSERT_TRUE(engine::isOpenableUrl(download)) << download;
    ASSERT_TRUE(engine::isOpenableUrl(rate)) << rate;
    struct Case {
        const char* tap;
        std::string url;
    };
    for (const Case& c : {Case{"QR/Card/ShareLink", download}, Case{"QR/Card/Rate", rate}}) {
        SCOPED_TRACE(c.tap);
        auto session = share_test::startSession();
        openQrPanel(*session);
        EXPECT_EQ(textAt(*session, "QR/Card/Address"), download);
        session->clearTrace();
        session->tap(c.tap);
        session->frames(1);
        EXPECT_EQ(session->traceLines("url "), std::vector<std::string>{"url " + c.url});
    }
}

// Every cell holds a letter that no neighbour matches, except cell 24, where an "A" is due.
std::map<std::string, std::int32_t> oneStepFromTheEnd() {
    std::map<std::string, std::int32_t> stored = gameInProgress();
    for (int cell = 0; cell < 25; ++cell)
        stored[std::to_string(cell)] = 1 + (cell / 5 + 2 * (cell % 5)) % 5;
    stored.erase("24");
    stored["willCount"] = 1;
    stored["willLoadPosition1"] = 24;
    stored["NumNext1"] = 1;
    stored["willLoadPosition2"] = 99;
    return stored;
}

// A merge and the game's end each ask for their vibration; the trace names them always, the
// platform vibrates only while the sound is on.
TEST(VibrationTest, AMergeAndTheEndVibrateWhileTheSoundIsOn) {
    using engine::Vibration;
    for (const bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn ? "sound on" : "sound off");
        auto merging = gameInProgress();
        merging["soundOn"] = soundOn ? 1 : 0;
        FakeRun merge(optionsFor(merging));
        merge.session->clearTrace();
        // Cell 4: the "B" of cell 1 on its left and the "B" of cell 24 below fly in.
        merge.session->tapCell(4);
        merge.session->wait(1.5f);
        EXPECT_EQ(merge.session->traceLines("vibrate "), std::vector<std::string>{"vibrate merge"});
        EXPECT_EQ(merge.platform.vibrations,
                  soundOn ? std::vector<Vibration>{Vibration::Merge} : std::vector<Vibration>{});

        auto ending = oneStepFromTheEnd();
        ending["soundOn"] = soundOn ? 1 : 0;
        FakeRun end(optionsFor(ending));
        end.session->clearTrace();
        game().Next();
        end.session->frames(2);
        ASSERT_EQ(game().isGameOver, 1);
        EXPECT_EQ(end.session->traceLines("vibrate "),
                  std::vector<std::string>{"vibrate game-over"});
        EXPECT_EQ(end.platform.vibrations,
                  soundOn ? std::vector<Vibration>{Vibration::GameOver} : std::vector<Vibration>{});
    }
}

// Where the platform cannot fill the screen the row is not there, and what was below it moves
// up into its place.
TEST(FullScreenRowTest, IsHiddenWhereThePlatformOffersNoFullScreenAndLeavesNoGap) {
    FakeRun offered(optionsFor(gameInProgress()), std::nullopt, true);
    offered.session->tap("Buttons/Settings");
    offered.session->frames(1);
    ASSERT_TRUE(shown(*offered.session, "SettingsPanel"));
    EXPECT_TRUE(shown(*offered.session, "SettingsPanel/FullScreen"));
    const auto at = [](app::GameSession& session, const char* path) {
        return element(session, path).worldPosition();
    };
    const float pitch = at(*offered.session, "SettingsPanel/Help").y -
                        at(*offered.session, "SettingsPanel/FullScreen").y;
    const float closeWith = at(*offered.session, "SettingsPanel/Close").y;
    const float recordsWith = at(*offered.session, "SettingsPanel/Records").y;
    const float cardWith = element(*offered.session, "SettingsPanel/Card").size.y;

    FakeRun missing(optionsFor(gameInProgress()), std::nullopt, false);
    missing.session->tap("Buttons/Settings");
    missing.session->frames(1);
    ASSERT_TRUE(shown(*missing.session, "SettingsPanel"));
    EXPECT_FALSE(shown(*missing.session, "SettingsPanel/FullScreen"));
    EXPECT_FLOAT_EQ(at(*missing.session, "SettingsPanel/Close").y, closeWith + pitch);
    EXPECT_FLOAT_EQ(at(*missing.session, "SettingsPanel/Records").y, recordsWith + pitch);
    EXPECT_FLOAT_EQ(element(*missing.session, "SettingsPanel/Card").size.y, cardWith - pitch);
    // The card still holds the close button, and the records stay below the last row.
    const engine::Element& card = element(*missing.session, "SettingsPanel/Card");
    const engine::Element& close = element(*missing.session, "SettingsPanel/Close");
    EXPECT_GE(close.worldPosition().y - close.size.y / 2, card.worldPosition().y - card.size.y / 2);
    EXPECT_LT(at(*missing.session, "SettingsPanel/Records").y,
              at(*missing.session, "SettingsPanel/Help").y);
}

}  // namespace
