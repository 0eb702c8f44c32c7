/*
 * Turns the JSON of a state graph into something that can be applied to a controller, and finds
 * states and parameters in the result by name. Register tells the TypeRegistry how to make the
 * asset and how to compile its fields. That compile step goes through
 * FieldReader<StateGraph>::Compile, which lets the declared fields check their own kinds first and
 * then checks names across the whole graph. What comes out is a closure that fills in a StateGraph
 * later; the index lookups search that filled graph.
 */
#include "engine/anim/AnimatorController.h"

#include <map>
#include <set>

#include "engine/core/TypeRegistry.h"

namespace engine {

// Linear search for an exact match; the first one wins. A graph that came through Compile has no
// two states of the same name.
int AnimatorController::StateIndex(std::string_view name) const {
    for (size_t i = 0; i < graph.states.size(); ++i)
        if (graph.states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::ParameterIndex(std::string_view name) const {
    for (size_t i = 0; i < graph.parameters.size(); ++i)
        if (graph.parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// Gives -1 only for a graph without states. A defaultState that StateIndex cannot find falls back
// to the first state: with states Idle and Run, "Run" gives 1 and "Walk" gives 0.
int AnimatorController::DefaultStateIndex() const {
    if (graph.states.empty()) return -1;
    int index = graph.defaultState.empty() ? 0 : StateIndex(graph.defaultState);
    return index < 0 ? 0 : index;
}

void AnimatorController::Register(std::string fullName) {
    TypeInfo info;
    info.fullName = std::move(fullName);
    info.type = typeid(AnimatorController);
    info.kind = TypeKind::Asset;
    info.createAsset = [] { return std::shared_ptr<Asset>(std::make_shared<AnimatorController>()); };
    // Repeats by hand the names declared in StateGraph::DeclareFields, so a field added there
    // needs adding here too.
    info.fieldNames = {"parameters", "states", "defaultState", "transitions"};
    info.compileFields = [](const nlohmann::json& json, LoadContext& context) -> FieldApplier {
        auto apply = FieldReader<StateGraph>::Compile(json, context);
        return [apply = std::move(apply)](Object& target, InstanceContext& instance) {
            // The cast is unchecked. It holds because createAsset above makes an
            // AnimatorController for this type, so no other kind of object may reach this applier.
            apply(static_cast<AnimatorController&>(target).graph, instance);
        };
    };
    TypeRegistry::Add(std::move(info));
}

}  // namespace engine

namespace {

using engine::AnimatorParameterType;
using engine::ConditionMode;

// Wording for the error in Compile only; ModeFits decides. The two must be kept in step.
const char* ModesFor(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Bool:
        case AnimatorParameterType::Trigger:
            return "If or IfNot";
        case AnimatorParameterType::Float:
            return "Greater or Less";
        case AnimatorParameterType::Int:
            return "Greater, Less, Equals or NotEqual";
    }
    return "";
}

bool ModeFits(AnimatorParameterType type, ConditionMode mode) {
    switch (type) {
        case AnimatorParameterType::Bool:
        case AnimatorParameterType::Trigger:
            return mode == ConditionMode::If || mode == ConditionMode::IfNot;
        case AnimatorParameterType::Float:
            return mode == ConditionMode::Greater || mode == ConditionMode::Less;
        case AnimatorParameterType::Int:
            // Int takes whatever is not If or IfNot, so a mode added to ConditionMode is accepted
            // here unless it is excluded by name.
            return mode != ConditionMode::If && mode != ConditionMode::IfNot;
    }
    return false;
}

template <class E>
E EnumFrom(const nlohmann::json& value, E fallback) {
    if (!value.is_string()) return fallback;
    for (const auto& [item, name] : engine::EnumNames<E>::values)
        if (name == value.get<std::string>()) return item;
    return fallback;
}

}  // namespace

engine::ValueApplier<engine::StateGraph> engine::FieldReader<engine::StateGraph>::Compile(
    const nlohmann::json& value, engine::LoadContext& context) {
    // Built on the first call and reused by later ones; C++ makes the initialisation of a local
    // static thread-safe.
    static const FieldSet<StateGraph> fields = [] {
        FieldSet<StateGraph> set("Engine.AnimatorController");
        StateGraph::DeclareFields(set);
        return set;
    }();
    // Kinds and shapes first; past this point every name is a string and every enum valid.
    auto apply = fields.Compile(value, context);

    std::set<std::string> states;
    std::map<std::string, AnimatorParameterType> parameters;
    {
        // The results of At are held in locals that live as long as the part of the JSON they
        // stand for, nested as states, index, name. Keep them alive until after the Fail they
        // locate.
        auto scope = context.At("states");
        const auto& list = value.at("states");
        if (list.empty()) context.Fail("a controller needs at least one state");
        for (size_t i = 0; i < list.size(); ++i) {
            auto item = context.At(i);
            auto name = context.At("name");
            // Names must be unique because transitions and defaultState refer to a state by its
            // name alone.
            if (!states.insert(list[i].at("name").get<std::string>()).second)
                context.Fail("a second state named '" + list[i].at("name").get<std::string>() + "'");
        }
    }
    if (auto found = value.find("parameters"); found != value.end()) {
        auto scope = context.At("parameters");
        for (size_t i = 0; i < found->size(); ++i) {
            const auto& parameter = (*found)[i];
            auto item = context.At(i);
            auto name = context.At("name");
            std::string text = parameter.at("name").get<std::string>();
            // The type is kept beside the name because the condition check below needs it to judge
            // the mode.
            if (!parameters.emplace(text, EnumFrom(parameter.at("type"), AnimatorParameterType::Bool)).second)
                context.Fail("a second parameter named '" + text + "'");
        }
    }
    // An absent key passes, since "defaultState" and "from" are optional and "to" is already
    // required by the field set. A key that is present must name a state collected above, so the
    // states have to be read first.
    auto requireState = [&](const nlohmann::json& object, const char* key) {
        auto found = object.find(key);
        if (found == object.end()) return;
        auto scope = context.At(key);
        if (!states.count(found->get<std::string>()))
            context.Fail("no state named '" + found->get<std::string>() + "' in this controller");
    };
    requireState(value, "defaultState");
    if (auto found = value.find("transitions"); found != value.end()) {
        auto scope = context.At("transitions");
        for (size_t i = 0; i < found->size(); ++i) {
            const auto& transition = (*found)[i];
            auto item = context.At(i);
            requireState(transition, "from");
            requireState(transition, "to");
            auto conditions = transition.find("conditions");
            if (conditions == transition.end()) continue;
            auto conditionsScope = context.At("conditions");
            for (size_t k = 0; k < conditions->size(); ++k) {
                const auto& condition = (*conditions)[k];
                auto conditionScope = context.At(k);
                std::string name = condition.at("parameter").get<std::string>();
                auto parameter = parameters.find(name);
                if (parameter == parameters.end()) {
                    // The parameter iterator is dereferenced further down, so this branch relies
                    // on Fail not returning.
                    auto at = context.At("parameter");
                    context.Fail("no parameter named '" + name + "' in this controller");
                }
                // An omitted mode counts as If, the same default as in AnimatorCondition. A
                // condition on a Float or Int parameter therefore has to spell its mode out, since
                // If fits only Bool and Trigger.
                ConditionMode mode =
                    EnumFrom(condition.value("mode", nlohmann::json("If")), ConditionMode::If);
                if (!ModeFits(parameter->second, mode)) {
                    auto at = context.At("mode");
                    context.Fail("parameter '" + name + "' takes the modes " + ModesFor(parameter->second));
                }
            }
        }
    }
    return [apply = std::move(apply)](StateGraph& graph, InstanceContext& instance) {
        // Start from the defaults, so that optional fields the JSON leaves out do not keep values
        // from an earlier apply to the same graph.
        graph = StateGraph{};
        apply(graph, instance);
    };
}
