#pragma once
// Spawns hand tutorials from its templates, from the object pool, under the safe area of the main
// canvas.
//   {"type": "TolvarGames.Windows.Tutorial.TutorialSystem",
//    "fields": {"handTutorialPrefabs": ["ui/tutorials/SwipeHandTutorial.json"]}}
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/content/Template.h"
#include "engine/content/TemplateReference.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/pool/ObjectPools.h"
#include "engine/ui/RectTransform.h"
#include "framework/BaseSystem.h"
#include "ui/tutorials/IHandTutorial.h"
#include "ui/windows/TemplateRootType.h"

namespace TolvarGames::Windows::Tutorial {

class TutorialSystem final : public Core::BaseSystem<TutorialSystem> {
public:
    const std::vector<engine::TemplateReference>& HandTutorialPrefabs() const { return handTutorialPrefabs; }
    // The main canvas's safe area (the main canvas is made when there is none yet).
    engine::RectTransform* safeAreaRectTransform();
    // Every registered window that is a tutorial, in registration order.
    std::vector<IHandTutorial*> handTutorials() const;

    // The visible tutorial of type T, else a new one spawned from `source` or from the first T
    // template. Without a template it logs an error and returns the hidden T it found, if any.
    template <class T>
    T* ForceGet(const std::shared_ptr<engine::Template>& source = nullptr);
    // Sends the T away; when none is visible, one is spawned and sent away at once.
    template <class T>
    void Hide(std::optional<float> delay = std::nullopt, std::optional<float> duration = std::nullopt) {
        if (T* tutorial = ForceGet<T>()) tutorial->Disappear(delay, duration, false);
    }

    static void DeclareFields(engine::FieldSet<TutorialSystem>& fields) {
        fields.Optional("handTutorialPrefabs", &TutorialSystem::handTutorialPrefabs);
    }

    std::vector<engine::TemplateReference> handTutorialPrefabs;  // compiled when first made from

private:
    TemplateRootType rootTypes;
};

template <class T>
T* TutorialSystem::ForceGet(const std::shared_ptr<engine::Template>& given) {
    T* found = nullptr;
    for (IHandTutorial* tutorial : handTutorials())
        if (auto* typed = dynamic_cast<T*>(tutorial)) found = typed;
    if (found && found->IsVisible()) return found;

    std::shared_ptr<engine::Template> source = given ? given : rootTypes.FirstOf<T>(handTutorialPrefabs);
    if (!source) {
        engine::Log::Error(
            "Hand tutorial prefab can not be found on handTutorialPrefabs List. Please add prefab to list on "
            "TutorialService!");
        return found;
    }
    engine::RectTransform* safeArea = safeAreaRectTransform();
    engine::SceneObject* instance = engine::Engine::Current().Service<engine::ObjectPools>().Spawn(
        source, safeArea ? safeArea->GetSceneObject() : nullptr, false);
    auto* tutorial = instance ? instance->GetComponent<IHandTutorial>() : nullptr;
    auto* typed = dynamic_cast<T*>(tutorial);
    if (!typed)
        throw std::runtime_error("The tutorial spawned from '" + source->Path() + "' is not a " +
                                 engine::TypeRegistry::NameOf<T>() + ".");
    instance->SetSiblingIndex(static_cast<size_t>(-1));
    return typed;
}

}  // namespace TolvarGames::Windows::Tutorial
