#pragma once
// A particle effect: sparks, confetti, smoke puffs. Particles are born in bursts and at a steady
// rate during an emission cycle, fly out of a cone around the object's up axis, fall with gravity,
// slow with drag, and change size and colour over their life. The simulation runs every frame on
// scaled time, headless too (tests read the particles); the GL renderer draws all particles of an
// effect as camera-facing quads in one draw call.
//
// The particles live in a buffer of `emission.maxParticles` made when the effect is enabled (and
// resized if the setting changed by the time it plays), so a steady frame allocates nothing; when
// it is full, new particles are dropped.
//
//   {"type": "Engine.ParticleEffect", "fields": {
//       "playback": {...}, "emission": {...}, "shape": {...}, "particles": {...},
//       "overLifetime": {...}, "render": {...}}}      (the groups are described in ParticleSettings.h)
//
// Play starts a cycle (nothing if the effect is playing); Stop ends emission and lets the living
// particles run out; Clear removes the particles at once. IsPlaying is true from Play until Stop,
// or, for an effect that does not loop, until its cycle has ended and its last particle has died.
// In an object pool: spawning plays the effect afresh when `playback.playOnSpawn` is set;
// despawning stops and clears it. Disabling the effect stops and clears it too.
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/fx/ParticleRandom.h"
#include "engine/fx/ParticleSettings.h"
#include "engine/pool/IPoolable.h"

namespace engine {

class ParticleEffect : public Component, public IPoolable {
public:
    struct Particle {
        Vec3 position;  // in the simulation space
        Vec3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 0;      // at birth, before the size over lifetime
        float rotation = 0;  // degrees
        float spin = 0;      // degrees per second
        Rgba colour{1, 1, 1, 1};  // at birth, before the colour over lifetime
    };

    ParticlePlayback playback;
    ParticleEmission emission;
    ParticleShape shape;
    ParticleStart particles;
    ParticleOverLifetime overLifetime;
    ParticleLook look;

    void Play();
    void Stop();
    void Clear();
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return emitting_; }
    // Emits `count` particles now, whether the effect plays or not.
    void Emit(int count);
    // Restarts the random numbers from `seed` (the authored seed is used when the effect is made).
    void Reseed(int seed) { random_.Reseed(seed); }
    // Advances the effect by `seconds`; every frame calls it with the frame's scaled time.
    void Simulate(float seconds);

    size_t ParticleCount() const { return count_; }
    std::span<const Particle> Particles() const { return {particles_.data(), count_}; }
    Vec3 WorldPosition(const Particle& particle) const;
    // Size and colour now: the start values times the over-lifetime multipliers.
    float CurrentSize(const Particle& particle) const;
    Rgba CurrentColour(const Particle& particle) const;
    // Seconds into the current emission cycle.
    float CycleTime() const { return cycleTime_; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnSpawned() override;
    void OnDespawned() override;

    static void DeclareFields(FieldSet<ParticleEffect>& fields) {
        fields.Optional("playback", &ParticleEffect::playback)
            .Optional("emission", &ParticleEffect::emission)
            .Optional("shape", &ParticleEffect::shape)
            .Optional("particles", &ParticleEffect::particles)
            .Optional("overLifetime", &ParticleEffect::overLifetime)
            .Optional("render", &ParticleEffect::look);
    }

private:
    void EnsureBuffer();
    void EmitDuring(float from, float to);
    void Spawn(const Mat4& emitterToSpace, const Quat& emitterRotation);

    std::vector<Particle> particles_;
    size_t count_ = 0;
    ParticleRandom random_;
    bool playing_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float rateCarry_ = 0;  // the fraction of a particle the steady rate owes
};

}  // namespace engine
