#pragma once
// A burst of currency icons flying from a point of the level into a panel's icon: they appear where
// the main camera shows that point, scatter a little, set off one after another and fly to the
// target shrinking to their size, and the target bounces at each landing. The flight runs on the
// currency flow scheduler, not on the panel.
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

namespace TolvarGames::Currency {

class CurrencyParticleFlow {
public:
    using Completed = std::function<void(std::optional<double> currencyAmount)>;
    // Told at each icon's landing: `landed` runs from 1 to `count`; the completion follows the last.
    using IconLanded = std::function<void(int landed, int count)>;
    // The icons set off this far apart, so that they land one by one rather than as one.
    static constexpr float kDepartureGap = 0.04f;

    CurrencyParticleFlow() = default;
    CurrencyParticleFlow(float time, float startScale, float randomizePosition, int count,
                         std::optional<double> currencyAmount)
        : time(time), startScale(startScale), randomizePosition(randomizePosition), count(count),
          currencyAmount(currencyAmount) {}

    // From a point in the main camera's world, seen through the screen, to `to` on the UI canvas.
    void MoveFromTo(std::shared_ptr<engine::Sprite> sprite, engine::Vec3 fromWorldPosition, engine::RectTransform* to,
                    engine::Transform* parent, Completed onComplete) const;
    // From another UI element, which is drawn last among its siblings first.
    void MoveFromTo(std::shared_ptr<engine::Sprite> sprite, engine::RectTransform* from, engine::RectTransform* to,
                    engine::Transform* parent, Completed onComplete) const;

    float time = 0.7f;
    float startScale = 1.2f;
    float randomizePosition = 0.05f;
    int count = 1;
    std::optional<double> currencyAmount;
    IconLanded onIconLanded;

    // Where the main camera shows `world`, on the plane of the canvas that `parent` is drawn on
    // (the screen itself for an overlay canvas). Without a main camera the point is taken as it is.
    static engine::Vec3 OnCanvas(const engine::Vec3& world, const engine::Transform* parent);

private:
    static engine::Routine Fly(CurrencyParticleFlow flow, std::shared_ptr<engine::Sprite> sprite, engine::Vec3 from,
                               engine::Ref<engine::RectTransform> to, engine::Ref<engine::Transform> parent,
                               Completed onComplete);
};

}  // namespace TolvarGames::Currency
