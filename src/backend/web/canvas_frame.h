// One frame of the draw list as the browser's canvas side reads it: a flat array of numbers
// and one string of UTF-8 texts, handed across to JavaScript in a single call per frame, with
// what to repaint since the frame before as the window's rule decides it (redraw_region.h).
//
// Layout of `numbers` (every value a float; the codes are frame::, below):
//   header:  frame::kFormat, background r g b, frame::Language, region count (kEverything:
//            repaint the whole canvas), x y width height per region (whole canvas units from
//            the canvas's top-left corner, y down), command count
//   command: Command, the regions it can paint (bit i for region i; the page paints only
//            those commands in a region), count of the numbers that follow in the command,
//            count of its text bytes, then by Command:
//   image:   centre x y, size x y, rotation (degrees, counter-clockwise),
//            part count, then per part: Part, centre x y, size x y, corner radius, stroke,
//            colour r g b a (tint applied), and by kind:
//              Polygon: point count, x y per point (unit box)
//              Glyph:   text length, bold
//              Cells:   cells wide, cells high, span count, row start length per dark span
//   text:    centre x y, size x y, Align, bold, alpha, run count, then per run: colour r g b a,
//            size; line count, then per line: width, height, span count, then per span: run,
//            x (from the line's left edge), width, text length
// Canvas units (origin at the canvas centre, y up) apart from the regions. Texts follow one
// another in `texts` in the order their lengths (bytes) appear. Text runs carry their font size
// with the element's scale applied; their lines are broken here (the line breaker, measured in
// the page's fonts), top to bottom, each line placed by Align in the text's box and the block
// centred on the text's centre: the page only places them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "backend/canvas/redraw_region.h"
#include "backend/web/page_text.h"
#include "engine/render/draw_list.h"

namespace backend {

// ---- frame format: begin ----
// The page's script gets these names from here: the site builder (web/frame_format.mjs) copies
// this block into it, so both sides read a frame with the same codes. Every value is written
// out; a change to the layout above changes kFormat, and the page refuses a frame of another
// format with a visible error rather than drawing it wrong.
namespace frame {
inline constexpr int kFormat = 4;
inline constexpr int kEverything = -1;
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

// A text command's runs (the element's scale applied to their sizes; the text's alpha left to
// the command) and its lines in the page's fonts of the language.
struct PageTextLayout {
    std::vector<engine::TextRun> runs;
    const std::vector<TextLine>* lines = nullptr;  // owned by the TextLayouts, until its next use
};
PageTextLayout layOutPageText(const engine::DrawText& text, int languageCode, TextLayouts& layouts);

class CanvasFrame {
public:
    // Replaces the frame's contents with `list` and what to repaint: everything, or
    // `repaint`'s regions, with `touches[i]` the regions (bit per region) command i can paint;
    // reuses the storage. Texts are laid out in the page's fonts of the language.
    void encode(const engine::DrawList& list, int languageCode, TextLayouts& layouts,
                const Redraw& repaint, const std::vector<std::uint8_t>& touches);
    // The whole of `list`.
    void encode(const engine::DrawList& list, int languageCode, TextLayouts& layouts);

    const std::vector<float>& numbers() const { return numbers_; }
    const std::string& texts() const { return texts_; }
    // Whether both frames would draw the same picture with the same repaint.
    bool sameAs(const CanvasFrame& other) const {
        return numbers_ == other.numbers_ && texts_ == other.texts_;
    }

private:
    void addHeader(const engine::DrawList& list, int languageCode, const Redraw& repaint);
    bool addCommand(const engine::DrawCommand& command, std::uint8_t touches, int languageCode,
                    TextLayouts& layouts);
    void addImage(const engine::DrawImage& image);
    void addPart(const engine::SpritePart& part, engine::Color tint);
    void addText(const engine::DrawText& text, const PageTextLayout& layout);
    void addString(const std::string& text);
    void add(float value) { numbers_.push_back(value); }
    void add(engine::Color color);

    std::vector<float> numbers_;
    std::string texts_;
};

// The canvas pixels a text command paints on the page: each laid-out line's box where the page
// places it (its width, its height at the page's line spacing) and a margin of half its size
// for ink past the box (accents, overhanging letters, smoothing).
PixelBox pageTextBounds(const engine::DrawText& text, const PageTextLayout& layout,
                        const Viewport& canvas);

// The frames sent to the page one after another: each says what to repaint since the frame
// before, by the rule the window uses (redraw_region.h), in canvas units.
class CanvasFrames {
public:
    // The frame that shows `list`, which is taken (its storage comes back for the next
    // frame). False when nothing visible changed since the last frame made: no frame to send.
    // `everything` repaints the whole canvas (the page's canvas was cleared). Texts are laid
    // out with `layouts`, which must measure in the page's fonts.
    bool next(engine::DrawList& list, int languageCode, TextLayouts& layouts, bool everything);
    // The last frame made.
    const CanvasFrame& frame() const { return frame_; }

private:
    engine::DrawList shown_;
    int languageCode_ = -1;
    Redraw redraw_;
    std::vector<std::pair<const engine::DrawText*, PixelBox>> textBoxes_;
    std::vector<std::size_t> touching_;
    std::vector<std::uint8_t> touches_;
    CanvasFrame frame_;
};

}  // namespace backend
