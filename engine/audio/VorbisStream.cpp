/*
 * Feeds an Ogg Vorbis file held in memory to libvorbisfile and turns it into 16-bit samples. Open
 * creates the stream object first, since the object itself is what the callbacks get as their
 * source, then has the library read the headers through Read, Seek and Tell, and takes channels,
 * rate and length from it. Decode then pulls samples through the same OggVorbis_File. position_ is
 * the one cursor all three callbacks share, and opened_ tells the destructor whether there is
 * decoder state to clear.
 */
#include "engine/audio/VorbisStream.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace engine {

// libvorbisfile's callbacks over the bytes in memory.
struct VorbisMemoryReader {
    // Follows fread: it copies whole items and returns their number, not bytes. With 10 bytes
    // left, size 4 and count 5, it copies 2 items (8 bytes) and leaves 2 bytes unread. Neither
    // Read nor Seek moves position_ past the end, so the subtraction for `left` cannot wrap.
    static size_t Read(void* into, size_t size, size_t count, void* source) {
        auto* stream = static_cast<VorbisStream*>(source);
        if (size == 0) return 0;
        const size_t left = stream->bytes_.size() - stream->position_;
        const size_t items = std::min(count, left / size);
        std::memcpy(into, stream->bytes_.data() + stream->position_, items * size);
        stream->position_ += items * size;
        return items;
    }
    static int Seek(void* source, ogg_int64_t offset, int whence) {
        auto* stream = static_cast<VorbisStream*>(source);
        const auto size = static_cast<ogg_int64_t>(stream->bytes_.size());
        ogg_int64_t base = 0;
        if (whence == SEEK_CUR)
            base = static_cast<ogg_int64_t>(stream->position_);
        else if (whence == SEEK_END)
            base = size;
        else if (whence != SEEK_SET)
            return -1;
        // Compared against the bounds before adding, so a huge offset cannot overflow base +
        // offset. With 100 bytes and the cursor at 40, SEEK_CUR takes -40 to 60; landing exactly
        // on the end is allowed.
        if (offset < -base || offset > size - base) return -1;
        stream->position_ = static_cast<size_t>(base + offset);
        return 0;
    }
    static long Tell(void* source) {
        return static_cast<long>(static_cast<VorbisStream*>(source)->position_);
    }
};

namespace {

std::string OpenFailure(int code, std::span<const uint8_t> bytes) {
    static constexpr uint8_t identification[] = {1, 'v', 'o', 'r', 'b', 'i', 's'};
    switch (code) {
        // libvorbisfile says the same of a stream whose header pages end early.
        case OV_ENOTVORBIS:
            // The identification header starts with the byte 1 and "vorbis". Finding that anywhere
            // means a Vorbis stream began but its headers did not finish.
            return std::search(bytes.begin(), bytes.end(), std::begin(identification),
                               std::end(identification)) != bytes.end()
                       ? "the Vorbis headers are cut short"
                       : "no Vorbis stream in the Ogg file";
        case OV_EVERSION:
            return "a Vorbis version it cannot decode";
        case OV_EBADHEADER:
            return "bad Vorbis headers";
        case OV_EREAD:
            return "the Ogg pages cannot be read";
        default:
            return "damaged Ogg pages (libvorbisfile error " + std::to_string(code) + ")";
    }
}

}  // namespace

VorbisStream::VorbisStream(std::span<const uint8_t> bytes)
    : bytes_(bytes), file_(std::make_unique<OggVorbis_File>()) {}

VorbisStream::~VorbisStream() {
    // Open can drop the stream before or after the decoder was set up; only the latter leaves
    // something to clear.
    if (opened_) ov_clear(file_.get());
}

std::unique_ptr<VorbisStream> VorbisStream::Open(std::span<const uint8_t> bytes, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return nullptr;
    };
    std::unique_ptr<VorbisStream> stream(new VorbisStream(bytes));
    // The null entry is the close callback: the bytes are borrowed from the caller, so there is
    // nothing to close.
    const ov_callbacks callbacks{&VorbisMemoryReader::Read, &VorbisMemoryReader::Seek, nullptr,
                                 &VorbisMemoryReader::Tell};
    const int code = ov_open_callbacks(stream.get(), stream->file_.get(), nullptr, 0, callbacks);
    // On failure libvorbisfile has already cleared what it set up.
    if (code < 0) return fail(OpenFailure(code, bytes));
    // Set before the checks below, so that their early returns still clear the decoder.
    stream->opened_ = true;
    OggVorbis_File* file = stream->file_.get();
    const vorbis_info* first = ov_info(file, 0);
    if (!first) return fail("bad Vorbis headers");
    // A chained file plays its links one after another, so they must agree.
    for (long link = 1; link < ov_streams(file); ++link) {
        const vorbis_info* info = ov_info(file, static_cast<int>(link));
        if (!info || info->channels != first->channels || info->rate != first->rate)
            return fail("chained Vorbis streams of different channels or sample rates");
    }
    stream->channels_ = first->channels;
    // The header's rate is a long; anything past an int is refused by the clip as any odd rate is.
    stream->sampleRate_ = static_cast<int>(std::clamp<long>(first->rate, 0, 1 << 30));
    // A failed ov_pcm_total gives a negative error code; all of those become the single -1 that
    // stands for an unknown length.
    stream->frames_ = std::max<int64_t>(ov_pcm_total(file, -1), -1);
    return stream;
}

std::vector<int16_t> VorbisStream::Decode(size_t maxSamples) {
    std::vector<int16_t> samples;
    OggVorbis_File* file = file_.get();
    const int bigEndian = std::endian::native == std::endian::big ? 1 : 0;
    char chunk[8192];
    int holes = 0;
    while (samples.size() < maxSamples) {
        int link = 0;
        // Asks for signed 16-bit words in the machine's own byte order, so the chunk can be copied
        // straight into int16_t. The result is a count of bytes, and `link` receives the chained
        // link they came from.
        const long got = ov_read(file, chunk, sizeof chunk, bigEndian, 2, 1, &link);
        if (got == 0) break;                           // the end of the stream
        // Holes are counted over the whole call, not in a row. The 64th fails this test, falls to
        // the next line as a negative code and ends decoding with what was gathered so far.
        if (got == OV_HOLE && ++holes < 64) continue;  // a lost or damaged page: decoding goes on after it
        if (got < 0) break;
        const vorbis_info* info = ov_info(file, link);
        if (!info || info->channels != channels_) break;
        // Two bytes make a sample: 4096 bytes are 2048 samples, but with room for 1000 only those
        // are copied. The rest of the chunk is lost, so a second call would not continue
        // seamlessly.
        const size_t count = std::min(static_cast<size_t>(got) / 2, maxSamples - samples.size());
        const size_t at = samples.size();
        samples.resize(at + count);
        std::memcpy(samples.data() + at, chunk, count * 2);
    }
    return samples;
}

}  // namespace engine
