#pragma once
// The authored settings of a ParticleEffect, in the groups a content file writes them in:
//
//   "playback":     {"playOnEnable": false, "playOnSpawn": true, "seed": 7, "simulationSpace": "World"}
//   "emission":     {"duration": 1.5, "looping": false, "maxParticles": 300, "rate": 0,
//                    "bursts": [{"time": 0, "count": 160}]}
//   "shape":        {"coneAngle": 35, "radius": 0.3}
//   "particles":    {"lifetime": [1, 1.5], "speed": [5, 9], "size": [0.08, 0.16], "rotation": [0, 360],
//                    "spin": [-720, 720], "colours": ["#ff3b6b", "#ffd23f"], "gravity": [0, -9.81, 0],
//                    "drag": 0.6}
//   "overLifetime": {"size": [1, 0.6], "colour": [{"time": 0, "colour": "#ffffff"},
//                                                 {"time": 1, "colour": "#ffffff00"}]}
//   "render":       {"blend": "Alpha", "sprite": "Square"}
//
// A range ("lifetime", "speed", ...) is a number or [min, max]; each particle draws its own value
// from it. Every group checks its values when the file loads.
#include <array>
#include <string_view>
#include <vector>

#include "engine/content/Fields.h"

namespace engine {

// Where particles live: World particles stay where they were emitted when the effect moves; Local
// particles move, turn and scale with the effect's object.
enum class ParticleSpace { World, Local };
// Additive brightens what is behind (sparks, glow; order free); Alpha covers it (confetti; drawn
// back to front).
enum class ParticleBlend { Additive, Alpha };
// The picture of one particle: a soft round dot or a flat square.
enum class ParticleSprite { Round, Square };

template <>
struct EnumNames<ParticleSpace> {
    static constexpr std::array values{std::pair{ParticleSpace::World, std::string_view("World")},
                                       std::pair{ParticleSpace::Local, std::string_view("Local")}};
};
template <>
struct EnumNames<ParticleBlend> {
    static constexpr std::array values{std::pair{ParticleBlend::Additive, std::string_view("Additive")},
                                       std::pair{ParticleBlend::Alpha, std::string_view("Alpha")}};
};
template <>
struct EnumNames<ParticleSprite> {
    static constexpr std::array values{std::pair{ParticleSprite::Round, std::string_view("Round")},
                                       std::pair{ParticleSprite::Square, std::string_view("Square")}};
};

// A value drawn per particle between min and max (both included).
struct FloatRange {
    float min = 0;
    float max = 0;
    FloatRange() = default;
    FloatRange(float value) : min(value), max(value) {}
    FloatRange(float low, float high) : min(low), max(high) {}
    float Lerp(float t) const { return min + (max - min) * t; }
};

template <>
struct FieldReader<FloatRange> {
    static const char* Expected() { return "a number or [min, max]"; }
    static ValueApplier<FloatRange> Compile(const nlohmann::json& value, LoadContext& context) {
        if (value.is_number()) {
            const float number = detail::ReadNumber(value, context, Expected());
            return detail::Constant(FloatRange(number));
        }
        auto n = detail::ReadNumbers<2>(value, context, Expected());
        if (n[0] > n[1]) context.Fail("expected [min, max] with min not above max");
        return detail::Constant(FloatRange(n[0], n[1]));
    }
};

struct ParticlePlayback {
    bool playOnEnable = false;
    bool playOnSpawn = true;  // when taken from an object pool
    int seed = 1;             // the same seed gives the same particles
    ParticleSpace simulationSpace = ParticleSpace::World;

    static void DeclareFields(FieldSet<ParticlePlayback>& fields) {
        fields.Optional("playOnEnable", &ParticlePlayback::playOnEnable)
            .Optional("playOnSpawn", &ParticlePlayback::playOnSpawn)
            .Optional("seed", &ParticlePlayback::seed)
            .Optional("simulationSpace", &ParticlePlayback::simulationSpace);
    }
};

// `count` particles at once when the cycle reaches `time`.
struct ParticleBurst {
    static constexpr int kMaxCount = 100000;  // a whole buffer at most
    float time = 0;
    int count = 0;

    static void DeclareFields(FieldSet<ParticleBurst>& fields) {
        fields.Optional("time", &ParticleBurst::time, AtLeast(0))
            .Required("count", &ParticleBurst::count, Within(1, kMaxCount));
    }
};

// One cycle of emission lasts `duration` seconds; a looping effect starts the next at once.
struct ParticleEmission {
    static constexpr int kMaxCapacity = 100000;
    // Particles per second; more than this would fill a whole buffer in a frame and be dropped.
    static constexpr double kMaxRate = 1e6;
    float duration = 1;
    bool looping = false;
    int maxParticles = 100;  // the fixed size of the particle buffer; emission beyond it is dropped
    float rate = 10;         // particles per second while the cycle runs
    std::vector<ParticleBurst> bursts;

    static void DeclareFields(FieldSet<ParticleEmission>& fields) {
        fields.Optional("duration", &ParticleEmission::duration, Above(0))
            .Optional("looping", &ParticleEmission::looping)
            .Optional("maxParticles", &ParticleEmission::maxParticles, Within(1, kMaxCapacity))
            .Optional("rate", &ParticleEmission::rate, Within(0, kMaxRate))
            .Optional("bursts", &ParticleEmission::bursts);
    }
    void Check(LoadContext& context) const {
        for (size_t i = 0; i < bursts.size(); ++i) {
            if (bursts[i].time < duration) continue;
            auto list = context.At("bursts");
            auto item = context.At(i);
            context.FailAt("time", Format("expected a time below the duration of {0}, found {1}", duration,
                                          bursts[i].time));
        }
    }
};

// Particles leave the effect's origin (or a point of a disc of `radius` across its up axis) in a
// direction within `coneAngle` degrees of its up axis (+Y): 0 is straight up, 180 every way.
struct ParticleShape {
    float coneAngle = 25;
    float radius = 0;

    static void DeclareFields(FieldSet<ParticleShape>& fields) {
        fields.Optional("coneAngle", &ParticleShape::coneAngle, Within(0, 180))
            .Optional("radius", &ParticleShape::radius, AtLeast(0));
    }
};

// What each particle starts with, and how it moves: gravity in world units per second squared (in
// world axes, whatever the simulation space), drag slowing it by `drag` per second.
struct ParticleStart {
    FloatRange lifetime{1};
    FloatRange speed{5};
    FloatRange size{0.1f};
    FloatRange rotation{0};  // degrees about the line of sight
    FloatRange spin{0};      // degrees per second
    std::vector<Rgba> colours{Rgba{1, 1, 1, 1}};  // one picked per particle
    Vec3 gravity{0, 0, 0};
    float drag = 0;

    static void DeclareFields(FieldSet<ParticleStart>& fields) {
        fields.Optional("lifetime", &ParticleStart::lifetime, Above(0))
            .Optional("speed", &ParticleStart::speed)
            .Optional("size", &ParticleStart::size, AtLeast(0))
            .Optional("rotation", &ParticleStart::rotation)
            .Optional("spin", &ParticleStart::spin)
            .Optional("colours", &ParticleStart::colours)
            .Optional("gravity", &ParticleStart::gravity)
            .Optional("drag", &ParticleStart::drag, AtLeast(0));
    }
    void Check(LoadContext& context) const {
        if (colours.empty()) context.FailAt("colours", "expected at least one colour");
    }
};

struct GradientKey {
    float time = 0;  // 0 at birth, 1 at death
    Rgba colour{1, 1, 1, 1};

    static void DeclareFields(FieldSet<GradientKey>& fields) {
        fields.Required("time", &GradientKey::time, Within(0, 1)).Required("colour", &GradientKey::colour);
    }
};

// Multipliers of the start size and colour along a particle's life: the size runs from the first to
// the second value, the colour through the keys (at most 8, times rising from 0 to 1).
struct ParticleOverLifetime {
    static constexpr size_t kMaxKeys = 8;
    Vec2 size{1, 1};
    std::vector<GradientKey> colour{GradientKey{0, Rgba{1, 1, 1, 1}}, GradientKey{1, Rgba{1, 1, 1, 1}}};

    static void DeclareFields(FieldSet<ParticleOverLifetime>& fields) {
        fields.Optional("size", &ParticleOverLifetime::size, AtLeast(0))
            .Optional("colour", &ParticleOverLifetime::colour);
    }
    void Check(LoadContext& context) const {
        if (colour.empty() || colour.size() > kMaxKeys)
            context.FailAt("colour", "expected from 1 to " + std::to_string(kMaxKeys) + " keys");
        for (size_t i = 1; i < colour.size(); ++i) {
            if (colour[i].time >= colour[i - 1].time) continue;
            auto list = context.At("colour");
            auto item = context.At(i);
            context.FailAt("time", Format("expected a time of at least the one before ({0}), found {1}",
                                          colour[i - 1].time, colour[i].time));
        }
    }
    Rgba ColourAt(float t) const;
};

struct ParticleLook {
    ParticleBlend blend = ParticleBlend::Additive;
    ParticleSprite sprite = ParticleSprite::Round;

    static void DeclareFields(FieldSet<ParticleLook>& fields) {
        fields.Optional("blend", &ParticleLook::blend).Optional("sprite", &ParticleLook::sprite);
    }
};

}  // namespace engine
