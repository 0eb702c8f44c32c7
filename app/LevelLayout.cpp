#include "app/LevelLayout.h"

#include <algorithm>
#include <cmath>

namespace puffrun {

namespace {

const std::string kStart = "road/Start.json";
const std::string kStraight = "road/Straight.json";
const std::string kLevelEnd = "road/LevelEnd.json";

// SplitMix64: small, and the same numbers on every machine and standard library.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    size_t Below(size_t count) { return static_cast<size_t>(Next() % count); }

private:
    uint64_t state_;
};

double Centimetres(double distance) { return std::round(distance * 100) / 100; }

// Which way a connector turns the road, in 45 degree steps (left negative).
int TurnOf(const std::string& connector) {
    if (connector.find("Left") != std::string::npos) return -1;
    if (connector.find("Right") != std::string::npos) return 1;
    return 0;
}

// A left or right limb's item goes on its own side of the road, others on `otherwise`.
int SideOf(const std::string& part, int otherwise) {
    if (part.starts_with("Left")) return -1;
    if (part.starts_with("Right")) return 1;
    return otherwise;
}

}  // namespace

void LevelLayout::Append(const LevelGeneratorConfig& config, const std::string& part) {
    parts_.push_back(part);
    length_ += config.LengthOf(part);
}

LevelLayout LevelLayout::Make(const LevelGeneratorConfig& config, const LevelParameters& parameters, int extraItems) {
    const WorldConfig& world = config.worlds.at(static_cast<size_t>(parameters.world));
    // Every level draws from its own sequence, so a change to one level leaves the others alone.
    Random random(config.seed * 1000003ull + static_cast<uint64_t>(parameters.level));
    LevelLayout layout;

    // The kinds in turn from a random place in the world's list, then shuffled.
    std::vector<std::string> kinds;
    const size_t first = random.Below(world.kinds.size());
    for (int i = 0; i < parameters.obstacles; ++i)
        kinds.push_back(world.kinds[(first + static_cast<size_t>(i)) % world.kinds.size()]);
    for (size_t i = kinds.size(); i > 1; --i) std::swap(kinds[i - 1], kinds[random.Below(i)]);

    layout.Append(config, kStart);
    double runUpStart = 0;
    int heading = 0;  // kept within a quarter turn either way, so the road never doubles back
    for (size_t o = 0; o < kinds.size(); ++o) {
        const ObstacleKind& kind = config.kinds.at(kinds[o]);
        const size_t connectorPick = random.Below(config.connectors.size());
        const int startSide = random.Below(2) == 0 ? -1 : 1;
        if (o > 0) {
            std::string connector = config.connectors[connectorPick];
            if (std::abs(heading + TurnOf(connector)) > 2) {
                // The other way round instead.
                for (const std::string& other : config.connectors)
                    if (TurnOf(other) == -TurnOf(connector)) connector = other;
            }
            heading += TurnOf(connector);
            if (!connector.empty()) layout.Append(config, connector);
            runUpStart = layout.length_;
        }

        const int rows = static_cast<int>(kind.needs.size()) + parameters.generosity + extraItems;
        const double span = (o == 0 ? kLead : kLeadAfterObstacle) + (rows - 1) * parameters.rowSpacing + parameters.gap;
        const double footprint = kind.part.empty() ? kFootprint : 0;
        do layout.Append(config, kStraight);
        while (layout.length_ - footprint < runUpStart + span);
        const double at = layout.length_ - footprint;
        if (!kind.part.empty()) layout.Append(config, kind.part);
        layout.obstacles_.push_back({kind.name, kind.obstacle, Centimetres(at)});

        const double lastRow = at - parameters.gap;
        for (int r = 0; r < rows; ++r) {
            const double distance = Centimetres(lastRow - (rows - 1 - r) * parameters.rowSpacing);
            const std::string& needed = kind.needs[static_cast<size_t>(r) % kind.needs.size()];
            const int side = SideOf(needed, r % 2 == 0 ? startSide : -startSide);
            if (r < parameters.choices && !kind.others.empty()) {
                const std::string& other = kind.others[(static_cast<size_t>(r) + o) % kind.others.size()];
                layout.items_.push_back({needed, distance, side * kChoiceOffset});
                layout.items_.push_back({other, distance, -side * kChoiceOffset});
            } else {
                layout.items_.push_back({needed, distance, side * kSingleOffset});
            }
        }
    }
    // A last straight with something for the lava run, then the run.
    const double lastStraight = layout.length_;
    layout.Append(config, kStraight);
    layout.items_.push_back({"All", Centimetres(lastStraight + 10), 1.2});
    layout.Append(config, kLevelEnd);
    return layout;
}

}  // namespace puffrun
