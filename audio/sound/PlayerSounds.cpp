/*
 * Turns body events and per-frame checks of the player into sounds. Handlers cover collected
 * items, limb steps, head hits and lava burns, while OnUpdate compares the parts and the run's
 * ending with what it stored last time. Each of these paths calls Follow first, so they share the
 * same player, body and watched parts, and a lost player is searched for again before anything is
 * compared.
 */
#include "audio/sound/PlayerSounds.h"

#include <algorithm>
#include <array>

#include "engine/core/Engine.h"
#include "framework/events/EventManager.h"
#include "gameplay/body/BodyPart.h"

namespace TolvarGames::AudioSystems::Sounds {

namespace {
using GamePlay::Player::PlayerEnding;
using GamePlay::Player::Body::BaseBodyPart;
using GamePlay::Player::Body::BodyPart;
using Events::EventManager;

constexpr std::array kParts{BodyPart::Core, BodyPart::LeftArm, BodyPart::RightArm, BodyPart::LeftLeg,
                            BodyPart::RightLeg};

float FullnessOf(const BaseBodyPart& part) {
    const float range = part.inflationMaxRate - part.inflationMinRate;
    // A part without a range counts as full, which also avoids a division by zero. With a range of
    // 1 to 3, a rate of 1.5 gives 0.25.
    if (range <= 0) return 1;
    return std::clamp((part.GetInflationRate() - part.inflationMinRate) / range, 0.0f, 1.0f);
}

bool IsFull(const BaseBodyPart& part) {
    return part.GetInflationRate() >= part.inflationMaxRate;
}

bool IsArm(const BaseBodyPart& part) {
    return part.GetBodyPartType() == BodyPart::LeftArm || part.GetBodyPartType() == BodyPart::RightArm;
}
}  // namespace

void PlayerSounds::OnEnable() {
    if (!sounds) sounds = GetComponent<SoundComponent>();
    // Makes the next Follow search again and take new starting values, so changes made while
    // disabled are not announced.
    player = {};
    EventManager::RegisterHandler<&PlayerSounds::OnItemCollected>(this);
    EventManager::RegisterHandler<&PlayerSounds::OnLimbStep>(this);
    EventManager::RegisterHandler<&PlayerSounds::OnHeadHit>(this);
    EventManager::RegisterHandler<&PlayerSounds::OnLavaBurn>(this);
}

void PlayerSounds::OnDisable() {
    EventManager::UnregisterHandler<&PlayerSounds::OnItemCollected>(this);
    EventManager::UnregisterHandler<&PlayerSounds::OnLimbStep>(this);
    EventManager::UnregisterHandler<&PlayerSounds::OnHeadHit>(this);
    EventManager::UnregisterHandler<&PlayerSounds::OnLavaBurn>(this);
}

void PlayerSounds::Follow() {
    if (player) return;
    player = engine::FindFirstObjectOfType<GamePlay::Player::PlayerController>();
    body = player ? player->GetComponentInChildren<GamePlay::Player::Body::BodyController>() : nullptr;
    ending = player ? player->Ending() : PlayerEnding::Running;
    parts.clear();
    if (!body) return;
    // A part that is already full when first seen is stored as full and does not chime.
    for (BodyPart kind : kParts)
        if (BaseBodyPart* part = body->Part(kind)) parts.push_back({part, IsFull(*part)});
}

void PlayerSounds::OnUpdate() {
    Follow();
    bool filled = false;
    for (Watched& watched : parts) {
        if (!watched.part) continue;
        const bool full = IsFull(*watched.part);
        // Only the step from not full to full counts; a part that drops below its maximum can
        // chime again later.
        filled = filled || (full && !watched.full);
        watched.full = full;
    }
    // Two parts filled by one item chime once.
    if (filled) Play(SoundType::PartFull);

    if (player && player->Ending() != ending) {
        // Stored before the check so that one ending sounds once, not on every following frame.
        ending = player->Ending();
        if (ending != PlayerEnding::Running && ending != PlayerEnding::Won) Play(SoundType::Fall);
    }
}

float PlayerSounds::ItemPitch(float fullness) const {
    // With the default pitches, a fullness of 0.5 gives 0.85 + 0.65 * 0.5 = 1.175.
    return emptyPitch + (fullPitch - emptyPitch) * std::clamp(fullness, 0.0f, 1.0f);
}

float PlayerSounds::Fullness(BodyPart kind) const {
    if (!body) return 0;
    if (kind != BodyPart::All) {
        const BaseBodyPart* part = body->Part(kind);
        return part ? FullnessOf(*part) : 0;
    }
    float sum = 0;
    int count = 0;
    // Missing parts are left out of both sum and count: two parts at 1 and 0.5 average 0.75.
    for (BodyPart each : kParts)
        if (const BaseBodyPart* part = body->Part(each)) {
            sum += FullnessOf(*part);
            ++count;
        }
    return count > 0 ? sum / static_cast<float>(count) : 0;
}

void PlayerSounds::OnItemCollected(const Events::ItemCollectedEvent& event) {
    Follow();
    if (event.Body() != body.Get() || !itemSounds) return;
    // The pitch has to be set before the play call, because the source's pitch shapes the sound
    // and is reported with it.
    if (engine::AudioSource* source = itemSounds->AudioSource()) source->pitch = ItemPitch(Fullness(event.Part()));
    itemSounds->Play(SoundType::ItemTaken);
}

void PlayerSounds::OnLimbStep(const Events::LimbStepEvent& event) {
    Follow();
    const BaseBodyPart* limb = event.Limb();
    // Compares by identity, so a limb of the same kind on another body is ignored.
    if (!limb || !body || body->Part(limb->GetBodyPartType()) != limb) return;
    Play(IsArm(*limb) ? SoundType::BarRung : SoundType::StairStep);
}

void PlayerSounds::OnHeadHit(const Events::HeadHitEvent& event) {
    Follow();
    if (event.Body() == body.Get()) Play(SoundType::HeadHit);
}

void PlayerSounds::OnLavaBurn(const Events::LavaBurnEvent& event) {
    Follow();
    if (event.Body() == body.Get()) Play(SoundType::LavaBurn);
}

void PlayerSounds::Play(SoundType type) const {
    if (sounds) sounds->Play(type);
}

}  // namespace TolvarGames::AudioSystems::Sounds
