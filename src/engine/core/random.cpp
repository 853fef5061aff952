/*
 * Produces a repeatable stream of draws from one 64-bit seed. Reseeding expands the seed into four
 * state words, and both range functions map the output of next() to their interval, so the order
 * of calls decides which value each gets.
 */
#include "engine/core/random.h"

namespace engine {
namespace {

std::uint64_t splitMix(std::uint64_t& x) {
    // Advances the caller's variable too, so each state word gets a different value.
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

void Random::reseed(std::uint64_t seed) {
    for (auto& word : state_)
        word = splitMix(seed);
}

std::uint64_t Random::next() {
    const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

int Random::range(int low, int high) {
    // No draw is used up here.
    if (high <= low) return low;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low);
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t draw = next();
    while (draw >= limit)
        draw = next();
    return static_cast<int>(low + static_cast<std::int64_t>(draw % span));
}

float Random::range(float low, float high) {
    // 24 random bits over [0, 2^24] inclusive, so both ends can be drawn.
    const auto bits = static_cast<float>(next() % ((1ull << 24) + 1));
    return low + (high - low) * (bits / static_cast<float>(1ull << 24));
}

}  // namespace engine
