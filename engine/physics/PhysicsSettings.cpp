#include "engine/physics/PhysicsSettings.h"

#include <filesystem>

#include "engine/content/ContentDatabase.h"
#include "engine/content/ContentError.h"

namespace engine {

std::shared_ptr<PhysicsSettings> PhysicsSettings::Load(ContentDatabase& content) {
    // Only a file that is not there at all means the defaults: a folder, a pipe, a device or a
    // dangling link in its place is a mistake, which reading it reports.
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(content.FullPath(kPath), error)))
        return std::make_shared<PhysicsSettings>();
    auto settings = content.Load<PhysicsSettings>(kPath);
    for (size_t i = 0; i < settings->ignoredLayerPairs.size(); ++i) {
        const auto& pair = settings->ignoredLayerPairs[i];
        std::string location = "/fields/ignoredLayerPairs/" + std::to_string(i);
        if (pair.size() != 2) throw ContentError(kPath, location, "expected a pair of two layer names");
        for (size_t k = 0; k < 2; ++k) {
            int layer = content.LayerIndex(pair[k]);
            if (!LayerMatrix::Valid(layer))
                throw ContentError(kPath, location + "/" + std::to_string(k),
                                   "unknown layer '" + pair[k] + "' (layers come from project.json)");
        }
    }
    return settings;
}

LayerMatrix PhysicsSettings::Layers(const ContentDatabase& content) const {
    LayerMatrix layers;
    // Settings that did not come through Load may hold malformed pairs. A pair of another length
    // is skipped, and Set ignores an index outside the matrix.
    for (const auto& pair : ignoredLayerPairs)
        if (pair.size() == 2) layers.Set(content.LayerIndex(pair[0]), content.LayerIndex(pair[1]), false);
    return layers;
}

}  // namespace engine
