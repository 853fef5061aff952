/*
 * Checks the text dump of a scene: one line per element with its path, shown or hidden state,
 * world position and any text. Number and string formatting are tested alone first, then whole
 * dumps of a small tree built by hand.
 */
#include "app/session/element_dump.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/session/number_text.h"
#include "engine/core/scene.h"
#include "engine/platform/device.h"
#include "engine/store/settings_store.h"
#include "engine/ui/graphics.h"
#include "support/bare_scene.h"

namespace {

// A scene without any game: a few elements placed by hand.
class SmallScene {
public:
    SmallScene()
        : store_(engine::SettingsStore::inMemory()),
          device_(engine::DesktopDevice::Options{{}, 0.0, true, {}}),
          scene_(engine::SceneServices{log_, *store_, device_, audio_}) {}
    engine::Scene& scene() { return scene_; }

private:
    engine::Log log_;
    std::unique_ptr<engine::SettingsStore> store_;
    engine::DesktopDevice device_;
    support::SilentAudio audio_;
    // Members are built in order of declaration, so the scene comes last, after the services it is
    // given, and is destroyed before them.
    engine::Scene scene_;
};

TEST(ElementDumpTest, NumbersPrintWithoutNeedlessDecimals) {
    // Values are rounded to three decimals and trailing zeros dropped: 0.9999 becomes 1, and
    // -0.0001 becomes 0 without its sign.
    const std::pair<double, std::string_view> cases[] = {
        {-386, "-386"},     {596, "596"},
        {0, "0"},           {-0.0, "0"},
        {-0.0001, "0"},     {596.5, "596.5"},
        {1.0 / 3, "0.333"}, {-2.25, "-2.25"},
        {1920, "1920"},     {123456789, "123456789"},
        {0.9999, "1"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(app::formatNumber(value), text) << value;
}

TEST(ElementDumpTest, TextsBecomeJsonStrings) {
    EXPECT_EQ(app::jsonString("A"), "\"A\"");
    EXPECT_EQ(app::jsonString("<color=#FF0000FF>12</color>"), "\"<color=#FF0000FF>12</color>\"");
    EXPECT_EQ(app::jsonString("say \"hi\"\\"), "\"say \\\"hi\\\"\\\\\"");
    EXPECT_EQ(app::jsonString("two\nlines\ttab\r"), "\"two\\nlines\\ttab\\r\"");
    // Control characters with no short escape are written as a four-digit code.
    EXPECT_EQ(app::jsonString(std::string("\x01\x1f", 2)), "\"\\u0001\\u001f\"");
    EXPECT_EQ(app::jsonString("最高分"), "\"最高分\"");  // UTF-8 stays as it is
    EXPECT_EQ(app::jsonString(""), "\"\"");
}

TEST(ElementDumpTest, DumpWalksDepthFirstWithWorldCentresShownStateAndTexts) {
    SmallScene small;
    engine::Scene& scene = small.scene();
    engine::Element& panel = scene.createElement("Panel");
    panel.localPosition = {100, -200, 0};
    panel.localScale = {2, 2, 1};
    engine::Element& label = scene.createElement("Label", &panel);
    label.localPosition = {10, 5, 1};
    label.addComponent<engine::Text>().setText("<size=40>Best</size>\n\"7\"");
    engine::Element& hiddenBox = scene.createElement("Box", &panel);
    hiddenBox.setActive(false);
    engine::Element& inner = scene.createElement("Inner", &hiddenBox);
    inner.localPosition = {-0.5f, 0.25f, 0};
    scene.createElement("Second").localPosition = {-386, 596, 0};

    std::ostringstream all;
    app::dumpElements(scene.root(), all);
    // Positions build up through the parents: Label is at 100 + 2 * 10 = 120 and -200 + 2 * 5 =
    // -190, Inner at 100 - 2 * 0.5 = 99 and -200 + 2 * 0.25 = -199.5. The root itself gets no
    // line.
    EXPECT_EQ(all.str(),
              "element Panel shown at 100 -200\n"
              "element Panel/Label shown at 120 -190 text \"<size=40>Best</size>\\n\\\"7\\\"\"\n"
              "element Panel/Box hidden at 100 -200\n"
              "element Panel/Box/Inner hidden at 99 -199.5\n"
              "element Second shown at -386 596\n");

    std::ostringstream part;
    // Starting lower in the tree still prints the full path, and the starting element is included.
    app::dumpElements(hiddenBox, part);
    EXPECT_EQ(part.str(),
              "element Panel/Box hidden at 100 -200\n"
              "element Panel/Box/Inner hidden at 99 -199.5\n");

    // A hidden parent hides the child even though the child itself is active.
    EXPECT_TRUE(inner.activeSelf());
    panel.setActive(false);
    // The first 27 characters run up to the space after the state, leaving position and text out.
    EXPECT_EQ(app::describeElement(label).substr(0, 27), "element Panel/Label hidden ");
}

}  // namespace
