#pragma once
// A scene named by its path in the build list ("scenes/Game.json"); authored as
// {"scenePath": "scenes/Game.json"}.
#include <string>

#include "engine/content/Fields.h"

namespace TolvarGames::Scenes {

struct SceneReference {
    std::string scenePath;

    const std::string& ScenePath() const { return scenePath; }
    operator const std::string&() const { return scenePath; }

    static void DeclareFields(engine::FieldSet<SceneReference>& fields) {
        fields.Required("scenePath", &SceneReference::scenePath);
    }
};

}  // namespace TolvarGames::Scenes
