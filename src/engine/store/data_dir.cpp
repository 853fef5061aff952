/*
 * Chooses the data folder from two environment values by path building alone, creating nothing.
 */
#include "engine/store/data_dir.h"

namespace engine {

namespace {

// An empty value counts as unset; an empty home would otherwise give a relative path.
bool isSet(const char* value) {
    return value != nullptr && value[0] != '\0';
}

}  // namespace

std::filesystem::path defaultDataDirectory(const char* xdgDataHome, const char* home) {
    if (isSet(xdgDataHome) && std::filesystem::path(xdgDataHome).is_absolute()) {
        return std::filesystem::path(xdgDataHome) / "lexifuse";
    }
    if (isSet(home)) return std::filesystem::path(home) / ".local" / "share" / "lexifuse";
    return {};
}

}  // namespace engine
