// One frame of a scene at rest: 101 elements and 150 components, of which 30 run a small
// per-frame step. Reports the time of a tick and the heap allocations per frame, which
// must be zero once the scene has warmed up.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "allocation_counter.h"
#include "engine/core/scene.h"
#include "engine/platform/device.h"
#include "engine/render/draw_builder.h"
#include "engine/store/settings_store.h"
#include "engine/ui/graphics.h"
#include "engine/ui/pointer.h"
#include "support/bare_scene.h"

namespace {

// A component with a per-frame step that touches its element a little, as idle game
// components do (reading a flag, checking a timer).
class Idler : public engine::Component {
public:
    void update() override {
        elapsed_ += scene().clock().deltaTime();
        if (element().activeSelf() && elapsed_ > 1e9f) elapsed_ = 0;
    }

private:
    float elapsed_ = 0;
};

// Ten panels of nine cells each: every cell has an image, every third an idle component, the
// middle one a button; every panel has a canvas group and a text.
class RestingScene {
public:
    RestingScene() {
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->name = "cell";
        scene_.beginBuild();
        for (int p = 0; p < 10; ++p) {
            engine::Element& panel = scene_.createElement("Panel" + std::to_string(p));
            panel.addComponent<engine::CanvasGroup>();
            panel.addComponent<engine::Text>().setText("42");
            for (int c = 0; c < 9; ++c) {
                engine::Element& cell = scene_.createElement("Cell" + std::to_string(c), &panel);
                cell.localPosition = {c * 110.0f - 440, p * 110.0f - 500, 0};
                cell.addComponent<engine::Image>().sprite = sprite;
                if (c % 3 == 0) cell.addComponent<Idler>();
                if (c == 4) cell.addComponent<engine::Button>().onClick.push_back([] {});
            }
        }
        scene_.endBuild();
        for (int i = 0; i < 10; ++i)
            tick();  // warm-up: starts and first-use growth
    }

    void tick() { scene_.tick(1.0f / 30.0f); }
    engine::Scene& scene() { return scene_; }

    int elementCount() { return count(scene_.root(), true); }
    int componentCount() { return count(scene_.root(), false); }

private:
    static int count(const engine::Element& element, bool elements) {
        int total = elements ? 1 : static_cast<int>(element.components().size());
        for (const auto& child : element.children())
            total += count(*child, elements);
        return total;
    }

    support::BareServices services_;
    engine::Scene scene_{services_.sceneServices(1)};
};

void reportAllocations(benchmark::State& state, long before) {
    const long made = bench_support::allocationCount() - before;
    const double perFrame =
        state.iterations() > 0 ? static_cast<double>(made) / static_cast<double>(state.iterations())
                               : 0;
    state.counters["allocs/frame"] = perFrame;
    if (made != 0) state.SkipWithError("heap allocations in a frame at rest");
}

void BM_TickAtRest(benchmark::State& state) {
    RestingScene resting;
    state.counters["elements"] = resting.elementCount();
    state.counters["components"] = resting.componentCount();
    const long before = bench_support::allocationCount();
    for (auto _ : state)
        resting.tick();
    reportAllocations(state, before);
}
BENCHMARK(BM_TickAtRest)->Unit(benchmark::kMicrosecond);

// A frame in which the player taps a button: input delivery and the click handler.
void BM_TickWithTap(benchmark::State& state) {
    RestingScene resting;
    const engine::Element* button = resting.scene().find("Panel3/Cell4");
    const engine::Vec2 point = button->worldPosition().xy();
    resting.scene().queueTap(point);
    resting.tick();
    const long before = bench_support::allocationCount();
    for (auto _ : state) {
        resting.scene().queueTap(point);
        resting.tick();
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_TickWithTap)->Unit(benchmark::kMicrosecond);

// Building the draw list of the same scene, reusing the list's storage.
void BM_DrawListAtRest(benchmark::State& state) {
    RestingScene resting;
    engine::DrawList list;
    engine::buildDrawList(resting.scene(), list);
    const long before = bench_support::allocationCount();
    for (auto _ : state) {
        engine::buildDrawList(resting.scene(), list);
        benchmark::DoNotOptimize(list.commands.data());
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_DrawListAtRest)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
