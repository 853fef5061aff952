// Texts in the page's fonts. The canvas draws with the browser's fonts, whose widths are not
// SDL_ttf's, so the lines of a frame's texts are broken with the widths the page measures.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "backend/text/line_breaker.h"
#include "engine/ui/markup.h"

namespace backend {

// The font a text run is drawn in on the page: the language's families, bold or regular, at
// a size in canvas units.
struct PageFont {
    int language = 0;
    bool bold = false;
    float size = 0;
};

// Width of `text` in `font`, in canvas units.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual float width(const PageFont& font, std::string_view text) = 0;
};

// Asks `source` once per font and text and remembers the answer; when it remembers
// kMostRemembered widths it forgets them all, so a long session's texts cannot fill memory.
class RememberedWidths final : public TextMeasure {
public:
    using Source = std::function<float(const PageFont& font, std::string_view text)>;
    static constexpr std::size_t kMostRemembered = 4096;

    explicit RememberedWidths(Source source) : source_(std::move(source)) {}

    float width(const PageFont& font, std::string_view text) override;

    std::size_t remembered() const { return widths_.size(); }
    // How many times the source was asked, for the page's statistics.
    long sourceCalls() const { return sourceCalls_; }

private:
    Source source_;
    std::unordered_map<std::string, float> widths_;
    std::string key_;  // reused: a lookup that finds its width allocates nothing
    long sourceCalls_ = 0;
};

// The lines of texts, broken with `measure`'s widths. Most texts stay the same for many frames:
// one laid out before (same runs, sizes, font, wrap width and balancing) is not broken again.
// When kMostRemembered layouts are kept they are all forgotten.
class TextLayouts {
public:
    static constexpr std::size_t kMostRemembered = 256;

    explicit TextLayouts(TextMeasure& measure) : measure_(measure) {}

    // `runs` carry their final sizes; `wrapWidth` 0 wraps only at line breaks.
    const std::vector<TextLine>& lines(const std::vector<engine::TextRun>& runs,
                                       const PageFont& font, float wrapWidth, bool balance);

    std::size_t remembered() const { return layouts_.size(); }

private:
    TextMeasure& measure_;
    std::unordered_map<std::string, std::vector<TextLine>> layouts_;
    std::string key_;  // reused
};

}  // namespace backend
