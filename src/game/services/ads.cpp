/*
 * Plays rewarded videos through one bound service and turns each result into a call of the
 * caller's okFunc or skipFunc. The service and the log are static state, set and cleared as a pair
 * by bind() and unbind(). With no service bound isAdReady() is false, so showRewardedAd() returns
 * before it touches the pointer.
 */
#include "game/services/ads.h"

#include <memory>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/rewarded_video.h"

engine::FirstVideoService* Ads::service_ = nullptr;
engine::Log* Ads::log_ = nullptr;

namespace {

// The callbacks of one video, kept until its result arrives.
struct AdCallbacks {
    std::function<void()> okFunc;
    std::function<void()> skipFunc;

    // Empties the slot before calling, so a repeated skipped or failed result, even one arriving
    // during the call, finds nothing to run.
    void skip() {
        if (!skipFunc) return;
        auto once = std::move(skipFunc);
        skipFunc = nullptr;
        once();
    }
};

}  // namespace

void Ads::bind(engine::FirstVideoService* service, engine::Log* log) {
    service_ = service;
    log_ = log;
}

void Ads::unbind(const engine::FirstVideoService* service) {
    // Another scene may have bound its own service by now; that binding must stay.
    if (service_ != service) return;
    service_ = nullptr;
    log_ = nullptr;
}

bool Ads::isAdReady() {
    return service_ && service_->isReady(kPlacement);
}

void Ads::showRewardedAd(std::function<void()> okFunc, std::function<void()> skipFunc) {
    if (!isAdReady()) return;
    // Shared, so that copies of the result callback see the same emptied skipFunc.
    auto callbacks =
        std::make_shared<AdCallbacks>(AdCallbacks{std::move(okFunc), std::move(skipFunc)});
    engine::Log* log = log_;
    service_->show(kPlacement, [callbacks, log](engine::VideoResult result) {
        switch (result) {
            case engine::VideoResult::Finished:
                if (log) log->info("The ad was successfully shown.");
                if (callbacks->okFunc) callbacks->okFunc();
                break;
            case engine::VideoResult::Skipped:
                if (log) log->info("The ad was skipped before reaching the end.");
                callbacks->skip();
                break;
            case engine::VideoResult::Failed:
                if (log) log->error("The ad failed to be shown.");
                callbacks->skip();
                break;
        }
    });
}

void AdsBinding::onDestroy() {
    Ads::unbind(scene().firstVideo());
}
