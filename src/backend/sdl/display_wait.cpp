/*
 * Takes the X connection's descriptor from the window once, then sleeps in poll() on it; fd_ stays
 * -1 when there is none, and both methods then fall back to SDL.
 */
#include "backend/sdl/display_wait.h"

#include <SDL_syswm.h>
#include <poll.h>

namespace backend {

DisplayWait::DisplayWait(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo reads this version first and fails without it.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info)) return;
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem == SDL_SYSWM_X11 && info.info.x11.display) {
        display_ = info.info.x11.display;
        fd_ = ConnectionNumber(info.info.x11.display);
    }
#endif
}

bool DisplayWait::pending() const {
    if (fd_ < 0) return true;
#if defined(SDL_VIDEO_DRIVER_X11)
    // QLength only counts queued events; it never reads the socket.
    return QLength(static_cast<Display*>(display_)) > 0;
#else
    return true;
#endif
}

bool DisplayWait::sleep(int milliseconds) const {
    // Given no event to fill, SDL leaves the arrival queued for the next SDL_PollEvent.
    if (fd_ < 0) return SDL_WaitEventTimeout(nullptr, milliseconds) != 0;
    pollfd connection{.fd = fd_, .events = POLLIN, .revents = 0};
    // Interrupted by a signal: SDL's next pump turns it into its event.
    return poll(&connection, 1, milliseconds) != 0;
}

}  // namespace backend
