// Reading a draw list as a player sees it: which filled parts of the sprites cover a point,
// the colour painted there by the commands before a given one, and whether a later image hides
// a point (a veil over the board, a panel).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <variant>

#include "engine/render/draw_list.h"
#include "engine/ui/contrast.h"

namespace draw_probe {

using engine::Color;
using engine::DrawImage;
using engine::SpritePart;
using engine::Vec2;

inline bool insideRoundedRect(Vec2 p, const SpritePart& part, Vec2 box) {
    const Vec2 half{std::fabs(part.size.x * box.x) / 2, std::fabs(part.size.y * box.y) / 2};
    const Vec2 d{std::fabs(p.x - part.centre.x * box.x), std::fabs(p.y - part.centre.y * box.y)};
    if (d.x > half.x || d.y > half.y) return false;
    const float minSide = 2 * std::min(half.x, half.y);
    const float radius = std::min(part.cornerRadius * minSide, minSide / 2);
    const Vec2 corner{d.x - (half.x - radius), d.y - (half.y - radius)};
    const bool inCorner = corner.x > 0 && corner.y > 0;
    if (inCorner && std::hypot(corner.x, corner.y) > radius) return false;
    if (part.stroke <= 0) return true;
    const float band = part.stroke * minSide;
    return d.x > half.x - band || d.y > half.y - band;  // on the outline, not inside it
}

inline bool insideEllipse(Vec2 p, const SpritePart& part, Vec2 box) {
    const Vec2 half{std::fabs(part.size.x * box.x) / 2, std::fabs(part.size.y * box.y) / 2};
    if (half.x <= 0 || half.y <= 0) return false;
    const float dx = (p.x - part.centre.x * box.x) / half.x;
    const float dy = (p.y - part.centre.y * box.y) / half.y;
    const float r = dx * dx + dy * dy;
    if (r > 1) return false;
    if (part.stroke <= 0) return true;
    const float band = part.stroke * 2 * std::min(half.x, half.y) / std::max(half.x, half.y);
    return std::sqrt(r) > 1 - band;
}

inline bool insidePolygon(Vec2 p, const SpritePart& part, Vec2 box) {
    bool inside = false;
    const auto& pts = part.points;
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const Vec2 a{pts[i].x * box.x, pts[i].y * box.y};
        const Vec2 b{pts[j].x * box.x, pts[j].y * box.y};
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

// Whether a filled part of the sprite covers `p` (relative to the image's centre). Glyphs and
// QR cells are left out: texts are never placed on them.
inline bool covers(const SpritePart& part, Vec2 p, Vec2 box) {
    switch (part.kind) {
        case SpritePart::Kind::RoundedRect:
            return insideRoundedRect(p, part, box);
        case SpritePart::Kind::Ellipse:
            return insideEllipse(p, part, box);
        case SpritePart::Kind::Polygon:
            return part.points.size() >= 3 && insidePolygon(p, part, box);
        default:
            return false;
    }
}

inline Color tinted(Color part, Color tint) {
    return {part.r * tint.r, part.g * tint.g, part.b * tint.b, part.a * tint.a};
}

// The colour at `point` once the first `count` commands of `list` are painted.
inline Color colourBehind(const engine::DrawList& list, std::size_t count, Vec2 point) {
    Color colour = list.background;
    for (std::size_t i = 0; i < count; ++i) {
        const auto* image = std::get_if<DrawImage>(&list.commands[i]);
        if (!image) continue;
        const Vec2 p = point - image->centre;
        for (const SpritePart& part : image->sprite->parts) {
            if (covers(part, p, image->size)) {
                colour = engine::blendOver(tinted(part.color, image->tint), colour);
            }
        }
    }
    return colour;
}

// Whether an image drawn after command `index` hides `point` (a veil over the board dims the
// texts below it: they are not read then, the panel on top is).
inline bool coveredLater(const engine::DrawList& list, std::size_t index, Vec2 point) {
    for (std::size_t i = index + 1; i < list.commands.size(); ++i) {
        const auto* image = std::get_if<DrawImage>(&list.commands[i]);
        if (!image) continue;
        for (const SpritePart& part : image->sprite->parts) {
            if (part.color.a * image->tint.a >= 0.5f &&
                covers(part, point - image->centre, image->size)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace draw_probe
