// A keyframed curve evaluated with cubic Hermite interpolation between keys. Outside the range
// of its keys it holds the value of the nearest end key.
#pragma once

#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);
    // Two keys (0, 0) and (1, 1) with flat tangents: 3t^2 - 2t^3.
    static AnimationCurve easeInOut();
    static AnimationCurve linear();

    float evaluate(float time) const;
    const std::vector<Keyframe>& keys() const { return keys_; }

private:
    std::vector<Keyframe> keys_;  // sorted by time
};

}  // namespace engine
