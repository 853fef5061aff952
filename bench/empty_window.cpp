// The least a desktop window can cost: an SDL window with a software framebuffer (the one the
// game draws into by default), filled once with one colour and shown, then waiting for events
// until it is closed or asked to end. bench/window_bench.cpp starts it beside the game and
// times its first drawn frame, memory and rest the same way, as the floor the game is held to.
//   empty_window [TITLE]      (default title: "Empty window")
#include <SDL.h>

#include <algorithm>
#include <cstdio>

namespace {

// The game's window size, shrunk to the screen the same way the game shrinks it.
void fitToScreen(int& width, int& height) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0 || usable.w <= 0) return;
    const double room = std::min(usable.w * 0.95 / width, usable.h * 0.92 / height);
    if (room >= 1.0) return;
    width = static_cast<int>(width * room);
    height = static_cast<int>(height * room);
}

bool fillAndShow(SDL_Window* window) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return false;
    // The game's backdrop colour, so that a probe of the centre pixel sees it lit.
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0xFA, 0xF8, 0xEF));
    return SDL_UpdateWindowSurface(window) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const char* title = argc > 1 ? argv[1] : "Empty window";
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "empty_window: %s\n", SDL_GetError());
        return 1;
    }
    int width = 540;
    int height = 960;
    fitToScreen(width, height);
    SDL_Window* window =
        SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window || !fillAndShow(window)) {
        std::fprintf(stderr, "empty_window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    // SDL turns SIGTERM and SIGINT into SDL_QUIT.
    for (SDL_Event event; SDL_WaitEvent(&event) && event.type != SDL_QUIT;) {
        if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                              event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
            fillAndShow(window);
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
