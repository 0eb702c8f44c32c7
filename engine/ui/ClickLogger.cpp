/*
 * Keeps a listener on the Button beside it while enabled, and counts and logs its clicks.
 */
#include "engine/ui/ClickLogger.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

namespace engine {

void ClickLogger::OnEnable() {
    auto* button = GetComponent<Button>();
    if (!button) {
        Log::Warning("ClickLogger on " + Name() + " finds no Button on its object");
        return;
    }
    // The lambda captures this, so OnDisable must take it off the button again.
    listener_ =
        button->onClick.AddListener([this] { Log::Info(message + " (" + std::to_string(++clicks_) + ")"); });
}

void ClickLogger::OnDisable() {
    if (auto* button = GetComponent<Button>(); button && listener_) button->onClick.RemoveListener(listener_);
    listener_ = 0;
}

}  // namespace engine
