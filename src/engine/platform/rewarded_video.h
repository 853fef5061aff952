// The two rewarded-video services as the game sees them. On this platform they are local
// stand-ins: scripted in headless runs, a sponsor panel on the desktop.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class VideoResult { Finished, Skipped, Failed };

// The first service: placements with a readiness query and a show operation whose result
// callback is called once, later, on the main thread.
class FirstVideoService {
public:
    virtual ~FirstVideoService() = default;
    virtual bool isReady(std::string_view placement) = 0;
    virtual void show(std::string_view placement, std::function<void(VideoResult)> onResult) = 0;
};

// The second service's request: a default request without targeting or extras.
struct AdRequest {
    int id = 0;  // which request object this is, for tests that check it is built once
};

// Listeners of the second service's seven events.
class SecondVideoListener {
public:
    virtual ~SecondVideoListener() = default;
    virtual void onLoaded() = 0;
    virtual void onFailedToLoad(const std::string& message) = 0;
    virtual void onOpening() = 0;
    virtual void onStarted() = 0;
    virtual void onRewarded(const std::string& type, double amount) = 0;
    virtual void onClosed() = 0;
    virtual void onLeftApplication() = 0;
};

// The second service's one shared rewarded-video object.
class SecondVideoService {
public:
    virtual ~SecondVideoService() = default;
    virtual void subscribe(SecondVideoListener& listener) = 0;
    virtual void unsubscribe(SecondVideoListener& listener) = 0;
    virtual void load(const AdRequest& request, std::string_view adUnitId) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
};

}  // namespace engine
