#pragma once
// The main canvas that lives as long as its scene and hosts tutorials (under its safe area). Never
// shown or hidden by code.
//   {"type": "TolvarGames.Windows.StaticMainCanvas", "fields": {"safeAreaTransform": "SafeArea"}}
#include "ui/windows/BaseWindow.h"

namespace TolvarGames::Windows {

class StaticMainCanvas final : public BaseWindow {
public:
    // The window system's main canvas, made from its template when there is none yet; null without a
    // window system or such a template.
    static StaticMainCanvas* Main();
    // The safe-area fitter's transform among the descendants (authored or looked up once).
    engine::RectTransform* SafeAreaRectTransform();

    static void DeclareFields(engine::FieldSet<StaticMainCanvas>& fields) {
        DeclareWindowFields(fields);
        fields.Optional("safeAreaTransform", &StaticMainCanvas::safeAreaTransform);
    }

    engine::Ref<engine::RectTransform> safeAreaTransform;

protected:
    void Initialize() override;
};

}  // namespace TolvarGames::Windows
