// The window's input rules without a window: pause on minimise or focus loss, where a pointer
// lands on the canvas and how its keys are named.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "backend/sdl/window_input.h"

namespace backend {
namespace {

// --- Pause and resume ---------------------------------------------------------------------

struct PauseCase {
    std::string name;
    std::vector<std::uint8_t> frameEvents;  // the window events that arrive before one frame
    std::optional<bool> told;               // what the scene hears at that frame
};

TEST(WindowActivity, TellsTheSceneOnlyOfChangesAtFrames) {
    const std::vector<PauseCase> cases = {
        {"minimise pauses", {SDL_WINDOWEVENT_MINIMIZED}, true},
        {"focus loss pauses", {SDL_WINDOWEVENT_FOCUS_LOST}, true},
        {"hiding pauses", {SDL_WINDOWEVENT_HIDDEN}, true},
        {"a new focused window says nothing",
         {SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_FOCUS_GAINED},
         std::nullopt},
        {"a hide and show between two frames says nothing",
         {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN},
         std::nullopt},
        {"moves and exposes say nothing",
         {SDL_WINDOWEVENT_MOVED, SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SIZE_CHANGED},
         std::nullopt},
    };
    for (const PauseCase& c : cases) {
        SCOPED_TRACE(c.name);
        WindowActivity activity;
        for (const std::uint8_t event : c.frameEvents)
            activity.apply(event);
        EXPECT_EQ(activity.takeChange(), c.told);
    }
}

TEST(WindowActivity, ResumesWhenTheWindowIsBackAndFocused) {
    WindowActivity activity;
    activity.apply(SDL_WINDOWEVENT_FOCUS_LOST);
    activity.apply(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_EQ(activity.takeChange(), true);
    EXPECT_EQ(activity.takeChange(), std::nullopt) << "told once, not every frame";

    // Restored but another window still has the focus: still paused.
    activity.apply(SDL_WINDOWEVENT_RESTORED);
    EXPECT_EQ(activity.takeChange(), std::nullopt);
    EXPECT_TRUE(activity.paused());

    activity.apply(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(activity.takeChange(), false);
    EXPECT_EQ(activity.takeChange(), std::nullopt);

    // A second loss pauses again.
    activity.apply(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(activity.takeChange(), true);
}

// --- Window positions to canvas points -------------------------------------------------------

struct MappingCase {
    std::string name;
    WindowGeometry geometry;
    engine::Vec2 windowPoint;
    std::optional<engine::Vec2> canvas;
};

void expectNear(const std::optional<engine::Vec2>& actual,
                const std::optional<engine::Vec2>& expected) {
    ASSERT_EQ(actual.has_value(), expected.has_value());
    if (!expected) return;
    EXPECT_NEAR(actual->x, expected->x, 0.01f);
    EXPECT_NEAR(actual->y, expected->y, 0.01f);
}

TEST(WindowMapping, MousePositionsLandOnTheCanvasThroughTheLetterbox) {
    const std::vector<MappingCase> cases = {
        // 540 x 960: half a pixel per unit, no bars.
        {"centre", {540, 960, 540, 960}, {270, 480}, engine::Vec2{0, 0}},
        {"top left corner", {540, 960, 540, 960}, {0, 0}, engine::Vec2{-540, 960}},
        {"y points up", {540, 960, 540, 960}, {270, 960 - 1}, engine::Vec2{0, -958}},
        // 1000 x 960: bars of 230 pixels left and right.
        {"beside the bars", {1000, 960, 1000, 960}, {230 + 270, 480}, engine::Vec2{0, 0}},
        {"just inside the left bar", {1000, 960, 1000, 960}, {231, 240}, engine::Vec2{-538, 480}},
        {"on the left bar", {1000, 960, 1000, 960}, {100, 480}, std::nullopt},
        {"on the right bar", {1000, 960, 1000, 960}, {900, 480}, std::nullopt},
        // 540 x 1200: bars of 120 pixels above and below.
        {"on the top bar", {540, 1200, 540, 1200}, {270, 60}, std::nullopt},
        {"below the top bar", {540, 1200, 540, 1200}, {270, 120 + 240}, engine::Vec2{0, 480}},
        // HiDPI: the window reports points, the canvas is laid out on twice as many pixels.
        {"hidpi centre", {540, 960, 1080, 1920}, {270, 480}, engine::Vec2{0, 0}},
        {"hidpi quarter", {540, 960, 1080, 1920}, {135, 240}, engine::Vec2{-270, 480}},
        {"hidpi with bars", {1000, 960, 2000, 1920}, {230 + 135, 240}, engine::Vec2{-270, 480}},
    };
    for (const MappingCase& c : cases) {
        SCOPED_TRACE(c.name);
        expectNear(windowPointToCanvas(c.windowPoint, c.geometry), c.canvas);
    }
}

TEST(WindowMapping, TouchesAreFractionsOfTheWindow) {
    const WindowGeometry hidpiWithBars{1000, 960, 2000, 1920};
    expectNear(touchPointToCanvas({0.5f, 0.5f}, hidpiWithBars), engine::Vec2{0, 0});
    expectNear(touchPointToCanvas({0.365f, 0.25f}, hidpiWithBars), engine::Vec2{-270, 480});
    expectNear(touchPointToCanvas({0.1f, 0.5f}, hidpiWithBars), std::nullopt);
}

// --- Key names -----------------------------------------------------------------------------

// SDL's keys named as the web names them, which is how the shared key policy takes them.
TEST(WindowKeyNames, SdlKeysAreNamedAsTheWebNamesThem) {
    const std::vector<std::pair<SDL_Keycode, std::string_view>> cases = {
        {SDLK_LEFT, "ArrowLeft"},
        {SDLK_RIGHT, "ArrowRight"},
        {SDLK_UP, "ArrowUp"},
        {SDLK_DOWN, "ArrowDown"},
        {SDLK_TAB, "Tab"},
        {SDLK_RETURN, "Enter"},
        {SDLK_KP_ENTER, "Enter"},
        {SDLK_SPACE, " "},
        {SDLK_ESCAPE, "Escape"},
        {SDLK_n, "n"},
        {SDLK_F11, "F11"},
        {SDLK_a, "a"},
        {SDLK_1, "1"},
        {SDLK_ASTERISK, "*"},
        {SDLK_F1, ""},
        {SDLK_LSHIFT, ""},
        {SDLK_DELETE, ""},
    };
    for (const auto& [key, name] : cases) {
        SCOPED_TRACE(SDL_GetKeyName(key));
        EXPECT_EQ(webKeyName(key), name);
    }
}

}  // namespace
}  // namespace backend
