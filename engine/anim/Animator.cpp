/*
 * Turns a controller's state graph and parameter values into a pose. Advance does the work of an
 * update: it binds curves to their targets if needed, may take a transition, moves time on,
 * samples one or two clips into from_ and to_, and writes the result. Bindings, sample buffers and
 * written flags share one index per animated target. Parameters of every type are stored as
 * floats, in the order of the controller's list. A cross-fade is running exactly when next_.state
 * is not negative.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/anim/AnimatorUpdater.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
const char* TypeWord(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
    }
    return "";
}
// The buffers hold x, y, z, w, but the Quat constructor takes w first. Evaluate packs in the
// matching order.
Quat ToQuat(const Vec4& v) {
    return Quat(v.w, v.x, v.y, v.z);
}
}  // namespace

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    controller_ = std::move(controller);
    // Binding indices belong to the old controller's states and curves, so they must be rebuilt
    // before the next sampling.
    bound_ = false;
    ResetToDefaults();
}

void Animator::SetUpdateMode(AnimatorUpdateMode mode) {
    if (mode == updateMode_) return;
    updateMode_ = mode;
    // The updater is told the phase when the animator is added, so a change means removing and
    // adding it again. While unregistered, the stored mode is enough because OnEnable passes it
    // on.
    if (registered_) {
        auto& updater = Engine::Current().Service<AnimatorUpdater>();
        updater.Remove(*this);
        updater.Add(*this, mode == AnimatorUpdateMode::Physics);
    }
}

void Animator::OnEnable() {
    // When the counts match, nothing is reset, so an animator that is disabled and enabled again
    // goes on with its parameters, state and time.
    if (controller_ && parameters_.size() != controller_->graph.parameters.size()) ResetToDefaults();
    Engine::Current().Service<AnimatorUpdater>().Add(*this, updateMode_ == AnimatorUpdateMode::Physics);
    registered_ = true;
}

void Animator::OnDisable() {
    // Uses the lookup that can return null, so disabling also works when there is no updater.
    if (auto* updater = Engine::Current().FindService<AnimatorUpdater>()) updater->Remove(*this);
    registered_ = false;
}

void Animator::ResetToDefaults() {
    parameters_.clear();
    // Clearing both slots also ends a running cross-fade. Without a controller the state stays -1,
    // which makes Advance return at once.
    current_ = Playing{};
    next_ = Playing{};
    if (!controller_) return;
    for (const auto& parameter : controller_->graph.parameters)
        parameters_.push_back(parameter.defaultValue.value);
    current_.state = controller_->DefaultStateIndex();
}

// Every setter and getter goes through here. The index returned is valid for both the controller's
// parameter list and parameters_; -1 means no controller, an unknown name or another type, and
// callers must check for it.
int Animator::Parameter(std::string_view name, AnimatorParameterType type, const char* caller) const {
    int index = controller_ ? controller_->ParameterIndex(name) : -1;
    if (index >= 0 && controller_->graph.parameters[index].type == type) return index;
    Log::Warning(Format("{0} on '{1}': the controller has no {2} parameter '{3}'", caller, Name(),
                        TypeWord(type), name));
    return -1;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Parameter(name, AnimatorParameterType::Bool, "SetBool"); i >= 0)
        parameters_[i] = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && parameters_[i] != 0;
}
// Stays raised across updates until Advance takes a transition that tests it, or until it is
// reset.
void Animator::SetTrigger(std::string_view name) {
    if (int i = Parameter(name, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0) parameters_[i] = 1;
}
void Animator::ResetTrigger(std::string_view name) {
    if (int i = Parameter(name, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0) parameters_[i] = 0;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (int i = Parameter(name, AnimatorParameterType::Float, "SetFloat"); i >= 0) parameters_[i] = value;
}
float Animator::GetFloat(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Float, "GetFloat");
    return i >= 0 ? parameters_[i] : 0;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (int i = Parameter(name, AnimatorParameterType::Int, "SetInteger"); i >= 0)
        parameters_[i] = static_cast<float>(value);
}
int Animator::GetInteger(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Int, "GetInteger");
    return i >= 0 ? static_cast<int>(parameters_[i]) : 0;
}

std::string Animator::CurrentStateName() const {
    const Playing& playing = next_.state >= 0 ? next_ : current_;
    if (!controller_ || playing.state < 0) return {};
    return controller_->graph.states[playing.state].name;
}

// The caller must have checked the controller and the state index. A state without a clip, or with
// one of no length, counts as one second long, so NormalizedTime never divides by zero and equals
// the state's time there.
float Animator::StateLength(int state) const {
    const auto& clip = controller_->graph.states[state].clip;
    float length = clip ? clip->Length() : 0;
    return length > 0 ? length : 1;
}

float Animator::NormalizedTime() const {
    const Playing& playing = next_.state >= 0 ? next_ : current_;
    if (!controller_ || playing.state < 0) return 0;
    // Not wrapped or clamped: with a clip of 2 seconds, a state time of 3 gives 1.5, even if the
    // clip doesn't loop.
    return playing.time / StateLength(playing.state);
}

// ---- binding ----

int Animator::BindingFor(Binding::Kind kind, const std::string& path, const FloatCurve* curve) {
    // Finds or creates the binding for one target and returns its index, or -1 with a warning if
    // the object, component or setter is missing. The curve is read only for the Float kind and
    // may be null otherwise.
    Transform* bone = path.empty() ? GetTransform() : GetTransform()->Find(path);
    if (!bone) {
        Log::Warning(Format("Animator on '{0}': no object at '{1}' below it to animate", Name(), path));
        return -1;
    }
    Component* component = nullptr;
    const AnimatableProperties::Setter* setter = nullptr;
    if (kind == Binding::Kind::Float) {
        std::type_index type = curve->component.type->type;
        SceneObject* object = bone->GetSceneObject();
        for (size_t i = 0; i < object->ComponentCount() && !component; ++i) {
            Component* candidate = object->GetComponentAt(i);
            // Compares the exact dynamic type, as the setter table does, so a derived component
            // doesn't match. The first match on the object wins.
            if (std::type_index(typeid(*candidate)) == type) component = candidate;
        }
        setter = AnimatableProperties::Find(type, curve->property);
        if (!component || !setter) {
            Log::Warning(Format("Animator on '{0}': '{1}' has no animatable {2}.{3}", Name(), path,
                                curve->component.type->fullName, curve->property));
            return -1;
        }
    }
    // Curves of different states that drive the same target must share an index, since Advance
    // blends from_[i] with to_[i]. Comparing the setter's address keeps two float properties of
    // one component apart.
    for (size_t i = 0; i < bindings_.size(); ++i) {
        const Binding& b = bindings_[i];
        if (b.kind == kind && b.bone.Get() == bone && b.component.Get() == component && b.setter == setter)
            return static_cast<int>(i);
    }
    bindings_.push_back(Binding{kind, Ref<Transform>(bone), Ref<Component>(component), setter});
    return static_cast<int>(bindings_.size() - 1);
}

// Binds the clips of all states at once, so a later transition needs no lookups and a missing
// target is reported per binding pass, not per update.
void Animator::Bind() {
    bound_ = true;
    bindings_.clear();
    clipBindings_.assign(controller_->graph.states.size(), ClipBinding{});
    for (size_t s = 0; s < controller_->graph.states.size(); ++s) {
        const auto& clip = controller_->graph.states[s].clip;
        if (!clip) continue;
        ClipBinding& out = clipBindings_[s];
        // Sample runs a binary search and needs sorted keys. A rejected curve still gets a -1
        // entry, because Evaluate pairs curves with bindings by position: if the second of three
        // curves fails, the list reads 0, -1, 1.
        auto ordered = [&](const auto& curve) {
            if (curve.InTimeOrder()) return true;
            Log::Error(
                Format("AnimationClip '{0}': the keys of '{1}' are not in time order; that curve is skipped",
                       clip->Path(), curve.path));
            return false;
        };
        for (const auto& curve : clip->positionCurves)
            out.position.push_back(ordered(curve) ? BindingFor(Binding::Kind::Position, curve.path, nullptr)
                                                  : -1);
        for (const auto& curve : clip->rotationCurves)
            out.rotation.push_back(ordered(curve) ? BindingFor(Binding::Kind::Rotation, curve.path, nullptr)
                                                  : -1);
        for (const auto& curve : clip->scaleCurves)
            out.scale.push_back(ordered(curve) ? BindingFor(Binding::Kind::Scale, curve.path, nullptr) : -1);
        for (const auto& curve : clip->floatCurves)
            out.floats.push_back(ordered(curve) ? BindingFor(Binding::Kind::Float, curve.path, &curve) : -1);
    }
    // Sized only now, when the number of bindings is final; Evaluate writes to these by binding
    // index without growing them.
    from_.assign(bindings_.size(), Vec4(0));
    to_.assign(bindings_.size(), Vec4(0));
    fromWritten_.assign(bindings_.size(), 0);
    toWritten_.assign(bindings_.size(), 0);
}

// ---- playing ----

bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
    // All conditions must hold. An empty list holds at once, which lets a transition depend on its
    // exit time alone.
    for (const auto& condition : transition.conditions) {
        float value = parameters_[controller_->ParameterIndex(condition.parameter)];
        bool holds = false;
        switch (condition.mode) {
            case ConditionMode::If:
                holds = value != 0;
                break;
            case ConditionMode::IfNot:
                holds = value == 0;
                break;
            case ConditionMode::Greater:
                holds = value > condition.threshold;
                break;
            case ConditionMode::Less:
                holds = value < condition.threshold;
                break;
            case ConditionMode::Equals:
                // Exact comparison works for Int parameters, because whole numbers up to 2^24 are
                // exact in a float.
                holds = value == condition.threshold;
                break;
            case ConditionMode::NotEqual:
                holds = value != condition.threshold;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::Evaluate(const Playing& playing, std::vector<Vec4>& values, std::vector<char>& written) const {
    // Only the flags are cleared; old numbers stay in values, so an entry counts only if its flag
    // is set. A state without a clip leaves all flags clear.
    std::fill(written.begin(), written.end(), 0);
    const auto& clip = controller_->graph.states[playing.state].clip;
    if (!clip) return;
    const ClipBinding& binding = clipBindings_[playing.state];
    float time = clip->ClipTime(playing.time);
    // Skips unbound curves. If two curves of a clip share a target, the later one overwrites the
    // earlier.
    auto put = [&](int index, const Vec4& value) {
        if (index < 0) return;
        values[index] = value;
        written[index] = 1;
    };
    for (size_t i = 0; i < clip->positionCurves.size(); ++i)
        put(binding.position[i], Vec4(clip->positionCurves[i].Sample(time), 0));
    for (size_t i = 0; i < clip->rotationCurves.size(); ++i) {
        Quat q = clip->rotationCurves[i].Sample(time);
        put(binding.rotation[i], Vec4(q.x, q.y, q.z, q.w));
    }
    for (size_t i = 0; i < clip->scaleCurves.size(); ++i)
        put(binding.scale[i], Vec4(clip->scaleCurves[i].Sample(time), 0));
    for (size_t i = 0; i < clip->floatCurves.size(); ++i)
        put(binding.floats[i], Vec4(clip->floatCurves[i].Sample(time), 0, 0, 0));
}

void Animator::Advance(float seconds) {
    if (!controller_ || current_.state < 0) return;
    if (!bound_) Bind();
    const StateGraph& graph = controller_->graph;
    // May be negative when the speed is; ClipTime then wraps or holds the resulting time.
    float step = seconds * speed_;

    // A transition starts only when no cross-fade runs; any-state transitions come first.
    if (next_.state < 0) {
        const AnimatorTransition* taken = nullptr;
        for (int pass = 0; pass < 2 && !taken; ++pass) {
            for (const auto& transition : graph.transitions) {
                bool fromAny = transition.from.empty();
                // Pass 0 keeps only transitions with an empty from, pass 1 only the others. Within
                // a pass the first match wins, so list order is priority.
                if (fromAny != (pass == 0)) continue;
                int to = controller_->StateIndex(transition.to);
                if (!fromAny && controller_->StateIndex(transition.from) != current_.state) continue;
                // Without this test, an any-state transition on a Bool that stays true would keep
                // restarting its own target.
                if (fromAny && !transition.canTransitionToSelf && to == current_.state) continue;
                // No fade runs here, so this measures the current state. With a clip of 2 seconds
                // and an exit time of 0.75, the transition opens at 1.5 seconds and stays open.
                if (transition.hasExitTime && NormalizedTime() < transition.exitTime) continue;
                if (!ConditionsHold(transition)) continue;
                taken = &transition;
                break;
            }
        }
        if (taken) {
            // Triggers are used up only by the transition taken, so one tested by a rejected
            // transition stays raised for later updates. Other parameter types keep their values.
            for (const auto& condition : taken->conditions) {
                int index = controller_->ParameterIndex(condition.parameter);
                if (graph.parameters[index].type == AnimatorParameterType::Trigger) parameters_[index] = 0;
            }
            Playing target{controller_->StateIndex(taken->to), 0};
            // A transition without a duration switches at once. Fades therefore have a positive
            // duration, which the weight division below depends on.
            if (taken->duration > 0) {
                next_ = target;
                fadeElapsed_ = 0;
                fadeDuration_ = taken->duration;
            } else {
                current_ = target;
            }
        }
    }

    // Both states keep playing during a fade, each at its own speed. A state entered just above
    // already moves by this step.
    current_.time += step * graph.states[current_.state].speed;
    if (next_.state >= 0) {
        next_.time += step * graph.states[next_.state].speed;
        // The absolute value lets a fade finish even when the animator plays backwards. State
        // speeds don't affect it.
        fadeElapsed_ += std::abs(step);
        // With a duration of 0.25 and steps of 0.1, the weights are 0.4 and 0.8, and the third
        // update ends the fade. The target keeps the time it has built up, so its clip doesn't
        // jump.
        if (fadeElapsed_ >= fadeDuration_) {
            current_ = next_;
            next_ = Playing{};
        }
    }

    Evaluate(current_, from_, fromWritten_);
    float weight = 0;
    if (next_.state >= 0) {
        Evaluate(next_, to_, toWritten_);
        weight = fadeElapsed_ / fadeDuration_;
    }
    for (size_t i = 0; i < bindings_.size(); ++i) {
        // toWritten_ still holds flags from the last fade once it is over, so it counts only while
        // next_ is set.
        bool a = fromWritten_[i], b = next_.state >= 0 && toWritten_[i];
        // A target that neither state drives is left as it is, not returned to a rest pose.
        if (!a && !b) continue;
        const Binding& binding = bindings_[i];
        Vec4 value;
        // Only targets driven by both states are mixed: 2 and 6 at weight 0.25 give 3. Rotations
        // need slerp along the shorter arc instead. A target driven by one state takes that value
        // in full, whatever the weight.
        if (a && b) {
            value = binding.kind == Binding::Kind::Rotation
                        ? [&] {
                              Quat q = glm::slerp(ToQuat(from_[i]),
                                                  glm::dot(ToQuat(from_[i]), ToQuat(to_[i])) < 0 ? -ToQuat(to_[i])
                                                                                                 : ToQuat(to_[i]),
                                                  weight);
                              return Vec4(q.x, q.y, q.z, q.w);
                          }()
                        : from_[i] + (to_[i] - from_[i]) * weight;
        } else {
            value = a ? from_[i] : to_[i];
        }
        // References are read again on each update, and a null one skips its write. Rebind makes
        // the next update search for targets again.
        switch (binding.kind) {
            case Binding::Kind::Position:
                if (Transform* bone = binding.bone.Get()) bone->SetLocalPosition(Vec3(value));
                break;
            case Binding::Kind::Rotation:
                // Sampled or blended quaternions may not have unit length, which a rotation needs.
                if (Transform* bone = binding.bone.Get())
                    bone->SetLocalRotation(glm::normalize(ToQuat(value)));
                break;
            case Binding::Kind::Scale:
                if (Transform* bone = binding.bone.Get()) bone->SetLocalScale(Vec3(value));
                break;
            case Binding::Kind::Float:
                // The setter needs no check, since BindingFor refuses a Float binding without one.
                if (Component* component = binding.component.Get()) (*binding.setter)(*component, value.x);
                break;
        }
    }
}

}  // namespace engine
