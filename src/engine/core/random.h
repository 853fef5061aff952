// The one seedable random source of a scene. Every draw of the game goes through it, so a seed
// repeats a whole game.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x1234ABCDu) { reseed(seed); }
    void reseed(std::uint64_t seed);

    // An integer in [low, high); returns low when high <= low.
    int range(int low, int high);
    // A real number in [low, high], both ends possible.
    float range(float low, float high);

private:
    std::uint64_t next();  // xoshiro256** step
    std::uint64_t state_[4]{};
};

}  // namespace engine
