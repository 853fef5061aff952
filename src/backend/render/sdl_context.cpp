/*
 * Starts the requested SDL subsystems and then SDL_ttf, and stops them in reverse order when the
 * guard is destroyed.
 */
#include "backend/render/sdl_context.h"

#include <SDL_ttf.h>

namespace backend {

std::unique_ptr<SdlContext> SdlContext::create(std::uint32_t subsystems, std::string* error) {
    if (subsystems != 0 && SDL_InitSubSystem(subsystems) != 0) {
        if (error) *error = std::string("SDL could not start: ") + SDL_GetError();
        return nullptr;
    }
    if (TTF_Init() != 0) {
        if (error) *error = std::string("SDL_ttf could not start: ") + TTF_GetError();
        // No guard object exists yet to do this, so the subsystem count is put back by hand.
        if (subsystems != 0) SDL_QuitSubSystem(subsystems);
        return nullptr;
    }
    return std::unique_ptr<SdlContext>(new SdlContext(subsystems));
}

SdlContext::~SdlContext() {
    TTF_Quit();
    if (subsystems_ != 0) SDL_QuitSubSystem(subsystems_);
}

}  // namespace backend
