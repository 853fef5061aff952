#include "backend/web/canvas_frame.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "engine/platform/language.h"
#include "engine/ui/markup.h"

namespace backend {

namespace {

engine::Color times(engine::Color a, engine::Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The frame's language codes are the game's own.
static_assert(static_cast<int>(frame::Language::English) ==
              engine::languageCode(engine::Language::English));
static_assert(static_cast<int>(frame::Language::SimplifiedChinese) ==
              engine::languageCode(engine::Language::SimplifiedChinese));
static_assert(static_cast<int>(frame::Language::TraditionalChinese) ==
              engine::languageCode(engine::Language::TraditionalChinese));
static_assert(static_cast<int>(frame::Language::Japanese) ==
              engine::languageCode(engine::Language::Japanese));

float code(auto value) {
    return static_cast<float>(static_cast<int>(value));
}

frame::Align alignCode(engine::TextAlign align) {
    switch (align) {
        case engine::TextAlign::Left:
            return frame::Align::Left;
        case engine::TextAlign::Right:
            return frame::Align::Right;
        case engine::TextAlign::Center:
            break;
    }
    return frame::Align::Centre;
}

frame::Part partCode(engine::SpritePart::Kind kind) {
    switch (kind) {
        case engine::SpritePart::Kind::Ellipse:
            return frame::Part::Ellipse;
        case engine::SpritePart::Kind::Polygon:
            return frame::Part::Polygon;
        case engine::SpritePart::Kind::Glyph:
            return frame::Part::Glyph;
        case engine::SpritePart::Kind::Cells:
            return frame::Part::Cells;
        case engine::SpritePart::Kind::RoundedRect:
            break;
    }
    return frame::Part::RoundedRect;
}

bool isFinite(engine::Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// The page's line spacing (times the tallest run's size) and the widest letter, in ems.
constexpr float kLineSpacing = 1.25f;
constexpr float kMostEmsPerLetter = 1.35f;

// How far a text's lines can reach, paragraph by paragraph: every letter as wide as the
// widest, and each wrapped line and the next holding more than the wrap width between them.
struct TextExtent {
    float wrapWidth = 0;
    float lines = 0;
    float blockWidth = 0;
    float largest = 0;
    float paragraph = 0;  // the widest the open paragraph can be
    bool wrapped = false;

    void add(std::string_view letters, float size) {
        largest = std::max(largest, size);
        for (const char c : letters) {
            if (c == '\n') {
                endParagraph();
            } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && c != '\r') {
                paragraph += size * kMostEmsPerLetter;
            }
        }
    }
    void endParagraph() {
        if (wrapWidth > 0 && paragraph > wrapWidth) {
            lines += std::floor(2 * paragraph / wrapWidth) + 2;
            wrapped = true;
        } else {
            lines += 1;
            blockWidth = std::max(blockWidth, paragraph);
        }
        paragraph = 0;
    }
};

}  // namespace

PixelBox pageTextBounds(const engine::DrawText& text, const Viewport& canvas) {
    const float boxWidth = std::abs(text.size.x);
    TextExtent extent;
    extent.wrapWidth = text.wrap ? boxWidth : 0;
    const float scale = std::abs(text.scale);
    if (text.text.find('<') == std::string::npos) {
        extent.add(text.text, std::max(text.fontSize * scale, 0.0f));  // no mark-up: one run
    } else {
        for (const engine::TextRun& run : engine::parseMarkup(text.text, text.color, text.fontSize))
            extent.add(run.text, std::max(run.size * scale, 0.0f));
    }
    extent.endParagraph();
    const float largest = extent.largest;
    const float lines = extent.lines;
    float blockWidth = extent.blockWidth;
    if (extent.wrapped) {
        blockWidth = std::max(blockWidth, std::max(extent.wrapWidth, largest * kMostEmsPerLetter));
    }
    const float height = lines * kLineSpacing * largest;
    float left = text.centre.x - blockWidth / 2;
    if (text.align == engine::TextAlign::Left) left = text.centre.x - boxWidth / 2;
    if (text.align == engine::TextAlign::Right) left = text.centre.x + boxWidth / 2 - blockWidth;
    const float margin = largest / 2;
    const engine::Vec2 topLeft =
        canvas.toPixel({left - margin, text.centre.y + height / 2 + margin});
    const engine::Vec2 bottomRight =
        canvas.toPixel({left + blockWidth + margin, text.centre.y - height / 2 - margin});
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

bool CanvasFrames::next(engine::DrawList& list, int languageCode, bool everything) {
    static_assert(Redraw::kMaxRegions <= 8, "a command's regions are the bits of a byte");
    const Viewport canvas(static_cast<int>(engine::kCanvasWidth),
                          static_cast<int>(engine::kCanvasHeight));
    // Each text's bounds once a frame: the rule asks for them again for every region.
    textBoxes_.clear();
    const auto textBounds = [this, &canvas](const engine::DrawText& text) {
        for (const auto& [known, box] : textBoxes_) {
            if (known == &text) return box;
        }
        textBoxes_.emplace_back(&text, pageTextBounds(text, canvas));
        return textBoxes_.back().second;
    };
    if (everything || languageCode != languageCode_) {
        redraw_.everything = true;
        redraw_.regions.clear();
    } else {
        redrawBetween(shown_, list, canvas, textBounds, redraw_);
        if (redraw_.nothing()) return false;
    }
    touches_.assign(list.commands.size(), 0);
    for (std::size_t region = 0; !redraw_.everything && region < redraw_.regions.size(); ++region) {
        commandsTouching(list, redraw_.regions[region], canvas, touching_, textBounds);
        for (const std::size_t index : touching_)
            touches_[index] |= static_cast<std::uint8_t>(1u << region);
    }
    frame_.encode(list, languageCode, redraw_, touches_);
    std::swap(shown_, list);
    languageCode_ = languageCode;
    return true;
}

void CanvasFrame::encode(const engine::DrawList& list, int languageCode) {
    Redraw everything;
    everything.everything = true;
    encode(list, languageCode, everything, {});
}

void CanvasFrame::encode(const engine::DrawList& list, int languageCode, const Redraw& repaint,
                         const std::vector<std::uint8_t>& touches) {
    numbers_.clear();
    texts_.clear();
    addHeader(list, languageCode, repaint);
    const std::size_t countAt = numbers_.size();
    add(0);
    float count = 0;
    for (std::size_t i = 0; i < list.commands.size(); ++i) {
        if (addCommand(list.commands[i], i < touches.size() ? touches[i] : 0)) ++count;
    }
    numbers_[countAt] = count;
}

void CanvasFrame::addHeader(const engine::DrawList& list, int languageCode, const Redraw& repaint) {
    add(static_cast<float>(frame::kFormat));
    add(list.background.r);
    add(list.background.g);
    add(list.background.b);
    add(static_cast<float>(languageCode));
    if (repaint.everything) {
        add(static_cast<float>(frame::kEverything));
        return;
    }
    add(static_cast<float>(repaint.regions.size()));
    for (const PixelRect& region : repaint.regions) {
        add(static_cast<float>(region.x));
        add(static_cast<float>(region.y));
        add(static_cast<float>(region.w));
        add(static_cast<float>(region.h));
    }
}

// Adds a visible command with its regions and lengths; false for one that draws nothing.
bool CanvasFrame::addCommand(const engine::DrawCommand& command, std::uint8_t touches) {
    const auto* image = std::get_if<engine::DrawImage>(&command);
    const auto* text = std::get_if<engine::DrawText>(&command);
    if (image && (!image->sprite || image->tint.a <= 0 || !isFinite(image->centre) ||
                  !isFinite(image->size) || !std::isfinite(image->rotationDeg))) {
        return false;
    }
    if (text && (text->color.a <= 0 || text->text.empty() || !isFinite(text->centre) ||
                 !isFinite(text->size))) {
        return false;
    }
    add(code(image ? frame::Command::Image : frame::Command::Text));
    add(touches);
    const std::size_t lengthsAt = numbers_.size();
    const std::size_t textsAt = texts_.size();
    add(0);
    add(0);
    if (image) {
        addImage(*image);
    } else {
        addText(*text);
    }
    numbers_[lengthsAt] = static_cast<float>(numbers_.size() - lengthsAt - 2);
    numbers_[lengthsAt + 1] = static_cast<float>(texts_.size() - textsAt);
    return true;
}

void CanvasFrame::addImage(const engine::DrawImage& image) {
    add(image.centre.x);
    add(image.centre.y);
    add(image.size.x);
    add(image.size.y);
    add(image.rotationDeg);
    add(static_cast<float>(image.sprite->parts.size()));
    for (const engine::SpritePart& part : image.sprite->parts)
        addPart(part, image.tint);
}

void CanvasFrame::addPart(const engine::SpritePart& part, engine::Color tint) {
    add(code(partCode(part.kind)));
    add(part.centre.x);
    add(part.centre.y);
    add(part.size.x);
    add(part.size.y);
    add(part.cornerRadius);
    add(part.stroke);
    add(times(part.color, tint));
    switch (part.kind) {
        case engine::SpritePart::Kind::Polygon:
            add(static_cast<float>(part.points.size()));
            for (const engine::Vec2& point : part.points) {
                add(point.x);
                add(point.y);
            }
            break;
        case engine::SpritePart::Kind::Glyph:
            addString(part.text);
            add(part.bold ? 1 : 0);
            break;
        case engine::SpritePart::Kind::Cells: {
            const int wide = part.cellsWide;
            const int high = part.cellsHigh;
            const bool valid =
                wide > 0 && high > 0 && part.cells.size() == static_cast<std::size_t>(wide) * high;
            add(valid ? static_cast<float>(wide) : 0);
            add(valid ? static_cast<float>(high) : 0);
            const std::size_t spanCountAt = numbers_.size();
            add(0);
            float spans = 0;
            for (int row = 0; valid && row < high; ++row) {
                const std::uint8_t* cells =
                    part.cells.data() + static_cast<std::size_t>(row) * wide;
                for (int column = 0; column < wide;) {
                    if (!cells[column]) {
                        ++column;
                        continue;
                    }
                    const int start = column;
                    while (column < wide && cells[column])
                        ++column;
                    add(static_cast<float>(row));
                    add(static_cast<float>(start));
                    add(static_cast<float>(column - start));
                    ++spans;
                }
            }
            numbers_[spanCountAt] = spans;
            break;
        }
        case engine::SpritePart::Kind::RoundedRect:
        case engine::SpritePart::Kind::Ellipse:
            break;
    }
}

void CanvasFrame::addText(const engine::DrawText& text) {
    add(text.centre.x);
    add(text.centre.y);
    add(text.size.x);
    add(text.size.y);
    add(code(alignCode(text.align)));
    add(text.wrap ? 1 : 0);
    add(text.bold ? 1 : 0);
    add(text.balance ? 1 : 0);
    add(text.color.a);
    // Runs keep their own alpha; the text's alpha (and its canvas groups') applies on top.
    engine::Color ink = text.color;
    ink.a = 1;
    const float scale = std::abs(text.scale);
    const std::vector<engine::TextRun> runs = engine::parseMarkup(text.text, ink, text.fontSize);
    add(static_cast<float>(runs.size()));
    for (const engine::TextRun& run : runs) {
        addString(run.text);
        add(run.color);
        add(run.size * scale);
    }
}

void CanvasFrame::addString(const std::string& text) {
    add(static_cast<float>(text.size()));
    texts_ += text;
}

void CanvasFrame::add(engine::Color color) {
    add(color.r);
    add(color.g);
    add(color.b);
    add(color.a);
}

}  // namespace backend
