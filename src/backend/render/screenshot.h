// Drawing a draw list without any display: a software renderer on a memory surface, read back
// as RGBA pixels or written as a PNG file.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/render/fonts.h"
#include "backend/render/renderer.h"
#include "backend/render/sdl_context.h"
#include "backend/render/sdl_handles.h"
#include "engine/render/draw_list.h"

namespace backend {

// 8-bit RGBA pixels, rows from the top.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    std::array<std::uint8_t, 4> at(int x, int y) const;
};

// A surface with a software renderer and a canvas renderer on it; keeps its caches between
// frames, like a window would.
class SoftwareCanvas {
public:
    static std::unique_ptr<SoftwareCanvas> create(int width, int height, engine::Language language,
                                                  std::string* error, ErrorSink onFontError = {});
    ~SoftwareCanvas();
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    // Draws the list and waits until every pixel is on the surface.
    void draw(const engine::DrawList& list);
    // The same for the pixels inside `region` only (CanvasRenderer::drawRegion).
    void drawRegion(const engine::DrawList& list, const PixelRect& region);
    RgbaImage pixels() const;
    CanvasRenderer& renderer() { return *canvas_; }

private:
    SoftwareCanvas() = default;
    std::unique_ptr<SdlContext> context_;
    SurfacePtr surface_;
    RendererPtr software_;
    std::unique_ptr<CanvasRenderer> canvas_;
};

// Draws the list at 1080 x 1920 (or the size given). Returns nullopt and sets `error` when no
// surface or renderer can be made; a missing font only leaves the texts out (`onFontError`).
std::optional<RgbaImage> renderToImage(const engine::DrawList& list, engine::Language language,
                                       std::string* error, int width = 1080, int height = 1920,
                                       ErrorSink onFontError = {});

// Writes an 8-bit RGB PNG; the file appears complete or not at all.
bool writePng(const RgbaImage& image, const std::filesystem::path& png, std::string* error);

// The --screenshot file: the list drawn at 1080 x 1920, written as a PNG.
bool writeScreenshot(const engine::DrawList& list, engine::Language language,
                     const std::filesystem::path& png, std::string* error,
                     ErrorSink onFontError = {});

}  // namespace backend
