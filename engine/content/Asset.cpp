/*
 * Sets an asset's path and derives its name from it.
 */
#include "engine/content/Asset.h"

#include <filesystem>

namespace engine {

void Asset::SetPath(std::string path) {
    path_ = std::move(path);
    name_ = std::filesystem::path(path_).stem().string();
}

}  // namespace engine
