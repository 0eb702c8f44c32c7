#pragma once
// What the asset loader's worker thread is given and gives back for one file. The worker writes
// `document` / `error` and then sets `read` under the loader's mutex; `progress` is read freely.
#include <atomic>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/loading/AssetHandle.h"

namespace engine {

struct AssetHandle::Job {
    std::string key;             // the normalised content path, for messages
    std::filesystem::path file;  // where to read it
    std::atomic<float> progress{0};
    nlohmann::json document;
    std::string error;
    bool read = false;
};

}  // namespace engine
