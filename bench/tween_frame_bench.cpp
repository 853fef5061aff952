// Frames of a scene full of running tweens: looping and ping-pong transform tweens with end
// listeners, colour and alpha fades, and one-shot pops replayed from the loops' end events.
// Reports the time of a tick and the heap allocations per frame, which must be zero.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "engine/core/scene.h"
#include "engine/store/settings_store.h"
#include "engine/ui/graphics.h"
#include "game/CommonCode/tween.h"
#include "support/bare_scene.h"

namespace {

using CommonCode::Tween;

// Builds forty buttons carrying five tweens each and measures what one tick of them costs. The
// constructor creates the buttons and runs the warm-up ticks, so the benchmark's timed loop only
// advances tweens that have already started. Listeners on two tweens of each button count end
// events, and one of them also replays the button's pop. The benchmark reads the event and
// allocation counters before and after its loop and reports the differences per frame.
class TweenScene {
public:
    static constexpr int kButtons = 40;

    TweenScene() {
        scene_.beginBuild();
        for (int i = 0; i < kButtons; ++i)
            addButton(i);
        scene_.endBuild();
        // Sixty ticks make 2 s of scene time, while the longest idle duration is 0.69 s.
        for (int i = 0; i < 60; ++i)
            tick();  // warm-up: starts, first loops and end events
    }

    void tick() { scene_.tick(1.0f / 30.0f); }
    int tweenCount() const { return tweens_; }
    long endEvents() const { return endEvents_; }

private:
    void addButton(int index) {
        engine::Element& button = scene_.createElement("Button" + std::to_string(index));
        button.addComponent<engine::Image>();
        button.addComponent<engine::CanvasGroup>();
        engine::Element& label = scene_.createElement("Label", &button);
        label.addComponent<engine::Text>().setText("GO");

        auto& idle = button.addComponent<CommonCode::TweenPos>();
        idle._tweenType = Tween::eTweenType::Loop;
        // Durations run from 0.30 for index 0 to 0.69 for index 39, which spreads the loop ends
        // over different frames.
        idle._duration = 0.3f + 0.01f * static_cast<float>(index);
        idle._randStartTime = true;
        idle._to = {0, 12, 0};
        auto& breathe = button.addComponent<CommonCode::TweenScale>();
        breathe._tweenType = Tween::eTweenType::PingPong;
        breathe._duration = 0.25f;
        breathe._to = {1.1f, 1.1f, 1};
        auto& fade = button.addComponent<CommonCode::TweenAlpha_uGui>();
        fade._tweenType = Tween::eTweenType::PingPong;
        fade._from = 0.5f;
        auto& tint = button.addComponent<CommonCode::TweenColor_uGui>();
        tint._tweenType = Tween::eTweenType::Loop;
        tint._to = {1, 1, 1, 0.5f};
        auto& pop = button.addComponent<CommonCode::TweenRot>();
        pop._duration = 0.1f;
        pop._to = {0, 0, 10};
        // Kept by hand: change it along with the tweens added above, or the reported total (40 x 5
        // = 200) goes wrong.
        tweens_ += 5;

        // The listener holds this and a reference to pop, so the TweenScene must stay at one
        // address and pop must live as long as idle can fire.
        idle._onEnd.addListener([this, &pop] {
            ++endEvents_;
            pop.replay();
        });
        breathe._onEnd.addListener([this] { ++endEvents_; });
    }

    // Declared before scene_, whose initialiser uses it, and so destroyed after it.
    support::BareServices services_;
    engine::Scene scene_{services_.sceneServices(1)};
    int tweens_ = 0;
    long endEvents_ = 0;
};

void BM_TickWithRunningTweens(benchmark::State& state) {
    TweenScene tweens;
    const long endsBefore = tweens.endEvents();
    const long before = bench_support::allocationCount();
    for (auto _ : state)
        tweens.tick();
    const long made = bench_support::allocationCount() - before;
    const auto frames = static_cast<double>(state.iterations());
    state.counters["tweens"] = tweens.tweenCount();
    state.counters["ends/frame"] = static_cast<double>(tweens.endEvents() - endsBefore) / frames;
    state.counters["allocs/frame"] = static_cast<double>(made) / frames;
    // Tests the raw count, because one allocation in 100000 frames would show as only 0.00001 per
    // frame.
    if (made != 0) state.SkipWithError("heap allocations in a frame of running tweens");
}
BENCHMARK(BM_TickWithRunningTweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
