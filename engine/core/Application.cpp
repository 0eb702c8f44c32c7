/*
 * Answers a game's questions about the device and passes memory requests to the running engine,
 * whose current instance also supplies the Application that Get returns.
 */
#include "engine/core/Application.h"

#include <malloc.h>

#include <thread>

#include "engine/content/ContentDatabase.h"
#include "engine/core/Engine.h"

namespace engine {

Application& Application::Get() {
    return Engine::Current().GetApplication();
}

int Application::ProcessorCount() const {
    unsigned count = std::thread::hardware_concurrency();
    // The standard library reports 0 when it cannot tell the count, so callers get at least 1.
    return count == 0 ? 1 : static_cast<int>(count);
}

bool Application::SetQualityLevel(int level) {
    // With three names, levels 0 to 2 pass; -1 and 3 return false and keep the old level.
    if (level < 0 || level >= static_cast<int>(qualityNames_.size())) return false;
    qualityLevel_ = level;
    return true;
}

void Application::CollectGarbage() {
    Engine::Current().Routines().Trim();
#ifdef __GLIBC__
    malloc_trim(0);  // gives freed heap pages back to the system (the browser's heap never shrinks)
#endif
}

size_t Application::UnloadUnusedAssets() {
    return Engine::Current().Content().UnloadUnused();
}

void Application::Configure(std::string productName, std::filesystem::path dataPath, bool isEditor) {
    productName_ = std::move(productName);
    dataPath_ = std::move(dataPath);
    isEditor_ = isEditor;
}

void Application::SetQualityNames(std::vector<std::string> names, int level) {
    qualityNames_ = std::move(names);
    qualityLevel_ = level;
}

}  // namespace engine
