/*
 * Plays punches and shakes from a list of offsets computed once, when the tween is made. The
 * factories differ only in how they fill that list; Startup later reads the rest value, and Render
 * interpolates between neighbouring offsets and adds the result to it. Because the keys are
 * relative, the tween can be built before the value it will swing around is known. Zero keys at
 * both ends make it start and finish at rest.
 */
#include "engine/tween/OscillationTween.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/tween/TweenEngine.h"

namespace engine {

OscillationTween::OscillationTween(TweenEngine& owner, Getter getter, Setter setter, float duration)
    : Tween(owner, duration), getter_(std::move(getter)), setter_(std::move(setter)) {}

std::shared_ptr<OscillationTween> OscillationTween::MakePunch(TweenEngine& owner, Getter getter,
                                                              Setter setter, const Vec3& punch,
                                                              float duration, int vibrato, float elasticity) {
    auto tween = owner.Make<OscillationTween>(std::move(getter), std::move(setter), duration);
    vibrato = std::max(1, vibrato);
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    tween->keys_.reserve(static_cast<size_t>(vibrato) + 2);
    tween->keys_.push_back(Vec3(0));
    // Odd keys swing towards the punch and even keys swing back, scaled by elasticity. With
    // vibrato 4 and elasticity 0.5 the factors are 1, -0.375, 0.5 and -0.125.
    for (int i = 1; i <= vibrato; ++i) {
        float amplitude = 1 - static_cast<float>(i - 1) / static_cast<float>(vibrato);
        bool out = i % 2 == 1;
        tween->keys_.push_back(punch * amplitude * (out ? 1.0f : -elasticity));
    }
    tween->keys_.push_back(Vec3(0));
    return tween;
}

std::shared_ptr<OscillationTween> OscillationTween::MakeShake(TweenEngine& owner, Getter getter,
                                                              Setter setter, float duration,
                                                              const Vec3& strength, int vibrato,
                                                              float randomness, bool fadeOut, uint32_t seed) {
    auto tween = owner.Make<OscillationTween>(std::move(getter), std::move(setter), duration);
    // Here vibrato is a rate: 10 over 0.5 seconds gives 5 offsets. At least two are made, however
    // short the tween.
    int shakes = std::max(2, static_cast<int>(std::lround(static_cast<float>(vibrato) * duration)));
    randomness = glm::radians(std::clamp(randomness, 0.0f, 180.0f));
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    // Draws points in a cube and keeps those inside the unit sphere, so that no direction is
    // favoured. Points near the centre are rejected because dividing by their length would be
    // unreliable.
    auto randomDirection = [&] {
        for (;;) {
            Vec3 v(unit(random), unit(random), unit(random));
            float length = glm::length(v);
            if (length > 1e-3f && length <= 1) return v / length;
        }
    };
    tween->keys_.reserve(static_cast<size_t>(shakes) + 2);
    tween->keys_.push_back(Vec3(0));
    Vec3 direction = randomDirection();
    for (int i = 0; i < shakes; ++i) {
        if (i > 0) {
            // Turn the opposite of the last direction by up to `randomness` about a random axis.
            Vec3 axis = glm::cross(direction, randomDirection());
            // Nearly parallel directions have a cross product too short to normalise, so a fixed
            // vector supplies the axis.
            if (glm::length(axis) < 1e-4f) axis = glm::cross(direction, Vec3(0, 1, 0.5f));
            // Maps the draw from [-1, 1] to [0, 1], so the angle runs from 0 to randomness.
            float angle = randomness * (unit(random) * 0.5f + 0.5f);
            direction = glm::normalize(glm::angleAxis(angle, glm::normalize(axis)) * -direction);
        }
        float fade = fadeOut ? 1 - static_cast<float>(i) / static_cast<float>(shakes) : 1.0f;
        tween->keys_.push_back(direction * strength * fade);
    }
    tween->keys_.push_back(Vec3(0));
    return tween;
}

void OscillationTween::Render(float cycleTime, int) {
    // Back and elastic eases leave [0, 1], which would index outside the keys.
    float p = std::clamp(EasedFraction(cycleTime), 0.0f, 1.0f);
    float position = p * static_cast<float>(keys_.size() - 1);
    // Stopping at the last segment keeps index + 1 valid. With 6 keys, p = 0.5 gives position 2.5,
    // index 2 and blend 0.5, while p = 1 gives index 4 and blend 1.
    size_t index = std::min(static_cast<size_t>(position), keys_.size() - 2);
    float blend = position - static_cast<float>(index);
    setter_(rest_ + keys_[index] + (keys_[index + 1] - keys_[index]) * blend);
}

}  // namespace engine
