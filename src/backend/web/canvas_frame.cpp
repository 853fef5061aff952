/*
 * Turns a draw list into the flat numbers and texts the page paints from, and works out how much
 * of the canvas to repaint. CanvasFrames::next compares the new list with the one sent before,
 * marks which regions each command touches, and has CanvasFrame::encode write the result. Text
 * goes through layOutPageText both for its bounds and for encoding, so the repaint boxes match the
 * lines sent. Counts known only after their data are written as 0 and filled in later. The order
 * of the add calls is itself the format, so it must stay in step with the page.
 */
#include "backend/web/canvas_frame.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "backend/text/line_breaker.h"
#include "engine/platform/language.h"
#include "engine/ui/markup.h"

namespace backend {

namespace {

// Tints channel by channel, alpha included: a part of alpha 0.5 under a tint of alpha 0.5 comes
// out at 0.25.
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

// Goes through int because a scoped enum has no implicit conversion to a number.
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

float lineHeight(const TextLine& line, const std::vector<engine::TextRun>& runs) {
    // A line whose tallestRun is not an index into the runs gets height 0, which keeps the lookup
    // in range.
    return line.tallestRun < runs.size() ? kLineSpacing * runs[line.tallestRun].size : 0;
}

// Where a line of `width` starts in the text's box, as the page places it (web/page/text.js).
float lineLeft(const engine::DrawText& text, float width) {
    const float boxWidth = std::abs(text.size.x);
    if (text.align == engine::TextAlign::Left) return text.centre.x - boxWidth / 2;
    if (text.align == engine::TextAlign::Right) return text.centre.x + boxWidth / 2 - width;
    return text.centre.x - width / 2;
}

}  // namespace

PageTextLayout layOutPageText(const engine::DrawText& text, int languageCode,
                              TextLayouts& layouts) {
    // Runs keep their own alpha; the text's alpha (and its canvas groups') applies on top.
    engine::Color ink = text.color;
    // addText sends the text's alpha separately, so leaving it in the ink as well would fade the
    // runs twice.
    ink.a = 1;
    PageTextLayout layout;
    layout.runs = engine::parseMarkup(text.text, ink, text.fontSize);
    // Scaling comes before the line breaking below, so that lines are measured and wrapped at the
    // size they are drawn.
    for (engine::TextRun& run : layout.runs)
        run.size *= std::abs(text.scale);
    const float wrapWidth = text.wrap ? std::abs(text.size.x) : 0;
    // The lines are borrowed from `layouts`: use up one layout before asking for the next, as
    // addCommand and the bounds lookup do.
    layout.lines =
        &layouts.lines(layout.runs, PageFont{languageCode, text.bold, 0}, wrapWidth, text.balance);
    return layout;
}

PixelBox pageTextBounds(const engine::DrawText& text, const PageTextLayout& layout,
                        const Viewport& canvas) {
    PixelBox bounds;
    if (!layout.lines) return bounds;
    float blockHeight = 0;
    for (const TextLine& line : *layout.lines)
        blockHeight += lineHeight(line, layout.runs);
    // The block is centred on the text's centre, so its top lies half the summed line heights
    // above it.
    float top = text.centre.y + blockHeight / 2;  // y up: the first line is the highest
    for (const TextLine& line : *layout.lines) {
        const float height = lineHeight(line, layout.runs);
        // Dividing the line spacing out again gives the font size of the tallest run: at size 20
        // the margin is 10 on each side.
        const float margin = height / kLineSpacing / 2;
        const float left = lineLeft(text, line.width);
        const engine::Vec2 topLeft = canvas.toPixel({left - margin, top + margin});
        const engine::Vec2 bottomRight =
            canvas.toPixel({left + line.width + margin, top - height - margin});
        // An empty line paints nothing and adds no box, but its height still moves the lines after
        // it down.
        if (line.width > 0 && height > 0) {
            bounds.unite({topLeft.x, topLeft.y, bottomRight.x, bottomRight.y});
        }
        top -= height;
    }
    return bounds;
}

// Compares, encodes, then swaps, in that order. Encoding reads `list`, which after the swap holds
// the previous frame's commands and is only good for its storage.
bool CanvasFrames::next(engine::DrawList& list, int languageCode, TextLayouts& layouts,
                        bool everything) {
    static_assert(Redraw::kMaxRegions <= 8, "a command's regions are the bits of a byte");
    const Viewport canvas(static_cast<int>(engine::kCanvasWidth),
                          static_cast<int>(engine::kCanvasHeight));
    // Each text's bounds once a frame: the rule asks for them again for every region.
    textBoxes_.clear();
    // Both frames' texts are in the language sent last: a new language repaints everything.
    const auto textBounds = [this, &canvas, &layouts, languageCode](const engine::DrawText& text) {
        // The key is the command's address, so two commands with equal words have an entry each.
        // Addresses are reused from frame to frame, so entries left from an earlier call could
        // give the wrong box.
        for (const auto& [known, box] : textBoxes_) {
            if (known == &text) return box;
        }
        const PageTextLayout layout = layOutPageText(text, languageCode, layouts);
        textBoxes_.emplace_back(&text, pageTextBounds(text, layout, canvas));
        return textBoxes_.back().second;
    };
    // languageCode_ starts at -1, so the first call repaints everything for any real language
    // code.
    if (everything || languageCode != languageCode_) {
        redraw_.everything = true;
        redraw_.regions.clear();
    } else {
        redrawBetween(shown_, list, canvas, textBounds, redraw_);
        // Leaves `list` with the caller and shown_ as it was, so the next comparison is still with
        // the last frame made.
        if (redraw_.nothing()) return false;
    }
    touches_.assign(list.commands.size(), 0);
    // Sets bit `region` for each command that reaches that region: one touching regions 0 and 2
    // gets 1 + 4 = 5. A full repaint skips this and leaves the masks at 0.
    for (std::size_t region = 0; !redraw_.everything && region < redraw_.regions.size(); ++region) {
        commandsTouching(list, redraw_.regions[region], canvas, touching_, textBounds);
        for (const std::size_t index : touching_)
            touches_[index] |= static_cast<std::uint8_t>(1u << region);
    }
    frame_.encode(list, languageCode, layouts, redraw_, touches_);
    std::swap(shown_, list);
    languageCode_ = languageCode;
    return true;
}

void CanvasFrame::encode(const engine::DrawList& list, int languageCode, TextLayouts& layouts) {
    Redraw everything;
    everything.everything = true;
    encode(list, languageCode, layouts, everything, {});
}

void CanvasFrame::encode(const engine::DrawList& list, int languageCode, TextLayouts& layouts,
                         const Redraw& repaint, const std::vector<std::uint8_t>& touches) {
    numbers_.clear();
    texts_.clear();
    addHeader(list, languageCode, repaint);
    // Keeps the place of the command count as an index, since the vector may move its storage
    // while commands are added. The count can't be taken from the list's size because addCommand
    // leaves some out.
    const std::size_t countAt = numbers_.size();
    add(0);
    float count = 0;
    for (std::size_t i = 0; i < list.commands.size(); ++i) {
        // The shorter encode passes no masks, so a command without one gets 0.
        const std::uint8_t touching = i < touches.size() ? touches[i] : 0;
        if (addCommand(list.commands[i], touching, languageCode, layouts)) ++count;
    }
    numbers_[countAt] = count;
}

void CanvasFrame::addHeader(const engine::DrawList& list, int languageCode, const Redraw& repaint) {
    add(static_cast<float>(frame::kFormat));
    add(list.background.r);
    add(list.background.g);
    add(list.background.b);
    add(static_cast<float>(languageCode));
    // kEverything stands where the region count would be, and no rectangles follow it.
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
bool CanvasFrame::addCommand(const engine::DrawCommand& command, std::uint8_t touches,
                             int languageCode, TextLayouts& layouts) {
    const auto* image = std::get_if<engine::DrawImage>(&command);
    const auto* text = std::get_if<engine::DrawText>(&command);
    // These checks come before the first add: a command that returns false must leave no numbers
    // behind, or the reader would lose its place.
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
        addText(*text, layOutPageText(*text, languageCode, layouts));
    }
    // The two length slots don't count themselves. An image with one rounded rectangle has 6
    // numbers of its own and 11 for the part, so 19 numbers from lengthsAt on give 17.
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
            // A grid whose sides don't match its cell count is sent as 0 by 0 with no spans, and
            // its cells are not read. The cast makes the product a size_t, so it can't overflow an
            // int.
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
                // Joins neighbouring set cells into one span: a row of 0 1 1 0 1 gives start 1
                // length 2, then start 4 length 1.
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

// Writes the runs before the lines because spans name their run by its index in that list, which
// is where the colour and size are found.
void CanvasFrame::addText(const engine::DrawText& text, const PageTextLayout& layout) {
    add(text.centre.x);
    add(text.centre.y);
    add(text.size.x);
    add(text.size.y);
    add(code(alignCode(text.align)));
    add(text.bold ? 1 : 0);
    add(text.color.a);
    add(static_cast<float>(layout.runs.size()));
    for (const engine::TextRun& run : layout.runs) {
        add(run.color);
        add(run.size);
    }
    add(static_cast<float>(layout.lines->size()));
    for (const TextLine& line : *layout.lines) {
        add(line.width);
        add(lineHeight(line, layout.runs));
        add(static_cast<float>(line.spans.size()));
        for (const LineSpan& span : line.spans) {
            add(static_cast<float>(span.run));
            add(span.x);
            add(span.width);
            addString(span.text);
        }
    }
}

void CanvasFrame::addString(const std::string& text) {
    // Only the byte length goes into the numbers. The texts have no separators, so a reader finds
    // each by adding up the lengths before it, and strings must be appended in the order their
    // lengths are written.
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
