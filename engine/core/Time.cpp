#include "engine/core/Time.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace engine {

Time& Time::Get() {
    return Engine::Current().GetTime();
}

void Time::BeginFrame(double frameSeconds, double realSeconds) {
    double scaled = frameSeconds * timeScale_;
    deltaTime_ = static_cast<float>(scaled);
    unscaledDeltaTime_ = static_cast<float>(realSeconds);
    gameTime_ += scaled;
    realTime_ += realSeconds;
    physicsDebt_ += scaled;
    ++frameCount_;
}

int Time::PhysicsStepsDue() {
    // A tiny tolerance keeps 1/60 s frames from losing a step to rounding (six frames make five steps).
    const double step = physicsStepSeconds_;
    int due = static_cast<int>(std::floor((physicsDebt_ + 1e-9) / step));
    if (due > maxPhysicsStepsPerFrame_) {
        due = maxPhysicsStepsPerFrame_;
        physicsDebt_ = due * step;  // drop what the cap cannot run
        physicsTime_ = gameTime_ - due * step;
    }
    return due < 0 ? 0 : due;
}

void Time::BeginPhysicsStep() {
    inPhysicsStep_ = true;
    physicsTime_ += physicsStepSeconds_;
    physicsDebt_ -= physicsStepSeconds_;
    ++physicsStepCount_;
}

void Time::EndPhysicsStep() {
    inPhysicsStep_ = false;
}

}  // namespace engine
