#pragma once
// The full-screen cover over level and scene loads. Made opaque, so a cover created for the first
// load of a run hides the screen at once; appearing drops to transparent and fades in over 0.3 s,
// disappearing fades out over 0.3 s while it still swallows touches. Both fades are linear.
#include "flow/loading/ILoadingWindow.h"
#include "ui/windows/BaseWindow.h"

namespace TolvarGames::Windows {

class LoadingWindow final : public BaseWindow, public ILoadingWindow {
public:
    static constexpr float kFadeSeconds = 0.3f;

    // One protocol for both views of the cover.
    bool IsVisible() const override { return BaseWindow::IsVisible(); }
    void Appear(std::optional<float> delay = std::nullopt, std::optional<float> duration = std::nullopt) override {
        BaseWindow::Appear(delay, duration);
    }
    void Disappear(std::optional<float> delay, std::optional<float> duration, bool disactivate) override {
        BaseWindow::Disappear(delay, duration, disactivate);
    }

    static void DeclareFields(engine::FieldSet<LoadingWindow>& fields) { DeclareWindowFields(fields); }

protected:
    void Initialize() override;
    void OnPreAppear() override;
    engine::Routine AppearProgress() override;
    void OnPreDisappear() override;
    engine::Routine DisappearProgress() override;

private:
    engine::Routine FadeTo(float alpha);
    bool fadeComplete = false;
};

}  // namespace TolvarGames::Windows
