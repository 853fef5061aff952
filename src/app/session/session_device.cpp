/*
 * Passes the game's links and vibrations to the platform's device and reports them to the
 * listeners, any of which may be unset. A link that isOpenableUrl refuses reaches neither.
 */
#include "app/session/session_device.h"

#include <string>
#include <utility>

namespace app {

SessionDevice::SessionDevice(engine::Device& platform, Listeners listeners)
    : platform_(platform), listeners_(std::move(listeners)) {}

bool SessionDevice::openUrl(std::string_view url) {
    if (!engine::isOpenableUrl(url)) return false;
    if (listeners_.onUrl) listeners_.onUrl(url);
    return platform_.openUrl(url);
}

engine::LinkShared SessionDevice::shareLink(const engine::LinkToShare& link) {
    if (!engine::isOpenableUrl(link.url)) return engine::LinkShared::Failed;
    // The report waits for the platform's answer, since that decides which listener hears the URL;
    // a failed share is heard by none.
    const engine::LinkShared shared = platform_.shareLink(link);
    const std::string url(link.url);
    switch (shared) {
        case engine::LinkShared::Sheet:
            if (listeners_.onShare) listeners_.onShare("sheet " + url);
            break;
        case engine::LinkShared::Copied:
            if (listeners_.onShare) listeners_.onShare("copy " + url);
            break;
        case engine::LinkShared::Opened:
            if (listeners_.onUrl) listeners_.onUrl(url);
            break;
        case engine::LinkShared::Failed:
            break;
    }
    return shared;
}

void SessionDevice::vibrate(engine::Vibration moment) {
    // With no listener the vibration goes ahead; with one, its answer decides.
    if (!listeners_.onVibrate || listeners_.onVibrate(moment)) platform_.vibrate(moment);
}

}  // namespace app
