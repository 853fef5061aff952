// AdMobMediation: the scene component over the second rewarded-video service. It loads a video
// at its start step and after every closed video, passes the service's seven events on to the
// scene's notification lists and the debug log, and turns the reward event into `isRewarded`,
// which the board controller's per-frame step grants.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/platform/rewarded_video.h"

class AdMobMediation : public engine::Component {
public:
    // Parameterless listener lists wired by the scene.
    using NotificationList = std::vector<std::function<void()>>;

    static AdMobMediation* _instance;

    // Ad unit identifiers, set by the scene. Loads always use the Android one.
    std::string adUnitId_Android;
    std::string adUnitId_iOS;
    NotificationList OnRewardedVideoLoaded;
    NotificationList OnRewardedBasedVideoFailedToLoad;
    NotificationList OnRewardBasedVideoOpened;
    NotificationList OnRewardBasedVideoStarted;
    NotificationList OnRewardBasedVideoRewarded;
    NotificationList OnRewardBasedVideoClosed;
    NotificationList OnRewardBasedVideoLeftApplication;
    engine::SecondVideoService* mRewardedBasedVideo = nullptr;
    bool rewardBasedEventHandlersSet = false;
    std::optional<engine::AdRequest> m_request;
    bool isRewarded = false;  // a reward was earned and not yet granted

    AdMobMediation();
    ~AdMobMediation() override;

    void start() override;
    void onDestroy() override;

    // Prepares the request and the event handlers (once each) and starts loading one video.
    void RequestRewardBasedVideo();
    // Shows the loaded video, if there is one.
    void ShowRewardedVideo();

    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const std::string& message);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoRewarded(const std::string& type, double amount);
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoLeftApplication();

    // Whether the second service has a video loaded (false without the component or service).
    static bool secondVideoLoaded();

private:
    class EventRelay;  // forwards the service's events to the handlers above

    void unsubscribe();
    void say(const char* line);

    std::unique_ptr<EventRelay> relay_;
    int requestsBuilt_ = 0;
};
