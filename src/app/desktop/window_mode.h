// The program with a window: the desktop game. The one place where app::run hands over to the
// windowed backend.
#pragma once

#include "app/session/command_line.h"

namespace app {

// Runs the game in a window until it is closed; returns the process exit status.
int runWindow(const CommandLine& line);

}  // namespace app
