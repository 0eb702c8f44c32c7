#pragma once
// The window protocol every screen, cover and tutorial follows.
//
// Appear: activate the object, then a routine: appearing; OnPreAppear; block touches; nested
// windows appear; one frame; AppearProgress; wait while a nested window still appears; block
// touches; visible; OnAppearingComplete.
// Disappear: a routine: disappearing; OnPreDisappear; nested windows disappear (never deactivated
// by their parent); let touches through; one frame; DisappearProgress; wait while a nested window
// still disappears; not visible; OnDisappearingComplete; let touches through; deactivate when asked.
// Each sequence ignores a second start while it runs; an appear and a disappear may overlap.
//
// A window registers with the window system on its first frame and leaves it when destroyed.
// Neither sequence touches alpha or interactable: how a window looks while it comes and goes is
// its own hooks' business.
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "ui/windows/IWindow.h"

namespace TolvarGames::Windows {

class BaseWindow : public engine::Component, public virtual IWindow {
public:
    engine::CanvasRenderMode CameraRenderMode() const override { return cameraRenderMode; }
    bool IsInitialized() const override { return isInitialized; }
    bool IsVisible() const override { return isVisible; }
    bool IsAppearing() const override { return isAppearing; }
    bool IsDisappearing() const override { return isDisappearing; }
    engine::CanvasGroup* CanvasGroup() override;
    engine::Canvas* Canvas() override;
    engine::RectTransform* RectTransform() override;
    const std::vector<engine::Ref<IWindow>>& Windows() override;
    void SetActive(bool isActive) override;
    void SetInteractible(bool isInteractible) override;
    void Appear(std::optional<float> delay = std::nullopt, std::optional<float> duration = std::nullopt) override;
    void Disappear(std::optional<float> delay, std::optional<float> duration, bool disactivate) override;

    void SetBlocksRaycasts(bool blocksRaycasts);

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDisable() override;
    void OnDestroy() override;

    template <class T>
    static void DeclareWindowFields(engine::FieldSet<T>& fields) {
        fields.Optional("cameraRenderMode", &BaseWindow::cameraRenderMode);
    }

    engine::CanvasRenderMode cameraRenderMode = engine::CanvasRenderMode::ScreenSpaceOverlay;

protected:
    // Runs once, when the component is created (before its first frame).
    virtual void Initialize() {}
    virtual void OnPreAppear() {}
    // What the window does while it comes up; by default it waits one frame.
    virtual engine::Routine AppearProgress();
    virtual void OnAppearingComplete() {}
    virtual void OnPreDisappear() {}
    virtual engine::Routine DisappearProgress();
    virtual void OnDisappearingComplete() {}

    void SetCanvasGroupAlpha(float alpha);

private:
    void InternalInitialize();
    engine::Routine AppearSequence(std::optional<float> delay, std::optional<float> duration);
    engine::Routine DisappearSequence(std::optional<float> delay, std::optional<float> duration, bool disactivate);
    bool AnyNested(bool (IWindow::*flag)() const);

    bool isInitialized = false;
    bool isVisible = false;
    bool isAppearing = false;
    bool isDisappearing = false;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::RectTransform> rectTransform;
    std::vector<engine::Ref<IWindow>> windows;
    bool windowsBuilt = false;
};

}  // namespace TolvarGames::Windows
