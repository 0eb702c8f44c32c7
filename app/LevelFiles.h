#pragma once
// The text of the files a generated level is made of, laid out as the hand-made ones are (one road
// part, item or obstacle a line), so that they read and compare well: the level's template, its
// catalogue entry, and the catalogue of every level.
#include <nlohmann/json.hpp>
#include <string>

#include "app/LevelGeneratorConfig.h"
#include "app/LevelLayout.h"

namespace puffrun {

class LevelFiles {
public:
    static std::string TemplatePath(int level);  // levels/templates/LevelN.json
    static std::string EntryPath(int level);     // levels/LevelN.json

    static std::string Template(const LevelGeneratorConfig& config, const LevelParameters& parameters,
                                const LevelLayout& layout);
    static std::string Entry(int level);
    // Entry 0 (the first level's replay, reached only by id) and entries 1 to `levels`.
    static std::string Catalogue(int levels);

    // JSON on one line with a space after each colon and comma, members in their order.
    static std::string Compact(const nlohmann::ordered_json& value);
};

}  // namespace puffrun
