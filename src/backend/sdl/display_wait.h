// Sleeping until the display has something for the window, without SDL's event pumping.
//
// SDL_WaitEventTimeout pumps the X connection on entry and again around its wait, and every
// pump reads the socket until it would block: a dozen failed reads a frame while animating.
// Between frames the window instead sleeps in poll() on the display connection itself, and
// pumps only when the display has sent something.
#pragma once

#include <SDL.h>

namespace backend {

class DisplayWait {
public:
    // The window's display connection (X11); other video drivers wait in SDL.
    explicit DisplayWait(SDL_Window* window);

    // Sleeps until the display has data for the window, a signal comes (SDL turns SIGTERM and
    // SIGINT into a quit event) or `milliseconds` pass (-1: no limit). False when the time
    // passed. Call it with SDL's event queue drained (SDL_PollEvent returned 0), so that no
    // event already read from the connection is left waiting in SDL or Xlib.
    bool sleep(int milliseconds) const;

    // Whether Xlib holds events it already read (while presenting a frame), which sleep() would
    // not see on the connection: SDL's pump must take them in first. Always true without a
    // connection of its own.
    bool pending() const;

    // Whether it waits on the connection itself (false: in SDL_WaitEventTimeout).
    bool direct() const { return fd_ >= 0; }

private:
    int fd_ = -1;
    void* display_ = nullptr;  // the X display, for the length of Xlib's queue
};

}  // namespace backend
