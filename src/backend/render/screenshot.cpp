/*
 * Draws a draw list on an SDL surface in memory, with no window, and turns the result into RGBA
 * bytes or a PNG file. SoftwareCanvas::create builds a chain in which each link needs the one
 * before: SDL_ttf, surface, software renderer, canvas renderer. A draw call fills the surface, and
 * pixels() copies it out afterwards. renderToImage does this once with a temporary canvas, and
 * writeScreenshot passes the image on to writePng. Failures come back as null, nullopt or false,
 * with a message in `error` when the caller gave one.
 */
#include "backend/render/screenshot.h"

#include <png.h>

#include <system_error>

namespace backend {

// Rows are packed without padding, four bytes a pixel: in an image 1080 wide, (2, 1) starts at
// byte (1080 + 2) * 4 = 4328. Nothing is range-checked, so x and y must lie inside the image.
std::array<std::uint8_t, 4> RgbaImage::at(int x, int y) const {
    const std::size_t offset = (static_cast<std::size_t>(y) * width + x) * 4;
    return {pixels[offset], pixels[offset + 1], pixels[offset + 2], pixels[offset + 3]};
}

std::unique_ptr<SoftwareCanvas> SoftwareCanvas::create(int width, int height,
                                                       engine::Language language,
                                                       std::string* error, ErrorSink onFontError) {
    // The constructor is private, so std::make_unique cannot reach it. An early return below
    // destroys the half-built canvas and releases what it already holds.
    std::unique_ptr<SoftwareCanvas> canvas(new SoftwareCanvas());
    canvas->context_ = SdlContext::create(0, error);
    if (!canvas->context_) return nullptr;
    canvas->surface_.reset(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!canvas->surface_) {
        if (error) *error = std::string("cannot make a drawing surface: ") + SDL_GetError();
        return nullptr;
    }
    canvas->software_.reset(SDL_CreateSoftwareRenderer(canvas->surface_.get()));
    if (!canvas->software_) {
        if (error) *error = std::string("cannot make a software renderer: ") + SDL_GetError();
        return nullptr;
    }
    canvas->canvas_ = std::make_unique<CanvasRenderer>(
        canvas->software_.get(), language, std::move(onFontError), canvas->surface_.get());
    return canvas;
}

// Members go in reverse order of declaration: canvas, software renderer, surface, SDL context.
// Reordering them in the class would free the surface while its renderer still exists.
SoftwareCanvas::~SoftwareCanvas() = default;

void SoftwareCanvas::draw(const engine::DrawList& list) {
    canvas_->draw(list);
    // SDL may queue render commands; without the flush, pixels() could read the surface before
    // they have run.
    SDL_RenderFlush(software_.get());
}

void SoftwareCanvas::drawRegion(const engine::DrawList& list, const PixelRect& region) {
    canvas_->drawRegion(list, region);
    SDL_RenderFlush(software_.get());
}

RgbaImage SoftwareCanvas::pixels() const {
    RgbaImage image;
    image.width = surface_->w;
    image.height = surface_->h;
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    // The surface's rows may be padded, hence its own pitch; the output rows are exactly width * 4
    // bytes. RGBA32 names the byte order in memory, so R comes first on any endianness.
    SDL_ConvertPixels(image.width, image.height, surface_->format->format, surface_->pixels,
                      surface_->pitch, SDL_PIXELFORMAT_RGBA32, image.pixels.data(),
                      image.width * 4);
    return image;
}

std::optional<RgbaImage> renderToImage(const engine::DrawList& list, engine::Language language,
                                       std::string* error, int width, int height,
                                       ErrorSink onFontError) {
    auto canvas = SoftwareCanvas::create(width, height, language, error, std::move(onFontError));
    if (!canvas) return std::nullopt;
    canvas->draw(list);
    return canvas->pixels();
}

bool writePng(const RgbaImage& image, const std::filesystem::path& png, std::string* error) {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(image.width) * image.height * 3);
    // Alpha is dropped, not blended against a background: the colour bytes go out as they are.
    for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
        rgb.insert(rgb.end(), {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2]});
    }
    png_image info{};
    info.version = PNG_IMAGE_VERSION;
    info.width = static_cast<png_uint_32>(image.width);
    info.height = static_cast<png_uint_32>(image.height);
    info.format = PNG_FORMAT_RGB;
    // Written beside the target and renamed, so a failed write leaves no half file behind.
    std::filesystem::path partial = png;
    partial += ".partial";
    const bool written = png_image_write_to_file(&info, partial.c_str(), 0, rgb.data(),
                                                 image.width * 3, nullptr) != 0;
    if (!written) {
        if (error) *error = "cannot write " + png.string() + ": " + info.message;
        png_image_free(&info);
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        return false;
    }
    std::error_code renameError;
    std::filesystem::rename(partial, png, renameError);
    if (renameError) {
        if (error) *error = "cannot write " + png.string() + ": " + renameError.message();
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        return false;
    }
    return true;
}

bool writeScreenshot(const engine::DrawList& list, engine::Language language,
                     const std::filesystem::path& png, std::string* error, ErrorSink onFontError) {
    auto image = renderToImage(list, language, error, static_cast<int>(engine::kCanvasWidth),
                               static_cast<int>(engine::kCanvasHeight), std::move(onFontError));
    // When drawing fails, writePng is not called and `error` keeps the message from
    // SoftwareCanvas::create.
    return image && writePng(*image, png, error);
}

}  // namespace backend
