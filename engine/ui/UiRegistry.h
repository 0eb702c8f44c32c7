#pragma once
// The enabled canvases and safe-area fitters, so that layout, hit-testing and drawing walk short
// lists. Lives as Engine::Service<UiRegistry>().
#include <cstdint>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/Types.h"

namespace engine {

class Canvas;
class SafeArea;
class SafeAreaFitter;

class UiRegistry final : public EngineService {
public:
    std::vector<Canvas*> canvases;  // in order of enabling
    std::vector<SafeAreaFitter*> fitters;
    uint64_t treeLayouts = 0;     // canvas trees laid out so far; a tree where nothing changed is skipped
    uint64_t elementLayouts = 0;  // elements laid out so far: of a changed tree, what lies under a change
    uint64_t rootPlacements = 0;  // screen-space root canvases placed so far; an unmoved one is skipped
    uint64_t safeAreaFits = 0;    // passes that fitted the safe-area fitters; none while nothing moved

    // The root canvases in drawing order: by sorting order, then by order of enabling.
    void SortedRootCanvases(std::vector<Canvas*>& out) const;
    // Fits the safe-area fitters if the screen or its safe area changed, then places every root
    // canvas whose placement inputs changed and lays out each tree in which anything changed.
    void LayoutAll();
    // The next LayoutAll fits every fitter, changed or not (a fitter was enabled).
    void RefitSafeAreaNextLayout() { fittedScreen_ = Vec2(-1, -1); }

private:
    SafeArea* safeArea_ = nullptr;  // the engine's, found once
    Vec2 fittedScreen_{-1, -1};
    Vec4 fittedSafeArea_{-1, -1, -1, -1};
};

}  // namespace engine
