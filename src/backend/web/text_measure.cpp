#include "backend/web/text_measure.h"

#include <cmath>
#include <cstring>

namespace backend {

float RememberedWidths::width(const PageFont& font, std::string_view text) {
    // Nothing to draw: no font to ask about.
    if (text.empty() || !(font.size > 0) || !std::isfinite(font.size)) return 0;
    // The key: language, weight and the size's bits, then the text.
    key_.assign(1, static_cast<char>(font.language));
    key_ += font.bold ? 'b' : 'r';
    char size[sizeof font.size];
    std::memcpy(size, &font.size, sizeof size);
    key_.append(size, sizeof size);
    key_ += text;
    if (const auto found = widths_.find(key_); found != widths_.end()) return found->second;
    if (widths_.size() >= kMostRemembered) widths_.clear();
    ++sourceCalls_;
    const float measured = source_(font, text);
    const float width = std::isfinite(measured) && measured > 0 ? measured : 0;
    widths_.emplace(key_, width);
    return width;
}

}  // namespace backend
