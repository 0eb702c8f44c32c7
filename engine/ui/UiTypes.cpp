/*
 * Enters the UI classes in the type registry under fixed names, then gives the animation system
 * setters for a few UI values. One function does both in a single pass behind a registry lookup,
 * so a later call changes nothing. The position setters go through RectTransform's own method,
 * while the two alpha setters write straight to the fields.
 */
#include "engine/ui/UiTypes.h"

#include "engine/anim/AnimatableProperties.h"

#include "engine/content/TypeRegistration.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ClickLogger.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerLogger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaFitter.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

void RegisterUiTypes() {
    // Engine.Canvas stands for the whole list: once it is found, both the types and the animated
    // properties below are skipped, so that name must stay among those registered here.
    if (TypeRegistry::Find("Engine.Canvas")) return;
    RegisterType<RectTransform>("Engine.RectTransform");
    RegisterType<Canvas>("Engine.Canvas");
    RegisterType<CanvasScaler>("Engine.CanvasScaler");
    RegisterType<CanvasGroup>("Engine.CanvasGroup");
    RegisterType<SafeAreaFitter>("Engine.SafeAreaFitter");
    RegisterType<Graphic>("Engine.Graphic");
    RegisterType<NonDrawingGraphic>("Engine.NonDrawingGraphic");
    RegisterType<Image>("Engine.Image");
    RegisterType<Text>("Engine.Text");
    RegisterType<Button>("Engine.Button");
    RegisterType<Toggle>("Engine.Toggle");
    RegisterType<ClickLogger>("Engine.ClickLogger");
    RegisterType<PointerLogger>("Engine.PointerLogger");
    RegisterType<Sprite>("Engine.Sprite");

    // What animation clips may drive on UI elements.
    AnimatableProperties::Register<RectTransform>("anchoredPosition.x", [](RectTransform& rect, float x) {
        // The other axis is read back and kept, so x and y curves can run together: from (10, 20),
        // driving x to 50 gives (50, 20).
        rect.SetAnchoredPosition(Vec2(x, rect.AnchoredPosition().y));
    });
    AnimatableProperties::Register<RectTransform>("anchoredPosition.y", [](RectTransform& rect, float y) {
        rect.SetAnchoredPosition(Vec2(rect.AnchoredPosition().x, y));
    });
    AnimatableProperties::Register<CanvasGroup>("alpha",
                                                [](CanvasGroup& group, float alpha) { group.alpha = alpha; });
    AnimatableProperties::Register<Graphic>("colour.a",
                                            [](Graphic& graphic, float alpha) { graphic.colour.a = alpha; });
}

}  // namespace engine
