/*
 * Dresses the road chain on the same object with banks and props. OnCreate takes the chain's
 * layout, boxes the obstacles, lets SceneryLayout choose the places and hands over to Build, which
 * creates child objects by chunk of road. placed_ and drawn_ run in parallel: entry i of drawn_
 * tells which renderers show placed_[i] and at which instance. PropBoxes reads both, so it has
 * boxes to give only once Build has run.
 */
#include "gameplay/scenery/WorldScenery.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/InstancedMeshRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/road/RoadChain.h"
#include "gameplay/scenery/RoadBank.h"

namespace TolvarGames::GamePlay::Scenery {

namespace {

using engine::Vec3;

// The box around a mesh moved by `transform`.
void BoxOf(const engine::Mesh& mesh, const engine::Mat4& transform, Vec3& low, Vec3& high) {
    // Starts inside out so the first point replaces both corners. A mesh without positions leaves
    // it that way, so ObstacleBoxes skips those first.
    low = Vec3(std::numeric_limits<float>::max());
    high = Vec3(std::numeric_limits<float>::lowest());
    for (const Vec3& p : mesh.positions) {
        // Moves every vertex, not the corners of a local box, so the result stays tight around a
        // turned mesh.
        const Vec3 world = Vec3(transform * engine::Vec4(p, 1));
        low = glm::min(low, world);
        high = glm::max(high, world);
    }
}

}  // namespace

void WorldScenery::OnCreate() {
    if (!world) return;
    const auto* chain = GetComponent<Road::RoadChain>();
    if (!chain) {
        engine::Log::Warning("WorldScenery on " + GetSceneObject()->Name() +
                             ": no RoadChain on its object to lay the scenery along");
        return;
    }
    const Road::RoadChainLayout road = chain->Layout();
    const engine::SourceLocation* source = GetSceneObject()->Source();
    // Obstacles are read at this moment; ones added to the object afterwards do not push props
    // away.
    const std::vector<KeepOutBox> keepOut = ObstacleBoxes();
    placed_ = SceneryLayout::Lay(*world, road, keepOut, SceneryLayout::SeedOf(source ? source->file : ""));
    Build(road);
}

// Looks only at direct children named exactly "Obstacles", then at the mesh filters within them.
std::vector<KeepOutBox> WorldScenery::ObstacleBoxes() const {
    std::vector<KeepOutBox> boxes;
    const engine::Transform* space = GetTransform();
    for (size_t i = 0; i < GetSceneObject()->ChildCount(); ++i) {
        engine::SceneObject* group = GetSceneObject()->GetChild(i);
        if (group->Name() != "Obstacles") continue;
        for (engine::MeshFilter* filter : group->GetComponentsInChildren<engine::MeshFilter>(true)) {
            const auto& mesh = filter->GetMesh();
            if (!mesh || mesh->positions.empty()) continue;
            KeepOutBox box;
            // Goes through world space into this object's own space, which is the chain's too, so
            // the boxes can be compared with the positions Lay works out.
            BoxOf(*mesh, space->WorldToLocalMatrix() * filter->GetTransform()->LocalToWorldMatrix(), box.low, box.high);
            boxes.push_back(box);
        }
    }
    return boxes;
}

void WorldScenery::Build(const Road::RoadChainLayout& road) {
    engine::SceneObject* scenery = engine::SceneObject::Create(kSceneryName, GetSceneObject());
    const float length = road.Length();
    const int chunks = std::max(1, static_cast<int>(std::ceil(length / kChunkLength)));
    // Props by chunk, then by prop: each (chunk, prop) gets a renderer per part.
    std::map<std::pair<int, size_t>, std::vector<size_t>> groups;
    for (size_t i = 0; i < placed_.size(); ++i) {
        // A prop at the very end of a road exactly three chunks long would land in chunk 3, while
        // the last is 2; the clamp puts it there.
        const int chunk = std::min(chunks - 1, static_cast<int>(placed_[i].distance / kChunkLength));
        groups[{chunk, placed_[i].prop}].push_back(i);
    }
    // One entry per placed prop must exist before the loops below write to drawn_ by index.
    drawn_.assign(placed_.size(), {});
    std::vector<engine::SceneObject*> chunkObjects(static_cast<size_t>(chunks), nullptr);
    const auto chunkObject = [&](int chunk) {
        engine::SceneObject*& object = chunkObjects[static_cast<size_t>(chunk)];
        // Created on first use, so a chunk with neither bank nor props gets no object.
        if (!object) object = engine::SceneObject::Create("Chunk" + std::to_string(chunk), scenery);
        return object;
    };
    for (int chunk = 0; chunk < chunks; ++chunk) {
        // The last chunk may ask for road beyond the end. RoadBank::Build clamps that to the
        // road's length, and reaching the length is also what makes it close a raised end with a
        // face.
        auto bank = RoadBank::Build(road, world->underRoad, static_cast<float>(chunk) * kChunkLength,
                                    static_cast<float>(chunk + 1) * kChunkLength);
        if (bank->indices.empty()) continue;
        engine::SceneObject* object = engine::SceneObject::Create("Bank", chunkObject(chunk));
        object->AddComponent<engine::MeshFilter>()->SetMesh(std::move(bank));
        auto* renderer = object->AddComponent<engine::MeshRenderer>();
        renderer->material.colour = world->underRoad.colour;
        renderer->castShadows = false;
    }
    for (const auto& [key, members] : groups) {
        const WorldProp& prop = world->props[key.second];
        const auto& pieces = prop.recipe->Pieces();
        const auto& farPieces = prop.recipe->FarPieces();
        // One renderer has one draw distance for all its copies, so it is set by the largest scale
        // the prop may take.
        const float size = prop.recipe->Size() * prop.scale.max;
        for (size_t n = 0; n < pieces.size(); ++n) {
            const PropPiece& piece = pieces[n];
            engine::SceneObject* object = engine::SceneObject::Create(
                prop.recipe->Name() + "." + std::to_string(n), chunkObject(key.first));
            auto* renderer = object->AddComponent<engine::InstancedMeshRenderer>();
            renderer->SetMesh(piece.mesh);
            renderer->material.colour = piece.colour;
            renderer->material.emissive = piece.emissive;
            renderer->castShadows = prop.castShadows && !piece.emissive;
            renderer->drawDistance = kDrawDistancePerMetre * size;
            // Near and far pieces match by index. The far mesh is used only if it has fewer
            // triangles, which coarse parts do not guarantee: CoarseSegments has a floor of 4, so
            // 3 sides would become 4.
            if (n < farPieces.size() && farPieces[n].mesh->indices.size() < piece.mesh->indices.size())
                renderer->SetFarMesh(farPieces[n].mesh, kFarDistancePerMetre * size);
            std::vector<engine::InstancedMeshRenderer::Instance> instances;
            for (size_t index : members) {
                const PlacedProp& p = placed_[index];
                // Applied to a vertex from last to first: scaled about the foot, turned, then
                // moved. In another order the scale or turn would shift the foot as well.
                engine::Mat4 transform = glm::translate(engine::Mat4(1), p.position);
                transform = glm::rotate(transform, p.yaw, Vec3(0, 1, 0));
                transform = glm::scale(transform, Vec3(p.scale));
                // White leaves an untinted piece in its own colour.
                instances.push_back({transform, piece.tinted ? p.colour : engine::Rgba{1, 1, 1, 1}});
                drawn_[index].renderers.emplace_back(renderer);
                // Each piece's renderer is filled from the same members in the same order, so one
                // index serves them all: with members 4 and 9, prop 9 is instance 1 in every
                // piece.
                drawn_[index].instance = instances.size() - 1;
            }
            renderer->SetInstances(std::move(instances));
        }
    }
}

std::vector<WorldScenery::PropBox> WorldScenery::PropBoxes() const {
    std::vector<PropBox> boxes;
    for (size_t i = 0; i < drawn_.size(); ++i) {
        PropBox box{placed_[i].prop, placed_[i].distance, Vec3(std::numeric_limits<float>::max()),
                    Vec3(std::numeric_limits<float>::lowest())};
        bool any = false;
        for (const auto& ref : drawn_[i].renderers) {
            const engine::InstancedMeshRenderer* renderer = ref.Get();
            // Skips a renderer that no longer exists, has no mesh or now holds fewer instances
            // than when Build filled it.
            if (!renderer || !renderer->GetMesh() || drawn_[i].instance >= renderer->Instances().size()) continue;
            Vec3 low, high;
            // The instance transform places the copy within the renderer's object and the object's
            // matrix takes it to the world, so these boxes are in world space, unlike those of
            // ObstacleBoxes.
            BoxOf(*renderer->GetMesh(),
                  renderer->GetTransform()->LocalToWorldMatrix() * renderer->Instances()[drawn_[i].instance].transform,
                  low, high);
            box.low = glm::min(box.low, low);
            box.high = glm::max(box.high, high);
            any = true;
        }
        // A copy with nothing left to measure is dropped, so positions in the result need not
        // match those in placed_; each box carries its prop and distance instead.
        if (any) boxes.push_back(box);
    }
    return boxes;
}

}  // namespace TolvarGames::GamePlay::Scenery
