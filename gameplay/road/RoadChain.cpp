/*
 * Checks an authored road while its content loads, and builds it in the scene when the component
 * is created. Register installs a field compiler that bounds the list sizes, compiles the fields,
 * applies them to a throwaway chain and runs Check on that. The same field values later reach the
 * real component, and OnCreate instantiates the parts and then the items from one Layout. OnCreate
 * and Make dereference templates without testing them, so they count on Check having refused null
 * ones.
 */
#include "gameplay/road/RoadChain.h"

#include <cmath>

#include "engine/content/TypeRegistration.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace TolvarGames::GamePlay::Road {

namespace {
std::string NameOf(const std::string& authored, const engine::Template& source) {
    return authored.empty() ? source.Name() : authored;
}
}  // namespace

// Parts without a template or a usable spline are skipped, which shifts later layout indices away
// from those in `parts`. Check refuses such parts, so in a checked chain index i means the same
// part in both.
RoadChainLayout RoadChain::Layout() const {
    RoadChainLayout layout;
    for (const RoadChainPart& entry : parts) {
        if (!entry.part) continue;
        if (auto points = RoadChainLayout::SplinePointsOf(*entry.part)) layout.Append(*points);
    }
    return layout;
}

// A position wins over a place along the road and ignores `height`. Otherwise a NaN height takes
// the list's default: with no parts laid, distance 12, offset -1.2 and default 0.9 give the point
// (-1.2, 0.9, 12).
RoadPose RoadChain::PlaceOf(const RoadChainItem& item, const RoadChainLayout& layout, float height) {
    if (item.PlacedByPosition()) return {item.position, item.rotation};
    const float above = std::isnan(item.at.height) ? height : item.at.height;
    RoadPose pose = layout.At(item.at.distance, item.at.offset, above);
    pose.rotation = glm::normalize(pose.rotation * item.rotation);  // turned within the road frame
    return pose;
}

void RoadChain::CheckCounts(const nlohmann::json& fields, engine::LoadContext& context) {
    const auto checkCount = [&](const char* list, size_t most, const char* what) {
        const auto found = fields.find(list);
        // A missing list or one of the wrong type passes here and is left to the field reading
        // that follows. A list of exactly `most` entries is accepted.
        if (found == fields.end() || !found->is_array() || found->size() <= most) return;
        auto atList = context.At(list);
        context.Fail(engine::Format("expected at most {0} {1} in a road chain, found {2}", most, what,
                                    found->size()));
    };
    if (!fields.is_object()) return;
    checkCount("parts", kMostParts, "road parts");
    checkCount("collectables", kMostItems, "collectables");
    checkCount("obstacles", kMostItems, "obstacles");
}

void RoadChain::Check(engine::LoadContext& context) const {
    {
        auto inParts = context.At("parts");
        for (size_t i = 0; i < parts.size(); ++i) {
            if (parts[i].part && RoadChainLayout::SplinePointsOf(*parts[i].part)) continue;
            auto atPart = context.At(i);
            auto atTemplate = context.At("template");
            // Fail must not return here, since the next statement reads the part's path through
            // the same pointer.
            if (!parts[i].part) context.Fail("expected the content path of a road part template, found null");
            context.Fail("road part \"" + parts[i].part->Path() +
                         "\" has no Engine.Spline of two or more points on its root to join the road by");
        }
    }
    // Measured only after the loop has accepted the parts, so the length used below counts them
    // all.
    const RoadChainLayout layout = Layout();
    const auto checkItems = [&](const std::vector<RoadChainItem>& items, const char* list) {
        auto inList = context.At(list);
        for (size_t i = 0; i < items.size(); ++i) {
            const RoadChainItem& item = items[i];
            auto atItem = context.At(i);
            if (!item.item) {
                auto atTemplate = context.At("template");
                context.Fail("expected the content path of a template, found null");
            }
            // Equal flags mean that both places were given or neither was, so one comparison
            // catches both mistakes.
            if (item.PlacedAlongRoad() == item.PlacedByPosition())
                context.Fail(item.PlacedAlongRoad()
                                 ? "expected either \"at\" or \"position\", found both"
                                 : "expected \"at\" (a place along the road) or \"position\", found neither");
            if (!item.PlacedAlongRoad()) continue;
            // An item exactly at the end of the road is allowed. Anything further would be clamped
            // to the end by the layout and pile up there.
            if (item.at.distance <= layout.Length()) continue;
            auto atPlace = context.At("at");
            auto atDistance = context.At("distance");
            context.Fail(engine::Format("expected a distance of at most {0}, the length of the road, found {1}",
                                        layout.Length(), item.at.distance));
        }
    };
    checkItems(collectables, "collectables");
    checkItems(obstacles, "obstacles");
}

void RoadChain::OnCreate() {
    const RoadChainLayout layout = Layout();
    engine::Engine& engine = engine::Engine::Current();
    engine::Transform* space = GetTransform();
    engine::SceneObject* road = engine::SceneObject::Create("Road", GetSceneObject());
    road->SetSiblingIndex(0);
    for (size_t i = 0; i < parts.size() && i < layout.PartCount(); ++i) {
        const RoadPose& pose = layout.PartPose(i);
        // Poses come out of the layout in the chain's space, so point and rotation both go through
        // the chain's transform to follow it wherever it stands.
        engine::SceneObject* part = engine.Instantiate(*parts[i].part, space->TransformPoint(pose.position),
                                                       space->Rotation() * pose.rotation, road);
        if (part) part->SetName(NameOf(parts[i].name, *parts[i].part));
    }
    // Road holds index 0. With both lists filled, Collectables takes 1 and Obstacles 2; with no
    // collectables Obstacles takes 1, because Make advances the index only when it creates a
    // group.
    size_t nextSibling = 1;
    Make(collectables, "Collectables", kCollectableHeight, layout, nextSibling);
    Make(obstacles, "Obstacles", kObstacleHeight, layout, nextSibling);
}

void RoadChain::Make(const std::vector<RoadChainItem>& items, const char* group, float height,
                     const RoadChainLayout& layout, size_t& siblingIndex) {
    if (items.empty()) return;
    engine::Engine& engine = engine::Engine::Current();
    engine::Transform* space = GetTransform();
    engine::SceneObject* parent = engine::SceneObject::Create(group, GetSceneObject());
    parent->SetSiblingIndex(siblingIndex++);
    for (const RoadChainItem& item : items) {
        const RoadPose pose = PlaceOf(item, layout, height);
        engine::SceneObject* made = engine.Instantiate(*item.item, space->TransformPoint(pose.position),
                                                       space->Rotation() * pose.rotation, parent);
        if (made) made->SetName(NameOf(item.name, *item.item));
    }
}

void RoadChain::Register(std::string fullName) {
    // As engine::RegisterType does, with the chain checked once its fields are read: whether a
    // distance lies on the road depends on every part before it, which no single field knows.
    auto fields = std::make_shared<engine::FieldSet<RoadChain>>(fullName);
    DeclareFields(*fields);
    engine::TypeInfo info;
    info.fullName = std::move(fullName);
    info.type = typeid(RoadChain);
    info.kind = engine::TypeKind::Component;
    info.callbacks = engine::Component::CallbackMaskOf<RoadChain>();
    info.createComponent = [] { return std::unique_ptr<engine::Component>(std::make_unique<RoadChain>()); };
    info.fieldNames = fields->Names();
    info.compileFields = [fields](const nlohmann::json& json, engine::LoadContext& context) -> engine::FieldApplier {
        CheckCounts(json, context);
        auto apply = fields->Compile(json, context);
        // The chain's fields are plain values and templates: read them into a chain of our own.
        RoadChain probe;
        engine::InstanceContext noObjects({});
        apply(probe, noObjects);
        probe.Check(context);
        // The compiled applier is moved on only after the probe has used it, so an instance gets
        // the values that were checked. The cast relies on createComponent above making a
        // RoadChain.
        return [apply = std::move(apply)](engine::Object& target, engine::InstanceContext& instance) {
            apply(static_cast<RoadChain&>(target), instance);
        };
    };
    engine::TypeRegistry::Add(std::move(info));
}

}  // namespace TolvarGames::GamePlay::Road
