/*
 * Builds primitive meshes and keeps the identity that lets caches tell one mesh from another. The
 * primitives start from an empty mesh and append to it through three helpers: flat quads, rings
 * turned around Y, and discs. Each helper notes the vertex count before it appends and offsets its
 * indices by that, so several parts can share one mesh, as a cylinder's side and its two discs do.
 * Ribbon writes its strip directly.
 */
#include "engine/render/Mesh.h"

#include <atomic>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace engine {

namespace {
// Atomic, so meshes constructed on different threads still get different ids.
std::atomic<uint64_t> nextMeshId{1};
}

Mesh::Mesh() : id_(nextMeshId++) {}
// A copy is a separate mesh with an id of its own, and its version starts afresh instead of
// following the source's.
Mesh::Mesh(const Mesh& other)
    : positions(other.positions),
      normals(other.normals),
      indices(other.indices),
      boneWeights(other.boneWeights),
      bindPoses(other.bindPoses),
      blendShapes(other.blendShapes),
      id_(nextMeshId++) {}
// The target keeps its id, since it is still the same mesh object; the raised version is what
// shows that its contents were replaced.
Mesh& Mesh::operator=(const Mesh& other) {
    positions = other.positions;
    normals = other.normals;
    indices = other.indices;
    boneWeights = other.boneWeights;
    bindPoses = other.bindPoses;
    blendShapes = other.blendShapes;
    MarkChanged();
    return *this;
}

int Mesh::BlendShapeIndex(std::string_view name) const {
    // With duplicate names the lowest index wins.
    for (size_t i = 0; i < blendShapes.size(); ++i)
        if (blendShapes[i].name == name) return static_cast<int>(i);
    return -1;
}

void Mesh::AddInflateShape(std::string name, float amount) {
    BlendShape shape;
    shape.name = std::move(name);
    shape.positionDeltas.reserve(positions.size());
    // Takes one delta per normal, so the mesh needs a normal for every position before this is
    // called. A negative amount pulls the surface inwards.
    for (const Vec3& normal : normals) shape.positionDeltas.push_back(normal * amount);
    // Zero deltas leave the normals as they are while the shape swells.
    shape.normalDeltas.assign(positions.size(), Vec3(0));
    blendShapes.push_back(std::move(shape));
    MarkChanged();
}

namespace {

// The cross product of `right` and `up` must point along `normal`, because the triangles are wound
// from the first two and the normal is only stored. Corners are not shared between quads, so each
// face shades flat: a box has 24 vertices, not 8.
void AddQuad(Mesh& mesh, const Vec3& origin, const Vec3& right, const Vec3& up, const Vec3& normal) {
    const auto base = static_cast<uint32_t>(mesh.positions.size());
    const Vec3 corners[4] = {origin, origin + right, origin + right + up, origin + up};
    for (const Vec3& corner : corners) {
        mesh.positions.push_back(corner);
        mesh.normals.push_back(normal);
    }
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Rings of vertices around Y; `ring(i)` gives the height and radius of ring i and its normal's
// vertical part and radial part.
struct RingPoint {
    float y, radius, normalY, normalRadial;
};
template <class F>
void AddLathe(Mesh& mesh, int segments, int rings, F&& ring) {
    const auto base = static_cast<uint32_t>(mesh.positions.size());
    for (int r = 0; r <= rings; ++r) {
        RingPoint p = ring(r);
        // The last vertex of a ring repeats the first one's place, so a ring holds segments + 1
        // vertices. With 24 segments and 16 rings there are 17 rows of 25, or 425 vertices.
        for (int s = 0; s <= segments; ++s) {
            float angle = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            float c = std::cos(angle), si = std::sin(angle);
            mesh.positions.emplace_back(c * p.radius, p.y, si * p.radius);
            // The tiny upward nudge keeps a zero normal from being normalised into NaN; it becomes
            // straight up instead.
            mesh.normals.push_back(
                glm::normalize(Vec3(c * p.normalRadial, p.normalY, si * p.normalRadial) + Vec3(0, 1e-9f, 0)));
        }
    }
    const auto stride = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            uint32_t a = base + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(s);
            uint32_t b = a + stride;
            // `a` and `b` are the same segment on neighbouring rings. The triangles face outwards
            // only if `ring` goes from the bottom to the top, as the callers here do.
            mesh.indices.insert(mesh.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
}

void AddDisc(Mesh& mesh, float y, float radius, int segments, float normalY) {
    // The centre comes first and the rim follows from centre + 1. The rim has its own vertices
    // with vertical normals, so the edge against a lathed side stays sharp.
    const auto centre = static_cast<uint32_t>(mesh.positions.size());
    mesh.positions.emplace_back(0, y, 0);
    mesh.normals.emplace_back(0, normalY, 0);
    for (int s = 0; s <= segments; ++s) {
        float angle = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
        mesh.positions.emplace_back(std::cos(angle) * radius, y, std::sin(angle) * radius);
        mesh.normals.emplace_back(0, normalY, 0);
    }
    for (int s = 0; s < segments; ++s) {
        uint32_t a = centre + 1 + static_cast<uint32_t>(s);
        mesh.indices.insert(mesh.indices.end(), {centre, a, a + 1});
    }
}

}  // namespace

std::shared_ptr<Mesh> Mesh::Box(const Vec3& size) {
    auto mesh = std::make_shared<Mesh>();
    const Vec3 h = size * 0.5f;
    AddQuad(*mesh, {-h.x, -h.y, h.z}, {2 * h.x, 0, 0}, {0, 2 * h.y, 0}, {0, 0, 1});
    AddQuad(*mesh, {h.x, -h.y, -h.z}, {-2 * h.x, 0, 0}, {0, 2 * h.y, 0}, {0, 0, -1});
    AddQuad(*mesh, {h.x, -h.y, h.z}, {0, 0, -2 * h.z}, {0, 2 * h.y, 0}, {1, 0, 0});
    AddQuad(*mesh, {-h.x, -h.y, -h.z}, {0, 0, 2 * h.z}, {0, 2 * h.y, 0}, {-1, 0, 0});
    AddQuad(*mesh, {-h.x, h.y, h.z}, {2 * h.x, 0, 0}, {0, 0, -2 * h.z}, {0, 1, 0});
    AddQuad(*mesh, {-h.x, -h.y, -h.z}, {2 * h.x, 0, 0}, {0, 0, 2 * h.z}, {0, -1, 0});
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    auto mesh = std::make_shared<Mesh>();
    AddLathe(*mesh, segments, rings, [&](int r) {
        // Theta runs from 0 at the bottom pole to pi at the top. With 16 rings, ring 8 lies on the
        // equator with y near 0 and the full radius.
        float theta = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
        float y = -std::cos(theta), radial = std::sin(theta);
        return RingPoint{y * radius, radial * radius, y, radial};
    });
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, int capRings) {
    auto mesh = std::make_shared<Mesh>();
    // A height below twice the radius leaves no straight part, and the result is a sphere of that
    // radius.
    const float half = std::max(height * 0.5f - radius, 0.0f);
    const int rings = capRings * 2 + 1;
    AddLathe(*mesh, segments, rings, [&](int r) {
        // Rings 0..capRings form the lower cap, the rest the upper one; the cylinder joins them.
        int capIndex = r <= capRings ? r : r - 1;
        // The equator is used twice, once for each cap. With capRings 8, rings 8 and 9 both get
        // index 8 and theta pi/2, but sit at -half and +half; the band between them is the
        // cylinder.
        float theta = glm::pi<float>() * static_cast<float>(capIndex) / static_cast<float>(capRings * 2);
        float y = -std::cos(theta), radial = std::sin(theta);
        float offset = r <= capRings ? -half : half;
        return RingPoint{y * radius + offset, radial * radius, y, radial};
    });
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    auto mesh = std::make_shared<Mesh>();
    const float half = height * 0.5f;
    // The side's normals are purely horizontal, so the discs below must bring their own vertices.
    AddLathe(*mesh, segments, 1, [&](int r) { return RingPoint{r == 0 ? -half : half, radius, 0, 1}; });
    AddDisc(*mesh, half, radius, segments, 1);
    AddDisc(*mesh, -half, radius, segments, -1);
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Cone(float radius, float height, int segments) {
    auto mesh = std::make_shared<Mesh>();
    const float half = height * 0.5f;
    // The side's normal leans up by the slope: along (height, radius) across the side's line.
    const float slope = std::sqrt(radius * radius + height * height);
    // Radius 3 and height 4 give a slope of 5 and a normal of 0.6 up and 0.8 outwards. A cone of
    // no size falls back to a horizontal normal instead of dividing by zero.
    const float normalY = slope > 0 ? radius / slope : 0, normalRadial = slope > 0 ? height / slope : 1;
    AddLathe(*mesh, segments, 1, [&](int r) {
        // The tip is a whole ring of radius 0, so each segment keeps its own normal there.
        return RingPoint{r == 0 ? -half : half, r == 0 ? radius : 0.0f, normalY, normalRadial};
    });
    AddDisc(*mesh, -half, radius, segments, -1);
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Plane(float width, float depth) {
    auto mesh = std::make_shared<Mesh>();
    // Z is passed as `right` and X as `up` because their cross product is +Y.
    AddQuad(*mesh, {-width * 0.5f, 0, -depth * 0.5f}, {0, 0, depth}, {width, 0, 0}, {0, 1, 0});
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Ribbon(std::span<const Vec3> points, float width, const Vec3& up) {
    auto mesh = std::make_shared<Mesh>();
    if (points.size() < 2) return mesh;
    const float half = width * 0.5f;
    for (size_t i = 0; i < points.size(); ++i) {
        // The direction at a point averages the segments on either side, so joints do not pinch.
        Vec3 along = points[std::min(i + 1, points.size() - 1)] - points[i == 0 ? 0 : i - 1];
        // For a path through (0, 0, 0), (0, 0, 10) and (10, 0, 10), the middle point has the
        // direction (10, 0, 10) and the side (0.71, 0, -0.71). Where the path runs parallel to
        // `up` the product vanishes, and +X is used.
        Vec3 side = glm::cross(up, along);
        side = glm::length(side) > 1e-6f ? glm::normalize(side) : Vec3(1, 0, 0);
        // Derived from the path and not copied from `up`, so the normal tilts with a slope: a 45
        // degree climb along +Z gives (0, 0.71, -0.71).
        Vec3 normal = glm::normalize(glm::cross(along, side));
        mesh->positions.push_back(points[i] - side * half);
        mesh->positions.push_back(points[i] + side * half);
        mesh->normals.push_back(normal);
        mesh->normals.push_back(normal);
    }
    // Each point added two vertices, so point i starts at i * 2 and n points give n - 1 quads.
    for (uint32_t i = 0; i + 1 < points.size(); ++i) {
        uint32_t a = i * 2;
        mesh->indices.insert(mesh->indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
    return mesh;
}

}  // namespace engine
