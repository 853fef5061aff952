// Every text the game shows, in its four languages. Components and the scene look a text up by
// its id and a language; the rows themselves are in text_table.cpp.
//
// Adding a text: name it here and give it one row in text_table.cpp, in the same place of the
// order (the build fails when a row is missing, out of place or has an empty language). The
// glyph coverage test then checks it in every language without further change.
#pragma once

#include <cstddef>
#include <string_view>

#include "engine/platform/language.h"

namespace engine {
class Text;
}

namespace texts {

enum class TextId {
    // The board.
    ScoreCaption,  // over the score
    BestCaption,   // over the best score
    ItemTip,       // no merge and no two empty cells touch: try the items (with colour mark-up)
    // The items.
    UseNowCaption,    // the video offer on an item in cooldown
    AdErrorNotice,    // neither video service could play
    SwapInstruction,  // the tip while the swap item is armed
    ClearACaption,    // under the clear-A item's icon
    SwapCaption,      // under the swap item's icon
    ItemsHint,        // shown once, in the first game after the tutorial: what each item does
    // The tutorial.
    Lesson1,
    Lesson2,
    Lesson3,
    Lesson4,
    TutorialClosing,  // the encouragement on the closing panel
    // The game-over panel and the buttons.
    RestartCaption,
    GameOverHeadline,
    NextCaption,
    ShareLabel,
    QRCaption,
    ShareLinkButton,  // on the QR panel: hands the game's address to the phone's share sheet
    LinkCopiedNote,   // shown when the address went to the clipboard instead
    ShareMessage,     // the line that goes with the shared address
    // The game service's panels.
    LeaderboardTitle,
    PlayerName,  // the player's own line of the leaderboard
    AchievementsTitle,
    NoAchievements,
    CloseHint,
    // The records.
    NewBest,             // on the game-over panel when the game raised the best score
    GamesPlayedCaption,  // followed by the number of games played
    BestLetterCaption,   // followed by the best letter ever reached
    // The store.
    NotKeptNote,  // on the canvas while the game cannot be saved
    // The settings panel.
    SettingsTitle,
    SoundRow,
    ThemeRow,
    MotionRow,
    HelpRow,
    FullScreenRow,
    CloseButton,
    SwitchOn,
    SwitchOff,
    ThemeSystem,
    ThemeLight,
    ThemeDark,
    // The how-to-play panel.
    HelpMerge,    // two, three and four letters
    HelpPreview,  // the faded preview letters
    HelpItems,    // both items and their cooldowns
    HelpNext,     // the next step
    // The page around the game in the browser.
    OpenElsewhere,  // a tab that waits while another tab holds the game
    PlayHere,       // its button, which takes the game over
    TurnUpright,    // over the paused game on a phone held sideways

    Count  // not a text: the number of texts
};

inline constexpr std::size_t kTextCount = static_cast<std::size_t>(TextId::Count);

// The text `id` in `language`.
std::string_view text(TextId id, engine::Language language);
// The text `id` in the game's language code (Game.lan); codes outside 0 to 3 read in English.
std::string_view text(TextId id, int lan);
// A short description of the text ("item tip"), for messages.
std::string_view textName(TextId id);

// Sets `label` to text `id` in language code `lan`, except in English (and codes outside 1 to
// 3), where the label keeps the text the scene gave it. A null label is left alone.
void showTranslation(engine::Text* label, TextId id, int lan);

}  // namespace texts
