/*
 * Simulates a fixed-capacity pool of particles and works out how each looks at its current age.
 * OnUpdate passes the frame time to Simulate, which first ages, moves and removes living
 * particles, then emits new ones through EmitDuring, Emit and Spawn, so a newborn is not aged in
 * its first frame. The living particles are the first count_ entries of particles_; entries beyond
 * that are stale. Positions stay in the simulation space until WorldPosition converts them.
 */
#include "engine/fx/ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

namespace {
Rgba Mix(const Rgba& a, const Rgba& b, float t) {
    return Rgba{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

// Keys must be in rising time order. With white at 0 and transparent white at 1, t = 0.25 gives
// alpha 0.75. Times outside the keys take the nearest end colour. Two keys at the same time make a
// sudden change: t exactly there gets the earlier key.
Rgba ParticleOverLifetime::ColourAt(float t) const {
    if (colour.empty()) return Rgba{1, 1, 1, 1};
    if (t <= colour.front().time) return colour.front().colour;
    for (size_t i = 1; i < colour.size(); ++i) {
        const GradientKey& a = colour[i - 1];
        const GradientKey& b = colour[i];
        if (t <= b.time) {
            const float span = b.time - a.time;
            return span > 0 ? Mix(a.colour, b.colour, (t - a.time) / span) : b.colour;
        }
    }
    return colour.back().colour;
}

void ParticleEffect::OnCreate() {
    random_.Reseed(playback.seed);
}

void ParticleEffect::OnEnable() {
    EnsureBuffer();  // now, with the level, rather than at the first hit in the middle of a run
    RenderRegistry::Add(Engine::Current().Service<RenderRegistry>().particleEffects, this);
    if (playback.playOnEnable) Play();
}

void ParticleEffect::OnDisable() {
    // The registry may already be gone here, so it is looked up with a null check, unlike in
    // OnEnable.
    if (auto* registry = Engine::Current().FindService<RenderRegistry>())
        RenderRegistry::Remove(registry->particleEffects, this);
    Stop();
    Clear();
}

void ParticleEffect::OnUpdate() {
    Simulate(Time::Get().DeltaTime());
}

void ParticleEffect::OnSpawned() {
    if (!playback.playOnSpawn) return;
    // Play returns early while playing_ is set, so Stop must come first for a fresh cycle. The
    // random sequence is not reseeded, so successive spawns differ.
    Stop();
    Clear();
    Play();
}

void ParticleEffect::OnDespawned() {
    Stop();
    Clear();
}

void ParticleEffect::EnsureBuffer() {
    // Settings changed from code bypass the load checks, so the capacity is clamped here to at
    // least 1.
    const auto capacity = static_cast<size_t>(std::clamp(emission.maxParticles, 1, ParticleEmission::kMaxCapacity));
    if (particles_.size() == capacity) return;
    particles_.resize(capacity);
    // Shrinking from 300 to 100 with 150 alive drops the last 50, keeping count_ within the
    // buffer.
    count_ = std::min(count_, capacity);
}

// Resets the cycle but leaves particles that are still alive from an earlier one.
void ParticleEffect::Play() {
    if (playing_) return;
    EnsureBuffer();
    playing_ = true;
    emitting_ = true;
    cycleTime_ = 0;
    rateCarry_ = 0;
}

void ParticleEffect::Stop() {
    playing_ = false;
    emitting_ = false;
}

void ParticleEffect::Clear() {
    count_ = 0;
}

void ParticleEffect::Emit(int count) {
    if (count <= 0) return;
    EnsureBuffer();
    const Transform& transform = *GetTransform();
    const bool world = playback.simulationSpace == ParticleSpace::World;
    const Mat4 toSpace = world ? transform.LocalToWorldMatrix() : Mat4(1);
    const Quat rotation = world ? transform.Rotation() : Quat(1, 0, 0, 0);
    for (int i = 0; i < count && count_ < particles_.size(); ++i) Spawn(toSpace, rotation);
}

// The caller must ensure count_ is below the buffer size. The order of the random draws is part of
// the result: adding or moving one changes the particles a seed gives.
void ParticleEffect::Spawn(const Mat4& emitterToSpace, const Quat& emitterRotation) {
    const float twoPi = glm::two_pi<float>();
    // A point of the disc across the up axis, even over its area.
    const float r = shape.radius * std::sqrt(random_.Next01());
    const float around = twoPi * random_.Next01();
    const Vec3 origin(r * std::cos(around), 0, r * std::sin(around));
    // A direction within the cone, even over the part of the sphere it covers.
    const float cosCone = std::cos(glm::radians(shape.coneAngle));
    // A cone of 0 degrees gives cosTheta = 1, straight up; 180 degrees spreads it from 1 down to
    // -1, the whole sphere.
    const float cosTheta = 1 - random_.Next01() * (1 - cosCone);
    const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
    const float phi = twoPi * random_.Next01();
    const Vec3 direction(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));

    Particle& p = particles_[count_++];
    p.position = Vec3(emitterToSpace * Vec4(origin, 1));
    // Only the rotation is applied, so the emitter's scale moves the birth position but not the
    // speed.
    p.velocity = emitterRotation * direction * particles.speed.Lerp(random_.Next01());
    p.age = 0;
    p.lifetime = particles.lifetime.Lerp(random_.Next01());
    p.size = particles.size.Lerp(random_.Next01());
    p.rotation = particles.rotation.Lerp(random_.Next01());
    p.spin = particles.spin.Lerp(random_.Next01());
    p.colour = particles.colours.empty() ? Rgba{1, 1, 1, 1}
                                         : particles.colours[random_.Index(particles.colours.size())];
}

void ParticleEffect::EmitDuring(float from, float to) {
    // The interval includes from but not to, so a burst on the boundary between two frames fires
    // once.
    for (const ParticleBurst& burst : emission.bursts)
        if (burst.time >= from && burst.time < to) Emit(burst.count);
    // At rate 10 and 0.016 s frames each adds 0.16; the seventh reaches 1.12, emits one particle
    // and carries 0.12.
    rateCarry_ += emission.rate * (to - from);
    const float whole = std::floor(rateCarry_);
    rateCarry_ -= whole;
    // A long frame may owe more than the buffer holds (or an int can count); the rest is dropped.
    Emit(static_cast<int>(std::min(whole, static_cast<float>(particles_.size()))));
}

void ParticleEffect::Simulate(float seconds) {
    if (seconds <= 0) return;
    // Living particles age and move; the dead give their place to the last one.
    Vec3 gravity = particles.gravity;
    // Gravity is given in world axes, so it is turned into the object's axes for local particles.
    if (playback.simulationSpace == ParticleSpace::Local) gravity = glm::inverse(GetTransform()->Rotation()) * gravity;
    // Dividing keeps the factor above 0 however long the frame, so drag never reverses a velocity:
    // drag 0.6 over 0.5 s gives about 0.77.
    const float slow = 1 / (1 + particles.drag * seconds);
    for (size_t i = 0; i < count_;) {
        Particle& p = particles_[i];
        p.age += seconds;
        if (p.age >= p.lifetime) {
            p = particles_[--count_];
            // i stays put because the particle just moved here has not been aged yet.
            continue;
        }
        p.velocity = (p.velocity + gravity * seconds) * slow;
        p.position += p.velocity * seconds;
        p.rotation += p.spin * seconds;
        ++i;
    }
    // Emission over this frame's part of the cycle; a looping cycle that ends in it starts again.
    // A frame longer than a few cycles emits only the first few.
    float from = cycleTime_, to = cycleTime_ + seconds;
    // With duration 1.5, cycleTime_ 1.4 and a 0.2 s frame, this emits for 1.4 to 1.5, then 0 to
    // 0.1.
    for (int cycles = 0; emitting_ && cycles < 4; ++cycles) {
        const float end = std::min(to, emission.duration);
        EmitDuring(from, end);
        if (to < emission.duration) {
            cycleTime_ = to;
            break;
        }
        if (!emission.looping) {
            emitting_ = false;
            cycleTime_ = emission.duration;
            break;
        }
        from = 0;
        to -= emission.duration;
        cycleTime_ = std::min(to, emission.duration);
    }
    if (playing_ && !emitting_ && count_ == 0) playing_ = false;
}

Vec3 ParticleEffect::WorldPosition(const Particle& particle) const {
    if (playback.simulationSpace == ParticleSpace::World) return particle.position;
    return Vec3(GetTransform()->LocalToWorldMatrix() * Vec4(particle.position, 1));
}

float ParticleEffect::CurrentSize(const Particle& particle) const {
    // A lifetime of zero counts as the end of life, avoiding a division by zero.
    const float t = particle.lifetime > 0 ? particle.age / particle.lifetime : 1;
    return particle.size * glm::mix(overLifetime.size.x, overLifetime.size.y, t);
}

Rgba ParticleEffect::CurrentColour(const Particle& particle) const {
    const float t = particle.lifetime > 0 ? particle.age / particle.lifetime : 1;
    const Rgba scale = overLifetime.ColourAt(t);
    const Rgba& c = particle.colour;
    return Rgba{c.r * scale.r, c.g * scale.g, c.b * scale.b, c.a * scale.a};
}

}  // namespace engine
