// One frame of the draw list as the browser's canvas side reads it: a flat array of numbers
// and one string of UTF-8 texts, handed across to JavaScript in a single call per frame.
//
// Layout of `numbers` (every value a float):
//   header:  kFormat, background r g b, language code (0 English, 1 Simplified Chinese,
//            2 Traditional Chinese, 3 Japanese), command count
//   image:   kImage, centre x y, size x y, rotation (degrees, counter-clockwise), part count,
//            then per part: kind, centre x y, size x y, corner radius, stroke,
//            colour r g b a (tint applied), and by kind:
//              Polygon: point count, x y per point (unit box)
//              Glyph:   text length, bold
//              Cells:   cells wide, cells high, span count, row start length per dark span
//   text:    kText, centre x y, size x y, align (0 left, 1 centre, 2 right), bold, alpha,
//            run count, then per run: colour r g b a, size; line count, then per line: width,
//            height, span count, then per span: run, x (from the line's left edge), width,
//            text length
// Canvas units throughout (origin at the canvas centre, y up). Texts follow one another in
// `texts` in the order their lengths (bytes) appear, so a command's numbers do not depend on
// the commands before it and an unchanged command reads the same in the next frame. Text runs
// carry their font size with the element's scale applied; their lines are broken here (the
// line breaker, measured in the page's fonts), top to bottom, and the page only places them.
#pragma once

#include <string>
#include <vector>

#include "backend/web/page_text.h"
#include "engine/render/draw_list.h"

namespace backend {

class CanvasFrame {
public:
    static constexpr float kFormat = 1;
    static constexpr float kImage = 1;
    static constexpr float kText = 2;

    // Replaces the frame's contents with `list`; reuses the storage. Texts are laid out in the
    // page's fonts of the language.
    void encode(const engine::DrawList& list, int languageCode, TextLayouts& layouts);

    const std::vector<float>& numbers() const { return numbers_; }
    const std::string& texts() const { return texts_; }
    // Whether both frames would draw the same picture.
    bool sameAs(const CanvasFrame& other) const {
        return numbers_ == other.numbers_ && texts_ == other.texts_;
    }

private:
    void addImage(const engine::DrawImage& image);
    void addPart(const engine::SpritePart& part, engine::Color tint);
    void addText(const engine::DrawText& text, const PageFont& font, TextLayouts& layouts);
    void addString(const std::string& text);
    void add(float value) { numbers_.push_back(value); }
    void add(engine::Color color);

    std::vector<float> numbers_;
    std::string texts_;
};

}  // namespace backend
