#include "game/items/daily_videos.h"

#include <algorithm>

namespace items {

int dayNumber(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return 0;
    return year * 10000 + month * 100 + day;
}

int usableVideoCount(int stored) {
    return std::clamp(stored, 0, kDailyVideos);
}

}  // namespace items
