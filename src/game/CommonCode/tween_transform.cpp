// The transform tweens: local position, Euler angles and scale of their own element.
#include "engine/core/element.h"
#include "game/CommonCode/tween.h"

namespace CommonCode {
namespace {

// Runs the base copy and then carries the values only when `rawTarget` is of the same class;
// a target of another class (or none) is left untouched.
template <class T>
void copyTransformTween(T& source, Tween* rawTarget) {
    auto* target = dynamic_cast<T*>(rawTarget);
    if (!target) return;
    source.Tween::copyTo(target);  // timing, then the target's set-up
    target->_from = source._from;
    target->_to = source._to;
    target->_isRelative = source._isRelative;
}

}  // namespace

void TweenTransform::onAwake() {
    _trans = &element();
}

// ---- TweenPos ----

void TweenPos::start() {
    _dis = _to - _from;
    if (_trans) _oriPos = _trans->localPosition;
    if (_preUpdate) onUpdate();
}

void TweenPos::onUpdate() {
    if (!_trans) return;
    const engine::Vec3 offset = _from + _dis * curvePercent();
    _trans->localPosition = _isRelative ? _oriPos + offset : offset;
}

void TweenPos::copyTo(Tween* rawTarget) {
    copyTransformTween(*this, rawTarget);
}

// ---- TweenRot ----

void TweenRot::start() {
    _dis = _to - _from;
    if (_trans) _oriRot = _trans->localEulerAngles;
    if (_preUpdate) onUpdate();
}

void TweenRot::onUpdate() {
    if (!_trans) return;
    const engine::Vec3 offset = _from + _dis * curvePercent();
    _trans->localEulerAngles = _isRelative ? _oriRot + offset : offset;
}

void TweenRot::copyTo(Tween* rawTarget) {
    copyTransformTween(*this, rawTarget);
}

// ---- TweenScale ----

TweenScale::TweenScale() {
    _from = {1, 1, 1};
    _to = {1, 1, 1};
}

void TweenScale::start() {
    _dis = _to - _from;
    if (_trans) _oriScale = _trans->localScale;
    if (_preUpdate) onUpdate();
}

void TweenScale::onUpdate() {
    if (!_trans) return;
    // In relative mode the tweened value is a factor on the initial scale.
    const engine::Vec3 factor = _from + _dis * curvePercent();
    _trans->localScale = _isRelative ? scaled(_oriScale, factor) : factor;
}

void TweenScale::copyTo(Tween* rawTarget) {
    copyTransformTween(*this, rawTarget);
}

}  // namespace CommonCode
