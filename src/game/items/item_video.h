// Paying for an item with a rewarded video: the tap on the item's disabled face that starts the
// video, the grant when a video was watched to the end, and the countdown of steps that keeps
// the video offer away after a grant.
#pragma once

#include <functional>

#include "engine/core/element.h"
#include "game/board/game.h"

class ItemClearA;
class ItemSwap;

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

// A first-service callback that runs `call` on the face's component of type Func, only while the
// face still exists and carries one.
template <class Func, class Call>
std::function<void()> onFace(engine::Element& face, Call call) {
    return [ref = engine::ElementRef(face), call] {
        engine::Element* element = ref.get();
        if (!element) return;
        if (auto* func = element->getComponent<Func>()) call(*func);
    };
}

// A tap on an item's disabled face (`face`, an ItemClearAFunc or ItemSwapFunc): the day's video
// count is looked at again (the date may have moved on), then startItemVideo with the face's
// OkFunc and SkipFunc as the first service's callbacks.
template <class Func>
VideoStart startFaceVideo(Func& face, Game& game, engine::Element* offer, const int& videosLeft,
                          const std::function<void()>& askSecond) {
    game.refreshDailyVideos();
    return startItemVideo(
        offer, videosLeft, onFace<Func>(face.element(), [](Func& tapped) { tapped.OkFunc(); }),
        onFace<Func>(face.element(), [](Func& tapped) { tapped.SkipFunc(); }), askSecond);
}

// The grant of a watched video, from either service: the usable face in place of the disabled
// one, the itemOk cue, the offer kept away for the next 100 steps and one of the day's videos
// spent (all stored). The cooldown of the current level ends for good: its start time moves back
// by the cooldown's length, so that the next start of the app finds the item usable as it was
// left. The level and the running clocks stay.
void grantClearAVideo(Game& game, ItemClearA& item);
void grantSwapVideo(Game& game, ItemSwap& item);

// A step of the game (a landed merge, a skipped move) brings both video offers a step nearer:
// each item's countdown of 1 or more goes down by one and is stored; 0 stays and is not written.
void countStepForVideoOffers(Game& game);

}  // namespace items
