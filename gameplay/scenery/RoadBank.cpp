#include "gameplay/scenery/RoadBank.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gameplay/scenery/SceneryLayout.h"

namespace TolvarGames::GamePlay::Scenery {

namespace {

using engine::Vec3;

// One cross-section: the road's edges and the bank's feet, with the way out on each side.
struct Section {
    Vec3 top[2], foot[2], out[2];  // [0] left, [1] right
    Vec3 forward;
    bool raised = false;
};

Section SectionAt(const Road::RoadChainLayout& road, const UnderRoad& under, float distance) {
    Section section;
    const Road::RoadPose middle = road.At(distance, 0, 0);
    const float raised = middle.position.y - SceneryLayout::kGroundHeight;
    section.raised = raised >= under.minHeight;
    section.forward = middle.rotation * Vec3(0, 0, 1);
    const float reach = SceneryLayout::kRoadHalfWidth + under.spread * std::max(raised, 0.0f);
    for (int side = 0; side < 2; ++side) {
        const float sign = side == 0 ? -1.0f : 1.0f;
        // Just under the road's edge, so the road surface always draws over it.
        section.top[side] = road.At(distance, sign * SceneryLayout::kRoadHalfWidth, -0.02f).position;
        Vec3 out = road.At(distance, sign, 0).position - middle.position;
        out.y = 0;
        section.out[side] = glm::length(out) > 1e-6f ? glm::normalize(out) : Vec3(sign, 0, 0);
        section.foot[side] = middle.position + section.out[side] * reach;
        section.foot[side].y = SceneryLayout::kGroundHeight;
    }
    return section;
}

// A quad whose front faces `outward`, with its own flat normal.
void AddFace(engine::Mesh& mesh, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& outward) {
    Vec3 normal = glm::cross(b - a, c - a);
    if (glm::length(normal) < 1e-8f) normal = glm::cross(c - a, d - a);
    if (glm::length(normal) < 1e-8f) return;
    normal = glm::normalize(normal);
    const bool flip = glm::dot(normal, outward) < 0;
    if (flip) normal = -normal;
    const auto base = static_cast<uint32_t>(mesh.positions.size());
    for (const Vec3& p : {a, b, c, d}) {
        mesh.positions.push_back(p);
        mesh.normals.push_back(normal);
    }
    if (flip)
        mesh.indices.insert(mesh.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    else
        mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Whether one flat face from section `first` to `last` on `side` covers what the strips between
// them do: the four corners lie in a plane and every section's edge and foot between them lies
// within kStraightTolerance of the line between the corners.
bool Straight(const std::vector<Section>& sections, int side, int first, int last) {
    const Vec3 &a = sections[first].top[side], &b = sections[last].top[side];
    const Vec3 &c = sections[last].foot[side], &d = sections[first].foot[side];
    const Vec3 normal = glm::cross(b - a, d - a);
    if (glm::length(normal) < 1e-6f ||
        std::abs(glm::dot(glm::normalize(normal), c - a)) > RoadBank::kStraightTolerance)
        return false;
    const float span = static_cast<float>(last - first);
    for (int i = first + 1; i < last; ++i) {
        const float t = static_cast<float>(i - first) / span;
        const Section& s = sections[i];
        if (glm::distance(s.top[side], glm::mix(sections[first].top[side], sections[last].top[side], t)) >
                RoadBank::kStraightTolerance ||
            glm::distance(s.foot[side], glm::mix(sections[first].foot[side], sections[last].foot[side], t)) >
                RoadBank::kStraightTolerance)
            return false;
    }
    return true;
}

void AddEnd(engine::Mesh& mesh, const Section& s, const Vec3& outward) {
    AddFace(mesh, s.top[0], s.top[1], s.foot[1], s.foot[0], outward);
}

}  // namespace

std::shared_ptr<engine::Mesh> RoadBank::Build(const Road::RoadChainLayout& road, const UnderRoad& under, float from,
                                              float to) {
    auto mesh = std::make_shared<engine::Mesh>();
    const float length = road.Length();
    from = std::clamp(from, 0.0f, length);
    to = std::clamp(to, from, length);
    if (road.PartCount() == 0 || to <= from) return mesh;
    const int steps = std::max(1, static_cast<int>(std::ceil((to - from) / kStep)));
    std::vector<Section> sections;
    sections.reserve(static_cast<size_t>(steps) + 1);
    for (int i = 0; i <= steps; ++i)
        sections.push_back(
            SectionAt(road, under, from + (to - from) * static_cast<float>(i) / static_cast<float>(steps)));
    if (from <= 0 && sections.front().raised) AddEnd(*mesh, sections.front(), -sections.front().forward);
    // A face between two sections stands where either is raised.
    const auto faced = [&](int i) { return sections[i].raised || sections[i + 1].raised; };
    for (int side = 0; side < 2; ++side)
        for (int first = 0; first < steps;) {
            if (!faced(first)) {
                ++first;
                continue;
            }
            // One face over every step its corners follow in a straight line (a straight, even
            // stretch of road): a rasteriser pays for each triangle and for the pixel blocks
            // along each edge, and a slope cut into metre-wide strips has many of both.
            int last = first + 1;
            while (last < steps && faced(last) && Straight(sections, side, first, last + 1)) ++last;
            AddFace(*mesh, sections[first].top[side], sections[last].top[side], sections[last].foot[side],
                    sections[first].foot[side], sections[first].out[side] + Vec3(0, 0.5f, 0));
            first = last;
        }
    if (to >= length && sections.back().raised) AddEnd(*mesh, sections.back(), sections.back().forward);
    return mesh;
}

}  // namespace TolvarGames::GamePlay::Scenery
