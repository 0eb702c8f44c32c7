#pragma once
// One generated level laid out along its road: the parts of the chain in driving order, the items
// and obstacles by distance along it. Each obstacle gets a run-up of straights holding its rows of
// items (what it needs, the generosity and any extra items on top, on alternating sides; a choice
// row puts an item it does not spend on the other side), the last row `gap` before it; a connector
// (a bend or a slope, or none) goes between one obstacle and the next run-up, and a straight with
// an All item before the level end. The seed picks the order of the obstacle kinds, the
// connectors and the sides; the same parameters and seed give the same level.
#include <cstdint>
#include <string>
#include <vector>

#include "app/LevelGeneratorConfig.h"

namespace puffrun {

struct LaidItem {
    std::string part;  // LeftArm, Core, All, ...
    double distance = 0;
    double offset = 0;
};

struct LaidObstacle {
    std::string kind;
    std::string obstacle;  // the obstacle template, empty for a road part (bars, stairs)
    double distance = 0;
};

class LevelLayout {
public:
    // Where the first row may start on the start part, and how far later rows keep from the start
    // of their run-up (the end of the obstacle or connector before).
    static constexpr double kLead = 7;
    static constexpr double kLeadAfterObstacle = 4;
    // Room a head beam or lava pool keeps to the end of its straight.
    static constexpr double kFootprint = 5;
    static constexpr double kSingleOffset = 1.3;  // an item alone in its row
    static constexpr double kChoiceOffset = 1.4;  // the two items of a choice

    // `extraItems`: needed items per obstacle on top of the generosity (what the measurement added).
    static LevelLayout Make(const LevelGeneratorConfig& config, const LevelParameters& parameters, int extraItems);

    const std::vector<std::string>& Parts() const { return parts_; }
    const std::vector<LaidItem>& Items() const { return items_; }
    const std::vector<LaidObstacle>& Obstacles() const { return obstacles_; }
    double Length() const { return length_; }

private:
    void Append(const LevelGeneratorConfig& config, const std::string& part);

    std::vector<std::string> parts_;
    std::vector<LaidItem> items_;
    std::vector<LaidObstacle> obstacles_;
    double length_ = 0;
};

}  // namespace puffrun
