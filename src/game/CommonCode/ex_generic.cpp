/*
 * Vector, colour and padding helpers here work on their arguments alone, while random picks and
 * the rate limiter also read the scene held in a static pointer. Ex_GenericBinding sets that
 * pointer in awake and clears it in onDestroy. Lock times sit in a static map keyed by name, which
 * a change of scene leaves untouched, so callers using the same name share one lock.
 */
#include "game/CommonCode/ex_generic.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/core/element.h"
#include "engine/core/scene.h"
#include "game/CommonCode/tween.h"

namespace CommonCode {

std::map<std::string, float, std::less<>> Ex_Generic::_lockList;
std::unordered_map<std::type_index, std::map<long long, int>> Ex_Generic::_enumInfoBuf;
engine::Scene* Ex_Generic::scene_ = nullptr;

namespace {

// Stands in for the last pass of an unknown name: at time 0 its first call gets through for locks
// of up to 3600 seconds.
constexpr float kNoLockTime = -3600.0f;

std::string hexCode(int r, int g, int b) {
    char text[16];
    std::snprintf(text, sizeof(text), "[%02x%02x%02x]", r & 0xFF, g & 0xFF, b & 0xFF);
    return text;
}

// Counts UTF-8 characters and those above code 127 (drawn double width).
void countCharacters(std::string_view str, int& characters, int& wide) {
    characters = 0;
    wide = 0;
    for (const char c : str) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) == 0x80) continue;  // continuation byte
        ++characters;
        if (byte >= 0x80) ++wide;
    }
}

std::string padded(std::string_view str, int totalByteCount, char c, bool left) {
    int characters = 0;
    int wide = 0;
    countCharacters(str, characters, wide);
    // Each wide character fills one extra column, so the target shrinks by one for it: for 6
    // columns, two characters with one wide give target 5 and 3 pad characters.
    const int target = totalByteCount - wide;
    // Text already wide enough is returned whole, never cut; this also keeps the size below from
    // going negative.
    if (characters >= target) return std::string(str);
    const std::string padding(static_cast<std::size_t>(target - characters), c);
    return left ? padding + std::string(str) : std::string(str) + padding;
}

// A 0..1 channel as a byte, truncated toward zero. Channels outside 0..1 saturate, as the
// framework draws them (the game passes 255 for white), instead of wrapping around.
int channelByte(float channel) {
    // Written as a negation so that NaN also gives 0 instead of reaching the integer cast.
    if (!(channel > 0)) return 0;
    const float scaled = channel * 255;
    return scaled >= 255 ? 255 : static_cast<int>(scaled);
}

}  // namespace

engine::Vec2 Ex_Generic::rotate(engine::Vec2 v, float degrees) {
    const float r = degrees * std::numbers::pi_v<float> / 180.0f;
    // Turns (1, 0) by 90 degrees into (0, 1), up to rounding.
    return {v.x * std::cos(r) - v.y * std::sin(r), v.y * std::cos(r) + v.x * std::sin(r)};
}

engine::Vec3 Ex_Generic::rotateZ(engine::Vec3 v, float degrees) {
    const engine::Vec2 turned = rotate({v.x, v.y}, degrees);
    return {turned.x, turned.y, v.z};
}

std::string Ex_Generic::codeStr(engine::Color color) {
    return hexCode(channelByte(color.r), channelByte(color.g), channelByte(color.b));
}

std::string Ex_Generic::codeStr(Color32 color) {
    return hexCode(color.r, color.g, color.b);
}

std::string Ex_Generic::PadLeftEx(std::string_view str, int totalByteCount, char c) {
    return padded(str, totalByteCount, c, true);
}

std::string Ex_Generic::PadRightEx(std::string_view str, int totalByteCount, char c) {
    return padded(str, totalByteCount, c, false);
}

int Ex_Generic::randomIndex(int count) {
    return scene_ ? scene_->random().range(0, count) : 0;
}

const std::any& Ex_Generic::randGet(const std::vector<std::any>& list) {
    return list[static_cast<std::size_t>(randomIndex(static_cast<int>(list.size())))];
}

bool Ex_Generic::isLocked(const std::string& lockName, float lockSeconds) {
    const float now = scene_ ? scene_->clock().unscaledTime() : 0.0f;
    return isLockedAt(lockName, lockSeconds, now);
}

bool Ex_Generic::isLockedAt(const std::string& lockName, float lockSeconds, float now) {
    const auto found = _lockList.find(lockName);
    const float last = found == _lockList.end() ? kNoLockTime : found->second;
    if (now - last < lockSeconds) return true;
    // Only a passing call stores its time, so refused calls don't extend the lock: with 2 seconds
    // and a pass at 10, 11 is refused and 12 passes.
    _lockList[lockName] = now;
    return false;
}

void Ex_Generic::tweenReplay(engine::Element& element) {
    // The element's own tweens always; below it, only those of shown descendants.
    std::vector<Tween*> tweens;
    ownAndShownBelow(element, tweens);
    for (Tween* tween : tweens)
        tween->replay();
}

void Ex_Generic::delayFunc(engine::Component& obj, float delayTime, std::function<void()> func) {
    obj.runAfter(delayTime, std::move(func));
}

void Ex_GenericBinding::awake() {
    Ex_Generic::useScene(&scene());
}

void Ex_GenericBinding::onDestroy() {
    // Another scene may have bound itself already; its pointer must survive this one's teardown.
    if (Ex_Generic::boundScene() == &scene()) Ex_Generic::useScene(nullptr);
}

}  // namespace CommonCode
