#pragma once
// `puffrun --generate-levels DIR`: writes the generated levels of the content folder DIR (their
// templates and catalogue entries) and the catalogue of every level, from the generator's settings
// (DIR/generator/Levels.json) and what measuring the levels found (DIR/generator/Measured.json:
// per level the items added to reach its margin, the autoplay's time, the margin, what neglect
// fails on). The same files give the same levels, byte for byte.
//
// With --measure it first plays every level (LevelMeasurer): each generated level is written with
// no items added, measured, and given one more needed item per obstacle until its margin reaches
// the curve's; it must be won by the autoplay and lost by a neglected body on its first obstacle.
// The findings are written to Measured.json. With --readme FILE the level table in FILE (between
// its two marker lines) is written anew.
#include <map>
#include <optional>
#include <string>

#include "app/LevelGeneratorConfig.h"
#include "app/LevelMeasurer.h"
#include "app/Options.h"

namespace puffrun {

class LevelGenerator {
public:
    static constexpr const char* kSettings = "generator/Levels.json";
    static constexpr const char* kMeasured = "generator/Measured.json";
    static constexpr const char* kTableStart = "<!-- level table: written by puffrun --generate-levels -->";
    static constexpr const char* kTableEnd = "<!-- end of the level table -->";
    // Needed items per obstacle the measurement adds at most before it gives up on a level.
    static constexpr int kMostExtraItems = 4;

    struct Record {
        int extraItems = 0;
        LevelMeasurement measured;
    };

    // Runs the command; the exit code (2 with one line on stderr when something is wrong).
    static int Run(const Options& options);

private:
    LevelGenerator(std::string dir, LevelGeneratorConfig config) : dir_(std::move(dir)), config_(std::move(config)) {}

    bool ReadMeasured(std::string* error);
    bool WriteMeasured(std::string* error) const;
    bool Measure(std::string* error);
    bool MeasureLevel(int level, const LevelMeasurer& measurer, std::string* error);
    bool WriteLevel(int level, int extraItems, std::string* error) const;
    bool WriteAll(std::string* error) const;
    // The obstacles of a level in driving order (bars, stairs, head, lava).
    std::vector<std::string> ObstaclesOf(int level, std::string* error) const;
    // The world a level is dressed as: a generated level's from the curve, a hand-made one's from
    // its template (the file its scenery names, "worlds/Desert.json" is Desert).
    std::string WorldOf(int level, std::string* error) const;
    bool WriteTable(const std::string& readme, std::string* error) const;
    std::string Table(std::string* error) const;

    std::string dir_;
    LevelGeneratorConfig config_;
    std::map<int, Record> records_;
};

}  // namespace puffrun
