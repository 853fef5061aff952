#include "game/services/ad_mob_mediation.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/board/game.h"

AdMobMediation* AdMobMediation::_instance = nullptr;

namespace {

void invoke(const AdMobMediation::NotificationList& listeners) {
    for (const auto& listener : listeners) {
        if (listener) listener();
    }
}

}  // namespace

class AdMobMediation::EventRelay : public engine::SecondVideoListener {
public:
    explicit EventRelay(AdMobMediation& owner) : owner_(owner) {}
    void onLoaded() override { owner_.HandleRewardBasedVideoLoaded(); }
    void onFailedToLoad(const std::string& message) override {
        owner_.HandleRewardBasedVideoFailedToLoad(message);
    }
    void onOpening() override { owner_.HandleRewardBasedVideoOpened(); }
    void onStarted() override { owner_.HandleRewardBasedVideoStarted(); }
    void onRewarded(const std::string& type, double amount) override {
        owner_.HandleRewardBasedVideoRewarded(type, amount);
    }
    void onClosed() override { owner_.HandleRewardBasedVideoClosed(); }
    void onLeftApplication() override { owner_.HandleRewardBasedVideoLeftApplication(); }

private:
    AdMobMediation& owner_;
};

AdMobMediation::AdMobMediation() : relay_(std::make_unique<EventRelay>(*this)) {}

AdMobMediation::~AdMobMediation() {
    unsubscribe();
}

void AdMobMediation::start() {
    _instance = this;
    RequestRewardBasedVideo();
}

void AdMobMediation::onDestroy() {
    unsubscribe();
    if (_instance == this) _instance = nullptr;
}

void AdMobMediation::unsubscribe() {
    if (rewardBasedEventHandlersSet && mRewardedBasedVideo)
        mRewardedBasedVideo->unsubscribe(*relay_);
    rewardBasedEventHandlersSet = false;
}

void AdMobMediation::RequestRewardBasedVideo() {
    const std::string& adUnitId = adUnitId_Android;
    mRewardedBasedVideo = scene().secondVideo();
    if (!mRewardedBasedVideo) return;  // no second service on this platform
    if (!m_request) m_request = engine::AdRequest{++requestsBuilt_};
    if (!rewardBasedEventHandlersSet) {
        // One relay carries all seven events: loaded, failed to load, opening, started,
        // rewarded, closed, left the application.
        mRewardedBasedVideo->subscribe(*relay_);
        rewardBasedEventHandlersSet = true;
    }
    mRewardedBasedVideo->load(*m_request, adUnitId);
}

void AdMobMediation::ShowRewardedVideo() {
    if (!mRewardedBasedVideo || !mRewardedBasedVideo->isLoaded()) return;
    say("ShowRewardedVideo()");
    mRewardedBasedVideo->show();
}

bool AdMobMediation::secondVideoLoaded() {
    return _instance && _instance->mRewardedBasedVideo &&
           _instance->mRewardedBasedVideo->isLoaded();
}

void AdMobMediation::say(const char* line) {
    scene().log().info(line);
}

void AdMobMediation::HandleRewardBasedVideoLoaded() {
    invoke(OnRewardedVideoLoaded);
    say("OnRewardedVideoLoaded()");
}

void AdMobMediation::HandleRewardBasedVideoFailedToLoad(const std::string& /*message*/) {
    // The message is not used and nothing is retried: the next load follows the next close.
    invoke(OnRewardedBasedVideoFailedToLoad);
    say("OnRewardedBasedVideoFailedToLoad()");
}

void AdMobMediation::HandleRewardBasedVideoOpened() {
    invoke(OnRewardBasedVideoOpened);
    say("OnRewardBasedVideoOpened()");
}

void AdMobMediation::HandleRewardBasedVideoStarted() {
    invoke(OnRewardBasedVideoStarted);
    say("OnRewardBasedVideoStarted()");
}

void AdMobMediation::HandleRewardBasedVideoRewarded(const std::string& /*type*/,
                                                    double /*amount*/) {
    invoke(OnRewardBasedVideoRewarded);
    // A restart's video grants nothing; any other reward is granted by the board controller.
    if (Game::_instance && Game::_instance->isRestarting) {
        Game::_instance->isRestarting = false;
    } else {
        isRewarded = true;
    }
}

void AdMobMediation::HandleRewardBasedVideoClosed() {
    invoke(OnRewardBasedVideoClosed);
    say("OnRewardBasedVideoClosed()");
    // The video that closed is over, restart video or not: a restart video closed without its
    // reward must not leave the flag behind to swallow a later real reward.
    if (Game::_instance) Game::_instance->isRestarting = false;
    RequestRewardBasedVideo();
}

void AdMobMediation::HandleRewardBasedVideoLeftApplication() {
    invoke(OnRewardBasedVideoLeftApplication);
    say("OnRewardBasedVideoLeftApplication()");
}
