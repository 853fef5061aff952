// The desktop's rewarded-video stand-ins without a window: the sponsor panel's countdown,
// close button and Escape, what each service reports, and when it reports it.
#include "backend/stand_ins/sponsor_videos.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace backend {
namespace {

using engine::VideoResult;

// Records the second service's events in order, as "loaded", "rewarded coins 1", ...
class EventLog : public engine::SecondVideoListener {
public:
    // Callbacks since the last take(), oldest first.
    std::vector<std::string> events;
    // Runs inside the service's callback, so a test can call back into the service while events
    // are being delivered; left empty, it is skipped.
    std::function<void(const std::string&)> onEvent;

    void onLoaded() override { add("loaded"); }
    void onFailedToLoad(const std::string& message) override { add("failed " + message); }
    void onOpening() override { add("opening"); }
    void onStarted() override { add("started"); }
    void onRewarded(const std::string& type, double amount) override {
        // The cast drops the fraction: std::to_string on the double 1 would give "1.000000", and
        // the expected text is "rewarded coins 1".
        add("rewarded " + type + " " + std::to_string(static_cast<int>(amount)));
    }
    void onClosed() override { add("closed"); }
    void onLeftApplication() override { add("left"); }

    // Swapping with an empty vector clears the log, so the next expectation sees just what arrived
    // after this call.
    std::vector<std::string> take() {
        std::vector<std::string> taken;
        taken.swap(events);
        return taken;
    }

private:
    void add(const std::string& event) {
        events.push_back(event);
        // The event is recorded before the handler runs, so a listener that unsubscribes on
        // "opening" still has "opening" in its log.
        if (onEvent) onEvent(event);
    }
};

using Events = std::vector<std::string>;

// Draws the panel into a fresh list and keeps the text commands in drawing order; images are
// passed over. An empty result means that the panel wrote nothing.
std::vector<std::string> panelTexts(const SponsorVideos& videos) {
    engine::DrawList list;
    videos.appendTo(list);
    std::vector<std::string> texts;
    for (const auto& command : list.commands) {
        if (const auto* text = std::get_if<engine::DrawText>(&command)) texts.push_back(text->text);
    }
    return texts;
}

bool showsText(const SponsorVideos& videos, const std::string& wanted) {
    for (const std::string& text : panelTexts(videos)) {
        if (text == wanted) return true;
    }
    return false;
}

constexpr engine::Vec2 kCardMiddle{0, 0};

// --- The first service ---------------------------------------------------------------------------

struct FirstEnding {
    std::string name;
    // A plain function pointer, so the lambdas in the table can capture nothing and get the videos
    // as their argument.
    void (*end)(SponsorVideos&);
    VideoResult result;
};

// Each ending gets its own SponsorVideos and goes through the same steps: show, pump while
// playing, end, pump twice. The result has to wait for the first pump after the ending, and the
// second pump would reveal a repeated one.
TEST(SponsorFirstVideo, EndsAsWatchedWithOneResultAtTheNextPump) {
    const std::vector<FirstEnding> endings = {
        {"watched to the end",
         [](SponsorVideos& v) {
             // Stops 0.1 s short of the end, where the video must still be open; the next 0.2 s
             // carries it 0.1 s past.
             v.advance(SponsorVideos::kVideoSeconds - 0.1f);
             EXPECT_TRUE(v.isOpen());
             v.advance(0.2f);
         },
         VideoResult::Finished},
        {"closed with the button",
         [](SponsorVideos& v) {
             v.advance(2);
             v.tap(kCardMiddle);  // the card itself does nothing
             EXPECT_TRUE(v.isOpen());
             // Taps 20 units off the button's point on both axes, so the button has to answer over
             // an area and not at one spot.
             v.tap(SponsorVideos::kCloseButton + engine::Vec2{20, -20});
         },
         VideoResult::Skipped},
        {"closed with Escape", [](SponsorVideos& v) { v.dismiss(); }, VideoResult::Skipped},
    };
    for (const FirstEnding& ending : endings) {
        SCOPED_TRACE(ending.name);
        SponsorVideos videos(true);
        engine::FirstVideoService& first = videos.first();
        ASSERT_TRUE(first.isReady("item"));
        std::vector<VideoResult> results;
        // The callback keeps a reference to results, which therefore has to outlive the pump that
        // delivers.
        first.show("item", [&results](VideoResult result) { results.push_back(result); });
        EXPECT_TRUE(videos.isOpen());
        EXPECT_FALSE(first.isReady("item")) << "one video at a time";
        videos.pump();
        EXPECT_TRUE(results.empty()) << "no result while the video plays";

        ending.end(videos);
        EXPECT_FALSE(videos.isOpen());
        EXPECT_TRUE(results.empty()) << "never inside the window's input or time";
        videos.pump();
        EXPECT_EQ(results, std::vector<VideoResult>{ending.result});
        videos.pump();
        EXPECT_EQ(results.size(), 1u) << "exactly once";
        EXPECT_TRUE(first.isReady("item")) << "ready again afterwards";
    }
}

TEST(SponsorFirstVideo, WithoutVideosOrWhileOneShowsAShowFailsLater) {
    SponsorVideos off(false);
    EXPECT_FALSE(off.first().isReady("item"));
    // Empty until the callback runs, which tells "not called yet" from a reported Failed.
    std::optional<VideoResult> result;
    off.first().show("item", [&result](VideoResult r) { result = r; });
    EXPECT_FALSE(off.isOpen());
    EXPECT_FALSE(result.has_value()) << "not inside show()";
    off.pump();
    EXPECT_EQ(result, VideoResult::Failed);
    EXPECT_EQ(off.videosShown(), 0);

    SponsorVideos busy(true);
    busy.first().show("item", [](VideoResult) {});
    std::optional<VideoResult> second;
    busy.first().show("item", [&second](VideoResult r) { second = r; });
    // The refused second show is answered here although the first video is still playing; its
    // failure neither waits for that video nor closes it.
    busy.pump();
    EXPECT_EQ(second, VideoResult::Failed);
    EXPECT_TRUE(busy.isOpen()) << "the first video plays on";
    EXPECT_EQ(busy.videosShown(), 1);
}

// --- The second service --------------------------------------------------------------------------

TEST(SponsorSecondVideo, LoadsAtAPumpThenPlaysOpeningStartedAndItsEnding) {
    struct Case {
        std::string name;
        // Chooses how the video ends: true lets the time run out, false taps the close button,
        // which must bring "closed" without a reward.
        bool watched;
        Events ending;
    };
    const Case cases[] = {
        {"watched", true, {"rewarded coins 1", "closed"}},
        {"closed early", false, {"closed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SponsorVideos videos(true);
        engine::SecondVideoService& second = videos.second();
        EventLog log;
        second.subscribe(log);

        second.load(engine::AdRequest{}, "unit");
        EXPECT_FALSE(second.isLoaded());
        EXPECT_TRUE(log.take().empty()) << "not inside load()";
        videos.pump();
        EXPECT_EQ(log.take(), Events{"loaded"});
        EXPECT_TRUE(second.isLoaded());

        second.show();
        EXPECT_FALSE(second.isLoaded()) << "a shown video is used up";
        EXPECT_TRUE(videos.isOpen());
        EXPECT_TRUE(log.take().empty()) << "not inside show()";
        videos.pump();
        EXPECT_EQ(log.take(), (Events{"opening", "started"}));

        if (c.watched) {
            // Exactly the full length, with nothing over: reaching zero already has to end the
            // video.
            videos.advance(SponsorVideos::kVideoSeconds);
        } else {
            videos.tap(SponsorVideos::kCloseButton);
        }
        EXPECT_FALSE(videos.isOpen());
        EXPECT_TRUE(log.take().empty());
        videos.pump();
        EXPECT_EQ(log.take(), c.ending);
        // The log is declared after videos and so destroyed before it; unsubscribing ends the
        // subscription while both still exist.
        second.unsubscribe(log);
    }
}

// Showing and closing with no pump between leaves all three events to one pump, which must still
// deliver them in the order they happened.
TEST(SponsorSecondVideo, ClosingBeforeTheFirstPumpKeepsTheOrder) {
    SponsorVideos videos(true);
    EventLog log;
    videos.second().subscribe(log);
    videos.second().load(engine::AdRequest{}, "unit");
    videos.pump();
    // Drops "loaded", so that the expectation below covers the show and its closing alone.
    log.take();
    videos.second().show();
    videos.dismiss();  // Escape in the same frame
    videos.pump();
    EXPECT_EQ(log.take(), (Events{"opening", "started", "closed"}));
    videos.second().unsubscribe(log);
}

TEST(SponsorSecondVideo, OffLoadsFailAndNothingShows) {
    SponsorVideos videos(false);
    EventLog log;
    videos.second().subscribe(log);
    videos.second().load(engine::AdRequest{}, "unit");
    videos.pump();
    EXPECT_EQ(log.take(), Events{"failed no fill"});
    EXPECT_FALSE(videos.second().isLoaded());
    // With nothing loaded, this show stays silent: no panel and no event, where the first service
    // answers a refused show with Failed.
    videos.second().show();
    videos.pump();
    EXPECT_FALSE(videos.isOpen());
    EXPECT_TRUE(log.take().empty());
    videos.second().unsubscribe(log);
}

TEST(SponsorSecondVideo, AHandlersNextLoadWaitsForTheNextPumpAndListenersMayLeave) {
    SponsorVideos videos(true);
    EventLog reloader;
    EventLog leaver;
    engine::SecondVideoService& second = videos.second();
    reloader.onEvent = [&second](const std::string& event) {
        // Loads from inside the pump that is delivering "closed". Were the answer given in that
        // same pump, a second "loaded" would follow "closed" in the reloader's log.
        if (event == "closed") second.load(engine::AdRequest{}, "unit");
    };
    leaver.onEvent = [&second, &leaver](const std::string& event) {
        // Leaves during the pump that still has "started" to deliver, so the leaver's log must
        // stop at "opening" while the reloader gets the rest.
        if (event == "opening") second.unsubscribe(leaver);
    };
    second.subscribe(reloader);
    second.subscribe(leaver);
    second.load(engine::AdRequest{}, "unit");
    videos.pump();
    second.show();
    videos.pump();
    videos.advance(SponsorVideos::kVideoSeconds);
    videos.pump();
    EXPECT_EQ(leaver.take(), (Events{"loaded", "opening"}));
    EXPECT_EQ(reloader.take(),
              (Events{"loaded", "opening", "started", "rewarded coins 1", "closed"}));
    EXPECT_FALSE(second.isLoaded()) << "the reload is answered at the next pump";
    videos.pump();
    EXPECT_EQ(reloader.take(), Events{"loaded"});
    second.unsubscribe(reloader);
}

// --- The panel -----------------------------------------------------------------------------------

TEST(SponsorPanel, ShowsACountdownOnlyWhileAVideoPlays) {
    SponsorVideos videos(true);
    // Without a video the panel adds no text at all.
    EXPECT_TRUE(panelTexts(videos).empty());
    videos.first().show("item", [](VideoResult) {});
    EXPECT_TRUE(showsText(videos, "Thanks for supporting Lexifuse"));
    EXPECT_TRUE(showsText(videos, "Ends in 5 s"));
    // The label shows whole seconds and goes from 5 to 4 here, while remaining() keeps the
    // fraction.
    videos.advance(1.2f);
    EXPECT_TRUE(showsText(videos, "Ends in 4 s"));
    EXPECT_FLOAT_EQ(videos.remaining(), SponsorVideos::kVideoSeconds - 1.2f);

    // Switching the language in mid-video changes the label's wording at the next drawing and
    // leaves the countdown where it was.
    videos.setLanguage(engine::Language::Japanese);
    EXPECT_TRUE(showsText(videos, "あと 4 秒"));

    // The panel covers the whole canvas, so nothing of the game shows through untouched.
    engine::DrawList list;
    videos.appendTo(list);
    // The first command lies beneath those after it. std::get throws if it is not an image, which
    // fails the test.
    const auto& backdrop = std::get<engine::DrawImage>(list.commands.front());
    EXPECT_EQ(backdrop.size, (engine::Vec2{engine::kCanvasWidth, engine::kCanvasHeight}));

    // The panel's texts go at once, without a pump; just the reported result has to wait for one.
    videos.dismiss();
    EXPECT_TRUE(panelTexts(videos).empty());
}

}  // namespace
}  // namespace backend
