// Ads: the game's wrapper over the first rewarded-video service. Callers ask whether a video is
// ready and start one with two callbacks: one for a video watched to the end, one for a video
// skipped or failed. The scene binds the service and the debug log; unbound means "no video".
#pragma once

#include <functional>
#include <string_view>

#include "engine/core/component.h"

namespace engine {
class FirstVideoService;
class Log;
}  // namespace engine

class Ads {
public:
    static constexpr std::string_view kPlacement = "rewardedVideo";

    Ads() = delete;

    // Binds the first service and the log the wrapper reports to; null service: no video.
    static void bind(engine::FirstVideoService* service, engine::Log* log);
    // Drops the binding if it still is `service` (a scene going away).
    static void unbind(const engine::FirstVideoService* service);

    static bool isAdReady();
    // Plays a video of the placement if one is ready. Exactly one of the callbacks runs, later,
    // on the main thread: okFunc for a finished video, skipFunc (at most once) for a skipped or
    // failed one. Without a ready video neither ever runs.
    static void showRewardedAd(std::function<void()> okFunc, std::function<void()> skipFunc);

private:
    static engine::FirstVideoService* service_;
    static engine::Log* log_;
};

// Keeps Ads from reaching a scene's service after the scene is gone: placed by the scene next
// to its Ads::bind call, it drops the binding at teardown.
class AdsBinding : public engine::Component {
public:
    void onDestroy() override;
};
