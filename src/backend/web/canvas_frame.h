// One frame of the draw list as the browser's canvas side reads it: a flat array of numbers
// and one string of UTF-8 texts, handed across to JavaScript in a single call per frame.
//
// Layout of `numbers` (every value a float; the codes are frame::, below):
//   header:  frame::kFormat, background r g b, frame::Language, command count
//   image:   Command::Image, centre x y, size x y, rotation (degrees, counter-clockwise),
//            part count, then per part: Part, centre x y, size x y, corner radius, stroke,
//            colour r g b a (tint applied), and by kind:
//              Polygon: point count, x y per point (unit box)
//              Glyph:   text length, bold
//              Cells:   cells wide, cells high, span count, row start length per dark span
//   text:    Command::Text, centre x y, size x y, Align, wrap, bold, balance (wrapped lines
//            evened out), alpha, run count, then per run: text length, colour r g b a, size
// Canvas units throughout (origin at the canvas centre, y up). Texts follow one another in
// `texts` in the order their lengths (bytes) appear, so a command's numbers do not depend on
// the commands before it and an unchanged command reads the same in the next frame. Text runs
// carry their font size with the element's scale applied.
#pragma once

#include <string>
#include <vector>

#include "engine/render/draw_list.h"

namespace backend {

// ---- frame format: begin ----
// The page's script gets these names from here: the site builder (web/frame_format.mjs) copies
// this block into it, so both sides read a frame with the same codes. Every value is written
// out; a change to the layout above changes kFormat, and the page refuses a frame of another
// format with a visible error rather than drawing it wrong.
namespace frame {
inline constexpr int kFormat = 2;
enum class Command : int { Image = 1, Text = 2 };
enum class Part : int { RoundedRect = 0, Ellipse = 1, Polygon = 2, Glyph = 3, Cells = 4 };
enum class Align : int { Left = 0, Centre = 1, Right = 2 };
enum class Language : int {
    English = 0,
    SimplifiedChinese = 1,
    TraditionalChinese = 2,
    Japanese = 3
};
}  // namespace frame
// ---- frame format: end ----

class CanvasFrame {
public:
    // Replaces the frame's contents with `list`; reuses the storage.
    void encode(const engine::DrawList& list, int languageCode);

    const std::vector<float>& numbers() const { return numbers_; }
    const std::string& texts() const { return texts_; }
    // Whether both frames would draw the same picture.
    bool sameAs(const CanvasFrame& other) const {
        return numbers_ == other.numbers_ && texts_ == other.texts_;
    }

private:
    void addImage(const engine::DrawImage& image);
    void addPart(const engine::SpritePart& part, engine::Color tint);
    void addText(const engine::DrawText& text);
    void addString(const std::string& text);
    void add(float value) { numbers_.push_back(value); }
    void add(engine::Color color);

    std::vector<float> numbers_;
    std::string texts_;
};

}  // namespace backend
