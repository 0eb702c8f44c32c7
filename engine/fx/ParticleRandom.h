#pragma once
// The random numbers of one particle effect: a small seeded generator (xorshift32 behind a
// splitmix scramble of the seed), so the same seed gives the same particles on every machine and
// headless runs repeat exactly.
#include <cstddef>
#include <cstdint>

namespace engine {

class ParticleRandom {
public:
    explicit ParticleRandom(int seed = 1) { Reseed(seed); }

    void Reseed(int seed) {
        uint64_t z = static_cast<uint64_t>(static_cast<uint32_t>(seed)) + 0x9e3779b97f4a7c15ull;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        state_ = static_cast<uint32_t>(z ^ (z >> 31));
        if (state_ == 0) state_ = 0x6d2b79f5u;  // xorshift never leaves zero
    }

    uint32_t NextUInt() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // In [0, 1).
    float Next01() { return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777216.0f); }
    // In [0, count); count must be positive.
    size_t Index(size_t count) { return static_cast<size_t>(NextUInt() % static_cast<uint32_t>(count)); }

private:
    uint32_t state_ = 1;
};

}  // namespace engine
