#include "backend/canvas/redraw_region.h"

#include <algorithm>
#include <cmath>
#include <variant>

namespace backend {

namespace {

// Output pixels added around every image: the feathered rim, mitred polygon corners and
// rounding.
constexpr float kMarginPixels = 6.0f;
// A letter of a glyph part, as a fraction of the font's pixel size: the face's cap height is
// about 0.73 em, so a letter is at most about 1.4 cap heights wide and its line 2 cap heights
// tall; these bounds are generous on purpose.
constexpr float kGlyphHalfWidthPerLetter = 1.0f;
constexpr float kGlyphHalfHeight = 1.5f;

int letterCount(const std::string& utf8) {
    int count = 0;
    for (const char c : utf8) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    }
    return count;
}

// The part's extent in the image's unit box (x, y in [-0.5, 0.5] for the element's rectangle).
void partExtent(const engine::SpritePart& part, engine::Vec2 imageSize, float& minX, float& maxX,
                float& minY, float& maxY) {
    auto include = [&](float x, float y) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    };
    const float halfX = std::fabs(part.size.x) / 2;
    const float halfY = std::fabs(part.size.y) / 2;
    switch (part.kind) {
        case engine::SpritePart::Kind::Polygon:
            for (const engine::Vec2 point : part.points)
                include(point.x, point.y);
            return;
        case engine::SpritePart::Kind::Glyph: {
            // The letter's height is the part's height, in the image's vertical units; its width
            // follows in the horizontal units.
            const float capHeight = std::fabs(part.size.y);
            const float heightToWidth =
                imageSize.x != 0 ? std::fabs(imageSize.y / imageSize.x) : 1.0f;
            const float halfWidth = capHeight * heightToWidth * kGlyphHalfWidthPerLetter *
                                    static_cast<float>(std::max(letterCount(part.text), 1));
            const float halfHeight = capHeight * kGlyphHalfHeight;
            include(part.centre.x - halfWidth, part.centre.y - halfHeight);
            include(part.centre.x + halfWidth, part.centre.y + halfHeight);
            return;
        }
        case engine::SpritePart::Kind::RoundedRect:
        case engine::SpritePart::Kind::Ellipse:
        case engine::SpritePart::Kind::Cells:
            include(part.centre.x - halfX, part.centre.y - halfY);
            include(part.centre.x + halfX, part.centre.y + halfY);
            return;
    }
}

PixelRect wholePixels(const PixelBox& box, const Viewport& viewport) {
    const int left = std::max(0, static_cast<int>(std::floor(box.left)));
    const int top = std::max(0, static_cast<int>(std::floor(box.top)));
    const int right = std::min(viewport.outputWidth(), static_cast<int>(std::ceil(box.right)));
    const int bottom = std::min(viewport.outputHeight(), static_cast<int>(std::ceil(box.bottom)));
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
}

bool near(const PixelBox& a, const PixelBox& b) {
    const PixelBox grown{a.left - Redraw::kJoinDistance, a.top - Redraw::kJoinDistance,
                         a.right + Redraw::kJoinDistance, a.bottom + Redraw::kJoinDistance};
    return grown.intersects(b);
}

// Adds a changed box to the boxes so far, joining it with every box near it.
void addChange(std::vector<PixelBox>& boxes, PixelBox box) {
    if (box.empty()) return;
    for (std::size_t i = 0; i < boxes.size();) {
        if (near(boxes[i], box)) {
            box.unite(boxes[i]);
            boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(i));
            i = 0;  // the grown box may now reach boxes it did not reach before
        } else {
            ++i;
        }
    }
    boxes.push_back(box);
}

// Changes smaller than these cannot be seen: a quarter of an output pixel, a tenth of a
// degree, and less than one step of an 8-bit colour channel.
constexpr float kUnseenPixels = 0.25f;
constexpr float kUnseenDegrees = 0.1f;
constexpr float kUnseenChannel = 0.5f / 255.0f;

bool closeInPixels(engine::Vec2 a, engine::Vec2 b, float pixelsPerUnit) {
    return std::fabs(a.x - b.x) * pixelsPerUnit < kUnseenPixels &&
           std::fabs(a.y - b.y) * pixelsPerUnit < kUnseenPixels;
}

bool closeInColour(engine::Color a, engine::Color b) {
    return std::fabs(a.r - b.r) < kUnseenChannel && std::fabs(a.g - b.g) < kUnseenChannel &&
           std::fabs(a.b - b.b) < kUnseenChannel && std::fabs(a.a - b.a) < kUnseenChannel;
}

bool looksTheSame(const engine::DrawImage& a, const engine::DrawImage& b, float pixelsPerUnit) {
    return a.sprite == b.sprite && closeInPixels(a.centre, b.centre, pixelsPerUnit) &&
           closeInPixels(a.size, b.size, pixelsPerUnit) &&
           std::fabs(a.rotationDeg - b.rotationDeg) < kUnseenDegrees &&
           closeInColour(a.tint, b.tint);
}

bool looksTheSame(const engine::DrawText& a, const engine::DrawText& b, float pixelsPerUnit) {
    return a.text == b.text && a.align == b.align && a.wrap == b.wrap && a.bold == b.bold &&
           a.balance == b.balance && closeInPixels(a.centre, b.centre, pixelsPerUnit) &&
           closeInPixels(a.size, b.size, pixelsPerUnit) &&
           std::fabs(a.fontSize * a.scale - b.fontSize * b.scale) * pixelsPerUnit < kUnseenPixels &&
           closeInColour(a.color, b.color);
}

// A change too small to see is not drawn: the command takes back the values it has on screen,
// so that the list is the picture shown and the next frame is compared with what is there
// (a slow turn is drawn once it has turned far enough from the picture, not from the last
// frame).
void keepAsShown(const engine::DrawImage& shown, engine::DrawImage& next) {
    next.centre = shown.centre;
    next.size = shown.size;
    next.rotationDeg = shown.rotationDeg;
    next.tint = shown.tint;
}

void keepAsShown(const engine::DrawText& shown, engine::DrawText& next) {
    next.centre = shown.centre;
    next.size = shown.size;
    next.fontSize = shown.fontSize;
    next.scale = shown.scale;
    next.color = shown.color;
}

// Whether two commands are drawn by the same thing: images of one sprite, or two texts. The
// comparison pairs such commands and draws again where a pair looks different.
bool drawnBySameThing(const engine::DrawCommand& a, const engine::DrawCommand& b) {
    if (a.index() != b.index()) return false;
    const auto* image = std::get_if<engine::DrawImage>(&a);
    return !image || image->sprite == std::get<engine::DrawImage>(b).sprite;
}

// Adds where `command` paints; false when that is not known (a text without `textBounds`).
bool addPainted(const engine::DrawCommand& command, const Viewport& viewport,
                const TextBounds& textBounds, std::vector<PixelBox>& changed) {
    if (const auto* image = std::get_if<engine::DrawImage>(&command)) {
        addChange(changed, paintedBounds(*image, viewport));
        return true;
    }
    if (!textBounds) return false;
    addChange(changed, textBounds(std::get<engine::DrawText>(command)));
    return true;
}

// Adds the old and the new place of a pair drawn by the same thing, unless it looks the same
// (then `after` takes back the values on screen); false when that is not known.
bool comparePair(const engine::DrawCommand& before, engine::DrawCommand& after,
                 const Viewport& viewport, const TextBounds& textBounds,
                 std::vector<PixelBox>& changed) {
    if (const auto* oldImage = std::get_if<engine::DrawImage>(&before)) {
        auto& newImage = std::get<engine::DrawImage>(after);
        if (looksTheSame(*oldImage, newImage, viewport.scale())) {
            keepAsShown(*oldImage, newImage);
            return true;
        }
        PixelBox box = paintedBounds(*oldImage, viewport);
        box.unite(paintedBounds(newImage, viewport));
        addChange(changed, box);
        return true;
    }
    const auto& oldText = std::get<engine::DrawText>(before);
    auto& newText = std::get<engine::DrawText>(after);
    if (looksTheSame(oldText, newText, viewport.scale())) {
        keepAsShown(oldText, newText);
        return true;
    }
    if (!textBounds) return false;
    PixelBox box = textBounds(oldText);
    box.unite(textBounds(newText));
    addChange(changed, box);
    return true;
}

constexpr std::size_t kNotAhead = 0;

// How many commands of `list` from `from` on come before one drawn by the same thing as
// `wanted`, looking at most `within` ahead; kNotAhead when none is.
std::size_t stepsAhead(const std::vector<engine::DrawCommand>& list, std::size_t from,
                       std::size_t within, const engine::DrawCommand& wanted) {
    for (std::size_t steps = 1; steps <= within; ++steps) {
        if (drawnBySameThing(list[from + steps], wanted)) return steps;
    }
    return kNotAhead;
}

// Walks both lists in order, pairing commands drawn by the same thing; where the lists differ
// in length the extra commands (a flying letter that came or went) are looked for ahead, and
// a command with no partner counts where it paints. Any pairing in order is right: a pixel
// outside every changed box is covered by the same commands, looking the same, in the same
// order, before and after. False when some change's extent is not known.
bool findChanges(const engine::DrawList& before, engine::DrawList& after, const Viewport& viewport,
                 const TextBounds& textBounds, std::vector<PixelBox>& changed) {
    const std::vector<engine::DrawCommand>& old = before.commands;
    std::vector<engine::DrawCommand>& next = after.commands;
    std::size_t i = 0, j = 0;
    auto unpaired = [&](const engine::DrawCommand& command) {
        return addPainted(command, viewport, textBounds, changed);
    };
    while (i < old.size() && j < next.size()) {
        if (drawnBySameThing(old[i], next[j])) {
            if (!comparePair(old[i], next[j], viewport, textBounds, changed)) return false;
            ++i, ++j;
            continue;
        }
        const std::size_t oldLeft = old.size() - i, nextLeft = next.size() - j;
        if (const std::size_t added =
                nextLeft > oldLeft ? stepsAhead(next, j, nextLeft - oldLeft, old[i]) : kNotAhead) {
            for (const std::size_t end = j + added; j < end; ++j)
                if (!unpaired(next[j])) return false;
            continue;
        }
        if (const std::size_t removed =
                oldLeft > nextLeft ? stepsAhead(old, i, oldLeft - nextLeft, next[j]) : kNotAhead) {
            for (const std::size_t end = i + removed; i < end; ++i)
                if (!unpaired(old[i])) return false;
            continue;
        }
        if (!unpaired(old[i++]) || !unpaired(next[j++]))
            return false;  // one put in the other's place
    }
    for (; i < old.size(); ++i)
        if (!unpaired(old[i])) return false;
    for (; j < next.size(); ++j)
        if (!unpaired(next[j])) return false;
    return true;
}

}  // namespace

PixelBox pixelBox(const PixelRect& rect) {
    return {static_cast<float>(rect.x), static_cast<float>(rect.y),
            static_cast<float>(rect.x + rect.w), static_cast<float>(rect.y + rect.h)};
}

void PixelBox::unite(const PixelBox& other) {
    if (other.empty()) return;
    if (empty()) {
        *this = other;
        return;
    }
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
}

bool PixelBox::intersects(const PixelBox& other) const {
    return !empty() && !other.empty() && left < other.right && other.left < right &&
           top < other.bottom && other.top < bottom;
}

PixelBox paintedBounds(const engine::DrawImage& image, const Viewport& viewport) {
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool any = false;
    if (image.sprite) {
        minX = minY = 1e30f;
        maxX = maxY = -1e30f;
        for (const engine::SpritePart& part : image.sprite->parts) {
            partExtent(part, image.size, minX, maxX, minY, maxY);
            any = true;
        }
    }
    if (!any || minX > maxX) return {};
    // The unit box's corners in output pixels: scaled to the image, turned about its centre.
    const float scale = viewport.scale();
    const engine::Vec2 centre = viewport.toPixel(image.centre);
    const float radians = image.rotationDeg * 3.14159265f / 180.0f;
    const float cosine = std::cos(radians), sine = std::sin(radians);
    PixelBox box{1e30f, 1e30f, -1e30f, -1e30f};
    for (const float ux : {minX, maxX}) {
        for (const float uy : {minY, maxY}) {
            const float x = ux * image.size.x * scale;
            const float y = uy * image.size.y * scale;
            // Counter-clockwise on the canvas (y up) is clockwise on the pixels (y down).
            const float px = centre.x + x * cosine - y * sine;
            const float py = centre.y - (x * sine + y * cosine);
            box.left = std::min(box.left, px);
            box.right = std::max(box.right, px);
            box.top = std::min(box.top, py);
            box.bottom = std::max(box.bottom, py);
        }
    }
    if (!std::isfinite(box.left + box.right + box.top + box.bottom)) {
        return pixelBox({0, 0, viewport.outputWidth(), viewport.outputHeight()});
    }
    box.left -= kMarginPixels;
    box.top -= kMarginPixels;
    box.right += kMarginPixels;
    box.bottom += kMarginPixels;
    return box;
}

void redrawBetween(const engine::DrawList& before, engine::DrawList& after,
                   const Viewport& viewport, const TextBounds& textBounds, Redraw& out) {
    out.regions.clear();
    out.boxes.clear();
    out.everything = true;
    if (!(before.background == after.background)) return;
    std::vector<PixelBox>& changed = out.boxes;
    if (!findChanges(before, after, viewport, textBounds, changed)) return;
    out.everything = false;
    if (changed.size() > Redraw::kMaxRegions) {
        PixelBox all;
        for (const PixelBox& box : changed)
            all.unite(box);
        changed.assign(1, all);
    }
    for (const PixelBox& box : changed) {
        const PixelRect rect = wholePixels(box, viewport);
        if (rect.w > 0 && rect.h > 0) out.regions.push_back(rect);
    }
}

Redraw redrawBetween(const engine::DrawList& before, engine::DrawList after,
                     const Viewport& viewport, const TextBounds& textBounds) {
    Redraw redraw;
    redrawBetween(before, after, viewport, textBounds, redraw);
    return redraw;
}

void commandsTouching(const engine::DrawList& list, const PixelRect& region,
                      const Viewport& viewport, std::vector<std::size_t>& out,
                      const TextBounds& textBounds) {
    out.clear();
    const PixelBox area = pixelBox(region);
    for (std::size_t i = 0; i < list.commands.size(); ++i) {
        const engine::DrawCommand& command = list.commands[i];
        if (const auto* image = std::get_if<engine::DrawImage>(&command)) {
            if (!paintedBounds(*image, viewport).intersects(area)) continue;
        } else if (const auto* text = std::get_if<engine::DrawText>(&command); text && textBounds) {
            if (!textBounds(*text).intersects(area)) continue;
        }
        out.push_back(i);
    }
}

void commandsTouching(const engine::DrawList& list, const PixelRect& region,
                      const Viewport& viewport, engine::DrawList& out,
                      const TextBounds& textBounds) {
    std::vector<std::size_t> touching;
    commandsTouching(list, region, viewport, touching, textBounds);
    out.background = list.background;
    out.commands.clear();
    for (const std::size_t index : touching)
        out.commands.push_back(list.commands[index]);
}

}  // namespace backend
