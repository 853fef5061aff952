// Every key the game keeps in the SettingsStore, named once, with what its value means and the
// values it may hold. The code stores and reads through these names (a misspelt name does not
// compile, where a misspelt string would read 0 without a word); the table holds the same
// keys as data, so that the stored state can be checked against it at run time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "game/board/board_constants.h"
#include "game/items/daily_videos.h"

namespace stored_keys {

// One stored key: its name, the range of values it may hold (both ends included), a value
// outside that range that means "there is none" (a preview cell of 99, a date of 0), and what
// the value means. An absent key reads 0.
struct KeyRange {
    std::string_view name;
    std::int32_t min = 0;
    std::int32_t max = 0;
    std::optional<std::int32_t> none;
    std::string_view meaning;

    // Whether `value` is one the key may hold: inside min..max, or its "none".
    constexpr bool accepts(std::int32_t value) const {
        return (value >= min && value <= max) || (none && value == *none);
    }
};

inline constexpr std::int32_t kMaxInt = std::numeric_limits<std::int32_t>::max();

// The stored preview cell when there is no preview letter.
inline constexpr std::int32_t kNoPreviewCell = 99;
// The stored date's "none" (no day stored yet).
inline constexpr std::int32_t kNoDate = 0;
// The steps that a watched video keeps the item's video offer away.
inline constexpr std::int32_t kVideoCountdown = 100;

// Start-up and the tutorial.
inline constexpr std::string_view kVersion = "version";
inline constexpr std::string_view kTeached = "teached";
inline constexpr std::string_view kVirgin = "virgin";
// The preview letters of the next step.
inline constexpr std::string_view kNumNext1 = "NumNext1";
inline constexpr std::string_view kNumNext2 = "NumNext2";
inline constexpr std::string_view kWillLoadPosition1 = "willLoadPosition1";
inline constexpr std::string_view kWillLoadPosition2 = "willLoadPosition2";
inline constexpr std::string_view kWillCount = "willCount";
// Scores and the end of the game.
inline constexpr std::string_view kScore = "score";
inline constexpr std::string_view kBestScore = "bestScore";
inline constexpr std::string_view kIsGameOver = "isGameOver";
// Item cooldowns.
inline constexpr std::string_view kStartTime = "startTime";
inline constexpr std::string_view kSwapStartTime = "swapStartTime";
inline constexpr std::string_view kClearATimeGo = "clearATimeGo";
inline constexpr std::string_view kSwapTimeGo = "swapTimeGo";
inline constexpr std::string_view kClearATimes = "clearATimes";
inline constexpr std::string_view kSwapTimes = "swapTimes";
// Paying for items with videos.
inline constexpr std::string_view kICACountdown = "iCACountdown";
inline constexpr std::string_view kSwapCountdown = "swapCountdown";
inline constexpr std::string_view kICAAdtimes = "iCAAdtimes";
inline constexpr std::string_view kSwapAdtimes = "swapAdtimes";
inline constexpr std::string_view kYear = "Year";
inline constexpr std::string_view kMonth = "Month";
inline constexpr std::string_view kDay = "Day";
// The one-time explanation of the items.
inline constexpr std::string_view kItemsHint = "itemsHint";
// The player's settings and records (the game's own, beside the board's keys).
inline constexpr std::string_view kSoundOn = "soundOn";
inline constexpr std::string_view kTheme = "theme";
inline constexpr std::string_view kCalmMotion = "calmMotion";
inline constexpr std::string_view kGamesPlayed = "gamesPlayed";
inline constexpr std::string_view kBestLevel = "bestLevel";

// The values of "theme".
inline constexpr std::int32_t kThemeSystem = 0;
inline constexpr std::int32_t kThemeLight = 1;
inline constexpr std::int32_t kThemeDark = 2;

// The level of each cell is stored under its index in decimal.
inline constexpr std::array<std::string_view, board::kBoardCells> kCellKeys{
    "0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12",
    "13", "14", "15", "16", "17", "18", "19", "20", "21", "22", "23", "24"};

// The key of cell `cell` (0..24); empty for any other number.
constexpr std::string_view cellKey(int cell) {
    if (cell < 0 || cell >= board::kBoardCells) return {};
    return kCellKeys[static_cast<std::size_t>(cell)];
}

// The keys of preview letter 1 or 2: its cell and its level.
constexpr std::string_view previewCellKey(int preview) {
    return preview == 1 ? kWillLoadPosition1 : kWillLoadPosition2;
}
constexpr std::string_view previewLevelKey(int preview) {
    return preview == 1 ? kNumNext1 : kNumNext2;
}

namespace detail {

constexpr std::int32_t kLastCell = board::kBoardCells - 1;
constexpr std::int32_t kLastNewLevel = 3;  // new letters are "A", "B" or "C"

inline constexpr std::array kNamedKeys{
    KeyRange{kVersion, 0, 1, {}, "version of the stored data: 1 once the game has started"},
    KeyRange{kTeached, 0, 1, {}, "1 once the tutorial is finished"},
    KeyRange{kVirgin, 0, 0, {}, "always 0 once the tutorial is finished"},
    KeyRange{kNumNext1, 1, kLastNewLevel, 0, "level of the first preview letter; 0: none dealt"},
    KeyRange{kNumNext2, 1, kLastNewLevel, 0, "level of the second preview letter; 0: none dealt"},
    KeyRange{kWillLoadPosition1, 0, kLastCell, kNoPreviewCell,
             "cell of the first preview letter; 99: there is none"},
    KeyRange{kWillLoadPosition2, 0, kLastCell, kNoPreviewCell,
             "cell of the second preview letter; 99: there is none"},
    KeyRange{kWillCount, 1, 3, 0, "spawn band of the last preview step; 0: none yet"},
    KeyRange{kScore, 0, kMaxInt, {}, "score of the current game"},
    KeyRange{kBestScore, 0, kMaxInt, {}, "best score"},
    KeyRange{kIsGameOver, 0, 1, {}, "1 while the last game has ended and not been replaced"},
    KeyRange{kStartTime, 0, kMaxInt, {}, "epoch seconds at which the clear-A cooldown started"},
    KeyRange{kSwapStartTime, 0, kMaxInt, {}, "epoch seconds at which the swap cooldown started"},
    KeyRange{kClearATimeGo,
             0,
             kMaxInt,
             {},
             "epoch seconds at which the app last went away, for the clear-A cooldown"},
    KeyRange{kSwapTimeGo,
             0,
             kMaxInt,
             {},
             "epoch seconds at which the app last went away, for the swap cooldown"},
    KeyRange{kClearATimes, 0, kMaxInt, {}, "uses of the clear-A item this game; its cooldown"},
    KeyRange{kSwapTimes, 0, kMaxInt, {}, "uses of the swap item this game; its cooldown"},
    KeyRange{kICACountdown,
             0,
             kVideoCountdown,
             {},
             "steps before the clear-A item may be offered for a video again"},
    KeyRange{kSwapCountdown,
             0,
             kVideoCountdown,
             {},
             "steps before the swap item may be offered for a video again"},
    KeyRange{kICAAdtimes, 0, items::kDailyVideos, {}, "videos left today for the clear-A item"},
    KeyRange{kSwapAdtimes, 0, items::kDailyVideos, {}, "videos left today for the swap item"},
    KeyRange{kYear, 1, 9999, kNoDate, "local year of the day the video counts belong to"},
    KeyRange{kMonth, 1, 12, kNoDate, "local month (1..12) of that day"},
    KeyRange{kDay, 1, 31, kNoDate, "local day of the month (1..31) of that day"},
    KeyRange{kItemsHint, 0, 1, {}, "1 once the hint that explains the two items has been shown"},
    KeyRange{kSoundOn, 0, 1, {}, "0: the player turned the sound off; absent or 1: on"},
    KeyRange{kTheme, kThemeSystem, kThemeDark, {}, "0: the system's colours, 1: light, 2: dark"},
    KeyRange{kCalmMotion, 0, 1, {}, "1: calm motion (no idle loops, shakes or slides)"},
    KeyRange{kGamesPlayed, 0, kMaxInt, {}, "games played to their end"},
    KeyRange{kBestLevel, 0, board::kMaxLevel, {}, "best letter ever reached: 1 \"A\" ... 7 \"G\""},
};

constexpr auto makeTable() {
    std::array<KeyRange, kNamedKeys.size() + kCellKeys.size()> table{};
    std::size_t at = 0;
    for (const KeyRange& key : kNamedKeys)
        table[at++] = key;
    for (std::string_view cell : kCellKeys) {
        table[at++] = KeyRange{cell,
                               0,
                               board::kMaxLevel,
                               {},
                               "letter level of the cell: 0 empty, 1 \"A\" ... 7 \"G\""};
    }
    return table;
}

}  // namespace detail

// Every stored key: the named keys above, then the 25 cell keys in cell order.
inline constexpr auto kTable = detail::makeTable();

// The key called `name`, or null when the game keeps no such key.
constexpr const KeyRange* find(std::string_view name) {
    for (const KeyRange& key : kTable) {
        if (key.name == name) return &key;
    }
    return nullptr;
}

// Whether `value` may be stored under `name`; false for a key the game does not keep.
constexpr bool accepts(std::string_view name, std::int32_t value) {
    const KeyRange* key = find(name);
    return key && key->accepts(value);
}

// `value` brought into the range of the key `name`: a value the key accepts stays as it is,
// any other goes to the nearest end of the range; a key the game does not keep is left alone.
constexpr std::int32_t clampToRange(std::string_view name, std::int32_t value) {
    const KeyRange* key = find(name);
    if (!key || key->accepts(value)) return value;
    return value < key->min ? key->min : key->max;
}

}  // namespace stored_keys
