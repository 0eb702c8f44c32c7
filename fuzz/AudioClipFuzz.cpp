// The sound-file reader on any bytes, as WAV or Ogg Vorbis: a file is either refused with a reason
// or read into a clip whose samples, decoded as when it first sounds, fill its stated length.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace {

// Ogg skips a page whose CRC-32 does not match, so nearly every mutation of an Ogg file would end at
// the first page. Every whole page gets its CRC set again, letting the mutations reach the headers
// and the audio packets.
void ResealOggPages(std::vector<std::uint8_t>& bytes) {
    size_t at = 0;
    while (at + 27 <= bytes.size()) {
        if (std::memcmp(bytes.data() + at, "OggS", 4) != 0) {
            ++at;
            continue;
        }
        const size_t segments = bytes[at + 26];
        size_t size = 27 + segments;
        if (at + size > bytes.size()) return;
        for (size_t i = 0; i < segments; ++i) size += bytes[at + 27 + i];
        if (at + size > bytes.size()) return;
        std::memset(bytes.data() + at + 22, 0, 4);
        std::uint32_t crc = 0;
        for (size_t i = at; i < at + size; ++i) {
            crc ^= static_cast<std::uint32_t>(bytes[i]) << 24;
            for (int bit = 0; bit < 8; ++bit) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
        }
        for (int i = 0; i < 4; ++i) bytes[at + 22 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
        at += size;
    }
}

}  // namespace

// libvorbisfile 1.3.7 drops the list of serial numbers it gathered when the headers after them fail
// to read (a few bytes per refused file, freed by nobody); LeakSanitizer reads this list at exit.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libvorbisfile.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A stream that fails to decode logs an error each time; the fuzzer's own output is enough.
    static const bool quiet = (engine::Log::SetFilter(engine::LogLevel::None), true);
    (void)quiet;
    std::vector<std::uint8_t> bytes(data, data + size);
    ResealOggPages(bytes);
    std::string error;
    auto clip = engine::AudioClip::Decode(bytes, &error);
    if (!clip) {
        if (error.empty()) std::abort();  // a refusal always gives its reason
        return 0;
    }
    if (clip->Channels() < 1 || clip->Channels() > 2 || clip->Frames() < 0) std::abort();
    const auto& samples = clip->Samples();
    if (samples.size() != static_cast<std::size_t>(clip->Frames() * clip->Channels())) std::abort();
    return 0;
}
