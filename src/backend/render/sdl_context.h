// Keeps SDL subsystems and SDL_ttf initialised for as long as an owner needs them.
// SDL and SDL_ttf count their own init and quit calls, so several guards (the window backend,
// the screenshot writer, a font library) can live at once; the last one to go shuts them down.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

namespace backend {

class SdlContext {
public:
    // `subsystems` are SDL_INIT_* flags; 0 brings up SDL_ttf only, which is all that software
    // rendering onto a surface needs (no display). Returns null and sets `error` on failure.
    static std::unique_ptr<SdlContext> create(std::uint32_t subsystems, std::string* error);

    ~SdlContext();
    SdlContext(const SdlContext&) = delete;
    SdlContext& operator=(const SdlContext&) = delete;

    std::uint32_t subsystems() const { return subsystems_; }

private:
    explicit SdlContext(std::uint32_t subsystems) : subsystems_(subsystems) {}
    std::uint32_t subsystems_;
};

}  // namespace backend
