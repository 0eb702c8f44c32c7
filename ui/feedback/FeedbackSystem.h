#pragma once
// Spawns badges from its templates, from the object pool, onto the main canvas:
//   {"type": "TolvarGames.Windows.Feedback.FeedbackSystem",
//    "fields": {"feedbackPrefabs": ["ui/feedback/TextFeedback.json", "ui/feedback/EmojiFeedback.json"]}}
// The caller configures the badge it gets and shows it:
//   auto* badge = feedbackSystem->Create<TextFeedback>();
//   IWindowExtentions::Show(IFeedbackExtentions::SetAppearPosition(badge, worldPoint));
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/content/Template.h"
#include "engine/content/TemplateReference.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/pool/ObjectPools.h"
#include "engine/ui/Canvas.h"
#include "framework/BaseSystem.h"
#include "ui/feedback/BaseFeedback.h"
#include "ui/feedback/IFeedback.h"
#include "ui/windows/TemplateRootType.h"

namespace TolvarGames::Windows::Feedback {

class FeedbackSystem final : public Core::BaseSystem<FeedbackSystem> {
public:
    // The main canvas's own canvas, looked up once (the main canvas is made when there is none yet).
    engine::Canvas* Canvas();
    const std::vector<engine::TemplateReference>& FeedbackPrefabs() const { return feedbackPrefabs; }

    // A badge spawned from `source` (else the first T template) onto `canvas` (else Canvas()), last
    // among its siblings. Without a template it logs an error and returns none.
    template <class T>
    T* Create(engine::Canvas* canvas = nullptr, const std::shared_ptr<engine::Template>& source = nullptr);

    static void DeclareFields(engine::FieldSet<FeedbackSystem>& fields) {
        fields.Optional("feedbackPrefabs", &FeedbackSystem::feedbackPrefabs);
    }

    std::vector<engine::TemplateReference> feedbackPrefabs;  // compiled when first made from

private:
    engine::Ref<engine::Canvas> canvas;
    TemplateRootType rootTypes;
};

template <class T>
T* FeedbackSystem::Create(engine::Canvas* onCanvas, const std::shared_ptr<engine::Template>& given) {
    std::shared_ptr<engine::Template> source = given ? given : rootTypes.FirstOf<T>(feedbackPrefabs);
    if (!onCanvas) onCanvas = Canvas();
    if (!source) {
        engine::Log::Error(
            "Feedback prefab can not be found on feedbackPrefabs List. Please add prefab to list on "
            "FeedbackService!");
        return nullptr;
    }
    engine::SceneObject* instance = engine::Engine::Current().Service<engine::ObjectPools>().Spawn(
        source, onCanvas ? onCanvas->GetSceneObject() : nullptr, false);
    auto* feedback = instance ? instance->GetComponent<IFeedback>() : nullptr;
    if (!feedback) return nullptr;
    auto* typed = dynamic_cast<T*>(feedback);
    if (!typed)
        throw std::runtime_error("The feedback spawned from '" + source->Path() + "' is not a " +
                                 engine::TypeRegistry::NameOf<T>() + ".");
    instance->SetSiblingIndex(static_cast<size_t>(-1));
    return typed;
}

}  // namespace TolvarGames::Windows::Feedback
