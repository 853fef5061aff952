/*
 * Two video services share one sponsor panel and one queue of pending events. A service that shows
 * a video opens the panel with a callback; advance(), tap() or dismiss() later closes it, and
 * closePanel() passes that callback whether the video was watched through. The callback does not
 * call the game but queues the outcome, so the game's handlers run only from pump(). While the
 * panel is open neither service can start another video, which is why one callback slot and one
 * countdown are enough.
 */
#include "backend/stand_ins/sponsor_videos.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace backend {

namespace {

// Canvas coordinates have their origin in the middle and y pointing up: the card spans x from -450
// to 450 and y from -320 to 320, so the close button at (380, 250) lies inside its upper right
// corner.
constexpr engine::Vec2 kCardSize{900, 640};
constexpr engine::Vec2 kBarCentre{0, -150};
constexpr engine::Vec2 kBarSize{640, 28};
constexpr float kCloseDiameter = 88;

constexpr engine::Color kInk = engine::Color::hex(0x5A4632);
constexpr engine::Color kSoftInk = engine::Color::hex(0x8A7560);
constexpr engine::Color kAccent = engine::Color::hex(0xF2A541);

engine::SpritePtr roundedRect(std::string name, float cornerRadius, engine::Color color) {
    engine::SpritePart part;
    part.kind = engine::SpritePart::Kind::RoundedRect;
    part.cornerRadius = cornerRadius;
    part.color = color;
    return std::make_shared<const engine::Sprite>(engine::Sprite{std::move(name), {part}});
}

engine::SpritePtr closeButton() {
    engine::SpritePart disc;
    disc.kind = engine::SpritePart::Kind::Ellipse;
    disc.color = engine::Color::hex(0xEDE4D6);
    // The cross is drawn as two bars: the game's fonts are cut to the game's own characters.
    auto stroke = [](float sign) {
        // Fractions of the button's size. stroke(1) runs from lower left to upper right with
        // corners such as (-0.245, -0.155) and (-0.155, -0.245); stroke(-1) negates every y, which
        // mirrors it into the other bar of the cross.
        constexpr float kReach = 0.2f, kHalfWidth = 0.045f;
        engine::SpritePart bar;
        bar.kind = engine::SpritePart::Kind::Polygon;
        bar.points = {{-kReach - kHalfWidth, sign * (-kReach + kHalfWidth)},
                      {-kReach + kHalfWidth, sign * (-kReach - kHalfWidth)},
                      {kReach + kHalfWidth, sign * (kReach - kHalfWidth)},
                      {kReach - kHalfWidth, sign * (kReach + kHalfWidth)}};
        bar.color = kInk;
        return bar;
    };
    return std::make_shared<const engine::Sprite>(
        engine::Sprite{"SponsorClose", {disc, stroke(1), stroke(-1)}});
}

// The sponsor's emblem: a letter tile in the game's own manner.
engine::SpritePtr emblem() {
    engine::SpritePart tile;
    tile.kind = engine::SpritePart::Kind::RoundedRect;
    tile.cornerRadius = 0.22f;
    tile.color = kAccent;
    engine::SpritePart letter;
    letter.kind = engine::SpritePart::Kind::Glyph;
    letter.text = "A";
    letter.size = {0.6f, 0.6f};
    letter.color = engine::Color::hex(0xFFFFFF);
    return std::make_shared<const engine::Sprite>(engine::Sprite{"SponsorEmblem", {tile, letter}});
}

engine::DrawText panelText(std::string text, engine::Vec2 centre, float fontSize,
                           engine::Color color, bool bold) {
    engine::DrawText command;
    command.text = std::move(text);
    command.centre = centre;
    // The box leaves 40 units free at each side of the card. At a line spacing of 1.25 two lines
    // need 2.5 font sizes, so 2.6 holds them: 124.8 units for the 48-unit title, whose lines take
    // 120.
    command.size = {kCardSize.x - 80, fontSize * 2.6f};
    command.fontSize = fontSize;
    command.color = color;
    command.bold = bold;
    return command;
}

}  // namespace

// The panel stands in for a sponsor's video, which brings its own words: they belong to this
// backend, not to the game, and are kept here by language.
const SponsorVideos::PanelTexts& SponsorVideos::panelTexts(engine::Language language) {
    // The texts are static because callers keep a reference to them; English, for example, reads
    // "Ends in 3 s" with three seconds left.
    static const PanelTexts english{"Thanks for supporting Lexifuse",
                                    "A short word from our sponsor", "Ends in ", " s"};
    static const PanelTexts simplified{"感谢你支持 Lexifuse", "来自赞助商的一小段话", "",
                                       " 秒后结束"};
    static const PanelTexts traditional{"感謝你支持 Lexifuse", "來自贊助商的一小段話", "",
                                        " 秒後結束"};
    static const PanelTexts japanese{"Lexifuse を応援してくれてありがとう",
                                     "スポンサーからのお知らせ", "あと ", " 秒"};
    switch (language) {
        case engine::Language::SimplifiedChinese:
            return simplified;
        case engine::Language::TraditionalChinese:
            return traditional;
        case engine::Language::Japanese:
            return japanese;
        // English leaves the switch for the return below, which also catches a value outside the
        // enum. Without a default label, compilers can still warn about a language that has no
        // case.
        case engine::Language::English:
            break;
    }
    return english;
}

// Built once with the owner, so that each frame's draw commands share these sprites instead of
// making new ones.
struct SponsorVideos::Art {
    engine::SpritePtr backdrop = roundedRect("SponsorBackdrop", 0, engine::Color::hex(0x000000));
    engine::SpritePtr card = roundedRect("SponsorCard", 0.06f, engine::Color::hex(0xFFFDF8));
    engine::SpritePtr barTrack = roundedRect("SponsorBarTrack", 0.5f, engine::Color::hex(0xEDE4D6));
    engine::SpritePtr barFill = roundedRect("SponsorBarFill", 0.5f, kAccent);
    engine::SpritePtr close = closeButton();
    // The qualifier is needed: inside this struct the plain name means the member being
    // initialised, not the function.
    engine::SpritePtr emblem = backend::emblem();
};

class SponsorVideos::FirstService : public engine::FirstVideoService {
public:
    explicit FirstService(SponsorVideos& owner) : owner_(owner) {}

    bool isReady(std::string_view /*placement*/) override {
        // An open panel makes this false whichever service opened it.
        return owner_.available_ && !owner_.isOpen();
    }

    void show(std::string_view placement,
              std::function<void(engine::VideoResult)> onResult) override {
        if (!isReady(placement)) {
            // A refusal goes through the queue as well, so the caller sees the same order for
            // every outcome: show() returns first, the result comes later. The panel that is
            // already open keeps its own callback.
            owner_.later([onResult = std::move(onResult)] {
                if (onResult) onResult(engine::VideoResult::Failed);
            });
            return;
        }
        // This runs inside closePanel(), in the middle of a frame's update or a tap, and therefore
        // only queues the result. An empty onResult is allowed; the video then plays without a
        // report.
        owner_.openPanel([this, onResult = std::move(onResult)](bool finished) {
            owner_.later([onResult, finished] {
                if (onResult) {
                    onResult(finished ? engine::VideoResult::Finished
                                      : engine::VideoResult::Skipped);
                }
            });
        });
    }

private:
    SponsorVideos& owner_;
};

class SponsorVideos::SecondService : public engine::SecondVideoService {
public:
    explicit SecondService(SponsorVideos& owner) : owner_(owner) {}

    void subscribe(engine::SecondVideoListener& listener) override {
        // Listeners are not owned and must unsubscribe before they are destroyed. One that
        // subscribes twice hears each event twice, and a single unsubscribe removes both entries.
        listeners_.push_back(&listener);
    }
    void unsubscribe(engine::SecondVideoListener& listener) override {
        listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &listener),
                         listeners_.end());
    }

    void load(const engine::AdRequest& /*request*/, std::string_view /*adUnitId*/) override {
        owner_.later([this] {
            if (owner_.available_) {
                // Set before the listeners hear of it, so that one may call show() straight from
                // onLoaded().
                loaded_ = true;
                emit([](engine::SecondVideoListener& listener) { listener.onLoaded(); });
            } else {
                emit([](engine::SecondVideoListener& listener) {
                    listener.onFailedToLoad("no fill");
                });
            }
        });
    }

    bool isLoaded() const override { return loaded_; }

    void show() override {
        // A refused call sends no event. If only the open panel was in the way, the loaded video
        // is kept and can be shown afterwards.
        if (!loaded_ || owner_.isOpen()) return;
        // One load pays for one showing: the next show() needs another load() first.
        loaded_ = false;
        // Queued before the panel opens, so that opening and started come ahead of the closing
        // events even if the panel is dismissed before the next pump.
        owner_.later([this] {
            emit([](engine::SecondVideoListener& listener) { listener.onOpening(); });
            emit([](engine::SecondVideoListener& listener) { listener.onStarted(); });
        });
        owner_.openPanel([this](bool finished) {
            // Reward and closing travel in one queued event, so both arrive in the same pump with
            // the reward first. A load() called from onClosed() is answered in the pump after
            // that.
            owner_.later([this, finished] {
                if (finished) {
                    emit([](engine::SecondVideoListener& listener) {
                        listener.onRewarded("coins", 1);
                    });
                }
                emit([](engine::SecondVideoListener& listener) { listener.onClosed(); });
            });
        });
    }

private:
    // Calls the listeners in the order they subscribed. One that subscribes during the round first
    // hears the next event.
    template <class Event>
    void emit(Event event) {
        // A snapshot, so that a listener may unsubscribe while it is being told.
        const std::vector<engine::SecondVideoListener*> listeners = listeners_;
        for (auto* listener : listeners)
            event(*listener);
    }

    SponsorVideos& owner_;
    std::vector<engine::SecondVideoListener*> listeners_;
    bool loaded_ = false;
};

// The services receive *this while it is still being built, so their constructors may only store
// the reference.
SponsorVideos::SponsorVideos(bool videosAvailable)
    : available_(videosAvailable),
      first_(std::make_unique<FirstService>(*this)),
      second_(std::make_unique<SecondService>(*this)),
      art_(std::make_unique<Art>()) {}

// Defined here because the header only declares the services and Art, and unique_ptr needs their
// full types to delete them.
SponsorVideos::~SponsorVideos() = default;

engine::FirstVideoService& SponsorVideos::first() {
    return *first_;
}

engine::SecondVideoService& SponsorVideos::second() {
    return *second_;
}

void SponsorVideos::pump() {
    std::deque<std::function<void()>> due;
    // The queue is emptied before the first handler runs. Handlers that queue more thus fill a
    // fresh deque, which neither disturbs this loop nor keeps it running forever.
    due.swap(pending_);
    for (auto& event : due)
        event();
}

// Callers check isOpen() first, since a second call would replace the waiting callback. The video
// counts as shown from here on, even if it is skipped.
void SponsorVideos::openPanel(std::function<void(bool finished)> onEnd) {
    open_ = true;
    remaining_ = kVideoSeconds;
    onEnd_ = std::move(onEnd);
    ++videosShown_;
}

void SponsorVideos::closePanel(bool finished) {
    // Makes closing repeatable: a second call does nothing, so each showing reports its end once.
    if (!open_) return;
    open_ = false;
    remaining_ = 0;
    // The callback is taken out and the panel's state reset before the call, so the callback finds
    // the panel closed and its slot free. The explicit nullptr is needed because a moved-from
    // std::function may still hold something.
    auto onEnd = std::move(onEnd_);
    onEnd_ = nullptr;
    if (onEnd) onEnd(finished);
}

void SponsorVideos::advance(float seconds) {
    if (!open_) return;
    // A negative step counts as zero, so the countdown never runs backwards. A step longer than
    // the time left simply ends the video.
    remaining_ -= std::max(seconds, 0.0f);
    if (remaining_ <= 0) closePanel(true);
}

// The reach is a circle around the button's centre: a tap at (452, 322) is off by 72 each way,
// about 101.8 units, and still closes the panel.
void SponsorVideos::tap(engine::Vec2 canvasPoint) {
    if (!open_) return;
    const engine::Vec2 offset = canvasPoint - kCloseButton;
    // Taps anywhere else on the panel do nothing: the game below does not get them.
    if (std::hypot(offset.x, offset.y) <= kCloseReach) closePanel(false);
}

void SponsorVideos::dismiss() {
    closePanel(false);
}

engine::Vec2 SponsorVideos::focusSize() const {
    // The focus frame follows the drawn button, not the wider area that accepts taps.
    return {kCloseDiameter, kCloseDiameter};
}

// Appends the panel from back to front, so new parts belong after whatever they should cover.
void SponsorVideos::appendTo(engine::DrawList& list) const {
    if (!open_) return;
    const PanelTexts& texts = panelTexts(language_);
    auto image = [&list](const engine::SpritePtr& sprite, engine::Vec2 centre, engine::Vec2 size,
                         engine::Color tint) {
        list.commands.emplace_back(engine::DrawImage{sprite, centre, size, 0, tint});
    };
    // The tint's alpha of 0.55 lets the game show through the black backdrop.
    image(art_->backdrop, {0, 0}, {engine::kCanvasWidth, engine::kCanvasHeight},
          engine::Color{1, 1, 1, 0.55f});
    image(art_->card, {0, 0}, kCardSize, engine::Color{});
    image(art_->emblem, {0, 190}, {130, 130}, engine::Color{});
    image(art_->close, kCloseButton, {kCloseDiameter, kCloseDiameter}, engine::Color{});
    // Room for two lines of title (the Japanese one wraps), evened out, above the subtitle.
    engine::DrawText title = panelText(texts.title, {0, 60}, 48, kInk, true);
    title.balance = true;
    list.commands.push_back(std::move(title));
    list.commands.emplace_back(panelText(texts.subtitle, {0, -52}, 38, kSoftInk, false));

    const float watched = std::clamp(1.0f - remaining_ / kVideoSeconds, 0.0f, 1.0f);
    image(art_->barTrack, kBarCentre, kBarSize, engine::Color{});
    // The fill is never narrower than the bar is high, so its rounded ends keep their shape at the
    // start. With 2.5 seconds left it is 320 wide and centred at x = -160, which holds its left
    // edge on the track's at -320.
    const float fillWidth = std::max(kBarSize.y, kBarSize.x * watched);
    image(art_->barFill, {kBarCentre.x - kBarSize.x / 2 + fillWidth / 2, kBarCentre.y},
          {fillWidth, kBarSize.y}, engine::Color{});
    // Rounded up: 4.2 seconds read as 5 and 0.3 as 1. Zero never shows, because advance() closes
    // the panel on reaching it.
    const int secondsLeft = static_cast<int>(std::ceil(std::max(remaining_, 0.0f)));
    list.commands.emplace_back(panelText(
        std::string(texts.countdownBefore) + std::to_string(secondsLeft) + texts.countdownAfter,
        {0, -225}, 40, kSoftInk, false));
}

}  // namespace backend
