// SettingsPanel: the player's settings and records. The header's gear opens the panel; its
// rows switch the sound, the theme (system, light, dark) and calm motion, open the how-to-play
// panel and switch full screen. Each choice is stored the moment it is made and is in force at
// once; the start step puts the stored theme and motion in force for the whole run. The panel
// closes by its close button or a tap outside its card, and covers the board while open.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/keys.h"
#include "game/texts/text_table.h"

namespace engine {
class Device;
class Element;
class SettingsStore;
class Text;
}  // namespace engine

class SettingsPanel : public engine::Component, public engine::KeyReceiver {
public:
    engine::Element* gear =
        nullptr;  // "Buttons/Settings": shown with the header, after the tutorial
    engine::Element* panel = nullptr;      // "SettingsPanel", hidden until the gear is tapped
    engine::Element* helpPanel = nullptr;  // "HelpPanel"
    engine::Text* soundValue = nullptr;    // "On" / "Off"
    engine::Text* themeValue = nullptr;    // "System" / "Light" / "Dark"
    engine::Text* motionValue = nullptr;   // "On" / "Off"
    engine::Text* fullScreenValue = nullptr;
    engine::Text* records = nullptr;  // games played and the best letter
    // The labels that read in the player's language, translated at the start step.
    std::vector<std::pair<engine::Text*, texts::TextId>> labels;
    // The scene's palettes and motion: called at the start step and on every change, with
    // the theme as stored (0 system, 1 light, 2 dark) and whether calm motion is on.
    std::function<void(std::int32_t theme)> applyTheme;
    std::function<void(bool calm)> applyMotion;
    // The scene's layout of the panel with or without the full-screen row (shown only where
    // the platform offers full screen), called each time the panel opens.
    std::function<void(bool offered)> layOutFullScreenRow;

    // The gear shows from the first frame when the tutorial is already over.
    void awake() override;
    void start() override;
    // Shows the gear once the tutorial is over (the header shows then); follows a change of
    // the platform's colour preference while the theme is the system's.
    void update() override;
    // Changes only on taps and keys, and on a change of the platform's colour preference,
    // which the platform delivers with a frame of its own.
    float secondsUntilChange() const override { return kNoChange; }
    // F11 switches full screen (the window answers it itself; scripts reach it here).
    void onKey(engine::Key key) override;

    // The taps of the gear, the rows and the close button.
    void open();
    void close();
    void switchSound();
    void nextTheme();
    void switchMotion();
    void openHelp();
    void closeHelp();
    void switchFullScreen();

    bool isOpen() const;

    // The stored choices, with their defaults for a key never stored (sound on, the system's
    // theme, calm motion as the platform asks, else off) and for a value out of range.
    static bool soundOn(const engine::SettingsStore& store);
    static std::int32_t theme(const engine::SettingsStore& store);
    static bool calmMotion(const engine::SettingsStore& store, const engine::Device& device);

private:
    int lan() const;
    void showValues();

    int systemColours_ = -1;        // the platform's colour preference last seen; -1 before start
    bool shownFullScreen_ = false;  // the full-screen value the row shows
};
