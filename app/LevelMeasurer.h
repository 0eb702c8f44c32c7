#pragma once
// Plays one level of a content folder headless with the autoplay, each run a puffrun process of
// its own (a fresh game and saved data every time), and reads how it ended from the run's report:
// played well (its time), neglected (what it fails on), and skipping 1, 2, ... of the items each
// obstacle needs until it loses: the most it can skip and still win is its margin.
#include <optional>
#include <string>

namespace puffrun {

struct LevelMeasurement {
    bool won = false;          // the autoplay wins it
    double seconds = 0;        // the autoplay's game time to the win
    std::string neglectCause;  // what a neglected body fails on; empty when neglect does not lose it
    int margin = -1;           // items each obstacle needs that may be missed; -1: not won even without
};

class LevelMeasurer {
public:
    // Skips tried at most: a level that wins with this many is counted at it.
    static constexpr int kMostSkipped = 6;

    // `puffrun`: the executable to run; `contentDir`: the content folder the levels are in.
    LevelMeasurer(std::string puffrun, std::string contentDir, std::string scratchDir);

    // `levelFile`: the level's catalogue entry as a content path (levels/Level13.json).
    std::optional<LevelMeasurement> Measure(const std::string& levelFile, std::string* error) const;

private:
    struct Outcome {
        std::string result;  // won, failed or running
        std::string cause;
        double seconds = 0;
    };
    // One run with --autoplay=`kind`.
    std::optional<Outcome> Run(const std::string& levelFile, const std::string& kind, std::string* error) const;

    std::string puffrun_;
    std::string contentDir_;
    std::string scratchDir_;
};

}  // namespace puffrun
