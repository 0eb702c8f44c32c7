#pragma once
// Owns the window templates and the live windows. Windows register themselves on their first frame,
// so a window made by Create is found by Get only from then on.
//   {"type": "TolvarGames.Windows.WindowSystem", "fields": {"windowPrefabs": ["ui/LoadingWindow.json"]}}
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/Template.h"
#include "engine/content/TemplateReference.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "framework/BaseSystem.h"
#include "ui/windows/IWindow.h"
#include "ui/windows/TemplateRootType.h"

namespace TolvarGames::Windows {

class WindowSystem final : public Core::BaseSystem<WindowSystem> {
public:
    static constexpr int PLANE_DISTANCE = 100;

    const std::vector<engine::TemplateReference>& WindowPrefabs() const { return windowPrefabs; }
    const std::vector<engine::Ref<IWindow>>& Windows() const { return windows; }
    // Every registered window that is an I (a pop-up, a hand tutorial), in registration order.
    template <class I>
    std::vector<I*> WindowsOf() const {
        std::vector<I*> found;
        for (const engine::Ref<IWindow>& window : windows)
            if (auto* typed = dynamic_cast<I*>(window.Get())) found.push_back(typed);
        return found;
    }

    void Add(IWindow* panel);
    void Remove(IWindow* panel);

    // A new window from `source`, or from the first template whose root is a T when none is given.
    // Null (with an error in the log) when there is no such template or the root is no window;
    // throws std::runtime_error when the window made is not a T.
    template <class T>
    T* Create(const std::shared_ptr<engine::Template>& source = nullptr);
    // The most recently registered T, or null.
    template <class T>
    T* Get() const;
    template <class T>
    T* ForceGet(const std::shared_ptr<engine::Template>& source = nullptr) {
        if (T* window = Get<T>()) return window;
        return Create<T>(source);
    }
    template <class T>
    void Show(std::optional<float> delay = std::nullopt, std::optional<float> duration = std::nullopt) {
        if (T* window = Get<T>()) window->Appear(delay, duration);
    }
    template <class T>
    void Hide(std::optional<float> delay = std::nullopt, std::optional<float> duration = std::nullopt) {
        if (T* window = Get<T>()) window->Disappear(delay, duration, false);
    }
    template <class T>
    bool IsVisible() const {
        T* window = Get<T>();
        return window && window->IsVisible();
    }

    static void DeclareFields(engine::FieldSet<WindowSystem>& fields) {
        fields.Optional("windowPrefabs", &WindowSystem::windowPrefabs);
    }

    std::vector<engine::TemplateReference> windowPrefabs;  // compiled when first made from

private:
    // Puts a fresh window on top and, for a screen-space-camera window, onto the UI camera.
    IWindow* Place(engine::SceneObject& instance);

    std::vector<engine::Ref<IWindow>> windows;
    TemplateRootType rootTypes;
};

template <class T>
T* WindowSystem::Create(const std::shared_ptr<engine::Template>& given) {
    std::shared_ptr<engine::Template> source = given ? given : rootTypes.FirstOf<T>(windowPrefabs);
    if (!source) {
        engine::Log::Error("There is no " + engine::TypeRegistry::NameOf<T>() +
                           " template on windowPrefabs. Please add one to the WindowSystem!");
        return nullptr;
    }
    engine::SceneObject* instance = engine::Engine::Current().Instantiate(*source);
    IWindow* window = Place(*instance);
    if (!window) return nullptr;
    T* typed = dynamic_cast<T*>(window);
    if (!typed)
        throw std::runtime_error("The window made from '" + source->Path() + "' is not a " +
                                 engine::TypeRegistry::NameOf<T>() + ".");
    return typed;
}

template <class T>
T* WindowSystem::Get() const {
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (T* window = dynamic_cast<T*>(it->Get())) return window;
    return nullptr;
}

}  // namespace TolvarGames::Windows
