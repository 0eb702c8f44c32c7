#include "engine/audio/AudioClip.h"

#include "engine/audio/VorbisStream.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "engine/content/ContentDatabase.h"
#include "engine/content/ContentError.h"
#include "engine/content/LoadContext.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

namespace engine {

namespace {

// Assembled byte by byte, so neither the host's byte order nor the pointer's alignment matters.
uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
uint16_t ReadU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// Why a clip of `frames` sample frames is refused, or empty when it is short enough to hold.
std::string TooLong(int64_t frames, int channels, int rate) {
    if (frames <= AudioClip::kMaxSamples / channels) return {};
    const double minutes = static_cast<double>(frames) / rate / 60;
    const std::string length = minutes < 120 ? std::to_string(std::lround(minutes)) + " minutes"
                                             : std::to_string(std::llround(minutes / 60)) + " hours";
    return "too long: " + std::to_string(frames) + " sample frames of " + std::to_string(channels) +
           " channels, about " + length + " at " + std::to_string(rate) + " Hz (a clip holds at most " +
           std::to_string(AudioClip::kMaxSamples) + " samples, 10 minutes of 48 kHz stereo)";
}

// Clamps first, because a float beyond full scale would not fit the integer: 1.5 becomes 32767, -1
// becomes -32767, 0.5 becomes 16384.
int16_t ToInt16(float value) {
    value = std::clamp(value, -1.0f, 1.0f);
    return static_cast<int16_t>(std::lround(value * 32767.0f));
}

// Checks a WAV file's header and measures it; the samples are converted on first use. `bytes` is
// the whole file of `fileSize` bytes, or only its head: then the clip reads its samples from `path`
// when first used, and a file whose chunks do not all start in the head (the samples' own chunk
// may run past it) gives null with `whole` set: read the whole file and try again.
std::shared_ptr<AudioClip> DecodeWav(std::vector<uint8_t>&& bytes, size_t fileSize, const std::string& path,
                                     std::string* error, bool* whole = nullptr) {
    auto fail = [&](const std::string& why) {
        if (error) *error = "not a WAV file we can play: " + why;
        return nullptr;
    };
    const bool head = bytes.size() < fileSize;
    auto beyondHead = [&] {
        if (whole) *whole = true;
        return nullptr;
    };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return head ? beyondHead() : fail("no RIFF/WAVE header");
    int format = 0, channels = 0, rate = 0, bits = 0;
    size_t dataOffset = 0;
    bool hasData = false;
    size_t dataSize = 0;
    size_t at = 12;
    while (at + 8 <= fileSize) {
        if (at + 8 > bytes.size()) return beyondHead();  // a chunk after the head: read it all
        const uint8_t* chunk = bytes.data() + at;
        const size_t size = ReadU32(chunk + 4);
        const size_t available = fileSize - at - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (head && size > bytes.size() - at - 8) return beyondHead();
            if (size < 16 || size > available) return fail("a short format chunk");
            format = ReadU16(chunk + 8);
            channels = ReadU16(chunk + 10);
            rate = static_cast<int>(ReadU32(chunk + 12));
            bits = ReadU16(chunk + 22);
            // WAVE_FORMAT_EXTENSIBLE keeps the real format in its sub-format's first two bytes.
            if (format == 0xFFFE && size >= 26) format = ReadU16(chunk + 32);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            dataOffset = at + 8;
            hasData = true;
            dataSize = std::min(size, available);  // a truncated file plays what it holds
        }
        at += 8 + size + (size & 1);
    }
    if (!format) return fail("no format chunk");
    if (!hasData) return fail("no data chunk");
    if (channels < 1 || channels > 2) return fail(std::to_string(channels) + " channels (1 or 2 are played)");
    if (rate < 1000 || rate > 384000) return fail("a sample rate of " + std::to_string(rate));
    const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool floats = format == 3 && bits == 32;
    if (!pcm && !floats) return fail("format " + std::to_string(format) + " with " + std::to_string(bits) + " bits");
    const size_t width = static_cast<size_t>(bits / 8);
    const size_t count = dataSize / width / static_cast<size_t>(channels) * static_cast<size_t>(channels);
    if (auto why = TooLong(static_cast<int64_t>(count) / channels, channels, rate); !why.empty())
        return fail(why);
    if (head) bytes.clear();
    return std::make_shared<AudioClip>(
        channels, rate,
        AudioClip::PcmData{std::move(bytes), head ? path : std::string(), dataOffset, count, bits, floats});
}

// The sample bytes of a clip whose file was read only in part: read now, from where the header
// said. What the file no longer holds is silence, with a word in the log.
std::vector<uint8_t> ReadSampleBytes(const AudioClip::PcmData& pcm, const std::string& name) {
    const size_t bytes = pcm.count * static_cast<size_t>(pcm.bits / 8);
    std::vector<uint8_t> samples(bytes);
    size_t read = 0;
    std::ifstream in(pcm.path, std::ios::binary);
    if (in.seekg(static_cast<std::streamoff>(pcm.offset))) {
        in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(bytes));
        read = static_cast<size_t>(in.gcount());
    }
    if (read < bytes) {
        // Unsigned 8-bit samples are silent at their middle, the others at zero.
        std::fill(samples.begin() + static_cast<std::ptrdiff_t>(read), samples.end(), pcm.bits == 8 ? 0x80 : 0);
        Log::Warning("The sound " + name + " holds " + std::to_string(read) + " of its " + std::to_string(bytes) +
                     " bytes of samples now; the rest plays as silence");
    }
    return samples;
}

std::vector<int16_t> SixteenBitSamples(const AudioClip::PcmData& pcm) {
    const size_t width = static_cast<size_t>(pcm.bits / 8);
    const uint8_t* data = pcm.file.data() + pcm.offset;
    std::vector<int16_t> samples(pcm.count);
    for (size_t i = 0; i < pcm.count; ++i) {
        const uint8_t* p = data + i * width;
        if (pcm.floats) {
            float value;
            std::memcpy(&value, p, 4);
            samples[i] = ToInt16(std::isfinite(value) ? value : 0.0f);
        } else if (pcm.bits == 8) {
            samples[i] = static_cast<int16_t>((p[0] - 128) << 8);
        } else {
            // Little-endian signed: the top two bytes are the 16-bit sample.
            samples[i] = static_cast<int16_t>(p[width - 2] | p[width - 1] << 8);
        }
    }
    return samples;
}

// Checks the stream's headers and measures it; the samples are decoded on first use.
std::shared_ptr<AudioClip> DecodeVorbis(std::vector<uint8_t>&& bytes, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = "not an Ogg Vorbis file we can play: " + why;
        return nullptr;
    };
    std::string why;
    const auto stream = VorbisStream::Open(bytes, &why);
    if (!stream) return fail(why);
    const int channels = stream->Channels(), rate = stream->SampleRate();
    if (channels < 1 || channels > 2) return fail(std::to_string(channels) + " channels (1 or 2 are played)");
    if (rate < 1000 || rate > 384000) return fail("a sample rate of " + std::to_string(rate));
    if (stream->Frames() < 0) return fail("no length in its last page");
    if (why = TooLong(stream->Frames(), channels, rate); !why.empty()) return fail(why);
    const int64_t frames = stream->Frames();
    return std::make_shared<AudioClip>(channels, rate, frames, std::move(bytes));
}

// Decoded clips by full path; weak, so a clip nobody holds is decoded again next time.
std::unordered_map<std::string, std::weak_ptr<AudioClip>>& Cache() {
    // Built on first use, so it is ready whatever the order in which static objects are
    // initialized.
    static std::unordered_map<std::string, std::weak_ptr<AudioClip>> cache;
    return cache;
}
const bool cacheReset = ProcessState::OnReset([] { Cache().clear(); });

}  // namespace

AudioClip::AudioClip(int channels, int sampleRate, std::vector<int16_t> samples)
    : channels_(std::clamp(channels, 1, 2)),
      sampleRate_(std::max(sampleRate, 1)),
      frames_(static_cast<int64_t>(samples.size()) / channels_),
      samples_(std::move(samples)) {
    samples_.resize(static_cast<size_t>(frames_ * channels_));
}

AudioClip::AudioClip(int channels, int sampleRate, int64_t frames, std::vector<uint8_t> vorbis)
    : channels_(std::clamp(channels, 1, 2)),
      sampleRate_(std::max(sampleRate, 1)),
      frames_(std::max<int64_t>(frames, 0)),
      vorbis_(std::move(vorbis)) {}

AudioClip::AudioClip(int channels, int sampleRate, PcmData pcm)
    : channels_(std::clamp(channels, 1, 2)),
      sampleRate_(std::max(sampleRate, 1)),
      frames_(static_cast<int64_t>(pcm.count) / channels_),
      pcm_(std::move(pcm)) {
    pcm_.count = static_cast<size_t>(frames_ * channels_);
}

const std::vector<int16_t>& AudioClip::Samples() const {
    if (!pcm_.path.empty()) {
        pcm_.file = ReadSampleBytes(pcm_, Path().empty() ? pcm_.path : Path());
        pcm_.offset = 0;
        pcm_.path.clear();
    }
    if (!pcm_.file.empty()) {
        samples_ = SixteenBitSamples(pcm_);
        pcm_ = PcmData{};
        return samples_;
    }
    if (vorbis_.empty()) return samples_;
    // As long as the header said (which the reader bounded), whatever a damaged page holds: the
    // samples grow with what decodes and the rest is silence.
    const size_t wanted = static_cast<size_t>(frames_ * channels_);
    const auto stream = VorbisStream::Open(vorbis_, nullptr);
    if (stream && stream->Channels() == channels_) {
        samples_ = stream->Decode(wanted);
        if (samples_.size() < wanted)
            Log::Warning("The sound " + Path() + " decodes to " +
                         std::to_string(samples_.size() / channels_) + " of its " + std::to_string(frames_) +
                         " sample frames; the rest plays as silence");
    } else {
        Log::Error("Cannot decode the sound " + Path() + "; it plays as silence");
    }
    samples_.resize(wanted, 0);
    std::vector<uint8_t>().swap(vorbis_);
    return samples_;
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::span<const uint8_t> bytes, std::string* error) {
    return Decode(std::vector<uint8_t>(bytes.begin(), bytes.end()), error);
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::vector<uint8_t>&& bytes, std::string* error) {
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return DecodeVorbis(std::move(bytes), error);
    const size_t size = bytes.size();
    return DecodeWav(std::move(bytes), size, {}, error);
}

std::shared_ptr<AudioClip> AudioClip::Load(ContentDatabase& content, std::string_view path) {
    (void)cacheReset;
    const std::string key = content.Normalize(path);
    const std::string full = content.FullPath(key).lexically_normal().string();
    if (auto cached = Cache()[full].lock()) return cached;
    std::ifstream in(full, std::ios::binary | std::ios::ate);
    if (!in) throw ContentError(key, "", "no such sound file (looked for " + full + ")");
    // At its size, in one read: growing the buffer block by block copied and touched twice the
    // memory. Of a WAV file first only its head: the start-up reads 400 kB of sounds a run may
    // never play.
    const std::streamoff size = in.tellg();
    if (size < 0 || !in.seekg(0)) throw ContentError(key, "", "cannot read the sound file " + full);
    auto read = [&](std::streamoff count) {
        std::vector<uint8_t> bytes(static_cast<size_t>(count));
        in.read(reinterpret_cast<char*>(bytes.data()), count);
        bytes.resize(static_cast<size_t>(in.gcount()));
        return bytes;
    };
    constexpr std::streamoff kHead = 4096;
    std::string error;
    std::shared_ptr<AudioClip> clip;
    if (size > kHead) {
        std::vector<uint8_t> head = read(kHead);
        if (head.size() == static_cast<size_t>(kHead) && std::memcmp(head.data(), "OggS", 4) != 0) {
            bool whole = false;
            clip = DecodeWav(std::move(head), static_cast<size_t>(size), full, &error, &whole);
            if (!clip && !whole) throw ContentError(key, "", error);
        }
        if (!clip) {
            in.clear();
            in.seekg(0);
        }
    }
    if (!clip) clip = Decode(read(size), &error);
    if (!clip) throw ContentError(key, "", error);
    clip->SetPath(key);
    Cache()[full] = clip;
    return clip;
}

ValueApplier<std::shared_ptr<AudioClip>> FieldReader<std::shared_ptr<AudioClip>>::Compile(
    const nlohmann::json& value, LoadContext& context) {
    // Null is a valid value and means no clip.
    if (value.is_null()) return detail::Constant(std::shared_ptr<AudioClip>());
    if (!value.is_string()) context.Fail(std::string("expected ") + Expected() + ", found " + JsonKindName(value));
    const std::string path = value.get<std::string>();
    if (!context.Database().Exists(path)) context.Fail("broken reference: no sound file \"" + path + "\"");
    try {
        // The sound is loaded while the field is compiled, so a broken file shows up here and not
        // when it is first played.
        return detail::Constant(AudioClip::Load(context.Database(), path));
    } catch (const ContentError& problem) {
        // Reported again through the context, with the sound's path in front of the reason.
        context.Fail("\"" + path + "\": " + problem.Problem());
    }
}

}  // namespace engine
