#include "game/board/stored_state.h"

#include <algorithm>
#include <array>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/saturating.h"
#include "engine/platform/device.h"
#include "engine/store/settings_store.h"
#include "game/board/board_constants.h"
#include "game/board/stored_keys.h"

namespace board {

namespace {

namespace keys = stored_keys;

// Epoch-second keys: a time far ahead of now starts that clock now.
constexpr std::array<std::string_view, 4> kTimeKeys = {keys::kStartTime, keys::kSwapStartTime,
                                                       keys::kClearATimeGo, keys::kSwapTimeGo};

// Keys with repairs of their own below; every other key of the table is repaired to the nearest
// end of its range.
bool hasOwnRepair(std::string_view key) {
    constexpr std::array<std::string_view, 13> kOwn = {keys::kVersion,
                                                       keys::kTeached,
                                                       keys::kIsGameOver,
                                                       keys::kNumNext1,
                                                       keys::kNumNext2,
                                                       keys::kWillLoadPosition1,
                                                       keys::kWillLoadPosition2,
                                                       keys::kYear,
                                                       keys::kMonth,
                                                       keys::kDay,
                                                       keys::kSoundOn,
                                                       keys::kTheme,
                                                       keys::kCalmMotion};
    return std::find(kOwn.begin(), kOwn.end(), key) != kOwn.end() ||
           std::find(keys::kCellKeys.begin(), keys::kCellKeys.end(), key) != keys::kCellKeys.end();
}

class Repairer {
public:
    explicit Repairer(engine::SettingsStore& store) : store_(store) {}

    std::int32_t get(std::string_view key) const { return store_.getInt(key); }
    bool accepted(std::string_view key) const { return keys::accepts(key, get(key)); }
    // Stores `value` under `key` when it differs, and notes the repair with the value as it was
    // stored (a key repaired twice is named once).
    // Stores `value` under `key` without calling it a repair (a clock set back is no damage).
    void adjust(std::string_view key, std::int32_t value) {
        if (get(key) != value) store_.setInt(key, value);
    }
    void set(std::string_view key, std::int32_t value) {
        const std::int32_t was = get(key);
        if (was == value) return;
        if (repaired_.insert(std::string(key)).second) {
            check.repairs.push_back(std::string(key) + " was " + std::to_string(was));
        }
        store_.setInt(key, value);
    }

    StoredStateCheck check;

private:
    engine::SettingsStore& store_;
    std::set<std::string, std::less<>> repaired_;
};

struct SavedBoard {
    bool valid = true;  // every cell holds a level
    bool anyLetter = false;
    bool anyEmpty = false;
};

SavedBoard readBoard(const Repairer& r) {
    SavedBoard saved;
    for (const std::string_view key : keys::kCellKeys) {
        if (!r.accepted(key)) saved.valid = false;
        if (r.get(key) >= kLetterA && r.get(key) <= kMaxLevel) saved.anyLetter = true;
        if (r.get(key) == 0) saved.anyEmpty = true;
    }
    return saved;
}

int daysInMonth(int year, int month) {
    constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

// A stored date is none (all three 0) or a day that exists.
bool isPossibleDate(const Repairer& r) {
    const std::int32_t year = r.get(keys::kYear);
    const std::int32_t month = r.get(keys::kMonth);
    const std::int32_t day = r.get(keys::kDay);
    if (year == keys::kNoDate && month == keys::kNoDate && day == keys::kNoDate) return true;
    const auto within = [](std::string_view key, std::int32_t value) {
        const keys::KeyRange* range = keys::find(key);
        return value >= range->min && value <= range->max;
    };
    return within(keys::kYear, year) && within(keys::kMonth, month) && within(keys::kDay, day) &&
           day <= daysInMonth(year, month);
}

// A preview letter that cannot be shown as stored is dropped, and only it: its keys become
// "none" while the board and the scores stay.
void repairPreviews(Repairer& r) {
    for (int preview = 1; preview <= 2; ++preview) {
        const std::string_view cell = keys::previewCellKey(preview);
        const std::string_view level = keys::previewLevelKey(preview);
        if (r.accepted(cell) && r.accepted(level)) continue;
        r.set(cell, keys::kNoPreviewCell);
        r.set(level, 0);
    }
}

// A setting that reads as none of its choices tells nothing of the player's wish: it goes back
// to its default (sound on, the system's theme, calm motion off).
void repairSettings(Repairer& r) {
    constexpr std::array<std::pair<std::string_view, std::int32_t>, 3> kDefaults = {
        {{keys::kSoundOn, 1}, {keys::kTheme, keys::kThemeSystem}, {keys::kCalmMotion, 0}}};
    for (const auto& [key, fallback] : kDefaults) {
        if (!r.accepted(key)) r.set(key, fallback);
    }
}

// A start time ahead of the clock is a clock set back, not damage: the cooldown lasts longer by
// the set-back, by at most an hour; a time more than a day ahead starts the clock now.
void followClockSetBack(Repairer& r, std::int32_t now) {
    for (const std::string_view key : kTimeKeys) {
        const std::int64_t ahead = std::int64_t{r.get(key)} - now;
        if (ahead > kStartCountsAsNow) {
            r.adjust(key, now);
        } else if (ahead > kFurthestStartAhead) {
            r.adjust(key, engine::saturatingAdd(now, kFurthestStartAhead));
        }
    }
}

// The tutorial lays its own board: a cell that holds no level is emptied for it.
void repairTutorialBoard(Repairer& r) {
    for (const std::string_view key : keys::kCellKeys) {
        if (!r.accepted(key)) r.set(key, 0);
    }
}

void repairGame(Repairer& r, const SavedBoard& saved, const engine::LocalDate& today) {
    repairSettings(r);
    // An impossible end-of-game flag follows the board: a full board has ended.
    if (!r.accepted(keys::kIsGameOver)) r.set(keys::kIsGameOver, saved.anyEmpty ? 0 : 1);
    for (const keys::KeyRange& key : keys::kTable) {
        if (hasOwnRepair(key.name) || r.accepted(key.name)) continue;
        r.set(key.name, std::clamp(r.get(key.name), key.min, key.max));
    }
    if (r.get(keys::kBestScore) < r.get(keys::kScore)) r.set(keys::kBestScore, r.get(keys::kScore));
    if (saved.valid && r.get(keys::kIsGameOver) == 0) repairPreviews(r);
    if (!isPossibleDate(r)) {
        // The video counts belong to a day that cannot be read: they are kept for today.
        r.set(keys::kYear, today.year);
        r.set(keys::kMonth, today.month);
        r.set(keys::kDay, today.day);
    }
}

}  // namespace

StoredStateCheck repairStoredState(engine::SettingsStore& store, std::int32_t now,
                                   const engine::LocalDate& today) {
    Repairer r(store);
    // A later version of the game may store a higher "version": only a negative one is damage.
    if (r.get(keys::kVersion) < 0) r.set(keys::kVersion, 1);
    const SavedBoard saved = readBoard(r);
    // A valid stored game means the tutorial was finished; otherwise the tutorial runs.
    if (!r.accepted(keys::kTeached)) r.set(keys::kTeached, saved.valid && saved.anyLetter ? 1 : 0);
    // Every key is checked at every start, tutorial or not: the settings panel and the item
    // counts read them during the tutorial too.
    repairGame(r, saved, today);
    followClockSetBack(r, now);
    if (r.get(keys::kTeached) != 1) {
        repairTutorialBoard(r);
        return r.check;
    }
    r.check.boardDamaged = !saved.valid && r.get(keys::kIsGameOver) == 0;
    if (r.check.boardDamaged) {
        for (const std::string_view key : keys::kCellKeys) {
            if (!r.accepted(key)) {
                r.check.repairs.push_back(std::string(key) + " was " + std::to_string(r.get(key)));
            }
        }
    }
    return r.check;
}

}  // namespace board
