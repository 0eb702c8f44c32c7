/*
 * Scatters props along both sides of a road so that the same inputs give the same result.
 * SceneryLayout::Lay draws candidate places from a seeded generator, tests each against a grid of
 * samples of the road's middle line and against the obstacle boxes, and sets those that pass on
 * the ground or the bank. The grid and the generators live only for one call, so calls share no
 * state.
 */
#include "gameplay/scenery/SceneryLayout.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <glm/gtc/constants.hpp>

namespace TolvarGames::GamePlay::Scenery {

namespace {

// Splitmix64: a small generator whose numbers are the same on every platform and compiler.
class PropRandom {
public:
    explicit PropRandom(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and never
    // rounds up to 1.
    float Unit() { return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f); }  // [0, 1)
    float Within(const engine::FloatRange& range) { return range.Lerp(Unit()); }

private:
    uint64_t state_;
};

// The road's middle line, sampled, in a grid of cells on the ground plane for near look-ups.
class RoadLine {
public:
    static constexpr float kCell = 16;

    explicit RoadLine(const Road::RoadChainLayout& road) {
        const float length = road.Length();
        // At least two samples, so the division by samples - 1 below holds for a road of no
        // length. Both ends are sampled: 100 m at 0.5 m gives 201 points.
        const int samples = std::max(2, static_cast<int>(std::ceil(length / SceneryLayout::kSampleSpacing)) + 1);
        for (int i = 0; i < samples; ++i) {
            const float d = length * static_cast<float>(i) / static_cast<float>(samples - 1);
            const engine::Vec3 p = road.At(d, 0, 0).position;
            points_.emplace_back(p.x, p.z);
            cells_[Key(p.x, p.z)].push_back(points_.size() - 1);
        }
    }

    // Whether any sample lies within `radius` (at most a cell) of (x, z) on the ground plane.
    bool Near(float x, float z, float radius) const {
        // A point at most kCell away lies at most one cell off on each axis, so nine cells are
        // enough. A larger radius would miss points, which is why Lay turns such props away before
        // asking.
        const int cx = Cell(x), cz = Cell(z);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dz = -1; dz <= 1; ++dz) {
                const auto found = cells_.find(Key(cx + dx, cz + dz));
                if (found == cells_.end()) continue;
                for (size_t i : found->second)
                    if (glm::distance(points_[i], engine::Vec2(x, z)) < radius) return true;
            }
        return false;
    }

private:
    // Rounds down, not towards zero: x = -8 belongs to cell -1 and x = 8 to cell 0, where a plain
    // cast would put both in cell 0.
    static int Cell(float v) { return static_cast<int>(std::floor(v / kCell)); }
    // cz goes through uint32_t so that a negative value does not spread its sign over the half
    // that holds cx.
    static int64_t Key(int cx, int cz) { return (static_cast<int64_t>(cx) << 32) ^ static_cast<uint32_t>(cz); }
    static int64_t Key(float x, float z) { return Key(Cell(x), Cell(z)); }

    std::vector<engine::Vec2> points_;
    std::unordered_map<int64_t, std::vector<size_t>> cells_;
};

// Measures from the circle's centre to the nearest point of each box grown by the margin, with
// height ignored. With high.x = 2 and x = 4, dx is 4 - 2 - 0.5 = 1.5; between the grown sides it
// is 0.
bool InKeepOut(std::span<const KeepOutBox> boxes, float x, float z, float radius) {
    for (const KeepOutBox& box : boxes) {
        const float dx = std::max({box.low.x - SceneryLayout::kObstacleMargin - x, 0.0f,
                                   x - box.high.x - SceneryLayout::kObstacleMargin});
        const float dz = std::max({box.low.z - SceneryLayout::kObstacleMargin - z, 0.0f,
                                   z - box.high.z - SceneryLayout::kObstacleMargin});
        if (dx * dx + dz * dz < radius * radius) return true;
    }
    return false;
}

}  // namespace

uint64_t SceneryLayout::SeedOf(std::string_view levelPath) {
    uint64_t hash = 0xcbf29ce484222325ull;  // FNV-1a
    // The cast keeps bytes above 127 from hashing differently where char is signed.
    for (char c : levelPath) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    return hash;
}

float SceneryLayout::GroundAt(const UnderRoad& under, float roadHeight, float out) {
    const float raised = roadHeight - kGroundHeight;
    // Testing spread here also keeps the division below from dividing by zero; a bank without
    // spread is a wall at the road's edge.
    if (raised < under.minHeight || under.spread <= 0) return kGroundHeight;
    // The same slope as RoadBank's: with a spread of 0.4 and the road 2 m up, 0.4 m out is 1 m
    // lower, at height 1.
    return std::max(kGroundHeight, roadHeight - out / under.spread);
}

std::vector<PlacedProp> SceneryLayout::Lay(const WorldData& world, const Road::RoadChainLayout& road,
                                           std::span<const KeepOutBox> keepOut, uint64_t seed) {
    std::vector<PlacedProp> placed;
    const float length = road.Length();
    if (road.PartCount() == 0 || length <= 0) return placed;
    const RoadLine line(road);
    const float kept = kRoadHalfWidth + world.clearance;
    for (size_t index = 0; index < world.props.size(); ++index) {
        const WorldProp& prop = world.props[index];
        if (!prop.recipe || prop.density <= 0) continue;
        const float footprint = prop.recipe->Footprint();
        // The index and the salt both enter the seed, so reordering a world's props moves them.
        // One generator serves both sides, left first.
        PropRandom random(seed ^ (static_cast<uint64_t>(index) << 48) ^
                          (static_cast<uint64_t>(static_cast<uint32_t>(prop.salt)) * 0x9e3779b97f4a7c15ull));
        // A density of 0.1 gives stretches of 10 m, so a 95 m road gets ten tries a side; the last
        // may draw a distance past the end, which is clamped to 95.
        const float stretch = 1.0f / prop.density;
        for (int side : {-1, 1})
            for (float start = 0; start < length; start += stretch) {
                // Every try draws the same numbers whether it is kept or not, so one prop left out
                // does not move the others.
                const float distance = std::min(start + random.Unit() * stretch, length);
                const float out = random.Within(prop.offset);
                const float scale = random.Within(prop.scale);
                const float yaw = random.Unit() * glm::two_pi<float>();
                const size_t pick = static_cast<size_t>(random.Unit() * static_cast<float>(prop.colours.size()));
                const float shade = 0.92f + 0.16f * random.Unit();
                const float reach = footprint * scale;
                // The foot stands far enough out that the whole prop keeps out of the room.
                const float fromMiddle = kept + reach + out;
                const engine::Vec3 middle = road.At(distance, 0, 0).position;
                engine::Vec3 foot = road.At(distance, static_cast<float>(side) * fromMiddle, 0).position;
                // The centimetre of slack lets a prop with an `out` of 0 stand beside its own
                // stretch of road despite rounding.
                const float checkRadius = kept + reach - 0.01f;
                if (checkRadius > RoadLine::kCell || line.Near(foot.x, foot.z, checkRadius) ||
                    InKeepOut(keepOut, foot.x, foot.z, reach))
                    continue;
                foot.y = GroundAt(world.underRoad, middle.y, fromMiddle - kRoadHalfWidth);
                // Needs at least one colour, as size() - 1 would wrap on an empty list;
                // WorldData::Check reports such a list.
                engine::Rgba colour = prop.colours[std::min(pick, prop.colours.size() - 1)];
                colour.r = std::min(colour.r * shade, 1.0f);
                colour.g = std::min(colour.g * shade, 1.0f);
                colour.b = std::min(colour.b * shade, 1.0f);
                placed.push_back({index, distance, side, foot, yaw, scale, colour});
            }
    }
    return placed;
}

}  // namespace TolvarGames::GamePlay::Scenery
