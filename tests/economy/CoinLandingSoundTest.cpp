// A coin flight clinks as each of its icons lands in the panel, heard through the loopback device,
// and not before; without a sound of that kind in the catalogue the icons land in silence.
#include <string>
#include <vector>

#include "audio/AudioTypes.h"
#include "audio/sound/SoundSystem.h"
#include "economy/EconomyTypes.h"
#include "economy/currency/CurrencyData.h"
#include "economy/currency/CurrencyPanelHandler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "tests/engine/audio/AudioFixture.h"
#include "tests/economy/EconomyFixture.h"

namespace {

using engine::SceneObject;
using TolvarGames::AudioSystems::SoundType;
using TolvarGames::AudioSystems::Sounds::Sound;
using TolvarGames::AudioSystems::Sounds::SoundSystem;
using TolvarGames::Currency::CurrencyData;
using TolvarGames::Currency::CurrencyPanelHandler;

// Flies a currency change into a panel while recording the loopback device, then measures how loud
// chosen stretches of the recording are. SetUp opens the device and enables a panel that has an
// icon to fly to and no text. A test then places a sound catalogue, starts the flight with
// AddCurrency and calls Listen, which hands Frame to the recorder so that game time and sound
// advance together.
class CoinLandingSoundTest : public testsupport::EconomyTest {
protected:
    void RegisterTypes() override {
        EconomyTest::RegisterTypes();
        engine::RegisterUiTypes();
        TolvarGames::AudioSystems::RegisterAudioTypes();
    }
    void SetUp() override {
        EconomyTest::SetUp();
        std::string error;
        ASSERT_TRUE(engine->Service<engine::Audio>().OpenLoopback(audiotest::kRate, &error)) << error;
        engine->GetApplication().SetScreenSize(1080, 1920);
        PlaceTolvar();
        audiotest::PlaceListener();
        coin = Coin();
        coin->icon = std::make_shared<engine::Sprite>();
        auto* canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        auto* panel = SceneObject::Create("Panel", canvas);
        panel->AddComponent<engine::RectTransform>();
        // The panel stays inactive until the handler has its currency and image, so enabling it
        // finds both in place.
        panel->SetActive(false);
        auto* image = SceneObject::Create("Icon", panel)->AddComponent<engine::Image>();
        image->GetSceneObject()->AddComponent<engine::RectTransform>();
        auto* handler = panel->AddComponent<CurrencyPanelHandler>();
        handler->currencyData = coin;
        handler->currencyImage = image;  // the panel's own counting sound stays unset
        panel->SetActive(true);
    }
    void PlaceSoundSystem(std::vector<std::shared_ptr<Sound>> sounds) {
        Place<SoundSystem>("SoundSystem", [&](SoundSystem& system) { system.uiSounds = std::move(sounds); });
    }
    static std::shared_ptr<Sound> Clink(SoundType type) {
        auto sound = std::make_shared<Sound>();
        sound->type = type;
        sound->clip = audiotest::Tone(2000, 0.1);
        return sound;
    }
    audiotest::Mix Listen(int frames) {
        return audiotest::Listen(engine->Service<engine::Audio>(), frames, [this] { Frame(); });
    }

    std::shared_ptr<CurrencyData> coin;
};

TEST_F(CoinLandingSoundTest, TheCoinsClinkAsTheyLandAndNotBefore) {
    PlaceSoundSystem({Clink(SoundType::ButtonClick), Clink(SoundType::CoinLanded)});
    int landed = 0, landingFrame = -1;
    coin->AddCurrency(10, engine::Vec2{0, 0}, [&] { ++landed; });
    audiotest::Mix mix;
    for (int frame = 0; frame < 90; ++frame) {
        const auto one = Listen(1);
        // The one-frame pieces are joined into a single recording of 90 / 60 = 1.5 s, so the times
        // given to Rms count from the start of the flight.
        mix.samples.insert(mix.samples.end(), one.samples.begin(), one.samples.end());
        // The callback runs at the last landing and landed stays set afterwards, so the check for
        // a negative landingFrame keeps the first frame that saw it.
        if (landed && landingFrame < 0) landingFrame = frame;
    }
    // 0.7 s is 42 frames, so the bound of 40 leaves two frames of slack.
    ASSERT_GE(landingFrame, 40) << "the coins fly for at least 0.7 s";
    const double landing = landingFrame / 60.0;
    // The first coin lands 0.7 s after it set off, the others one after another until the last.
    EXPECT_LT(mix.Rms(-1, 0, 0.65), audiotest::kSilence) << "nothing is heard while the coins fly";
    EXPECT_GT(mix.Rms(-1, 0.7, landing), 0.05) << "the landings are heard";
}

TEST_F(CoinLandingSoundTest, WithoutALandingSoundTheFlightLandsInSilence) {
    // The click uses the same tone as the landing clink, so silence here shows that the sound is
    // picked by its type and that no other kind stands in for it.
    PlaceSoundSystem({Clink(SoundType::ButtonClick)});
    int landed = 0;
    coin->AddCurrency(10, engine::Vec2{0, 0}, [&] { ++landed; });
    // 90 frames outlast the flight, and the completion checked next proves that the silence covers
    // coins that did land.
    EXPECT_LT(Listen(90).Rms(), audiotest::kSilence);
    EXPECT_EQ(landed, 1);
}

}  // namespace
