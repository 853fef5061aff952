// Paying for an item with a rewarded video: the tap on the item's disabled face that starts the
// video, and the grant when the first service reports a video watched to the end.
#pragma once

#include <functional>

namespace engine {
class Element;
}

namespace items {

enum class VideoStart {
    Refused,  // no offer showing, or the day's videos for the item are spent
    First,    // the first service plays it and answers through the callbacks
    Second,   // the second service plays it; its reward arrives through AdMobMediation
    None,     // no service has a video: nothing happens
};

// What a tap on the disabled face starts: with the offer showing and a video left today, the
// first service's video (with `okFunc` and `skipFunc`) when it is ready, else the second
// service's when it has one loaded (the caller marks itself as the asker first, through
// `askSecond`). With the videos spent the offer is hidden.
VideoStart startItemVideo(engine::Element* offer, int videosLeft, std::function<void()> okFunc,
                          std::function<void()> skipFunc, const std::function<void()>& askSecond);

// The grant of a watched video: the usable face in place of the disabled one, the itemOk cue,
// the offer kept away for the next 100 steps (stored under `countdownKey`) and one of the
// day's videos spent (stored under `videosKey`). Level, start time and clocks stay.
void grantVideoUse(engine::Element* disabled, engine::Element* usable, int& countdown,
                   const char* countdownKey, int& videosLeft, const char* videosKey);

// A video's grant ends the cooldown of `level` for good: the start time (stored under
// `startKey`) moves back by the cooldown's length, so that the next start of the app finds the
// item usable as it was left. The level and the running clocks stay.
void storeCooldownOver(int level, int& startTime, const char* startKey);

}  // namespace items
