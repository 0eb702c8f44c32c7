/*
 * Starts tracking before the first read, then writes the fraction into the fill's right anchor,
 * skipping the write when nothing changed.
 */
#include "ui/screens/RoadProgressBar.h"

namespace TolvarGames::Windows {

void RoadProgressBar::OnEnable() {
    progress_.Track();
    Show(progress_.Fraction());
}

void RoadProgressBar::OnUpdate() {
    Show(progress_.Fraction());
}

void RoadProgressBar::Show(float fraction) {
    if (!fill) return;
    const engine::Vec2 anchor{fraction, fill->AnchorMax().y};
    if (fill->AnchorMax() != anchor) fill->SetAnchorMax(anchor);
}

}  // namespace TolvarGames::Windows
