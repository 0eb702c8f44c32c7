#include "economy/currency/CurrencyParticleFlow.h"

#include <algorithm>
#include <random>
#include <vector>

#include "audio/sound/SoundSystem.h"
#include "cameras/CameraSystem.h"
#include "economy/currency/CurrencyFlowScheduler.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "framework/Tolvar.h"

namespace TolvarGames::Currency {

engine::Vec3 CurrencyParticleFlow::OnCanvas(const engine::Vec3& world, const engine::Transform* parent) {
    auto* cameras = Core::Tolvar::FindSystem<Cameras::CameraSystem>();
    engine::Camera* main = cameras ? cameras->MainCamera() : nullptr;
    if (!main) return world;
    const engine::Vec3 screen = main->WorldToScreenPoint(world);
    auto* canvas = parent ? parent->GetComponentInParent<engine::Canvas>() : nullptr;
    engine::Canvas* root = canvas ? canvas->RootCanvas() : nullptr;
    // The UI camera's world at the depth the main camera saw the point would put it off the canvas
    // plane, where the icons' anchored z of 0 pulls it towards the screen's centre: the canvas's own
    // plane keeps it on the same screen spot.
    engine::Camera* ui = root ? root->EventCamera() : nullptr;
    if (!ui || root->RenderMode() != engine::CanvasRenderMode::ScreenSpaceCamera)
        return engine::Vec3(screen.x, screen.y, 0);  // an overlay's world is the screen
    return ui->ScreenToWorldPoint(engine::Vec3(screen.x, screen.y, root->PlaneDistance()));
}

void CurrencyParticleFlow::MoveFromTo(std::shared_ptr<engine::Sprite> sprite, engine::Vec3 fromWorldPosition,
                                      engine::RectTransform* to, engine::Transform* parent,
                                      Completed onComplete) const {
    const engine::Vec3 start = OnCanvas(fromWorldPosition, parent);
    CurrencyFlowScheduler::Get().Start(Fly(*this, std::move(sprite), start, to, parent, std::move(onComplete)));
}

void CurrencyParticleFlow::MoveFromTo(std::shared_ptr<engine::Sprite> sprite, engine::RectTransform* from,
                                      engine::RectTransform* to, engine::Transform* parent,
                                      Completed onComplete) const {
    if (!from) return;
    from->GetTransform()->SetAsLastSibling();
    // The source position is read once here, so moving that element later does not shift the
    // start.
    CurrencyFlowScheduler::Get().Start(
        Fly(*this, std::move(sprite), from->Position(), to, parent, std::move(onComplete)));
}

namespace {

// The target bounces once per landing, each bounce from its resting size.
void Bounce(engine::Transform& target) {
    engine::Engine::Current().Service<engine::TweenEngine>().Kill(&target);
    target.SetLocalScale(engine::Vec3(1));
    engine::Ref<engine::Transform> landing = &target;
    engine::TransformTweens::PunchScale(target, engine::Vec3(1.25f), 0.3f, 4, 1).OnComplete([landing] {
        if (landing) engine::TransformTweens::ScaleTo(*landing, 1.0f, 0.1f);
    });
}

}  // namespace

engine::Routine CurrencyParticleFlow::Fly(CurrencyParticleFlow flow, std::shared_ptr<engine::Sprite> sprite,
                                          engine::Vec3 from, engine::Ref<engine::RectTransform> to,
                                          engine::Ref<engine::Transform> parent, Completed onComplete) {
    if (!parent || !to) {  // nowhere to fly: the change arrives at once
        if (onComplete) onComplete(flow.currencyAmount);
        co_return;
    }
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
        // Take the new parent's layout in now: otherwise the anchored round trip below reads the
        // position against the old parent's and shifts the icon by the difference.
        rect->ApplyLayout();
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

    // Fly into the target one after another, each shrinking to the resting size over the first half
    // of its way; each landing bounces the target. Departures and landings keep to a clock of game
    // time, so the spacing is the same at any frame rate.
    const float flight = std::max(remaining, 0.0f);
    const int count = static_cast<int>(icons.size());
    auto& time = engine::Engine::Current().GetTime();
    float clock = 0;
    int departed = 0, landed = 0;
    while (landed < count) {
        for (; departed < count && departed * kDepartureGap <= clock; ++departed) {
            auto& icon = icons[static_cast<size_t>(departed)];
            if (!icon || !to) continue;
            auto* transform = icon->GetTransform();
            engine::TransformTweens::ScaleTo(*transform, 1.0f, flight * 0.5f);
            engine::TransformTweens::MoveTo(*transform, to->Position(), flight);
        }
        for (; landed < departed && landed * kDepartureGap + flight <= clock; ++landed) {
            auto& icon = icons[static_cast<size_t>(landed)];
            if (icon) CurrencyFlowScheduler::Instance().ParkIcon(icon.Get());
            if (to) Bounce(*to->GetTransform());
            if (flow.onIconLanded) flow.onIconLanded(landed + 1, count);
        }
        if (landed == count) break;
        co_await engine::NextFrame{};
        clock += time.DeltaTime();
    }
    if (onComplete) onComplete(flow.currencyAmount);
}

// Pops parked icons, dropping those destroyed meanwhile, and creates a new one only when none is
// left.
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
    // A tween still running would go on moving or scaling the icon in its next flight.
    engine::Engine::Current().Service<engine::TweenEngine>().Kill(icon->GetTransform());
    // The holder is made on first use, and again if it has been destroyed.
    if (!holder) {
        holder = engine::SceneObject::Create("CurrencyIcons");
        holder->SetActive(false);
    }
    icon->SetActive(false);
    icon->SetParent(holder.Get(), false);
    parked.emplace_back(icon);
}

}  // namespace TolvarGames::Currency
