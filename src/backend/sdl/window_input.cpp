/*
 * Turns raw SDL window events, pointer positions and key codes into the pause state, canvas points
 * and key names. Mouse and touch positions are scaled to output pixels in their own ways, then
 * share one bounds test and conversion. Only the window's activity is remembered between calls.
 */
#include "backend/sdl/window_input.h"

#include <algorithm>

#include "backend/canvas/viewport.h"

namespace backend {

// Minimised and focused are tracked apart, so a window restored without the focus stays paused.
void WindowActivity::apply(std::uint8_t windowEvent) {
    switch (windowEvent) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            minimised_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            minimised_ = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            break;
        default:
            break;
    }
}

std::optional<bool> WindowActivity::takeChange() {
    // Going from minimised to merely unfocused is no change: both count as paused.
    if (paused() == told_) return std::nullopt;
    told_ = paused();
    return told_;
}

namespace {

std::optional<engine::Vec2> outputPixelToCanvas(engine::Vec2 pixel,
                                                const WindowGeometry& geometry) {
    const Viewport viewport(geometry.outputWidth, geometry.outputHeight);
    const PixelRect canvas = viewport.canvasRect();
    // The right and bottom edges are exclusive: a canvas at x = 100 and 540 wide takes 100 up to,
    // but not including, 640.
    if (pixel.x < canvas.x || pixel.y < canvas.y || pixel.x >= canvas.x + canvas.w ||
        pixel.y >= canvas.y + canvas.h) {
        return std::nullopt;
    }
    return viewport.toCanvas(pixel);
}

}  // namespace

std::optional<engine::Vec2> windowPointToCanvas(engine::Vec2 windowPoint,
                                                const WindowGeometry& geometry) {
    // Mouse positions come in window coordinates; the canvas is laid out in output pixels.
    const float scaleX = static_cast<float>(geometry.outputWidth) /
                         static_cast<float>(std::max(geometry.windowWidth, 1));
    // The max with 1 avoids dividing by zero. A height of 960 with 1920 output pixels gives 2, so
    // y = 100 becomes pixel 200.
    const float scaleY = static_cast<float>(geometry.outputHeight) /
                         static_cast<float>(std::max(geometry.windowHeight, 1));
    return outputPixelToCanvas({windowPoint.x * scaleX, windowPoint.y * scaleY}, geometry);
}

std::optional<engine::Vec2> touchPointToCanvas(engine::Vec2 normalised,
                                               const WindowGeometry& geometry) {
    return outputPixelToCanvas(
        {normalised.x * geometry.outputWidth, normalised.y * geometry.outputHeight}, geometry);
}

namespace {

// Every printable ASCII character, each of which names its own key.
constexpr std::string_view kPrintable =
    " !\"#$%&'()*+,-./"
    "0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";
// Lookup by offset needs every character from space to tilde: 126 - 32 + 1 = 95.
static_assert(kPrintable.size() == '~' - ' ' + 1);

}  // namespace

std::string_view webKeyName(SDL_Keycode key) {
    switch (key) {
        case SDLK_LEFT:
            return "ArrowLeft";
        case SDLK_RIGHT:
            return "ArrowRight";
        case SDLK_UP:
            return "ArrowUp";
        case SDLK_DOWN:
            return "ArrowDown";
        case SDLK_TAB:
            return "Tab";
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return "Enter";
        case SDLK_ESCAPE:
            return "Escape";
        case SDLK_F11:
            return "F11";
        default:
            break;
    }
    // SDL gives printable keys their ASCII codes: 'n' is 110, so index 78. The view points into a
    // literal and stays valid.
    if (key >= ' ' && key <= '~') return kPrintable.substr(static_cast<std::size_t>(key - ' '), 1);
    return {};
}

}  // namespace backend
