// Requests reach the pluggable backend as asked; the rumble backend maps each pattern to a rumble.
#include "engine/haptics/Haptics.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/haptics/RecordingHapticsBackend.h"
#include "engine/haptics/RumbleHapticsBackend.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

using HapticsTest = testsupport::EngineTest;

// Swaps the backend behind the haptics service and checks what arrives there. The first test
// records requests and compares the whole list in order, then goes back to the quiet backend; the
// second collects the rumbles that the patterns are turned into.
TEST_F(HapticsTest, RequestsReachTheBackendWithTheirFallBackFlag) {
    Haptics& haptics = engine->Service<Haptics>();
    haptics.Play(HapticPattern::MediumImpact);  // quiet by default: nothing to see, nothing breaks
    // The service takes ownership and hands back a reference to the recorder, which is read before
    // ResetBackend replaces it.
    auto& recorder = haptics.SetBackend(std::make_unique<RecordingHapticsBackend>());
    haptics.Play(HapticPattern::MediumImpact);
    haptics.Play(HapticPattern::Success, true);
    haptics.Vibrate();
    // The request made before the recorder was set is absent, and Vibrate arrives as a pattern
    // like the others, with the flag off.
    EXPECT_EQ(recorder.requests, (std::vector<HapticRequest>{{HapticPattern::MediumImpact, false},
                                                             {HapticPattern::Success, true},
                                                             {HapticPattern::Vibrate, false}}));
    haptics.ResetBackend();
    EXPECT_EQ(dynamic_cast<QuietHapticsBackend*>(&haptics.Backend()) != nullptr, true);
}

TEST_F(HapticsTest, RumbleBackendPlaysOneDistinctRumblePerPattern) {
    std::vector<Rumble> played;
    Haptics& haptics = engine->Service<Haptics>();
    haptics.SetBackend(std::make_unique<RumbleHapticsBackend>([&](const Rumble& rumble) {
        played.push_back(rumble);
        return true;
    }));
    const HapticPattern all[] = {HapticPattern::Selection,   HapticPattern::Success,
                                 HapticPattern::Warning,     HapticPattern::Failure,
                                 HapticPattern::LightImpact, HapticPattern::MediumImpact,
                                 HapticPattern::HeavyImpact, HapticPattern::Vibrate};
    // A set drops repeats, so two patterns sharing both strength and duration would leave it
    // smaller than the list of patterns.
    std::set<std::pair<float, float>> distinct;
    for (HapticPattern pattern : all) {
        haptics.Play(pattern);
        // Asks for the mapping directly, without playing, so its range can be checked apart from
        // what the callback received.
        Rumble r = RumbleHapticsBackend::For(pattern);
        EXPECT_GT(r.strength, 0) << HapticPatternName(pattern);
        EXPECT_LE(r.strength, 1) << HapticPatternName(pattern);
        EXPECT_GT(r.seconds, 0) << HapticPatternName(pattern);
        distinct.insert({r.strength, r.seconds});
    }
    // Holds only if each Play led to exactly one rumble in total count, with none skipped or
    // doubled.
    EXPECT_EQ(played.size(), std::size(all));
    EXPECT_EQ(distinct.size(), std::size(all));
    EXPECT_LT(RumbleHapticsBackend::For(HapticPattern::LightImpact).strength,
              RumbleHapticsBackend::For(HapticPattern::HeavyImpact).strength);
}

}  // namespace
}  // namespace engine
