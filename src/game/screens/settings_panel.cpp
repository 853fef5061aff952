/*
 * Turns taps on the settings rows into stored values and puts them in force through the scene's
 * callbacks. The store is the one source of truth: a switch reads the current choice, writes the
 * new one, calls its callback and then showValues(), which reads everything back for the labels.
 * Full screen is the exception, as its state lives in the device and is not stored. update()
 * compares the device's state with what was last seen, to catch changes that did not come from
 * this panel.
 */
#include "game/screens/settings_panel.h"

#include "engine/core/element.h"
#include "engine/core/scene.h"
#include "engine/platform/device.h"
#include "engine/store/settings_store.h"
#include "engine/ui/graphics.h"
#include "game/board/game.h"
#include "game/board/stored_keys.h"
#include "game/records/records.h"
#include "game/screens/audio_manager.h"

namespace {

using texts::TextId;

std::string onOff(bool on, int lan) {
    return std::string(texts::text(on ? TextId::SwitchOn : TextId::SwitchOff, lan));
}

// Any value other than light or dark is named as the system theme.
TextId themeName(std::int32_t theme) {
    switch (theme) {
        case stored_keys::kThemeLight:
            return TextId::ThemeLight;
        case stored_keys::kThemeDark:
            return TextId::ThemeDark;
        default:
            return TextId::ThemeSystem;
    }
}

// A label the scene has not set is skipped, so a row may be absent.
void setText(engine::Text* label, std::string text) {
    if (label) label->setText(std::move(text));
}

}  // namespace

bool SettingsPanel::soundOn(const engine::SettingsStore& store) {
    return !store.hasKey(stored_keys::kSoundOn) || store.getInt(stored_keys::kSoundOn) != 0;
}

// A stored number outside the accepted values falls back to the system theme, so callers can use
// the result without checking it.
std::int32_t SettingsPanel::theme(const engine::SettingsStore& store) {
    const std::int32_t value = store.getInt(stored_keys::kTheme);
    return stored_keys::accepts(stored_keys::kTheme, value) ? value : stored_keys::kThemeSystem;
}

// The device's preference counts only until the player makes a choice; from then on the stored key
// wins, and only 1 means calm.
bool SettingsPanel::calmMotion(const engine::SettingsStore& store, const engine::Device& device) {
    if (!store.hasKey(stored_keys::kCalmMotion)) return device.prefersReducedMotion();
    return store.getInt(stored_keys::kCalmMotion) == 1;
}

int SettingsPanel::lan() const {
    return Game::_instance ? Game::_instance->lan : 0;
}

// Reads the tutorial state from the store, whereas update() takes it from the running game.
void SettingsPanel::awake() {
    if (gear) gear->setActive(scene().store().getInt(stored_keys::kTeached) == 1);
}

void SettingsPanel::start() {
    for (const auto& [label, id] : labels)
        texts::showTranslation(label, id, lan());
    // Noted before the theme is applied, so that the first update() does not take the starting
    // preference for a change and apply the theme again.
    systemColours_ = static_cast<int>(scene().device().colourPreference());
    if (applyTheme) applyTheme(theme(scene().store()));
    if (applyMotion) applyMotion(calmMotion(scene().store(), scene().device()));
    showValues();
}

void SettingsPanel::update() {
    const bool tutorialOver = Game::_instance && Game::_instance->teached == 1;
    if (gear && gear->activeSelf() != tutorialOver) gear->setActive(tutorialOver);
    // The platform may leave full screen by itself (a browser's Escape).
    if (scene().device().fullScreen() != shownFullScreen_) showValues();
    const int system = static_cast<int>(scene().device().colourPreference());
    // This return ends the step in most frames, so checks needed in each frame belong above it.
    if (system == systemColours_) return;
    systemColours_ = system;
    // Called whatever theme is stored; with light or dark chosen, the callback gets the same value
    // again.
    if (applyTheme) applyTheme(theme(scene().store()));
}

void SettingsPanel::showValues() {
    const engine::SettingsStore& store = scene().store();
    setText(soundValue, onOff(soundOn(store), lan()));
    setText(themeValue, std::string(texts::text(themeName(theme(store)), lan())));
    setText(motionValue, onOff(calmMotion(store, scene().device()), lan()));
    // Remembering the value shown lets update() refresh the rows only when the device's state
    // differs from it.
    shownFullScreen_ = scene().device().fullScreen();
    setText(fullScreenValue, onOff(shownFullScreen_, lan()));
    setText(records, Records::summaryText(store, lan()));
}

void SettingsPanel::onKey(engine::Key key) {
    if (key != engine::Key::F11) return;
    engine::Device& device = scene().device();
    device.setFullScreen(!device.fullScreen());
    showValues();
}

bool SettingsPanel::isOpen() const {
    return engine::isShown(panel);
}

void SettingsPanel::open() {
    AudioManager::play(&AudioManager::button);
    // The row is laid out and the values are filled in before the panel becomes visible, so no
    // outdated state shows.
    if (layOutFullScreenRow) layOutFullScreenRow(scene().device().offersFullScreen());
    showValues();
    if (panel) panel->setActive(true);
}

void SettingsPanel::close() {
    // Closing a panel that is not shown does nothing and plays no sound.
    if (!isOpen()) return;
    AudioManager::play(&AudioManager::button);
    if (panel) panel->setActive(false);
}

void SettingsPanel::switchSound() {
    engine::SettingsStore& store = scene().store();
    // Stored before the cue is played, because the new setting decides whether the cue is heard.
    store.setInt(stored_keys::kSoundOn, soundOn(store) ? 0 : 1);
    // Heard only when the sound has just come on.
    AudioManager::play(&AudioManager::button);
    showValues();
}

void SettingsPanel::nextTheme() {
    engine::SettingsStore& store = scene().store();
    // Steps through the themes and wraps round: 0, 1, 2, then (2 + 1) % 3 = 0. theme() returns an
    // accepted value, so a bad stored number restarts from the system theme.
    const std::int32_t next = (theme(store) + 1) % (stored_keys::kThemeDark + 1);
    store.setInt(stored_keys::kTheme, next);
    AudioManager::play(&AudioManager::button);
    if (applyTheme) applyTheme(next);
    showValues();
}

void SettingsPanel::switchMotion() {
    engine::SettingsStore& store = scene().store();
    // Flips the value in force, which may come from the device: if that asks for reduced motion
    // and nothing is stored, the first tap stores 0.
    const bool calm = !calmMotion(store, scene().device());
    store.setInt(stored_keys::kCalmMotion, calm ? 1 : 0);
    AudioManager::play(&AudioManager::button);
    if (applyMotion) applyMotion(calm);
    showValues();
}

// The settings panel's own state is left alone, so closing the help returns to it.
void SettingsPanel::openHelp() {
    AudioManager::play(&AudioManager::button);
    if (helpPanel) helpPanel->setActive(true);
}

void SettingsPanel::closeHelp() {
    AudioManager::play(&AudioManager::button);
    if (helpPanel) helpPanel->setActive(false);
}

void SettingsPanel::switchFullScreen() {
    AudioManager::play(&AudioManager::button);
    engine::Device& device = scene().device();
    device.setFullScreen(!device.fullScreen());
    // The row shows what the device reports, not what was asked for; if the switch takes effect
    // later, update() corrects the row.
    showValues();
}
