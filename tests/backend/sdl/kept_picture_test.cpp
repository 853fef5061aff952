// The accelerated window's kept picture: drawn whole once, then only where the picture changed,
// on an output that loses its pixels at every present (as a window's buffer does), it shows
// exactly what a full redraw shows.
#include "backend/sdl/kept_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "backend/canvas/redraw_region.h"
#include "backend/render/renderer.h"
#include "backend/render/sdl_context.h"
#include "backend/render/sdl_handles.h"
#include "support/render_test_support.h"

namespace backend {
namespace {

constexpr int kWidth = 270;
constexpr int kHeight = 480;

// An output in memory drawn through a renderer that, like a window's, is told to forget its
// pixels after every present.
class ForgetfulOutput {
public:
    ForgetfulOutput() {
        std::string error;
        context_ = SdlContext::create(0, &error);
        surface_.reset(
            SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888));
        if (surface_) renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
        if (renderer_) {
            canvas_ = std::make_unique<CanvasRenderer>(renderer_.get(), engine::Language::English);
            picture_ = std::make_unique<KeptPicture>(renderer_.get());
        }
    }
    ~ForgetfulOutput() {
        canvas_.reset();
        picture_.reset();
    }
    ForgetfulOutput(const ForgetfulOutput&) = delete;
    ForgetfulOutput& operator=(const ForgetfulOutput&) = delete;

    bool ready() const { return picture_ != nullptr; }
    CanvasRenderer& canvas() { return *canvas_; }

    // Draws a frame as the window does and returns whether the picture was fresh.
    bool present(const engine::DrawList& list, const Redraw& redraw) {
        bool fresh = false;
        EXPECT_TRUE(picture_->bind(fresh));
        if (fresh || redraw.everything) {
            canvas_->draw(list);
        } else {
            engine::DrawList part;
            for (const PixelRect& region : redraw.regions) {
                commandsTouching(list, region, canvas_->viewport(), part);
                canvas_->drawRegion(part, region);
            }
        }
        picture_->present();
        SDL_RenderFlush(renderer_.get());
        shown_ = pixels();
        // What a window's buffer holds after a present: nothing to rely on.
        SDL_SetRenderDrawColor(renderer_.get(), 255, 0, 255, 255);
        SDL_RenderClear(renderer_.get());
        SDL_RenderFlush(renderer_.get());
        return fresh;
    }
    const std::vector<std::uint32_t>& shown() const { return shown_; }

    // The list drawn whole straight on the output, without the kept picture.
    std::vector<std::uint32_t> drawnDirectly(const engine::DrawList& list) {
        SDL_SetRenderTarget(renderer_.get(), nullptr);
        canvas_->draw(list);
        SDL_RenderFlush(renderer_.get());
        return pixels();
    }

private:
    std::vector<std::uint32_t> pixels() const {
        std::vector<std::uint32_t> out(static_cast<std::size_t>(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y) {
            std::memcpy(&out[static_cast<std::size_t>(y) * kWidth],
                        static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch,
                        kWidth * sizeof(std::uint32_t));
        }
        return out;
    }

    std::unique_ptr<SdlContext> context_;
    SurfacePtr surface_;
    RendererPtr renderer_;
    std::unique_ptr<CanvasRenderer> canvas_;
    std::unique_ptr<KeptPicture> picture_;
    std::vector<std::uint32_t> shown_;
};

TEST(KeptPicture, PartialRedrawsShowWhatAFullRedrawShows) {
    ForgetfulOutput partial, direct;
    ASSERT_TRUE(partial.ready() && direct.ready()) << SDL_GetError();
    using namespace backend::testing;
    const engine::SpritePtr red = spriteOf({roundedRect(engine::Color::hex(0xC04030))});
    const engine::SpritePtr blue = spriteOf({roundedRect(engine::Color::hex(0x3050C0))});
    engine::DrawList before;
    before.commands.emplace_back(imageAt(red, {-250, 500}, {300, 300}));
    before.commands.emplace_back(imageAt(blue, {250, -500}, {300, 300}));
    before.commands.emplace_back(
        textAt("12", {0, 0}, {500, 100}, 60, engine::Color::hex(0x202020)));
    engine::DrawList after = before;
    std::get<engine::DrawImage>(after.commands[0]).centre = {-200, 550};  // moved
    std::get<engine::DrawImage>(after.commands[1]).rotationDeg = 20;      // turned

    Redraw everything;
    everything.everything = true;
    EXPECT_TRUE(partial.present(before, everything)) << "the first picture is made";
    const Redraw redraw = redrawBetween(before, after, partial.canvas().viewport());
    ASSERT_FALSE(redraw.everything);
    ASSERT_EQ(redraw.regions.size(), 2u);
    EXPECT_FALSE(partial.present(after, redraw)) << "the picture is kept";
    const std::vector<std::uint32_t> expected = direct.drawnDirectly(after);
    EXPECT_TRUE(partial.shown() == expected) << "pixels differ from a full redraw";

    // Nothing changed: no region, and the picture on the output is still whole.
    EXPECT_FALSE(partial.present(after, Redraw{}));
    EXPECT_TRUE(partial.shown() == expected) << "the kept picture was lost";
}

}  // namespace
}  // namespace backend
