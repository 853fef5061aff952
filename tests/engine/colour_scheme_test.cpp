// A colour scheme over a scene's built colours: the draw list shows its background, swaps the
// colours of sprite parts and texts it names (keeping their alpha) and leaves the rest alone.
#include "engine/render/colour_scheme.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/scene.h"
#include "engine/render/draw_builder.h"
#include "engine/store/settings_store.h"
#include "engine/ui/graphics.h"
#include "support/bare_scene.h"

namespace {

using engine::Color;
using engine::ColourScheme;

// The light face is swapped in shapes only and the ink in texts only. The accent is in neither
// list and must pass through unchanged.
const Color kLightFace = Color::hex(0xF0E0D0);
const Color kDarkFace = Color::hex(0x302820);
const Color kInk = Color::hex(0x202020);
const Color kLightInk = Color::hex(0xE0E0E0);
const Color kAccent = Color::hex(0x00A070);

// Shapes and texts have separate swap lists, so one built colour can be replaced in one role and
// kept in the other.
std::shared_ptr<const ColourScheme> scheme() {
    return std::make_shared<ColourScheme>(Color::hex(0x101010),
                                          std::vector<ColourScheme::Swap>{{kLightFace, kDarkFace}},
                                          std::vector<ColourScheme::Swap>{{kInk, kLightInk}});
}

// Makes one part per colour in the given order, so parts[i] carries colours[i].
engine::SpritePtr spriteOf(std::vector<Color> colours) {
    auto sprite = std::make_shared<engine::Sprite>();
    for (Color colour : colours) {
        engine::SpritePart part;
        part.color = colour;
        sprite->parts.push_back(part);
    }
    return sprite;
}

TEST(ColourScheme, SwapsTheColoursItNamesAndKeepsTheirAlpha) {
    const auto dark = scheme();
    struct Case {
        Color built;
        Color shape;
        Color text;
    };
    // The same red, green and blue as the named colour but with alpha 0.25. It must still be
    // recognised, and the dark colour must come out with 0.25 and not with its own alpha.
    Color fadedFace = kLightFace;
    fadedFace.a = 0.25f;
    Color fadedDark = kDarkFace;
    fadedDark.a = 0.25f;
    // Each colour is asked for as a shape and as a text, so a swap that leaks into the other list
    // is caught.
    for (const Case& c :
         {Case{kLightFace, kDarkFace, kLightFace}, Case{fadedFace, fadedDark, fadedFace},
          Case{kInk, kInk, kLightInk}, Case{kAccent, kAccent, kAccent}}) {
        EXPECT_EQ(dark->shapeColour(c.built), c.shape);
        EXPECT_EQ(dark->textColour(c.built), c.text);
    }
}

TEST(ColourScheme, ASpriteIsRecolouredOnceAndOneWithNothingToSwapIsItself) {
    const auto dark = scheme();
    const engine::SpritePtr face = spriteOf({kAccent, kLightFace});
    const engine::SpritePtr& recoloured = dark->sprite(face);
    // Sprite pointers compare by address: a sprite with something to swap must give a different
    // object, while the unchanged accent part is carried over at its place.
    ASSERT_NE(recoloured, face);
    EXPECT_EQ(recoloured->parts[0].color, kAccent);
    EXPECT_EQ(recoloured->parts[1].color, kDarkFace);
    EXPECT_EQ(face->parts[1].color, kLightFace) << "the built sprite is not changed";
    EXPECT_EQ(dark->sprite(face), recoloured) << "the same copy every frame";

    const engine::SpritePtr plain = spriteOf({kAccent});
    // With nothing to swap, no copy is made and the caller gets back the very sprite it passed in.
    EXPECT_EQ(dark->sprite(plain), plain);
}

TEST(ColourScheme, ASpriteAtTheAddressOfOneThatIsGoneIsRecolouredAfresh) {
    const auto dark = scheme();
    auto first = std::make_shared<engine::Sprite>();
    first->parts.resize(1);
    first->parts[0].color = kLightFace;
    engine::SpritePtr held = first;
    EXPECT_EQ(dark->sprite(held)->parts[0].color, kDarkFace);
    // Both handles have to go; either one alone would keep the sprite alive and its address in
    // use.
    held.reset();
    first.reset();
    // A new sprite may take the old one's place in memory; it must not get the old copy.
    auto second = std::make_shared<engine::Sprite>();
    second->parts.resize(1);
    second->parts[0].color = kAccent;
    const engine::SpritePtr again = second;
    // The accent is not swapped, so the sprite itself must come back; a copy remembered for the
    // old address would be dark. Reuse of the address is up to the allocator, and the expectation
    // holds either way.
    EXPECT_EQ(dark->sprite(again), again);
}

TEST(ColourScheme, TheDrawListShowsTheSchemeAndWithoutOneTheBuiltColours) {
    engine::Log log;
    auto store = engine::SettingsStore::inMemory();
    engine::DesktopDevice device{support::virtualClock()};
    support::SilentAudio audio;
    // Declared last and so destroyed first, while the log, store, device and audio it was given
    // still exist.
    engine::Scene scene{engine::SceneServices{log, *store, device, audio, 1}};
    engine::Element& card = scene.createElement("Card");
    card.size = {100, 100};
    // The image comes before the text in the draw list, which the indices 0 and 1 below rely on.
    card.addComponent<engine::Image>().sprite = spriteOf({kLightFace});
    auto& label = card.addComponent<engine::Text>();
    label.setText("Hello");
    label.setColor(kInk);

    engine::DrawList list;
    engine::buildDrawList(scene, list);
    const Color builtBackground = list.background;
    ASSERT_EQ(list.commands.size(), 2u);
    EXPECT_EQ(std::get<engine::DrawImage>(list.commands[0]).sprite->parts[0].color, kLightFace);

    // The scheme takes effect when the list is built, so the card and the label keep their own
    // colours.
    scene.setColourScheme(scheme());
    engine::buildDrawList(scene, list);
    EXPECT_EQ(list.background, Color::hex(0x101010));
    EXPECT_EQ(std::get<engine::DrawImage>(list.commands[0]).sprite->parts[0].color, kDarkFace);
    EXPECT_EQ(std::get<engine::DrawText>(list.commands[1]).color, kLightInk);

    // Without a scheme the next build shows the built colours again, which proves that the earlier
    // builds did not overwrite them.
    scene.setColourScheme(nullptr);
    engine::buildDrawList(scene, list);
    EXPECT_EQ(list.background, builtBackground);
    EXPECT_EQ(std::get<engine::DrawText>(list.commands[1]).color, kInk);
}

}  // namespace
