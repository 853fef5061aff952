// Reading the settings table out of arbitrary bytes, as the browser does with the database an
// older page kept: never a crash or a read outside the bytes, and values or a reason, never
// both. Bytes that begin with a real database's header reach the b-tree code.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/store/settings_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const engine::SettingsImage image = engine::readSettingsImage(bytes);
    if (!image.problem.empty() && !image.values.empty()) std::abort();
    // The same bytes behind a valid header of 512-byte pages, so that most inputs are b-trees.
    std::string file("SQLite format 3\0", 16);
    file += std::string("\x02\x00\x01\x01\x00\x40\x20\x20", 8);
    file.resize(100, '\0');
    file[59] = 1;  // UTF-8
    file += bytes;
    const engine::SettingsImage framed = engine::readSettingsImage(file);
    if (!framed.problem.empty() && !framed.values.empty()) std::abort();
    return 0;
}
