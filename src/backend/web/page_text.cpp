/*
 * Measures and breaks texts for the page, remembering results in two maps keyed by byte strings.
 * Both methods build a key from what the result depends on, look it up, and compute and store only
 * on a miss. Line breaking gets its widths through the TextMeasure interface, which the width
 * cache implements.
 */
#include "backend/web/page_text.h"

#include <cmath>
#include <cstring>

namespace backend {

namespace {

// Appends the float's exact bytes: a fixed width needs no separator, and no rounding can merge two
// sizes.
void appendBits(std::string& key, float value) {
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof bytes);
    key.append(bytes, sizeof bytes);
}

}  // namespace

float RememberedWidths::width(const PageFont& font, std::string_view text) {
    // Nothing to draw: no font to ask about.
    if (text.empty() || !(font.size > 0) || !std::isfinite(font.size)) return 0;
    // The key: language, weight and the size's bits, then the text.
    key_.assign(1, static_cast<char>(font.language));
    key_ += font.bold ? 'b' : 'r';
    appendBits(key_, font.size);
    key_ += text;
    if (const auto found = widths_.find(key_); found != widths_.end()) return found->second;
    if (widths_.size() >= kMostRemembered) widths_.clear();
    ++sourceCalls_;
    const float measured = source_(font, text);
    // A NaN, infinite or negative answer becomes 0 and is remembered too, so the source is not
    // asked again for that key.
    const float width = std::isfinite(measured) && measured > 0 ? measured : 0;
    widths_.emplace(key_, width);
    return width;
}

// The returned reference points into the map: it survives later insertions, but a later call that
// empties the full map ends it.
const std::vector<TextLine>& TextLayouts::lines(const std::vector<engine::TextRun>& runs,
                                                const PageFont& font, float wrapWidth,
                                                bool balance) {
    // The key: everything the lines depend on (a run's colour does not change them).
    key_.assign(1, static_cast<char>(font.language));
    key_ += font.bold ? 'b' : 'r';
    key_ += balance ? 'e' : 'g';
    appendBits(key_, wrapWidth);
    for (const engine::TextRun& run : runs) {
        appendBits(key_, run.size);
        // The length ahead of the text marks where the run ends, so its bytes cannot pass for the
        // next run's size.
        appendBits(key_, static_cast<float>(run.text.size()));
        key_ += run.text;
    }
    if (const auto found = layouts_.find(key_); found != layouts_.end()) return found->second;
    if (layouts_.size() >= kMostRemembered) layouts_.clear();
    const MeasureText measureRun = [&](std::size_t run, std::string_view piece) {
        // Each run is measured at its own size; `font.size` is not used, so the key omits it.
        return measure_.width({font.language, font.bold, runs[run].size}, piece);
    };
    std::vector<TextLine> lines = balance ? breakBalancedLines(runs, wrapWidth, measureRun)
                                          : breakLines(runs, wrapWidth, measureRun);
    return layouts_.emplace(key_, std::move(lines)).first->second;
}

}  // namespace backend
