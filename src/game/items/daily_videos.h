// The daily video limit: a player may pay for each item with a video at most five times per
// local calendar day. The date and the counts live in the store ("Year", "Month", "Day",
// "iCAAdtimes", "swapAdtimes"); these helpers give the comparisons their meaning.
#pragma once

namespace items {

constexpr int kDailyVideos = 5;

// A local calendar date as yyyymmdd, so that a later day compares greater; 0 for values that
// are not a date (absent keys read 0, a damaged store may hold anything).
int dayNumber(int year, int month, int day);

// A stored video count as the game uses it: within 0 and kDailyVideos.
int usableVideoCount(int stored);

}  // namespace items
