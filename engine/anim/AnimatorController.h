#pragma once
// A state machine of clips, from a content file:
//   {"type": "Engine.AnimatorController", "fields": {
//     "parameters": [{"name": "Run", "type": "Bool"}, {"name": "Jump", "type": "Trigger"},
//                    {"name": "Speed", "type": "Float", "default": 1.5}],
//     "defaultState": "Idle",
//     "states": [{"name": "Idle", "clip": "anim/Idle.json"}, {"name": "Run", "clip": "anim/Run.json",
//     "speed": 1.2}], "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "Run",
//     "mode": "If"}],
//                      "duration": 0.25},
//                     {"to": "Jump", "conditions": [{"parameter": "Jump", "mode": "If"}]},
//                     {"from": "Jump", "to": "Idle", "hasExitTime": true, "exitTime": 1}]}}
// A transition without "from" leaves any state. It fires when all its conditions hold (and, with an
// exit time, once the state's normalised time has reached it); the triggers it tests are used up.
// "duration" is the cross-fade in seconds. Names are checked when the file loads.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/content/Asset.h"
#include "engine/content/Fields.h"

namespace engine {

enum class AnimatorParameterType { Bool, Trigger, Float, Int };
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

// A parameter's default: true / false or a number.
struct ParameterValue {
    float value = 0;
};

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    ParameterValue defaultValue;
    static void DeclareFields(FieldSet<AnimatorParameter>& fields) {
        fields.Required("name", &AnimatorParameter::name)
            .Required("type", &AnimatorParameter::type)
            .Optional("default", &AnimatorParameter::defaultValue);
    }
};

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
    static void DeclareFields(FieldSet<AnimatorCondition>& fields) {
        fields.Required("parameter", &AnimatorCondition::parameter)
            .Optional("mode", &AnimatorCondition::mode)
            .Optional("threshold", &AnimatorCondition::threshold);
    }
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;  // may be empty: the state holds the pose as it is
    float speed = 1;
    static void DeclareFields(FieldSet<AnimatorState>& fields) {
        fields.Required("name", &AnimatorState::name)
            .Optional("clip", &AnimatorState::clip)
            .Optional("speed", &AnimatorState::speed);
    }
};

struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;                // normalised time of the state being left
    float duration = 0;                // cross-fade, seconds
    bool canTransitionToSelf = false;  // for transitions from any state
    static void DeclareFields(FieldSet<AnimatorTransition>& fields) {
        fields.Optional("from", &AnimatorTransition::from)
            .Required("to", &AnimatorTransition::to)
            .Optional("conditions", &AnimatorTransition::conditions)
            .Optional("hasExitTime", &AnimatorTransition::hasExitTime)
            .Optional("exitTime", &AnimatorTransition::exitTime)
            .Optional("duration", &AnimatorTransition::duration)
            .Optional("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
    }
};

// The states, parameters and transitions of a controller file.
struct StateGraph {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorTransition> transitions;
    static void DeclareFields(FieldSet<StateGraph>& fields) {
        fields.Optional("parameters", &StateGraph::parameters)
            .Required("states", &StateGraph::states)
            .Optional("defaultState", &StateGraph::defaultState)
            .Optional("transitions", &StateGraph::transitions);
    }
};

class AnimatorController : public DataAsset {
public:
    // The file's fields, read as one value so that names can be checked against each other.
    StateGraph graph;

    // Indices, -1 when there is none of that name.
    int StateIndex(std::string_view name) const;
    int ParameterIndex(std::string_view name) const;
    int DefaultStateIndex() const;

    // Registers the type under `fullName` with a field reader that checks the whole graph.
    static void Register(std::string fullName);
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::AnimatorParameterType> {
    static constexpr std::array values{
        std::pair{engine::AnimatorParameterType::Bool, std::string_view("Bool")},
        std::pair{engine::AnimatorParameterType::Trigger, std::string_view("Trigger")},
        std::pair{engine::AnimatorParameterType::Float, std::string_view("Float")},
        std::pair{engine::AnimatorParameterType::Int, std::string_view("Int")}};
};

template <>
struct engine::EnumNames<engine::ConditionMode> {
    static constexpr std::array values{
        std::pair{engine::ConditionMode::If, std::string_view("If")},
        std::pair{engine::ConditionMode::IfNot, std::string_view("IfNot")},
        std::pair{engine::ConditionMode::Greater, std::string_view("Greater")},
        std::pair{engine::ConditionMode::Less, std::string_view("Less")},
        std::pair{engine::ConditionMode::Equals, std::string_view("Equals")},
        std::pair{engine::ConditionMode::NotEqual, std::string_view("NotEqual")}};
};

template <>
struct engine::FieldReader<engine::ParameterValue> {
    static const char* Expected() { return "true, false or a number"; }
    static engine::ValueApplier<engine::ParameterValue> Compile(const nlohmann::json& value,
                                                                engine::LoadContext& context) {
        if (value.is_boolean())
            return engine::detail::Constant(engine::ParameterValue{value.get<bool>() ? 1.0f : 0.0f});
        return engine::detail::Constant(
            engine::ParameterValue{engine::detail::ReadNumber(value, context, Expected())});
    }
};

// The whole state graph is read by the nested-struct reader and then checked for names that do
// not exist, so a controller file fails at load, not when an animator first plays it.
template <>
struct engine::FieldReader<engine::StateGraph> {
    static const char* Expected() { return "the fields of an animator controller"; }
    static engine::ValueApplier<engine::StateGraph> Compile(const nlohmann::json& value,
                                                            engine::LoadContext& context);
};
