#pragma once
#include <memory>

#include "engine/content/Template.h"
#include "flow/levels/BaseLevel.h"

namespace TolvarGames::Levels {

// A level whose content (road, obstacles, collectables, end) is one template.
class LevelData final : public BaseLevel {
public:
    const std::shared_ptr<engine::Template>& LevelPrefab() const { return levelPrefab; }

    static void DeclareFields(engine::FieldSet<LevelData>& fields) {
        DeclareLevelFields(fields);
        fields.Optional("levelPrefab", &LevelData::levelPrefab);
    }

    std::shared_ptr<engine::Template> levelPrefab;
};

}  // namespace TolvarGames::Levels
