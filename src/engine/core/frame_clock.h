// The frame clock: delta times of the current frame and time since start.
#pragma once

namespace engine {

class FrameClock {
public:
    // Advances the clock by one frame of `unscaledDelta` real seconds.
    void advance(float unscaledDelta) {
        unscaledDeltaTime_ = unscaledDelta;
        deltaTime_ = unscaledDelta * timeScale_;
        if (deltaTime_ > kMaximumDelta) deltaTime_ = kMaximumDelta;
        smoothDeltaTime_ = frameCount_ == 0
                               ? deltaTime_
                               : smoothDeltaTime_ + (deltaTime_ - smoothDeltaTime_) * 0.2f;
        time_ += deltaTime_;
        unscaledTime_ += unscaledDelta;
        ++frameCount_;
    }

    float deltaTime() const { return deltaTime_; }                  // scaled
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }  // real seconds
    float smoothDeltaTime() const { return smoothDeltaTime_; }      // scaled, smoothed
    float time() const { return time_; }                            // scaled, since start
    float unscaledTime() const { return unscaledTime_; }            // real, since start
    long frameCount() const { return frameCount_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale; }
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // A scaled frame never counts more than this, so a stalled frame cannot jump the game ahead.
    static constexpr float kMaximumDelta = 1.0f / 3.0f;

private:
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float smoothDeltaTime_ = 0;
    float time_ = 0;
    float unscaledTime_ = 0;
    float timeScale_ = 1;
    long frameCount_ = 0;
    int targetFrameRate_ = 60;
};

}  // namespace engine
