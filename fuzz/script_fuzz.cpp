// The script parser on arbitrary text: it never crashes, and it either accepts every command or
// names one line in an error of one line that echoes little.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/desktop/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const app::script::Parsed parsed = app::script::parse(text, "fuzz.txt");
    if (parsed.ok()) return 0;
    if (!parsed.commands.empty()) std::abort();  // nothing runs from a bad script
    if (!parsed.error.starts_with("fuzz.txt:")) std::abort();
    for (const char c : parsed.error) {
        if (static_cast<unsigned char>(c) < 0x20) std::abort();  // one line, no control bytes
    }
    if (parsed.error.size() > 400) std::abort();  // echoes are cut
    return 0;
}
