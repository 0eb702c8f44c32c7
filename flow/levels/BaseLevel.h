#pragma once
// An authored level: its identifier and the class of level controller that loads it.
#include <string>

#include "engine/content/Asset.h"
#include "engine/content/Fields.h"
#include "engine/core/TypeRegistry.h"
#include "flow/levels/ILevel.h"

namespace TolvarGames::Levels {

class BaseLevel : public engine::DataAsset, public ILevel {
public:
    const engine::TypeInfo* LevelControllerType() const override {
        return engine::TypeRegistry::Find(levelControllerType);
    }
    const std::string& LevelControllerTypeName() const { return levelControllerType; }
    const std::string& ID() const override { return id; }
    void SetID(std::string value) override { id = std::move(value); }
    // The controller type must be a registered level controller: a level no controller can load
    // would leave the game waiting for it.
    void Check(engine::LoadContext& context) const override;

    template <class T>
    static void DeclareLevelFields(engine::FieldSet<T>& fields) {
        fields.Optional("levelControllerType", &T::levelControllerType).Required("id", &T::id);
    }

    std::string levelControllerType = "TolvarGames.Levels.DefaultLevelController";
    std::string id;
};

}  // namespace TolvarGames::Levels
