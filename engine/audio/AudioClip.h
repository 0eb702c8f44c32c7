#pragma once
// A sound in memory: 16-bit samples, interleaved when it has two channels. Content names a clip by
// the path of its file (WAV or Ogg Vorbis), "sounds/Click.wav"; each file is read once and shared
// for as long as something holds it. A file is checked and measured when read (a file it cannot
// play is refused then) but its samples are made only when first asked for (when it first sounds):
// an Ogg Vorbis stream is decoded, a WAV file's samples are turned into 16 bits. Decoding a piece of
// music takes longer than starting the rest of the game, converting the game's sounds a good part
// of it, and a run without an audio device never needs either.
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
    // An Ogg Vorbis stream whose header holds `frames` sample frames, kept compressed until used.
    AudioClip(int channels, int sampleRate, int64_t frames, std::vector<uint8_t> vorbis);
    // The samples of a WAV file as it holds them, turned into 16 bits when first used.
    struct PcmData {
        std::vector<uint8_t> file;  // the whole file, or nothing when the samples are still in `path`
        std::string path;           // the file to read the samples from when first used
        size_t offset = 0;          // of the first sample in the file
        size_t count = 0;           // samples: frames x channels
        int bits = 16;              // 8, 16, 24 or 32
        bool floats = false;        // 32-bit float rather than integer
    };
    AudioClip(int channels, int sampleRate, PcmData pcm);

    // The most samples (frames x channels) a clip holds, 10 minutes of 48 kHz stereo (115 MB): a file
    // whose header claims more is refused rather than trusted with the memory.
    static constexpr int64_t kMaxSamples = int64_t{10} * 60 * 48000 * 2;

    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    // Sample frames (one sample per channel each).
    int64_t Frames() const { return frames_; }
    double Length() const { return static_cast<double>(Frames()) / sampleRate_; }
    // Frames() x Channels() samples, made the first time.
    const std::vector<int16_t>& Samples() const;
    // Whether Samples() has made them (or they were given).
    bool IsDecoded() const { return vorbis_.empty() && pcm_.file.empty() && pcm_.path.empty(); }

    // Decodes a WAV (PCM of 8, 16, 24 or 32 bits, or 32-bit float) or an Ogg Vorbis file of one or
    // two channels and at most kMaxSamples samples. Null with the reason in `error` for anything else.
    static std::shared_ptr<AudioClip> Decode(std::span<const uint8_t> bytes, std::string* error);
    // As Decode, keeping `bytes` (the whole file) for the samples to be made from.
    static std::shared_ptr<AudioClip> Decode(std::vector<uint8_t>&& bytes, std::string* error);
    // The clip of a content file, decoded on first use and cached by its full path while held.
    // Of a WAV file only the head is read at first (the header is checked and measured), its
    // samples when first used: the start-up reads a dozen sounds that a run may never play.
    // Throws ContentError (naming the file) when it is missing or cannot be decoded.
    static std::shared_ptr<AudioClip> Load(ContentDatabase& content, std::string_view path);

private:
    int channels_;
    int sampleRate_;
    int64_t frames_;
    mutable std::vector<int16_t> samples_;
    mutable std::vector<uint8_t> vorbis_;  // the stream still to decode; empty once decoded
    mutable PcmData pcm_;                  // the WAV samples still to convert; no file once converted
};

// Clip fields read a content path to a sound file.
template <>
struct FieldReader<std::shared_ptr<AudioClip>> {
    static const char* Expected() { return "the content path of a WAV or Ogg Vorbis file"; }
    static ValueApplier<std::shared_ptr<AudioClip>> Compile(const nlohmann::json& value, LoadContext& context);
};

}  // namespace engine
