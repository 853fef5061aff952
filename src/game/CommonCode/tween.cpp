#include "game/CommonCode/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/element.h"
#include "engine/core/scene.h"
#include "engine/ui/graphics.h"

namespace CommonCode {

// ---- EndEvent ----

EndEvent::Handle EndEvent::addListener(Listener listener) {
    const Handle handle = next_++;
    listeners_.emplace_back(handle, std::make_shared<const Listener>(std::move(listener)));
    return handle;
}

void EndEvent::removeListener(Handle handle) {
    auto found = std::find_if(listeners_.begin(), listeners_.end(),
                              [handle](const auto& entry) { return entry.first == handle; });
    if (found == listeners_.end()) return;
    if (raising_ > 0) {
        found->second.reset();  // compacted when the outermost raise ends
    } else {
        listeners_.erase(found);
    }
}

void EndEvent::removeAllListeners() {
    if (raising_ > 0) {
        for (auto& entry : listeners_)
            entry.second.reset();
    } else {
        listeners_.clear();
    }
}

std::size_t EndEvent::size() const {
    return static_cast<std::size_t>(std::count_if(listeners_.begin(), listeners_.end(),
                                                  [](const auto& entry) { return entry.second; }));
}

void EndEvent::invoke() {
    ++raising_;
    // Listeners added during this raise sit past `count` and wait for the next one.
    const std::size_t count = listeners_.size();
    for (std::size_t i = 0; i < count && i < listeners_.size(); ++i) {
        const std::shared_ptr<const Listener> listener = listeners_[i].second;
        if (listener && *listener) (*listener)();
    }
    if (--raising_ == 0) compact();
}

void EndEvent::compact() {
    std::erase_if(listeners_, [](const auto& entry) { return !entry.second; });
}

// ---- Tween ----

Tween::Tween()
    : _curve(std::make_shared<engine::AnimationCurve>(engine::AnimationCurve::easeInOut())) {}

void Tween::awake() {
    setUp();
}

void Tween::setUp() {
    _mulFactor = 1.0f / _duration;
    if (_delay > 0.001f && _randStartDelay) _delayStamp = scene().random().range(0.0f, _delay);
    if (_randStartTime) _timeStamp = scene().random().range(0.0f, _duration);
    onAwake();
}

void Tween::replay() {
    setEnabled(true);
    _delayStamp = 0;
    _timeStamp = 0;
    rest_.restart();
    if (_preUpdate) onUpdate();
}

float Tween::secondsUntilChange() const {
    if (rest_.resting()) return kNoChange;
    // Calm motion holds a loop at its start: after the delay, it shows nothing new.
    const bool loops = _tweenType == eTweenType::Loop || _tweenType == eTweenType::PingPong;
    if (loops && scene().reducedMotion() && _delayStamp >= _delay) return kNoChange;
    // The frame in which the delay runs out only counts it.
    if (_delayStamp < _delay) return _delay - _delayStamp;
    return 0;
}

float Tween::curvePercent() const {
    if (!_curve) return 0;
    switch (_tweenType) {
        case eTweenType::Once:
        case eTweenType::Loop:
            return _curve->evaluate(_timeStamp * _mulFactor);
        case eTweenType::PingPong:
            return _curve->evaluate(std::fabs(_timeStamp * _mulFactor));
    }
    return 0;
}

void Tween::update() {
    const engine::FrameClock& clock = scene().clock();
    const float dt = _useTimeScale ? clock.deltaTime() : clock.unscaledDeltaTime();
    // The frame in which the delay runs out only counts it; time advances from the next one.
    if (_delayStamp < _delay) {
        _delayStamp += dt;
        return;
    }
    if (scene().reducedMotion() && calmStep()) return;
    switch (_tweenType) {
        case eTweenType::Once:
            // The last sample lies past the end; the end event follows one frame later. A
            // listener that replays this tween is switched off again right after.
            if (_timeStamp > _duration) {
                _onEnd.invoke();
                setEnabled(false);
                return;
            }
            _timeStamp += dt;
            break;
        case eTweenType::Loop:
        case eTweenType::PingPong:
            if (!loop(dt)) return;
            break;
    }
    onUpdate();
}

bool Tween::loop(float dt) {
    if (restsWhenIdle && rest_.holding(scene())) return false;
    const float before = _timeStamp;
    _timeStamp += dt;
    bool cycleDone = false;
    if (_tweenType == eTweenType::Loop) {
        if (_timeStamp > _duration) {
            _timeStamp -= _duration;
            _onEnd.invoke();
            cycleDone = true;
        }
    } else {
        // The backward leg runs through negative positions; one end event per full cycle, when
        // the forward leg ends. The cycle is back at its start when the position reaches 0.
        cycleDone = before < 0 && _timeStamp >= 0;
        if (_timeStamp > _duration) {
            _timeStamp -= 2 * _duration;
            _onEnd.invoke();
        }
    }
    if (!restsWhenIdle) return true;
    rest_.looped(dt);
    if (cycleDone && rest_.restsNow()) {
        _timeStamp = 0;  // rests showing its start value
        onUpdate();
        return false;
    }
    return true;
}

// Calm motion: a loop holds still at its start; a one-shot move, turn or scale shows its end
// at once, and its end event follows in the next frame as usual. Fades and colours play as
// authored. Returns whether the frame's step is done.
bool Tween::calmStep() {
    if (_tweenType == eTweenType::Loop || _tweenType == eTweenType::PingPong) {
        _timeStamp = 0;
        onUpdate();
        return true;
    }
    if (_tweenType == eTweenType::Once && movesElement() && _timeStamp <= _duration) {
        _timeStamp = _duration * 1.001f + 1e-4f;  // past the end, where the curve holds
        onUpdate();
        return true;
    }
    return false;
}

void Tween::copyTo(Tween* rawTarget) {
    if (!rawTarget) return;
    rawTarget->_delay = _delay;
    rawTarget->_duration = _duration;
    rawTarget->_tweenType = _tweenType;
    rawTarget->_curve = _curve;
    rawTarget->_useTimeScale = _useTimeScale;
    rawTarget->_randStartDelay = _randStartDelay;
    rawTarget->_randStartTime = _randStartTime;
    rawTarget->restsWhenIdle = restsWhenIdle;
    rawTarget->_onEnd.removeAllListeners();
    rawTarget->setUp();
}

// ---- TweenAlpha_uGui ----

TweenAlpha_uGui::TweenAlpha_uGui() = default;

void TweenAlpha_uGui::onAwake() {
    _canvas = element().getComponent<engine::CanvasGroup>();
}

void TweenAlpha_uGui::start() {
    _dis = _to - _from;
    if (_preUpdate) onUpdate();
}

void TweenAlpha_uGui::onUpdate() {
    if (_canvas) _canvas->alpha = _from + _dis * curvePercent();
}

// ---- TweenColor_uGui ----

TweenColor_uGui::TweenColor_uGui() = default;

void TweenColor_uGui::onAwake() {
    _compList.clear();
    _compOwners.clear();
    // The element's own graphics count even while it is hidden (set-up may run before it is
    // first shown); below it, only shown descendants.
    ownAndShownBelow(element(), _compList);
    _compOwners.reserve(_compList.size());
    for (engine::Graphic* graphic : _compList)
        _compOwners.emplace_back(graphic->element());
    if (_compList.empty()) setEnabled(false);
}

void TweenColor_uGui::start() {
    _dis = _to - _from;
    if (_preUpdate) onUpdate();
}

void TweenColor_uGui::onUpdate() {
    const engine::Color color = _from + _dis * curvePercent();
    const bool ownersKnown = _compOwners.size() == _compList.size();
    for (std::size_t i = 0; i < _compList.size(); ++i) {
        if (ownersKnown && !_compOwners[i]) continue;  // its element has been destroyed
        if (_compList[i]) _compList[i]->setColor(color);
    }
}

}  // namespace CommonCode
