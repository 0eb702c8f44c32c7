#pragma once
// Plays an AnimatorController on the bones below its object: each update it advances the current
// state (and a cross-fade, if one runs), takes the first transition whose conditions hold (any-state
// transitions first, then those of the current state, in file order), and writes the evaluated
// pose into the bones' local position, rotation and scale and into animatable float properties.
// It updates in the frame (Animators phase, scaled frame time) or in the physics step
// (PhysicsAnimation phase, the step length).
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatableProperties.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Transform;

enum class AnimatorUpdateMode { Normal, Physics };

class Animator : public Component {
public:
    const std::shared_ptr<AnimatorController>& Controller() const { return controller_; }
    // Also resets parameters and state to the controller's defaults.
    void SetController(std::shared_ptr<AnimatorController> controller);

    // Parameters by name. An unknown name (or one of another type) logs a warning and reads false/0.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;

    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    AnimatorUpdateMode UpdateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode mode);

    // Parameters back to their defaults and the default state from its start.
    void ResetToDefaults();
    // Finds the animated bones and components again at the next update (after the hierarchy
    // below the animator changed); parameters and state are kept.
    void Rebind() { bound_ = false; }

    // The state playing (the one faded to, during a cross-fade); empty without a controller.
    std::string CurrentStateName() const;
    // Time in the current state divided by its clip's length (counts on past 1 when looping).
    float NormalizedTime() const;
    bool IsInTransition() const { return next_.state >= 0; }

    // Advances by `seconds` (before the animator's speed) and writes the pose; the animator
    // service calls it in the update mode's phase.
    void Advance(float seconds);

    void OnEnable() override;
    void OnDisable() override;

    static void DeclareFields(FieldSet<Animator>& fields) {
        fields.Optional("controller", &Animator::controller_)
            .Optional("speed", &Animator::speed_)
            .Optional("updateMode", &Animator::updateMode_);
    }

private:
    struct Playing {
        int state = -1;
        float time = 0;
    };
    // One animated value of the pose: a bone's position, rotation or scale, or a float property.
    struct Binding {
        enum class Kind { Position, Rotation, Scale, Float } kind;
        Ref<Transform> bone;
        Ref<Component> component;
        const AnimatableProperties::Setter* setter = nullptr;
    };
    // Where a clip's curves write: one binding index per curve (-1: not bound).
    struct ClipBinding {
        std::vector<int> position, rotation, scale, floats;
    };

    int Parameter(std::string_view name, AnimatorParameterType type, const char* caller) const;
    void Bind();
    int BindingFor(Binding::Kind kind, const std::string& path, const FloatCurve* curve);
    bool ConditionsHold(const AnimatorTransition& transition) const;
    void Evaluate(const Playing& playing, std::vector<Vec4>& values, std::vector<char>& written) const;
    float StateLength(int state) const;

    std::shared_ptr<AnimatorController> controller_;
    float speed_ = 1;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;

    std::vector<float> parameters_;
    Playing current_;
    Playing next_;
    float fadeElapsed_ = 0;
    float fadeDuration_ = 0;
    bool bound_ = false;
    bool registered_ = false;
    std::vector<Binding> bindings_;
    std::vector<ClipBinding> clipBindings_;  // per state
    std::vector<Vec4> from_, to_;            // pose scratch: xyz(w) per binding
    std::vector<char> fromWritten_, toWritten_;
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::AnimatorUpdateMode> {
    static constexpr std::array values{
        std::pair{engine::AnimatorUpdateMode::Normal, std::string_view("Normal")},
        std::pair{engine::AnimatorUpdateMode::Physics, std::string_view("Physics")}};
};
