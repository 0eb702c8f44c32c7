/*
 * Converts level points for SetAppearPosition through the camera system, which keeps the camera
 * headers out of the template header.
 */
#include "ui/feedback/IFeedbackExtentions.h"

#include "cameras/CameraSystem.h"
#include "framework/Tolvar.h"

namespace TolvarGames::Windows::Feedback {

engine::Vec3 IFeedbackExtentions::FromMainWorldPoint(const engine::Vec3& point) {
    auto* cameras = Core::Tolvar::FindSystem<Cameras::CameraSystem>();
    return cameras ? cameras->FromMainWorldPointToUIWorldPoint(point) : point;
}

}  // namespace TolvarGames::Windows::Feedback
