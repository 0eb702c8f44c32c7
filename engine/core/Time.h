#pragma once
// Game time. Scaled time drives frame updates, timed waits and physics; real time ignores the scale.
// During a physics step DeltaTime() is the physics step length, as physics code expects.
#include <cstdint>

namespace engine {

class Time {
public:
    static Time& Get();  // of the running engine

    float DeltaTime() const { return inPhysicsStep_ ? static_cast<float>(physicsStepSeconds_) : deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    // Kept in double so that physics time adds up exactly (50 steps of 0.02 s are 1 s).
    float PhysicsStepSeconds() const { return static_cast<float>(physicsStepSeconds_); }
    double PhysicsStepSecondsExact() const { return physicsStepSeconds_; }
    void SetPhysicsStepSeconds(double seconds) {
        physicsStepSeconds_ = seconds > 0 ? seconds : physicsStepSeconds_;
    }
    int MaxPhysicsStepsPerFrame() const { return maxPhysicsStepsPerFrame_; }
    void SetMaxPhysicsStepsPerFrame(int steps) { maxPhysicsStepsPerFrame_ = steps > 0 ? steps : 1; }

    // Scaled game time since start (at a physics step: the time of that step).
    double GameTime() const { return inPhysicsStep_ ? physicsTime_ : gameTime_; }
    double RealTime() const { return realTime_; }
    double PhysicsTime() const { return physicsTime_; }
    uint64_t FrameCount() const { return frameCount_; }
    uint64_t PhysicsStepCount() const { return physicsStepCount_; }
    bool InPhysicsStep() const { return inPhysicsStep_; }

    // Frame loop side.
    void BeginFrame(double scaledSeconds, double realSeconds);
    // How many physics steps this frame owes; steps beyond the cap are dropped, not postponed.
    int PhysicsStepsDue();
    void BeginPhysicsStep();
    void EndPhysicsStep();

private:
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float timeScale_ = 1;
    double physicsStepSeconds_ = 0.02;
    int maxPhysicsStepsPerFrame_ = 8;
    double gameTime_ = 0;
    double realTime_ = 0;
    double physicsTime_ = 0;
    double physicsDebt_ = 0;
    uint64_t frameCount_ = 0;
    uint64_t physicsStepCount_ = 0;
    bool inPhysicsStep_ = false;
};

}  // namespace engine
