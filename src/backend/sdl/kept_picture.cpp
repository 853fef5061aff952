#include "backend/sdl/kept_picture.h"

namespace backend {

bool KeptPicture::bind(bool& fresh) {
    fresh = false;
    if (!SDL_RenderTargetSupported(renderer_)) return false;
    // The output's own size: measured with the output as the target.
    SDL_SetRenderTarget(renderer_, nullptr);
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0) {
        return false;
    }
    if (!texture_ || width != width_ || height != height_) {
        texture_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_TARGET, width, height));
        if (!texture_) return false;
        // Copied pixel for pixel and opaque: no blending with what the output held.
        SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE);
        width_ = width;
        height_ = height;
        fresh = true;
    }
    if (SDL_SetRenderTarget(renderer_, texture_.get()) != 0) {
        texture_.reset();
        return false;
    }
    return true;
}

void KeptPicture::present() {
    SDL_SetRenderTarget(renderer_, nullptr);
    if (texture_) SDL_RenderCopy(renderer_, texture_.get(), nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

}  // namespace backend
