/*
 * Turns the engine's loopback mix into a WAV file paced by real time. Opening the capture opens
 * the loopback device and the file, writes a header for zero frames and hooks a callback into the
 * Render phase. That callback renders the samples that have fallen due, converts them to 16 bits
 * and appends them. Closing unhooks it and rewrites the header with the final frame count.
 */
#include "engine/audio/AudioCapture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {
void PutU32(char* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}
void PutU16(char* at, uint16_t value) {
    at[0] = static_cast<char>(value & 0xFF);
    at[1] = static_cast<char>(value >> 8);
}
// A 44-byte header for 16-bit stereo PCM of `frames` sample frames.
void WavHeader(char* header, int sampleRate, uint64_t frames) {
    // Four bytes per stereo frame, so 100 frames give 400 data bytes and a RIFF size of 436. The
    // cap keeps that sum within 32 bits for very long recordings.
    const uint32_t dataBytes = static_cast<uint32_t>(std::min<uint64_t>(frames * 4, 0xFFFFFFFFu - 36));
    std::memcpy(header, "RIFF", 4);
    PutU32(header + 4, 36 + dataBytes);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    PutU32(header + 16, 16);
    PutU16(header + 20, 1);  // PCM
    PutU16(header + 22, 2);
    PutU32(header + 24, static_cast<uint32_t>(sampleRate));
    PutU32(header + 28, static_cast<uint32_t>(sampleRate) * 4);
    PutU16(header + 32, 4);
    PutU16(header + 34, 16);
    std::memcpy(header + 36, "data", 4);
    PutU32(header + 40, dataBytes);
}
}  // namespace

AudioCapture::AudioCapture(Engine& engine) : engine_(engine) {}

AudioCapture::~AudioCapture() {
    Close(nullptr);
}

bool AudioCapture::Open(const std::filesystem::path& file, std::string* error) {
    Audio& audio = engine_.Service<Audio>();
    if (!audio.OpenLoopback(kSampleRate, error)) return false;
    out_.open(file, std::ios::binary | std::ios::trunc);
    if (!out_) {
        if (error) *error = "cannot write " + file.string();
        // The loopback device is open by now, so a failed file must not leave it behind.
        audio.CloseDevice();
        return false;
    }
    file_ = file;
    char header[44];
    // Holds the header's 44 bytes at the front of the file; the samples follow it, and Close fills
    // in the real sizes.
    WavHeader(header, kSampleRate, 0);
    out_.write(header, sizeof header);
    startRealTime_ = engine_.GetTime().RealTime();
    // One frame's samples at 1/60 s, with room for slow frames.
    mix_.reserve(2 * 4096);
    pcm_.reserve(2 * 4096);
    // After the audio service's own hook, so each frame's mix is updated before it is rendered.
    hook_ = engine_.AddFrameHook(FramePhase::Render, [this] { RenderFrame(); });
    return true;
}

void AudioCapture::RenderFrame() {
    const double elapsed = engine_.GetTime().RealTime() - startRealTime_;
    // Counts from the start of the recording rather than from the last frame, so rounding errors
    // don't add up: 1/60 s makes 735 frames due, 1 s makes 44100.
    const auto due = static_cast<uint64_t>(std::llround(elapsed * kSampleRate));
    if (due <= framesWritten_) return;
    // At most one second is rendered per call, which bounds the buffers after a long stall; the
    // rest stays due and is caught up on later frames.
    const int frames = static_cast<int>(std::min<uint64_t>(due - framesWritten_, kSampleRate));
    mix_.resize(static_cast<size_t>(frames) * 2);
    pcm_.resize(mix_.size());
    engine_.Service<Audio>().Render(mix_.data(), frames);
    for (size_t i = 0; i < mix_.size(); ++i)
        pcm_[i] = static_cast<int16_t>(std::lround(std::clamp(mix_[i], -1.0f, 1.0f) * 32767.0f));
    out_.write(reinterpret_cast<const char*>(pcm_.data()), static_cast<std::streamsize>(pcm_.size() * 2));
    framesWritten_ += static_cast<uint64_t>(frames);
}

bool AudioCapture::Close(std::string* error) {
    // The hook's callback captures this object, so it has to go before the object does.
    if (hook_) {
        engine_.RemoveFrameHook(hook_);
        hook_ = 0;
    }
    // Nothing was opened or it is closed already, which lets the destructor follow an explicit
    // Close.
    if (!out_.is_open()) return true;
    char header[44];
    WavHeader(header, kSampleRate, framesWritten_);
    out_.seekp(0);
    out_.write(header, sizeof header);
    out_.close();
    // Stream errors stick, so a sample write that failed in an earlier frame is reported here too.
    if (!out_) {
        if (error) *error = "cannot write " + file_.string();
        return false;
    }
    return true;
}

}  // namespace engine
