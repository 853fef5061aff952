// What the two item cooldown controllers share: the cooldown length by level, the text of the
// remaining time, and the steps both take in the same way (the clocks across a pause, the
// frame's count-down, and the video offer's rules). Where the two items differ (the itemOk cue
// timing, the layout step, ActivationBack) the controllers keep their own code.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class Element;
class Text;
}  // namespace engine

class Game;

namespace items {

// Seconds of cooldown after `level` uses: none for level 0 (or below), then 15, 30, 60 minutes.
int cooldownLength(int level);

// The remaining-time text: empty for 0; 1 to 60 as seconds (45"); above 60 as whole minutes and
// seconds without padding (14'5").
std::string remainingTimeText(int seconds);
// Writes remainingTimeText(seconds) into `label`, when there is one.
void showRemainingTime(engine::Text* label, int seconds);

// One frame of a running cooldown: adds `frameSeconds` to the running clock and, for levels 1
// and above, sets `remaining` to the whole seconds left. When running plus away time reaches the
// length, both clocks go back to 0 and the result is true (the item is usable again); the
// remaining time then reads the full length. For level 0 or below `remaining` keeps its value.
bool tickCooldown(int level, double frameSeconds, double& running, int& away, int& remaining);

// The controllers' per-frame count-down: while the disabled face shows, tickCooldown and the
// remaining time in `label`; otherwise the label is cleared. True when the cooldown ended.
bool countDown(const engine::Element* disabled, engine::Text* label, int level, double frameSeconds,
               double& running, int& away, int& remaining);

// At start-up: whether the time away (`away`, seconds since the stored start) has ended the
// cooldown of `level` (1 and above); it then keeps only the part of a new cooldown.
bool cooldownEndedWhileAway(int level, int& away);

// The app's pause and resume for one item: the pause moment is stored under `pauseKey` once per
// pause (`isGoHome` records it, `tempTime` holds it); at the resume the seconds the app was
// away are added to the item's running clock.
void trackAwayTime(Game& game, bool paused, std::string_view pauseKey, bool& isGoHome,
                   int& tempTime, double& running);

// An item used while the app is paused: its new cooldown starts at the use, so the pause is
// counted (and stored under `pauseKey`) from now on and the time paused before it never counts.
void countPauseFromNow(Game& game, std::string_view pauseKey, bool isGoHome, int& tempTime);

// Whether either rewarded-video service has a video: the first is asked first, the second
// only when the first has none.
bool videoAvailable();

// The video offer's rules, shared by both items (the swap item skips them while ActivationBack
// holds). At whole minutes of the remaining time (and at 0), with the countdown over and the
// item not usable, the services are asked for a video.
void pollVideoOffer(int remaining, int countdown, const engine::Element* usable,
                    engine::Element* offer);
// After a cell tap found a video (`adsIsOK`): with the item not usable, the offer not showing
// and the countdown over, the offer shows when a video is left today.
void offerAfterCellTap(Game& game, bool adsIsOK, const engine::Element* usable,
                       engine::Element* offer, int countdown, const int& videosLeft);
// The day's videos for the item are spent: the offer (which the whole-minute poll may have
// shown) goes before it is drawn, until the local date moves on.
void hideSpentOffer(Game& game, engine::Element* offer, const int& videosLeft);

// What a controller's per-frame step reads of its item, to tell when it next changes anything.
struct CooldownState {
    int remaining;   // itemTime
    int countdown;   // steps before the offer may show again; negative: the offer's rules wait
    int level;       // clearATimes, swapTimes
    double running;  // the running clock
    int away;        // the away time
    bool adsIsOK;    // the cell-tap flag
    int videosLeft;  // today's videos for the item
};

// Seconds until the cooldown controller's per-frame step next changes anything: 0 when one of
// the offer's rules applies now; while the disabled face shows, until the remaining time shown
// next changes (or the cooldown ends); otherwise no change.
float secondsUntilCooldownChange(const CooldownState& state, const engine::Element* disabled,
                                 const engine::Element* usable, const engine::Element* offer);

}  // namespace items
