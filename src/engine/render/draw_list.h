// What one frame shows, as a flat list of commands in canvas units.
// The canvas is 1080 x 1920 units, origin at its centre, y pointing up.
// The engine builds the list from the scene tree; backends turn it into pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/math.h"

namespace engine {

inline constexpr float kCanvasWidth = 1080.0f;
inline constexpr float kCanvasHeight = 1920.0f;

// One drawing primitive of a sprite. Geometry is in the sprite's unit box: the element's
// rectangle maps to x, y in [-0.5, 0.5] (y up), so a sprite scales with its element.
struct SpritePart {
    enum class Kind {
        RoundedRect,  // centre, size, cornerRadius (fraction of the smaller side), stroke
        Ellipse,      // centre, size, stroke
        Polygon,      // points (convex or simple), filled
        Glyph,        // text (UTF-8, no mark-up) centred at `centre`, glyph height `size.y`
        Cells,        // a width x height grid of on/off cells filling centre/size (QR codes)
    };
    Kind kind = Kind::RoundedRect;
    Vec2 centre{0, 0};
    Vec2 size{1, 1};
    float cornerRadius = 0;  // RoundedRect: radius as a fraction of min(size.x, size.y)
    float stroke = 0;        // 0: filled; otherwise outline width as a fraction of min side
    Color color{};
    std::vector<Vec2> points;  // Polygon
    std::string text;          // Glyph
    bool bold = true;          // Glyph
    int cellsWide = 0;         // Cells
    int cellsHigh = 0;
    std::vector<std::uint8_t> cells;  // Cells: row-major, top row first, 1 = dark
};

// A picture drawn by the program: a named list of parts, painted in order.
struct Sprite {
    std::string name;
    std::vector<SpritePart> parts;
};
using SpritePtr = std::shared_ptr<const Sprite>;

enum class TextAlign { Left, Center, Right };

struct DrawImage {
    SpritePtr sprite;       // never null in a list
    Vec2 centre;            // canvas units
    Vec2 size;              // canvas units, after scale
    float rotationDeg = 0;  // counter-clockwise
    Color tint{};           // multiplies every part's colour; alpha includes canvas groups
};

struct DrawText {
    std::string text;  // may hold <color=#RRGGBBAA> and <size=N> mark-up
    Vec2 centre;
    Vec2 size;            // the text's box; lines wrap at size.x when wrap is set
    float fontSize = 40;  // canvas units (line height is about 1.25 x this)
    float scale = 1;      // element scale, applied to font sizes
    Color color{};        // default colour; alpha includes canvas groups
    TextAlign align = TextAlign::Center;
    bool wrap = true;
    bool bold = false;
    bool balance = false;  // wrapped lines evened out (see engine::Text::balance)
};

using DrawCommand = std::variant<DrawImage, DrawText>;

struct DrawList {
    // The canvas colour the scene is built in (a colour scheme may show another).
    static constexpr Color kBuiltBackground = Color::hex(0xFAF3E8);
    Color background = kBuiltBackground;
    std::vector<DrawCommand> commands;
};

}  // namespace engine
