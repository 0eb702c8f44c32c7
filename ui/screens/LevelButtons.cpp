/*
 * Runs the play and restart buttons, which share one cycle. OnEnable arms a flag and attaches a
 * listener, the first press clears the flag and asks the level system to load, and OnDisable
 * detaches the listener. The listener id kept in the component links the two helpers, with 0 for
 * none.
 */
#include "engine/ui/Button.h"
#include "flow/levels/LevelSystem.h"
#include "framework/Tolvar.h"
#include "ui/screens/PlayButton.h"
#include "ui/screens/RestartButton.h"

namespace TolvarGames::Windows {

namespace {
// Listens to the Button on the same object while the component is enabled.
template <class C>
int Listen(C& component, void (C::*press)()) {
    // The template keyword is required because the type of component depends on C.
    auto* button = component.template GetComponent<engine::Button>();
    return button ? button->onClick.AddListener([&component, press] { (component.*press)(); }) : 0;
}

void StopListening(engine::Component& component, int& listener) {
    if (auto* button = component.GetComponent<engine::Button>(); button && listener)
        button->onClick.RemoveListener(listener);
    listener = 0;
}
}  // namespace

void PlayButton::_StartFirstLevel() {
    if (!canEnter) return;
    // Cleared before the load starts, so a press arriving meanwhile is ignored until the next
    // OnEnable.
    canEnter = false;
    if (auto* levelSystem = Core::Tolvar::GetSystem<Levels::LevelSystem>()) levelSystem->ConfigureAndLoadLevel();
}

void PlayButton::OnEnable() {
    canEnter = true;
    listener_ = Listen(*this, &PlayButton::_StartFirstLevel);
}

void PlayButton::OnDisable() {
    StopListening(*this, listener_);
}

Levels::ILevelSystem* RestartButton::LevelSystem() {
    // The Ref tells whether the system still exists, which the raw interface pointer cannot, so
    // both are set together and the pointer is returned only while the Ref holds.
    if (!_levelSystemComponent) {
        auto* system = Core::Tolvar::GetSystem<Levels::LevelSystem>();
        _levelSystemComponent = system;
        _levelSystem = system;
    }
    return _levelSystemComponent ? _levelSystem : nullptr;
}

void RestartButton::_RestartLevel() {
    if (!canRestart) return;
    canRestart = false;
    if (Levels::ILevelSystem* levelSystem = LevelSystem()) levelSystem->ConfigureAndLoadLevel();
}

void RestartButton::OnEnable() {
    canRestart = true;
    listener_ = Listen(*this, &RestartButton::_RestartLevel);
}

void RestartButton::OnDisable() {
    // Also stops direct calls to _RestartLevel while the component is disabled.
    canRestart = false;
    StopListening(*this, listener_);
}

}  // namespace TolvarGames::Windows
