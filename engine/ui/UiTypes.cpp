#include "engine/ui/UiTypes.h"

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
}

}  // namespace engine
