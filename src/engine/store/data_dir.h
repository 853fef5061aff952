// Where the game keeps its stored data when no --data-dir is given.
#pragma once

#include <filesystem>

namespace engine {

// $XDG_DATA_HOME/lexifuse when XDG_DATA_HOME holds an absolute path (relative values are ignored,
// as the XDG base directory rules ask), else $HOME/.local/share/lexifuse. Empty when neither
// variable gives a folder. Takes the variables' values (null when unset) so it stays pure.
std::filesystem::path defaultDataDirectory(const char* xdgDataHome, const char* home);

}  // namespace engine
