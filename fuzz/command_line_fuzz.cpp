// The command line on arbitrary arguments (the input split at NUL bytes): it never crashes, and a
// refusal is one short line without control bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "app/session/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> arguments;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\0', start), text.size());
        arguments.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    const app::ParsedCommandLine parsed = app::parseCommandLine(arguments);
    if (parsed.action != app::ParsedCommandLine::Action::Error) return 0;
    if (parsed.error.empty() || parsed.error.size() > 400) std::abort();
    for (const char c : parsed.error) {
        if (static_cast<unsigned char>(c) < 0x20) std::abort();
    }
    return 0;
}
