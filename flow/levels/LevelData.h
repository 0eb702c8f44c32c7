#pragma once
#include <memory>
#include <string>

#include "engine/content/TemplateReference.h"
#include "flow/levels/BaseLevel.h"

namespace TolvarGames::Levels {

// A level whose content (road, obstacles, collectables, end) is one template. The template is
// compiled when the level is first played (or asked for), not when the catalogue is read.
class LevelData final : public BaseLevel {
public:
    bool HasLevelPrefab() const { return levelPrefab.IsSet(); }
    // The template's content path, without loading it.
    const std::string& LevelPrefabPath() const { return levelPrefab.Path(); }
    // The template, loaded on the first call; null when the level names none. Throws ContentError
    // when the template cannot be loaded (its file's fault, at its location).
    const std::shared_ptr<engine::Template>& LevelPrefab() const { return levelPrefab.Get(); }

    static void DeclareFields(engine::FieldSet<LevelData>& fields) {
        DeclareLevelFields(fields);
        fields.Optional("levelPrefab", &LevelData::levelPrefab);
    }

    engine::TemplateReference levelPrefab;
};

}  // namespace TolvarGames::Levels
