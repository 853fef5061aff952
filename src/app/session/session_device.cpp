#include "app/session/session_device.h"

#include <utility>

namespace app {

SessionDevice::SessionDevice(engine::Device& platform, std::function<void(std::string_view)> onUrl)
    : platform_(platform), onUrl_(std::move(onUrl)) {}

bool SessionDevice::openUrl(std::string_view url) {
    if (!engine::isOpenableUrl(url)) return false;
    if (onUrl_) onUrl_(url);
    return platform_.openUrl(url);
}

}  // namespace app
