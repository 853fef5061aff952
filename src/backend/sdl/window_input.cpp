#include "backend/sdl/window_input.h"

#include <algorithm>
#include <cmath>

#include "backend/canvas/viewport.h"

namespace backend {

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
    if (paused() == told_) return std::nullopt;
    told_ = paused();
    return told_;
}

namespace {

std::optional<engine::Vec2> outputPixelToCanvas(engine::Vec2 pixel,
                                                const WindowGeometry& geometry) {
    const Viewport viewport(geometry.outputWidth, geometry.outputHeight);
    const PixelRect canvas = viewport.canvasRect();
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
    const float scaleY = static_cast<float>(geometry.outputHeight) /
                         static_cast<float>(std::max(geometry.windowHeight, 1));
    return outputPixelToCanvas({windowPoint.x * scaleX, windowPoint.y * scaleY}, geometry);
}

std::optional<engine::Vec2> touchPointToCanvas(engine::Vec2 normalised,
                                               const WindowGeometry& geometry) {
    return outputPixelToCanvas(
        {normalised.x * geometry.outputWidth, normalised.y * geometry.outputHeight}, geometry);
}

std::optional<engine::Vec2> ClickTracker::release(std::optional<engine::Vec2> canvasPoint) {
    const std::optional<engine::Vec2> pressedAt = pressedAt_;
    pressedAt_.reset();
    if (!pressedAt || !canvasPoint) return std::nullopt;
    const engine::Vec2 travel = *canvasPoint - *pressedAt;
    if (std::hypot(travel.x, travel.y) > kMaximumTravel) return std::nullopt;
    return pressedAt;
}

}  // namespace backend
