/*
 * Puts together, as plain strings, the JSON text that the level generator writes to disk; nothing
 * here reads or writes a file. Template draws up a whole level from its layout and its world's
 * settings, writing the outer frame by hand and passing small nested values through Compact. Entry
 * and Catalogue link the files by path, and both take those paths from TemplatePath and EntryPath,
 * so a change of naming there reaches the text as well.
 */
#include "app/LevelFiles.h"

namespace puffrun {

using nlohmann::ordered_json;

std::string LevelFiles::TemplatePath(int level) { return "levels/templates/Level" + std::to_string(level) + ".json"; }

std::string LevelFiles::EntryPath(int level) { return "levels/Level" + std::to_string(level) + ".json"; }

// Recurses through objects and arrays and leaves strings, numbers, booleans and null to dump().
// Keys go through dump() too, so quotes and backslashes in them come out escaped. Empty containers
// give {} and [].
std::string LevelFiles::Compact(const ordered_json& value) {
    if (value.is_object()) {
        std::string text = "{";
        for (auto it = value.begin(); it != value.end(); ++it)
            text += (it == value.begin() ? "" : ", ") + ordered_json(it.key()).dump() + ": " + Compact(it.value());
        return text + "}";
    }
    if (value.is_array()) {
        std::string text = "[";
        for (size_t i = 0; i < value.size(); ++i) text += (i ? ", " : "") + Compact(value[i]);
        return text + "]";
    }
    return value.dump();
}

std::string LevelFiles::Template(const LevelGeneratorConfig& config, const LevelParameters& parameters,
                                 const LevelLayout& layout) {
    const WorldConfig& world = config.worlds.at(static_cast<size_t>(parameters.world));
    // Numbers as JSON doubles: 8 is written 8.0, as in the hand-made levels.
    auto at = [](double distance, double offset) {
        ordered_json where;
        where["distance"] = distance;
        // An offset of 0 is left out: at(12, 0) gives {"distance": 12.0}, while at(12, 1.5) adds
        // "offset": 1.5.
        if (offset != 0) where["offset"] = offset;
        return where;
    };
    std::string text = "{\n    \"template\": {\n        \"name\": \"Level" + std::to_string(parameters.level) +
                       "\",\n        \"components\": [\n";
    text += "            {\"type\": \"TolvarGames.Currency.LevelCurrencyReward\", \"fields\": {\"amount\": " +
            std::to_string(world.reward) + "}},\n";
    text += "            {\"type\": \"TolvarGames.GamePlay.Road.RoadChain\", \"fields\": {\n                \"parts\": [\n";
    for (size_t i = 0; i < layout.Parts().size(); ++i)
        text += "                    {\"template\": " + ordered_json(layout.Parts()[i]).dump() + "}" +
                (i + 1 < layout.Parts().size() ? ",\n" : "\n");
    text += "                ],\n                \"collectables\": [\n";
    for (size_t i = 0; i < layout.Items().size(); ++i) {
        const LaidItem& item = layout.Items()[i];
        ordered_json entry;
        entry["template"] = "collectables/" + item.part + ".json";
        entry["at"] = at(item.distance, item.offset);
        text += "                    " + Compact(entry) + (i + 1 < layout.Items().size() ? ",\n" : "\n");
    }
    // Filtered before their text is written, because both the comma after the last entry and the
    // presence of the "obstacles" member depend on how many are left. The pointers refer into
    // layout, which outlives them.
    std::vector<const LaidObstacle*> placed;
    for (const LaidObstacle& obstacle : layout.Obstacles())
        if (!obstacle.obstacle.empty()) placed.push_back(&obstacle);
    // With nothing placed, the collectables array closes without a comma and the member is left
    // out; the check after the loop closes the array only if it was opened here.
    text += placed.empty() ? "                ]\n" : "                ],\n                \"obstacles\": [\n";
    for (size_t i = 0; i < placed.size(); ++i) {
        ordered_json entry;
        entry["template"] = placed[i]->obstacle;
        entry["at"] = at(placed[i]->distance, 0);
        text += "                    " + Compact(entry) + (i + 1 < placed.size() ? ",\n" : "\n");
    }
    if (!placed.empty()) text += "                ]\n";
    text += "            }},\n";
    ordered_json looks;
    looks["type"] = "TolvarGames.GamePlay.Road.LevelLooks";
    looks["fields"] = world.looks;
    // No comma or line end follows: each extra component brings its own in front, so an empty list
    // still leaves valid JSON.
    text += "            " + Compact(looks);
    for (const ordered_json& component : world.extraRootComponents) text += ",\n            " + Compact(component);
    text += "\n        ],\n        \"children\": [\n            {\"name\": \"Player\", \"template\": \"player/Player.json\"}\n"
            "        ]\n    }\n}\n";
    return text;
}

std::string LevelFiles::Entry(int level) {
    const std::string id = "Level" + std::to_string(level);
    return "{\n    \"type\": \"TolvarGames.Levels.LevelData\",\n    \"fields\": {\n        \"id\": \"" + id +
           "\",\n        \"levelControllerType\": \"TolvarGames.Levels.DefaultLevelController\",\n"
           "        \"levelPrefab\": \"" + TemplatePath(level) + "\"\n    }\n}\n";
}

std::string LevelFiles::Catalogue(int levels) {
    std::string text = "{\n    \"type\": \"TolvarGames.Levels.AllLevels\",\n    \"fields\": {\n        \"Levels\": [\n";
    for (int level = 0; level <= levels; ++level)
        text += "            \"" + EntryPath(level) + "\"" + (level < levels ? ",\n" : "\n");
    return text + "        ]\n    }\n}\n";
}

}  // namespace puffrun
