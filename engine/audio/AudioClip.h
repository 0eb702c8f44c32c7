#pragma once
// A sound in memory: 16-bit samples, interleaved when it has two channels. Content names a clip by
// the path of its file (WAV or Ogg Vorbis), "sounds/Click.wav"; each file is decoded once and shared
// for as long as something holds it.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/Fields.h"

namespace engine {

class AudioClip : public Asset {
public:
    AudioClip(int channels, int sampleRate, std::vector<int16_t> samples);

    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    // Sample frames (one sample per channel each).
    int64_t Frames() const { return static_cast<int64_t>(samples_.size()) / channels_; }
    double Length() const { return static_cast<double>(Frames()) / sampleRate_; }
    const std::vector<int16_t>& Samples() const { return samples_; }

    // Decodes a WAV (PCM of 8, 16, 24 or 32 bits, or 32-bit float) or an Ogg Vorbis file of one or
    // two channels. Null with the reason in `error` for anything else.
    static std::shared_ptr<AudioClip> Decode(std::span<const uint8_t> bytes, std::string* error);
    // The clip of a content file, decoded on first use and cached by its full path while held.
    // Throws ContentError (naming the file) when it is missing or cannot be decoded.
    static std::shared_ptr<AudioClip> Load(ContentDatabase& content, std::string_view path);

private:
    int channels_;
    int sampleRate_;
    std::vector<int16_t> samples_;
};

// Clip fields read a content path to a sound file.
template <>
struct FieldReader<std::shared_ptr<AudioClip>> {
    static const char* Expected() { return "the content path of a WAV or Ogg Vorbis file"; }
    static ValueApplier<std::shared_ptr<AudioClip>> Compile(const nlohmann::json& value, LoadContext& context);
};

}  // namespace engine
