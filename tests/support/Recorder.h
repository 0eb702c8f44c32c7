#pragma once
// A component that writes every callback it receives into a shared journal as "name.Callback",
// so tests can assert on the exact order of callbacks across objects.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace testsupport {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

class Recorder : public engine::Component {
public:
    std::string label;  // defaults to the object's name
    std::function<void(Recorder&, const std::string&)> onCallback;

    void OnCreate() override { Note("OnCreate"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnFirstFrame() override { Note("OnFirstFrame"); }
    void OnUpdate() override { Note("OnUpdate"); }
    void OnLateUpdate() override { Note("OnLateUpdate"); }
    void OnPhysicsStep() override { Note("OnPhysicsStep"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override {
        Note(paused ? "OnApplicationPause(true)" : "OnApplicationPause(false)");
    }
    void OnApplicationQuit() override { Note("OnApplicationQuit"); }

    void Note(const std::string& callback) {
        Journal().push_back((label.empty() ? Name() : label) + "." + callback);
        if (onCallback) onCallback(*this, callback);
    }
};

// Only updates: the engine should visit it for nothing else.
class UpdateOnly : public engine::Component {
public:
    int updates = 0;
    void OnUpdate() override { ++updates; }
};

// Overrides nothing per frame.
class Quiet : public engine::Component {};

}  // namespace testsupport
