#pragma once
// A burst of currency icons flying from a point of the level into a panel's icon: they appear at the
// start point, scatter a little, fly to the target shrinking to their size, and the target bounces
// as they land. The flight runs on the currency flow scheduler, not on the panel.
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

private:
    static engine::Routine Fly(CurrencyParticleFlow flow, std::shared_ptr<engine::Sprite> sprite, engine::Vec3 from,
                               engine::Ref<engine::RectTransform> to, engine::Ref<engine::Transform> parent,
                               Completed onComplete);
};

}  // namespace TolvarGames::Currency
