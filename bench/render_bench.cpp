// One full frame of a board-like draw list drawn by the software renderer at 1080 x 1920:
// 25 rounded tiles with letters, the board behind them, buttons and about ten texts; and the
// small region a window at rest redraws.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/canvas/redraw_region.h"
#include "backend/render/screenshot.h"

namespace {

using engine::Color;
using engine::SpritePart;

engine::SpritePtr tileSprite(Color face, char letter) {
    auto sprite = std::make_shared<engine::Sprite>();
    SpritePart shadow;
    shadow.kind = SpritePart::Kind::RoundedRect;
    shadow.centre = {0, -0.04f};
    shadow.size = {0.96f, 0.92f};
    shadow.cornerRadius = 0.18f;
    shadow.color = Color::hex(0x000000, 0.2f);
    SpritePart body = shadow;
    body.centre = {0, 0.02f};
    body.color = face;
    SpritePart glyph;
    glyph.kind = SpritePart::Kind::Glyph;
    glyph.text = std::string(1, letter);
    glyph.size = {0.6f, 0.5f};
    glyph.color = Color::hex(0xFFFFFF);
    sprite->parts = {shadow, body, glyph};
    return sprite;
}

engine::SpritePtr panelSprite(Color color, float radius) {
    auto sprite = std::make_shared<engine::Sprite>();
    SpritePart panel;
    panel.kind = SpritePart::Kind::RoundedRect;
    panel.cornerRadius = radius;
    panel.color = color;
    sprite->parts = {panel};
    return sprite;
}

engine::DrawText text(std::string content, engine::Vec2 centre, float fontSize) {
    engine::DrawText command;
    command.text = std::move(content);
    command.centre = centre;
    command.size = {900, 160};
    command.fontSize = fontSize;
    command.color = Color::hex(0x776E65);
    return command;
}

// GCC 12 sees the images' sizes as maybe uninitialised when the list's vector of variants grows
// here (they are initialised; the warning comes and goes with the size of DrawText).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
engine::DrawList boardList() {
    engine::DrawList list;
    list.commands.push_back(
        engine::DrawImage{panelSprite(Color::hex(0xBBADA0), 0.04f), {0, -100}, {1000, 1000}});
    const unsigned faces[] = {0xEEE4DA, 0xEDE0C8, 0xF2B179, 0xF59563, 0xF67C5F, 0xF65E3B, 0xEDCF72};
    for (int cell = 0; cell < 25; ++cell) {
        const float x = static_cast<float>(cell % 5 - 2) * 190;
        const float y = -100 + static_cast<float>(2 - cell / 5) * 190;
        list.commands.push_back(engine::DrawImage{
            tileSprite(Color::hex(faces[cell % 7]), static_cast<char>('A' + cell % 7)),
            {x, y},
            {170, 170}});
    }
    for (int button = 0; button < 3; ++button) {
        list.commands.push_back(engine::DrawImage{panelSprite(Color::hex(0x8F7A66), 0.3f),
                                                  {-330.0f + button * 330.0f, -760},
                                                  {280, 120}});
    }
    list.commands.push_back(text("Score", {-250, 780}, 48));
    list.commands.push_back(text("12800", {-250, 700}, 72));
    list.commands.push_back(text("Best", {250, 780}, 48));
    list.commands.push_back(text("40200", {250, 700}, 72));
    list.commands.push_back(text("<color=#4DFFBDFF><size=72>200</size></color>", {0, 560}, 48));
    list.commands.push_back(text("Next", {-330, -760}, 44));
    list.commands.push_back(text("Clear A", {0, -760}, 44));
    list.commands.push_back(text("Swap", {330, -760}, 44));
    list.commands.push_back(text("Step 31", {0, 480}, 40));
    list.commands.push_back(
        text("<color=#FF8D8DFF>Unable to merge\nMaybe you can try using some items.</color>",
             {0, -900}, 36));
    return list;
}
#pragma GCC diagnostic pop

void BM_BoardFrame(benchmark::State& state) {
    std::string error;
    auto canvas = backend::SoftwareCanvas::create(1080, 1920, engine::Language::English, &error);
    if (!canvas) {
        state.SkipWithError(error.c_str());
        return;
    }
    const engine::DrawList list = boardList();
    canvas->draw(list);  // fills the text and glyph caches, as the first frame of a game does
    for (auto _ : state) {
        canvas->draw(list);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BoardFrame)->Unit(benchmark::kMillisecond);

// What a window at rest draws most: one button's region again (a breathing button), at the
// window's default size, with only the commands that touch the region.
void BM_ButtonRegion(benchmark::State& state) {
    std::string error;
    auto canvas = backend::SoftwareCanvas::create(540, 960, engine::Language::English, &error);
    if (!canvas) {
        state.SkipWithError(error.c_str());
        return;
    }
    const engine::DrawList list = boardList();
    canvas->draw(list);
    backend::CanvasRenderer& renderer = canvas->renderer();
    const backend::TextBounds bounds = [&renderer](const engine::DrawText& drawn) {
        return backend::pixelBox(renderer.textBounds(drawn));
    };
    // The middle button: 280 x 120 units centred at (0, -760), half a pixel per unit.
    const backend::PixelRect region{270 - 76, 480 + 380 - 36, 152, 72};
    std::vector<std::size_t> part;
    for (auto _ : state) {
        backend::commandsTouching(list, region, renderer.viewport(), part, bounds);
        renderer.drawRegion(list, region, part);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ButtonRegion)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
