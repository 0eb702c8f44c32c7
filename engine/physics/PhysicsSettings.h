#pragma once
// World-wide physics settings from content (content/physics.json):
//   {"type": "Engine.PhysicsSettings",
//    "fields": {"gravity": [0, -9.81, 0], "ignoredLayerPairs": [["Bones", "Bones"], ...]}}
// Layer names are those of project.json; every pair not listed collides.
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/Fields.h"
#include "engine/core/Types.h"
#include "engine/physics/LayerMatrix.h"

namespace engine {

class ContentDatabase;

class PhysicsSettings : public DataAsset {
public:
    // The content path the physics world reads when it is made.
    static constexpr const char* kPath = "physics.json";

    Vec3 gravity{0, -9.81f, 0};
    // Pairs of layer names whose objects neither collide nor trigger each other.
    std::vector<std::vector<std::string>> ignoredLayerPairs;

    // The settings of physics.json, checked (every ignored pair names two layers of project.json);
    // the defaults when there is no such file, a ContentError when something else than a file is
    // there (a folder, a pipe, a link to a device). The game reads them at start-up,
    // so that a bad file stops it there rather than when the first collider appears.
    static std::shared_ptr<PhysicsSettings> Load(ContentDatabase& content);
    // Every layer pair collides except the ignored ones; the names are those Load() checked.
    LayerMatrix Layers(const ContentDatabase& content) const;

    static void DeclareFields(FieldSet<PhysicsSettings>& fields) {
        fields.Optional("gravity", &PhysicsSettings::gravity)
            .Optional("ignoredLayerPairs", &PhysicsSettings::ignoredLayerPairs);
    }
};

}  // namespace engine
