// The rewarded-video stand-ins of the window and the page: a "video" is a sponsor panel drawn
// over the game, a friendly card with a five-second countdown and a close button.
//
// Watching to the end finishes the video (first service: Finished; second: rewarded, then
// closed); the close button or Escape skips it (first: Skipped; second: closed without a
// reward). Switched off (--ads off), neither service has a video: the first is never ready and
// the second's loads fail. Results and events wait for pump(), which the frame loop calls once
// per frame; they are never delivered inside show() or load().
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/screen_overlay.h"
#include "engine/platform/language.h"
#include "engine/platform/rewarded_video.h"
#include "engine/render/draw_list.h"

namespace backend {

class SponsorVideos : public ScreenOverlay {
public:
    static constexpr float kVideoSeconds = 5.0f;
    // Where the close button sits on the canvas, and how far from its centre a tap still hits:
    // anywhere in a 144-unit square round it, a thumb's width on a phone.
    static constexpr engine::Vec2 kCloseButton{380, 250};
    static constexpr float kCloseReach = 102.0f;

    explicit SponsorVideos(bool videosAvailable);
    ~SponsorVideos() override;
    SponsorVideos(const SponsorVideos&) = delete;
    SponsorVideos& operator=(const SponsorVideos&) = delete;

    engine::FirstVideoService& first();
    engine::SecondVideoService& second();

    // The panel's words in one language. The countdown reads before + whole seconds + after.
    struct PanelTexts {
        const char* title;
        const char* subtitle;
        const char* countdownBefore;
        const char* countdownAfter;
    };
    static const PanelTexts& panelTexts(engine::Language language);

    // The language of the panel's texts.
    void setLanguage(engine::Language language) { language_ = language; }

    // Delivers the results and events that are due, in the order they happened. Events that a
    // handler causes (the next load) wait for the next pump.
    void pump();
    // Whether results or events wait for the next pump.
    bool hasPending() const { return !pending_.empty(); }

    // ScreenOverlay: the panel.
    bool isOpen() const override { return open_; }
    void advance(float seconds) override;
    void tap(engine::Vec2 canvasPoint) override;
    void dismiss() override;
    void appendTo(engine::DrawList& list) const override;
    engine::Vec2 focusCentre() const override { return kCloseButton; }
    engine::Vec2 focusSize() const override;

    // Seconds left of the video on screen (0 when none is).
    float remaining() const { return open_ ? remaining_ : 0.0f; }
    int videosShown() const { return videosShown_; }

private:
    class FirstService;
    class SecondService;
    struct Art;

    // Opens the panel; `onEnd` hears whether the video was watched to the end.
    void openPanel(std::function<void(bool finished)> onEnd);
    void closePanel(bool finished);
    void later(std::function<void()> event) { pending_.push_back(std::move(event)); }

    bool available_;
    engine::Language language_ = engine::Language::English;
    std::unique_ptr<FirstService> first_;
    std::unique_ptr<SecondService> second_;
    std::unique_ptr<Art> art_;
    std::deque<std::function<void()>> pending_;
    bool open_ = false;
    float remaining_ = 0;
    std::function<void(bool)> onEnd_;
    int videosShown_ = 0;
};

}  // namespace backend
