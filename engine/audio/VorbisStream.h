#pragma once
// An Ogg Vorbis stream held in memory, read through libvorbisfile (the reference decoder). Opening
// reads the headers and measures the stream from its last page; decoding gives 16-bit samples,
// interleaved when it has two channels.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct OggVorbis_File;

namespace engine {

class VorbisStream {
public:
    // The stream in `bytes`, which must outlive it; null with the reason in `error` when its headers
    // cannot be read or its links differ in channels or sample rate.
    static std::unique_ptr<VorbisStream> Open(std::span<const uint8_t> bytes, std::string* error);
    ~VorbisStream();
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    // Sample frames as the last page's position says; -1 when it gives none.
    int64_t Frames() const { return frames_; }

    // Decodes the stream (once, from its start), at most `maxSamples` samples: fewer when it ends or
    // is damaged sooner, whatever its last page claimed. The buffer grows with what is decoded.
    std::vector<int16_t> Decode(size_t maxSamples);

private:
    explicit VorbisStream(std::span<const uint8_t> bytes);

    friend struct VorbisMemoryReader;
    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
    std::unique_ptr<OggVorbis_File> file_;
    bool opened_ = false;
    int channels_ = 0;
    int sampleRate_ = 0;
    int64_t frames_ = -1;
};

}  // namespace engine
