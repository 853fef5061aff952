#include "game/items/daily_videos.h"

#include <algorithm>
#include <string_view>

#include "game/board/stored_keys.h"

namespace items {

namespace {

// Inside the stored key's range proper (its "none" value is not a date part).
bool withinRange(std::string_view key, int value) {
    const stored_keys::KeyRange* range = stored_keys::find(key);
    return value >= range->min && value <= range->max;
}

}  // namespace

int dayNumber(int year, int month, int day) {
    using namespace stored_keys;
    if (!withinRange(kYear, year) || !withinRange(kMonth, month) || !withinRange(kDay, day))
        return 0;
    return year * 10000 + month * 100 + day;
}

int usableVideoCount(int stored) {
    return std::clamp(stored, 0, kDailyVideos);
}

}  // namespace items
