#include "economy/currency/CurrencyParticleFlow.h"

#include <algorithm>
#include <random>
#include <vector>

#include "audio/sound/SoundSystem.h"
#include "cameras/CameraSystem.h"
#include "economy/currency/CurrencyFlowScheduler.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "framework/Tolvar.h"

namespace TolvarGames::Currency {

void CurrencyParticleFlow::MoveFromTo(std::shared_ptr<engine::Sprite> sprite, engine::Vec3 fromWorldPosition,
                                      engine::RectTransform* to, engine::Transform* parent,
                                      Completed onComplete) const {
    engine::Vec3 start = fromWorldPosition;
    if (auto* cameras = Core::Tolvar::GetSystem<Cameras::CameraSystem>())
        start = cameras->FromMainWorldPointToUIWorldPoint(fromWorldPosition);
    CurrencyFlowScheduler::Get().Start(Fly(*this, std::move(sprite), start, to, parent, std::move(onComplete)));
}

void CurrencyParticleFlow::MoveFromTo(std::shared_ptr<engine::Sprite> sprite, engine::RectTransform* from,
                                      engine::RectTransform* to, engine::Transform* parent,
                                      Completed onComplete) const {
    if (!from) return;
    from->GetTransform()->SetAsLastSibling();
    CurrencyFlowScheduler::Get().Start(
        Fly(*this, std::move(sprite), from->Position(), to, parent, std::move(onComplete)));
}

engine::Routine CurrencyParticleFlow::Fly(CurrencyParticleFlow flow, std::shared_ptr<engine::Sprite> sprite,
                                          engine::Vec3 from, engine::Ref<engine::RectTransform> to,
                                          engine::Ref<engine::Transform> parent, Completed onComplete) {
    if (!parent || !to) co_return;
    float remaining = flow.time;
    auto* canvas = parent->GetComponentInParent<engine::Canvas>();
    const engine::Vec3 canvasPosition = canvas ? canvas->GetTransform()->Position() : from;
    const float spread = std::min(canvas ? canvas->PlaneDistance() : 50.0f, 50.0f);

    // Appear at the start point, larger than their resting size.
    std::vector<engine::Ref<engine::SceneObject>> icons;
    icons.reserve(static_cast<size_t>(std::max(flow.count, 0)));
    for (int i = 0; i < flow.count; ++i) {
        auto* icon = CurrencyFlowScheduler::Instance().TakeIcon(parent->GetSceneObject());
        auto* rect = icon->GetComponent<engine::RectTransform>();
        icon->GetComponent<engine::Image>()->sprite = sprite;
        icon->GetTransform()->SetPositionAndRotation(canvasPosition, engine::Quat(1, 0, 0, 0));
        rect->SetPosition(from);
        engine::Vec3 anchored = rect->AnchoredPosition3D();
        anchored.z = 0;
        rect->SetAnchoredPosition3D(anchored);
        rect->SetLocalScale(engine::Vec3(flow.startScale));
        icons.emplace_back(icon);
    }
    remaining -= 0.1f;
    co_await engine::WaitSeconds{0.1f};

    // Scatter a little around the start point.
    std::minstd_rand random(static_cast<unsigned>(engine::Engine::Current().GetTime().FrameCount()) + 1u);
    std::uniform_real_distribution<float> offset(-flow.randomizePosition, flow.randomizePosition);
    for (auto& icon : icons) {
        if (!icon) continue;
        auto* transform = icon->GetTransform();
        const engine::Vec3 up = transform->Up(), right = transform->Right();
        const float r1 = offset(random), r2 = offset(random);
        engine::TransformTweens::MoveTo(*transform, transform->Position() + up * r1 * spread + right * r2 * spread,
                                        0.2f);
    }
    remaining -= 0.2f;
    co_await engine::WaitSeconds{0.2f};

    // Fly into the target, shrinking to the resting size over the first half.
    const float flight = std::max(remaining, 0.0f);
    for (auto& icon : icons) {
        if (!icon || !to) continue;
        auto* transform = icon->GetTransform();
        engine::TransformTweens::ScaleTo(*transform, 1.0f, flight * 0.5f);
        engine::TransformTweens::MoveTo(*transform, to->Position(), flight);
    }
    co_await engine::WaitSeconds{flight};

    // Land: the target bounces, the icons go.
    if (to) {
        auto& tweens = engine::Engine::Current().Service<engine::TweenEngine>();
        auto* target = to->GetTransform();
        tweens.Kill(target);
        engine::Ref<engine::Transform> landing = target;
        engine::TransformTweens::PunchScale(*target, engine::Vec3(1.25f), 0.3f, 4, 1).OnComplete([landing] {
            if (landing) engine::TransformTweens::ScaleTo(*landing, 1.0f, 0.1f);
        });
        if (auto* sounds = Core::Tolvar::FindSystem<AudioSystems::Sounds::SoundSystem>())
            sounds->PlayUI(nullptr, "", AudioSystems::SoundType::CoinLanded);
    }
    for (auto& icon : icons)
        if (icon) CurrencyFlowScheduler::Instance().ParkIcon(icon.Get());
    if (onComplete) onComplete(flow.currencyAmount);
}

engine::SceneObject* CurrencyFlowScheduler::TakeIcon(engine::SceneObject* parent) {
    while (!parked.empty()) {
        engine::Ref<engine::SceneObject> icon = parked.back();
        parked.pop_back();
        if (!icon) continue;
        icon->SetParent(parent, false);
        icon->SetActive(true);
        return icon.Get();
    }
    auto* icon = engine::SceneObject::Create("CurrencyIcon");
    icon->AddComponent<engine::RectTransform>();
    icon->AddComponent<engine::Image>();
    icon->SetParent(parent, false);
    return icon;
}

void CurrencyFlowScheduler::ParkIcon(engine::SceneObject* icon) {
    engine::Engine::Current().Service<engine::TweenEngine>().Kill(icon->GetTransform());
    if (!holder) {
        holder = engine::SceneObject::Create("CurrencyIcons");
        holder->SetActive(false);
    }
    icon->SetActive(false);
    icon->SetParent(holder.Get(), false);
    parked.emplace_back(icon);
}

}  // namespace TolvarGames::Currency
