#pragma once
// What the level generator makes levels from (content/generator/Levels.json): a seed, how many
// levels are hand-made (those are kept), the lengths of the road parts, the connectors it may put
// between obstacles, what each kind of obstacle is and needs, and per world its name, looks,
// reward, obstacle kinds and a difficulty curve. Each number of the curve is a pair, the world's
// first level and its last; the levels between go linearly from one to the other, so each world
// starts easier than the one before ended.
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace puffrun {

struct ObstacleKind {
    std::string name;                    // bars, stairs, head or lava: also what a neglected body fails on
    std::string part;                    // a road part to cross (bars, stairs) ...
    std::string obstacle;                // ... or an obstacle placed on a straight (head beam, lava pool)
    std::vector<std::string> needs;      // the items it spends, the least it takes to pass
    std::vector<std::string> others;     // items it does not spend: the other side of a choice (none: no choices)
};

// A number of the difficulty curve at a world's first and last level.
struct CurveRange {
    double first = 0;
    double last = 0;
};

struct WorldConfig {
    std::string name;
    nlohmann::ordered_json looks;                          // the LevelLooks fields
    std::vector<nlohmann::ordered_json> extraRootComponents;  // copied onto each level's root
    int reward = 10;
    std::vector<std::string> kinds;
    CurveRange obstacles;   // how many
    CurveRange rowSpacing;  // road between two rows of items
    CurveRange gap;         // road from the last row of items to its obstacle
    CurveRange choices;     // rows per obstacle that are a choice: an item on each side
    CurveRange generosity;  // items per obstacle above what it needs
    CurveRange margin;      // the measured margin the level must reach at least
};

// One level's share of the curve.
struct LevelParameters {
    int level = 0;
    int world = 0;  // 0-based
    int obstacles = 0;
    double rowSpacing = 0;
    double gap = 0;
    int choices = 0;
    int generosity = 0;
    int margin = 0;
};

struct LevelGeneratorConfig {
    uint64_t seed = 0;
    int handMade = 0;
    int levelsPerWorld = 10;
    std::map<std::string, double> partLengths;
    std::vector<std::string> connectors;  // "" for none
    std::map<std::string, ObstacleKind> kinds;
    std::vector<WorldConfig> worlds;

    int Levels() const { return levelsPerWorld * static_cast<int>(worlds.size()); }
    int WorldOf(int level) const { return (level - 1) / levelsPerWorld; }
    LevelParameters ParametersOf(int level) const;
    double LengthOf(const std::string& part) const;

    // Reads and checks the file; empty with the reason (file, JSON location, what was expected).
    static std::optional<LevelGeneratorConfig> Load(const std::string& file, std::string* error);
};

}  // namespace puffrun
