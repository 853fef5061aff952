#include "app/core/window_mode.h"

#include <cstdio>

namespace app {

int runWindow(const CommandLine&) {
    // The windowed backend is not part of this build yet.
    std::fputs("lexifuse: the window is not available in this build; use --headless\n", stderr);
    return 1;
}

}  // namespace app
