#pragma once
// The enabled canvases and safe-area fitters, so that layout, hit-testing and drawing walk short
// lists. Lives as Engine::Service<UiRegistry>().
#include <cstdint>
#include <vector>

#include "engine/core/EngineService.h"

namespace engine {

class Canvas;
class SafeAreaFitter;

class UiRegistry final : public EngineService {
public:
    std::vector<Canvas*> canvases;  // in order of enabling
    std::vector<SafeAreaFitter*> fitters;
    uint64_t treeLayouts = 0;  // canvas trees laid out so far; a tree where nothing changed is skipped

    // The root canvases in drawing order: by sorting order, then by order of enabling.
    void SortedRootCanvases(std::vector<Canvas*>& out) const;
    // Places every root canvas and lays out its tree if anything in it changed (fitters first).
    void LayoutAll();
};

}  // namespace engine
