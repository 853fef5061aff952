#include "backend/web/canvas_frame.h"

#include <cmath>

#include "backend/text/line_breaker.h"
#include "engine/ui/markup.h"

namespace backend {

namespace {

engine::Color times(engine::Color a, engine::Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

float alignCode(engine::TextAlign align) {
    switch (align) {
        case engine::TextAlign::Left:
            return 0;
        case engine::TextAlign::Right:
            return 2;
        case engine::TextAlign::Center:
            break;
    }
    return 1;
}

bool isFinite(engine::Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

void CanvasFrame::encode(const engine::DrawList& list, int languageCode, TextLayouts& layouts) {
    numbers_.clear();
    texts_.clear();
    add(kFormat);
    add(list.background.r);
    add(list.background.g);
    add(list.background.b);
    add(static_cast<float>(languageCode));
    const std::size_t countAt = numbers_.size();
    add(0);
    float count = 0;
    for (const engine::DrawCommand& command : list.commands) {
        if (const auto* image = std::get_if<engine::DrawImage>(&command)) {
            if (!image->sprite || image->tint.a <= 0 || !isFinite(image->centre) ||
                !isFinite(image->size) || !std::isfinite(image->rotationDeg)) {
                continue;
            }
            addImage(*image);
        } else {
            const auto& text = std::get<engine::DrawText>(command);
            if (text.color.a <= 0 || text.text.empty() || !isFinite(text.centre) ||
                !isFinite(text.size)) {
                continue;
            }
            addText(text, PageFont{languageCode, text.bold, 0}, layouts);
        }
        ++count;
    }
    numbers_[countAt] = count;
}

void CanvasFrame::addImage(const engine::DrawImage& image) {
    add(kImage);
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
    add(static_cast<float>(part.kind));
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

void CanvasFrame::addText(const engine::DrawText& text, const PageFont& font,
                          TextLayouts& layouts) {
    add(kText);
    add(text.centre.x);
    add(text.centre.y);
    add(text.size.x);
    add(text.size.y);
    add(alignCode(text.align));
    add(text.bold ? 1 : 0);
    add(text.color.a);
    // Runs keep their own alpha; the text's alpha (and its canvas groups') applies on top.
    engine::Color ink = text.color;
    ink.a = 1;
    std::vector<engine::TextRun> runs = engine::parseMarkup(text.text, ink, text.fontSize);
    add(static_cast<float>(runs.size()));
    for (engine::TextRun& run : runs) {
        run.size *= std::abs(text.scale);
        add(run.color);
        add(run.size);
    }
    const float wrapWidth = text.wrap ? std::abs(text.size.x) : 0;
    const std::vector<TextLine>& lines = layouts.lines(runs, font, wrapWidth, text.balance);
    add(static_cast<float>(lines.size()));
    for (const TextLine& line : lines) {
        add(line.width);
        add(kLineSpacing * runs[line.tallestRun].size);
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
