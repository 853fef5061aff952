// The accelerated window's picture, kept between presents. A window's renderer keeps nothing
// once it has presented (its buffer is undefined afterwards), so each frame is drawn into a
// texture of the output's size, whole or only where it changed, and the texture is copied to
// the window: a pulsing button then costs its own pixels, not the whole canvas.
#pragma once

#include <SDL.h>

#include "backend/render/sdl_handles.h"

namespace backend {

class KeptPicture {
public:
    explicit KeptPicture(SDL_Renderer* renderer) : renderer_(renderer) {}

    // Points the renderer's drawing at the kept picture, made again when the output's size
    // changed. False when the renderer cannot draw into a texture (then draw everything on the
    // output). `fresh` is set when the picture was just made and holds nothing yet.
    bool bind(bool& fresh);
    // Points the renderer back at its output, copies the picture there and presents it.
    void present();
    // Forgets the picture: the renderer's device lost its textures.
    void reset() { texture_.reset(); }

private:
    SDL_Renderer* renderer_;
    TexturePtr texture_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace backend
