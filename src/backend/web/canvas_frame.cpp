#include "backend/web/canvas_frame.h"

#include <cmath>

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

}  // namespace

void CanvasFrame::encode(const engine::DrawList& list, int languageCode) {
    numbers_.clear();
    texts_.clear();
    add(static_cast<float>(frame::kFormat));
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
            addText(text);
        }
        ++count;
    }
    numbers_[countAt] = count;
}

void CanvasFrame::addImage(const engine::DrawImage& image) {
    add(code(frame::Command::Image));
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
    add(code(frame::Command::Text));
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
