// Checks of a screen as a small phone shows it: the canvas is 1080 units across a phone about
// 360 CSS pixels wide, so 3 units make a CSS pixel. Every shown text is at least 36 units (12 px)
// in every run of its mark-up, and no two shown texts overlap once laid out with the game's own
// fonts; every element that takes taps now has a hit area of at least 144 x 144 units (48 px),
// and no two of them overlap.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/platform/language.h"
#include "engine/render/draw_list.h"

namespace app {
class GameSession;
}
namespace engine {
class Scene;
}

namespace layout_test {

inline constexpr float kMinTextUnits = 36;
inline constexpr float kMinTargetUnits = 144;

// A box in canvas units (origin at the centre, y up).
struct Box {
    engine::Vec2 centre;
    engine::Vec2 size;
    bool overlaps(const Box& other) const;
};

// The box the lines of `text` take when laid out as the renderer lays them out, each line as
// tall as its line spacing: two texts whose boxes stay apart keep at least that half-leading
// between their glyphs.
Box textBox(const engine::DrawText& text, engine::Language language);

// Every text of `list` at least kMinTextUnits, and every letter a sprite draws as large as such a
// text; every text's lines as wide as its box at most; no two texts overlap (texts hidden below a
// panel drawn later, and texts still fading in, are not read and not compared).
void expectLegibleTexts(const engine::DrawList& list, engine::Language language,
                        const std::string& where);
// Every element of `scene` that takes taps now (tapping it reaches it) is at least
// kMinTargetUnits square, and no two of them overlap; a veil over the whole canvas, which takes
// the taps that miss a panel, is not counted.
void expectThumbTargets(engine::Scene& scene, const std::string& where);
// Both, on the session's scene as it is drawn now.
void expectLegibleScreen(app::GameSession& session, const std::string& where);

}  // namespace layout_test
