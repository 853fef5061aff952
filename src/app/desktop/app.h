// The program: parses the command line, picks a backend, builds the scene and runs the loop.
#pragma once

namespace app {

// Returns the process exit status: 0 success, 1 internal error, 2 bad arguments or script.
int run(int argc, char** argv);

}  // namespace app
