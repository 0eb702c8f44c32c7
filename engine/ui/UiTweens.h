#pragma once
// Tweens of the UI properties screens animate: anchored position, canvas-group alpha, graphic colour
// and alpha, text character spacing. Each tween targets its UI object, so killing by that object
// works and a destroyed element ends its tweens quietly.
#include "engine/core/Engine.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

class UiTweens {
public:
    static ValueTween<Vec2>& AnchorPosTo(RectTransform& rect, const Vec2& to, float duration) {
        // Lambdas rather than member pointers: the accessors then fit in the tween without a heap block.
        return Tweens().Property<Vec2>(
            rect, [](const RectTransform& r) { return r.AnchoredPosition(); },
            [](RectTransform& r, const Vec2& position) { r.SetAnchoredPosition(position); }, to, duration);
    }
    static ValueTween<float>& FadeTo(CanvasGroup& group, float to, float duration) {
        return Tweens().Property<float>(
            group, [](const CanvasGroup& g) { return g.alpha; }, [](CanvasGroup& g, float a) { g.alpha = a; },
            to, duration);
    }
    static ValueTween<Rgba>& ColourTo(Graphic& graphic, const Rgba& to, float duration) {
        return Tweens().Property<Rgba>(
            graphic, [](const Graphic& g) { return g.colour; },
            [](Graphic& g, const Rgba& c) { g.colour = c; }, to, duration);
    }
    static ValueTween<float>& FadeTo(Graphic& graphic, float to, float duration) {
        return Tweens().Property<float>(
            graphic, [](const Graphic& g) { return g.colour.a; }, [](Graphic& g, float a) { g.colour.a = a; },
            to, duration);
    }
    static ValueTween<float>& CharacterSpacingTo(Text& text, float to, float duration) {
        return Tweens().Property<float>(
            text, [](const Text& t) { return t.characterSpacing; },
            [](Text& t, float spacing) { t.characterSpacing = spacing; }, to, duration);
    }

private:
    static TweenEngine& Tweens() { return Engine::Current().Service<TweenEngine>(); }
};

}  // namespace engine
