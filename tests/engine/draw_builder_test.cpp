// Building the draw list: tree order, hidden subtrees, canvas-group alpha, world transforms.
#include "engine/render/draw_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "engine/scene_harness.h"
#include "engine/ui/graphics.h"

namespace {

using testing_support::SceneHarness;

class DrawBuilderTest : public ::testing::Test {
protected:
    SceneHarness harness_;
    engine::Scene& scene_ = harness_.scene;

    // An element with an image whose sprite is named after the element.
    engine::Image& image(const std::string& name, engine::Element* parent = nullptr) {
        engine::Element& element = scene_.createElement(name, parent);
        auto& img = element.addComponent<engine::Image>();
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->name = name;
        img.sprite = sprite;
        return img;
    }
    engine::DrawList build() {
        engine::DrawList list;
        engine::buildDrawList(scene_, list);
        return list;
    }
    // "sprite name" for images, "text: content" for texts, in list order.
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const auto& command : build().commands) {
            if (const auto* img = std::get_if<engine::DrawImage>(&command)) {
                out.push_back(img->sprite->name);
            } else {
                out.push_back("text: " + std::get<engine::DrawText>(command).text);
            }
        }
        return out;
    }
};

using Names = std::vector<std::string>;

TEST_F(DrawBuilderTest, OrderIsTreeOrderOwnGraphicsBeforeChildren) {
    engine::Image& a = image("A");
    image("A1", &a.element());
    image("A2", &a.element());
    a.element().addComponent<engine::Text>().setText("label of A");
    image("B");
    EXPECT_EQ(names(), (Names{"A", "text: label of A", "A1", "A2", "B"}));

    // A parent change puts the element last among its new siblings.
    scene_.find("A/A1")->setParent(nullptr);
    EXPECT_EQ(names(), (Names{"A", "text: label of A", "A2", "B", "A1"}));
}

TEST_F(DrawBuilderTest, HiddenSubtreesAndDisabledOrEmptyGraphicsAreSkipped) {
    engine::Image& shown = image("Shown");
    engine::Image& hidden = image("Hidden");
    image("UnderHidden", &hidden.element());
    hidden.element().setActive(false);
    engine::Image& disabled = image("Disabled");
    disabled.setEnabled(false);
    image("UnderDisabledImage", &disabled.element());
    engine::Image& noSprite = image("NoSprite");
    noSprite.sprite.reset();
    shown.element().addComponent<engine::Text>();  // empty text
    EXPECT_EQ(names(), (Names{"Shown", "UnderDisabledImage"}));

    hidden.element().setActive(true);
    EXPECT_EQ(names(), (Names{"Shown", "Hidden", "UnderHidden", "UnderDisabledImage"}));
}

TEST_F(DrawBuilderTest, CanvasGroupAlphaMultipliesDownTheTree) {
    engine::Element& outer = scene_.createElement("Outer");
    auto& outerGroup = outer.addComponent<engine::CanvasGroup>();
    outerGroup.alpha = 0.5f;
    engine::Image& inner = image("Inner", &outer);
    auto& innerGroup = inner.element().addComponent<engine::CanvasGroup>();
    innerGroup.alpha = 0.5f;
    inner.setColor({1, 1, 1, 0.8f});
    image("Leaf", &inner.element());
    engine::Image& side = image("Side");
    side.setColor({0.2f, 0.4f, 0.6f, 1});

    auto alphas = [&] {
        std::vector<float> out;
        for (const auto& command : build().commands) {
            out.push_back(std::get<engine::DrawImage>(command).tint.a);
        }
        return out;
    };
    EXPECT_EQ(alphas(), (std::vector<float>{0.2f, 0.25f, 1}));
    EXPECT_EQ(std::get<engine::DrawImage>(build().commands[2]).tint,
              (engine::Color{0.2f, 0.4f, 0.6f, 1}));

    innerGroup.setEnabled(false);  // a disabled group changes nothing
    EXPECT_EQ(alphas(), (std::vector<float>{0.4f, 0.5f, 1}));
    outerGroup.alpha = 0;  // fully transparent: the subtree is not drawn at all
    EXPECT_EQ(alphas(), (std::vector<float>{1}));
}

// The game passes 255 for red, green and blue: the channels saturate, so the image is drawn
// untinted and only its alpha counts.
TEST_F(DrawBuilderTest, ColourChannelsSaturateBeforeTheyTint) {
    engine::Image& preview = image("Preview");
    preview.setColor({255, 255, 255, 0.2f});
    engine::Image& odd = image("Odd");
    odd.setColor({2, 0.5f, -1, 3});
    engine::Text& label = odd.element().addComponent<engine::Text>();
    label.setText("x");
    label.setColor({255, 0, 255, 1});
    const engine::DrawList list = build();
    ASSERT_EQ(list.commands.size(), 3u);
    EXPECT_EQ(std::get<engine::DrawImage>(list.commands[0]).tint, (engine::Color{1, 1, 1, 0.2f}));
    EXPECT_EQ(std::get<engine::DrawImage>(list.commands[1]).tint, (engine::Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(std::get<engine::DrawText>(list.commands[2]).color, (engine::Color{1, 0, 1, 1}));
}

TEST_F(DrawBuilderTest, CommandsCarryWorldPositionSizeAndRotation) {
    engine::Element& parent = scene_.createElement("Parent");
    parent.localPosition = {100, 200, 0};
    parent.localScale = {2, 2, 1};
    parent.localEulerAngles = {0, 0, 30};
    engine::Image& child = image("Child", &parent);
    child.element().localPosition = {10, -10, 0};
    child.element().size = {50, 20};
    child.element().localEulerAngles = {0, 0, 15};
    auto& text = child.element().addComponent<engine::Text>();
    text.setText("<size=60>9</size>");
    text.fontSize = 40;

    const engine::DrawList list = build();
    ASSERT_EQ(list.commands.size(), 2u);
    const auto& drawn = std::get<engine::DrawImage>(list.commands[0]);
    EXPECT_EQ(drawn.centre, (engine::Vec2{120, 180}));
    EXPECT_EQ(drawn.size, (engine::Vec2{100, 40}));
    EXPECT_FLOAT_EQ(drawn.rotationDeg, 45);
    const auto& label = std::get<engine::DrawText>(list.commands[1]);
    EXPECT_EQ(label.text, "<size=60>9</size>");
    EXPECT_EQ(label.centre, (engine::Vec2{120, 180}));
    EXPECT_FLOAT_EQ(label.scale, 2);
    EXPECT_FLOAT_EQ(label.fontSize, 40);
}

TEST_F(DrawBuilderTest, ARiderIsDrawnRightAfterItsHostAndNotAtItsOwnPlace) {
    engine::Image& host = image("Host");
    image("UnderHost", &host.element());
    image("Later");
    engine::Image& rider = image("Rider");
    host.element().addComponent<engine::CanvasGroup>().alpha = 0.5f;
    scene_.setDrawnAfter(rider.element(), &host.element());
    EXPECT_EQ(names(), (Names{"Host", "UnderHost", "Rider", "Later"}));
    const auto list = build();
    EXPECT_FLOAT_EQ(std::get<engine::DrawImage>(list.commands[2]).tint.a, 0.5f)
        << "it fades with its host";

    // A hidden host hides its rider; a destroyed one takes it along.
    host.element().setActive(false);
    EXPECT_EQ(names(), (Names{"Later"}));
    host.element().setActive(true);
    scene_.destroy(host.element());
    scene_.tick(0.01f);
    EXPECT_EQ(names(), (Names{"Later"}));

    // Without a host it is drawn at its own place again.
    scene_.setDrawnAfter(rider.element(), nullptr);
    EXPECT_EQ(names(), (Names{"Later", "Rider"}));
}

// The list's storage is reused frame after frame.
TEST_F(DrawBuilderTest, RebuildingClearsTheList) {
    image("Only");
    engine::DrawList list;
    engine::buildDrawList(scene_, list);
    engine::buildDrawList(scene_, list);
    EXPECT_EQ(list.commands.size(), 1u);
}

// Every field of a command, to compare two lists whole.
std::string describe(const engine::DrawCommand& command) {
    auto vec = [](engine::Vec2 v) { return std::to_string(v.x) + "," + std::to_string(v.y); };
    auto colour = [](engine::Color c) {
        return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
               std::to_string(c.a);
    };
    if (const auto* img = std::get_if<engine::DrawImage>(&command)) {
        return "image " + img->sprite->name + " " + vec(img->centre) + " " + vec(img->size) + " " +
               std::to_string(img->rotationDeg) + " " + colour(img->tint);
    }
    const auto& text = std::get<engine::DrawText>(command);
    return "text " + text.text + " " + vec(text.centre) + " " + vec(text.size) + " " +
           std::to_string(text.fontSize) + " " + std::to_string(text.scale) + " " +
           colour(text.color) + " " + std::to_string(static_cast<int>(text.align)) +
           (text.wrap ? " wrap" : "") + (text.bold ? " bold" : "");
}

std::vector<std::string> describe(const engine::DrawList& list) {
    std::vector<std::string> out;
    for (const auto& command : list.commands)
        out.push_back(describe(command));
    return out;
}

// A list built over the commands of an earlier frame (texts where images were, fewer commands,
// a long text grown shorter) is the list a fresh build makes, field for field.
TEST_F(DrawBuilderTest, BuildingOverAnEarlierFrameGivesAFreshList) {
    engine::Image& first = image("First");
    engine::Text& label = first.element().addComponent<engine::Text>();
    label.setText("a label long enough to live outside the string itself");
    label.align = engine::TextAlign::Left;
    label.bold = true;
    label.wrap = false;
    engine::Image& second = image("Second");
    second.element().localScale = {2, 2, 1};
    engine::Image& third = image("Third");
    engine::Text& other = third.element().addComponent<engine::Text>();
    other.setText("3");
    image("Fourth");
    engine::DrawList reused;
    engine::buildDrawList(scene_, reused);
    ASSERT_EQ(reused.commands.size(), 6u);

    // Now: the label where an image was, the other text where the label was, the fourth image
    // where the second was.
    first.setEnabled(false);
    label.setText("short");
    second.element().setActive(false);
    third.setEnabled(false);
    other.setText("another long text, longer than the one it replaces here");
    engine::buildDrawList(scene_, reused);
    EXPECT_EQ(describe(reused), describe(build()));
    EXPECT_EQ(reused.commands.size(), 3u);
}

}  // namespace
