#pragma once
// Makes pop-ups from its templates under the main canvas's safe area and finds them among the windows
// registered with the window system (it keeps no list of its own). A pop-up registers on its first
// frame, so one made this frame is found by Get only from the next.
//   {"type": "TolvarGames.Windows.PopUp.PopUpSystem", "fields": {"popupPrefabs": ["ui/popups/SettingsPopUp.json"]}}
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "engine/content/Template.h"
#include "engine/content/TemplateReference.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "framework/BaseSystem.h"
#include "ui/popups/IPopUp.h"
#include "ui/windows/TemplateRootType.h"
#include "ui/windows/WindowSystem.h"

namespace TolvarGames::Windows::PopUp {

class PopUpSystem final : public Core::BaseSystem<PopUpSystem> {
public:
    // The safe area of the main canvas (made when there is none yet).
    engine::RectTransform* safeAreaRectTransform();
    // Every registered window that is a pop-up, in registration order.
    std::vector<IPopUp*> popUps() const;

    // A new pop-up from `source`, or from the first T template when none is given, placed above the
    // other pop-ups. Null when there is no such template (logged) or the instance is no pop-up;
    // throws std::runtime_error when it is not a T.
    template <class T>
    T* Create(const std::shared_ptr<engine::Template>& source = nullptr);
    // The most recently registered T, as the window system finds it; null without one.
    template <class T>
    T* Get() const {
        static_assert(std::is_base_of_v<IPopUp, T>, "the pop-up system finds pop-ups only");
        WindowSystem* windows = Windows();
        return windows ? windows->Get<T>() : nullptr;
    }
    template <class T>
    T* ForceGet(const std::shared_ptr<engine::Template>& source = nullptr) {
        if (T* popUp = Get<T>()) return popUp;
        return Create<T>(source);
    }
    // Unlike the window system's Show, makes the pop-up when there is none.
    template <class T>
    void Show(std::optional<float> delay = std::nullopt, std::optional<float> duration = std::nullopt) {
        if (T* popUp = ForceGet<T>()) popUp->Appear(delay, duration);
    }
    template <class T>
    void Hide(std::optional<float> delay = std::nullopt, std::optional<float> duration = std::nullopt) {
        if (WindowSystem* windows = Windows()) windows->Hide<T>(delay, duration);
    }
    template <class T>
    bool IsVisible() const {
        WindowSystem* windows = Windows();
        return windows && windows->IsVisible<T>();
    }
    // Every registered pop-up goes; screens and other windows stay.
    void HideAll(std::optional<float> delay = std::nullopt, std::optional<float> duration = std::nullopt);

    static void DeclareFields(engine::FieldSet<PopUpSystem>& fields) {
        fields.Optional("popupPrefabs", &PopUpSystem::popupPrefabs);
    }

    std::vector<engine::TemplateReference> popupPrefabs;  // compiled when first made from

private:
    // The window system the pop-ups register with; null when the scene has none.
    static WindowSystem* Windows();

    TemplateRootType rootTypes;
};

template <class T>
T* PopUpSystem::Create(const std::shared_ptr<engine::Template>& given) {
    std::shared_ptr<engine::Template> source = given ? given : rootTypes.FirstOf<T>(popupPrefabs);
    if (!source) {
        engine::Log::Error(
            "Popup prefab can not be found on popupPrefabs List. Please add prefab to list on PopupService!");
        return nullptr;
    }
    engine::RectTransform* safeArea = safeAreaRectTransform();
    engine::SceneObject* instance =
        engine::Engine::Current().Instantiate(*source, safeArea ? safeArea->GetSceneObject() : nullptr, false);
    auto* popUp = instance ? instance->GetComponent<IPopUp>() : nullptr;
    if (!popUp) {
        // Nothing would ever close or destroy it.
        if (instance) engine::Destroy(instance);
        return nullptr;
    }
    T* typed = dynamic_cast<T*>(popUp);
    if (!typed)
        throw std::runtime_error("The pop-up made from '" + source->Path() + "' is not a " +
                                 engine::TypeRegistry::NameOf<T>() + ".");
    instance->GetTransform()->SetAsLastSibling();
    return typed;
}

}  // namespace TolvarGames::Windows::PopUp
