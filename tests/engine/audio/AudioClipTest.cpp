// Decoding clips from WAV and Ogg Vorbis files, and reading them from content.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/Template.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::AudioClip;

// A WAV file of `format` (1 PCM, 3 float) holding `frames` copies of `sample` (raw little-endian bytes) in each channel.
std::vector<uint8_t> Wav(int format, int bits, int channels, const std::vector<uint8_t>& sample, int frames) {
    // The sample is one channel's value, so a stereo frame takes it twice.
    std::vector<uint8_t> data;
    for (int i = 0; i < frames * channels; ++i) data.insert(data.end(), sample.begin(), sample.end());
    // Both helpers shift the bytes out lowest first, which gives the little-endian order of WAV on
    // any host.
    auto u32 = [](std::vector<uint8_t>& out, uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [](std::vector<uint8_t>& out, uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    std::vector<uint8_t> file = {'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 12 for the LIST chunk, 24 for
    // the format chunk and 8 for the data chunk's header make 48, written here as 36 + 12, plus
    // the samples.
    u32(file, static_cast<uint32_t>(36 + data.size() + 12));
    file.insert(file.end(), {'W', 'A', 'V', 'E'});
    // A chunk the reader must step over.
    file.insert(file.end(), {'L', 'I', 'S', 'T'});
    // The size is odd on purpose. RIFF pads a chunk to an even length without counting the pad, so
    // a reader has to step over 4 bytes here; stepping over 3 would make it misread the next
    // chunk's name.
    u32(file, 3);
    file.insert(file.end(), {'a', 'b', 'c', 0});
    file.insert(file.end(), {'f', 'm', 't', ' '});
    // The length of the six format fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    u32(file, 16);
    u16(file, static_cast<uint16_t>(format));
    u16(file, static_cast<uint16_t>(channels));
    u32(file, 22050);
    // Bytes per second: 16-bit stereo gives 22050 * 2 * 16 / 8 = 88200.
    u32(file, static_cast<uint32_t>(22050 * channels * bits / 8));
    u16(file, static_cast<uint16_t>(channels * bits / 8));
    u16(file, static_cast<uint16_t>(bits));
    file.insert(file.end(), {'d', 'a', 't', 'a'});
    u32(file, static_cast<uint32_t>(data.size()));
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

// A file that cannot be opened gives no bytes, which shows up later as a failed decode rather than
// as an error here.
std::vector<uint8_t> FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
std::vector<uint8_t> MusicBytes() {
    return FileBytes(std::filesystem::path(PUFFRUN_CONTENT_DIR) / "sounds/Music1.ogg");
}
// A mono Ogg Vorbis click of 2205 frames at 44100 Hz.
std::vector<uint8_t> ClickBytes() {
    // Found from the test data folder, not __FILE__: a compiler cache may make that path relative.
    return FileBytes(std::filesystem::path(PUFFRUN_TEST_DATA_DIR).parent_path() / "engine/audio/Click.ogg");
}

// Ogg pages carry a CRC-32 (polynomial 0x04C11DB7, not reflected) over the page with its own field
// zeroed; a page whose CRC does not match is skipped as noise, so an edited page needs a new one.
void ResealOggPage(std::vector<uint8_t>& bytes, size_t page) {
    // A page is a 27-byte header whose last byte counts the segments, a table with one length byte
    // per segment, and then the segments themselves. One segment of 30 bytes makes 27 + 1 + 30 =
    // 58. The sum must cover exactly these bytes, so the size is worked out first.
    const size_t segments = bytes[page + 26];
    size_t size = 27 + segments;
    for (size_t i = 0; i < segments; ++i) size += bytes[page + 27 + i];
    // The old checksum must be cleared before summing, or it would be counted into the new one.
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(page + 22), 4, 0);
    uint32_t crc = 0;
    for (size_t i = page; i < page + size; ++i) {
        // Each byte enters at the top of the register and is shifted out highest bit first, as the
        // unreflected polynomial needs. The register starts at zero and is not inverted at the
        // end.
        crc ^= static_cast<uint32_t>(bytes[i]) << 24;
        for (int bit = 0; bit < 8; ++bit) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    // The checksum is stored lowest byte first, in bytes 22 to 25 of the page.
    for (int i = 0; i < 4; ++i) bytes[page + 22 + i] = static_cast<uint8_t>(crc >> (8 * i));
}

// The first page holds the identification header alone: its channel count is byte 11 of the packet.
std::vector<uint8_t> WithChannels(std::vector<uint8_t> bytes, uint8_t channels) {
    // The packet starts at byte 28, after the 27-byte header and a table of one entry, so the
    // count is at byte 39 of the file. The bytes were passed by value, so the caller's copy keeps
    // its own count.
    bytes[28 + 11] = channels;
    ResealOggPage(bytes, 0);
    return bytes;
}

// The last page's granule position is the stream's length in sample frames.
std::vector<uint8_t> WithLastGranule(std::vector<uint8_t> bytes, uint64_t granule) {
    // Searches backwards from the last place where four bytes still fit. The loop has no other end
    // than a match, so the input must hold at least one page.
    size_t last = bytes.size() - 4;
    while (std::memcmp(bytes.data() + last, "OggS", 4) != 0) --last;
    // The granule position is eight bytes, lowest first, at offset 6 of the page header.
    for (int i = 0; i < 8; ++i) bytes[last + 6 + i] = static_cast<uint8_t>(granule >> (8 * i));
    ResealOggPage(bytes, last);
    return bytes;
}

// A single valid Ogg page holding `packet`, the first and last of its stream.
std::vector<uint8_t> OggPage(const std::string& packet) {
    // Version 0, first and last page; then granule position, serial number, sequence and CRC.
    std::vector<uint8_t> page = {'O', 'g', 'g', 'S', 0, 0x06};
    // Zeroes bytes 6 to 25, which covers the granule position, serial number, sequence and
    // checksum.
    page.resize(26, 0);
    page[14] = 1;  // the serial number
    // One segment, with its length in the next byte. The packet must be shorter than 255 bytes,
    // because a length of 255 means that the packet goes on in another segment.
    page.push_back(1);
    page.push_back(static_cast<uint8_t>(packet.size()));
    page.insert(page.end(), packet.begin(), packet.end());
    // Comes last, since the checksum covers the packet too.
    ResealOggPage(page, 0);
    return page;
}

// Copies the float in the host's byte order, which is what a WAV file holds when the host is
// little-endian.
std::vector<uint8_t> FloatBytes(float value) {
    std::vector<uint8_t> bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

TEST(AudioClipTest, WavSamplesOfEveryWidthBecomeSixteenBits) {
    // The expected values all come to half of full scale. Eight-bit samples are unsigned around
    // 128, so 192 is 64 above the middle, and 64 << 8 is 0x4000. Wider ones keep their top 16
    // bits: 0x400012 and 0x40001234 both become 0x4000. The low bytes are not zero, so reading the
    // wrong end of a sample would show.
    struct Case {
        const char* name;
        int format, bits, channels;
        std::vector<uint8_t> sample;
        int16_t expected;
    } cases[] = {
        {"8-bit", 1, 8, 1, {192}, 64 << 8},
        {"16-bit", 1, 16, 1, {0x00, 0x40}, 0x4000},
        {"16-bit stereo", 1, 16, 2, {0x00, 0xC0}, -0x4000},
        {"24-bit", 1, 24, 1, {0x12, 0x00, 0x40}, 0x4000},
        {"32-bit", 1, 32, 2, {0x34, 0x12, 0x00, 0x40}, 0x4000},
        {"32-bit float", 3, 32, 1, FloatBytes(-0.5f), -16384},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto clip = AudioClip::Decode(Wav(c.format, c.bits, c.channels, c.sample, 100), &error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->SampleRate(), 22050);
        EXPECT_EQ(clip->Frames(), 100);
        // Has to be asked before the first call to Samples(), which does the converting.
        EXPECT_FALSE(clip->IsDecoded()) << "measured when read, converted when first asked for";
        // One step of slack, because a float may be scaled by 32767 or by 32768: -0.5 gives
        // -16383.5 or -16384.
        EXPECT_NEAR(clip->Samples()[0], c.expected, 1);
        EXPECT_TRUE(clip->IsDecoded());
        // The file repeats one value, so a last sample that equals the first shows that the
        // conversion ran to the end.
        EXPECT_EQ(clip->Samples().back(), clip->Samples()[0]);
    }
}

TEST(AudioClipTest, FilesItCannotPlayAreRefusedWithTheReason) {
    std::vector<uint8_t> pcm = Wav(1, 16, 1, {0, 0}, 10);
    // Twelve bytes are the RIFF name, the size and the WAVE name, so the file ends just before its
    // first chunk.
    std::vector<uint8_t> noData(pcm.begin(), pcm.begin() + 12);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"empty", {}, "no RIFF/WAVE header"},
        {"header only", noData, "no format chunk"},
        {"three channels", Wav(1, 16, 3, {0, 0}, 10), "3 channels"},
        {"compressed WAV", Wav(2, 4, 1, {0}, 10), "format 2"},
        {"broken Ogg", {'O', 'g', 'g', 'S', 1, 2, 3, 4, 5, 6, 7, 8}, "Ogg Vorbis"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(AudioClip::Decode(c.bytes, &error)) << c.name;
        EXPECT_THAT(error, testing::HasSubstr(c.reason)) << c.name;
    }
}

TEST(AudioClipTest, MalformedOggVorbisStreamsAreRefusedWithTheReason) {
    const std::vector<uint8_t> music = MusicBytes();
    std::vector<uint8_t> garbage = {'O', 'g', 'g', 'S'};
    // Scrambled but the same on every run, so a failure can be repeated.
    for (int i = 0; i < 4000; ++i) garbage.push_back(static_cast<uint8_t>(i * 7919 >> 3));
    // The cuts fall at different depths: 40 bytes end inside the first page, which is 58 bytes
    // long, and 3000 go past it. The edited streams have their checksums renewed, so it is the
    // changed value that is refused and not a damaged page. For 2^32-2 frames, 4294967294 / 44100
    // is about 97391 seconds, the 27 hours in the message.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"the capture pattern alone", {'O', 'g', 'g', 'S'}, "no Vorbis stream in the Ogg file"},
        {"garbage after the capture pattern", garbage, "no Vorbis stream in the Ogg file"},
        {"headers cut in the identification packet", {music.begin(), music.begin() + 40}, "cut short"},
        {"headers cut in the setup packet", {music.begin(), music.begin() + 3000}, "cut short"},
        {"an Ogg stream of another codec", OggPage("OpusHead\x01\x02\x38\x01\x80\xbb\0\0\0\0\0"),
         "no Vorbis stream in the Ogg file"},
        {"zero channels", WithChannels(music, 0), "bad Vorbis headers"},
        {"three channels", WithChannels(ClickBytes(), 3), "3 channels (1 or 2 are played)"},
        {"a last page claiming 2^32-2 frames", WithLastGranule(music, 0xFFFFFFFEu),
         "too long: 4294967294 sample frames of 2 channels, about 27 hours at 44100 Hz"},
        {"a last page claiming 2^63-1 frames", WithLastGranule(music, 0x7FFFFFFFFFFFFFFFu), "too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(AudioClip::Decode(c.bytes, &error));
        EXPECT_THAT(error, testing::StartsWith("not an Ogg Vorbis file we can play: "));
        EXPECT_THAT(error, testing::HasSubstr(c.reason));
        // The reason has to fit on one line of a log.
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(AudioClipTest, AnOggVorbisClipDecodesToTheLengthItsLastPageGives) {
    // Lengths are in sample frames whatever the channel count: 705600 / 44100 is 16 seconds of
    // music, held as 1411200 samples in stereo, and 2205 frames of the click are 0.05 seconds.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int channels;
        int64_t frames;
    } cases[] = {
        {"the music", MusicBytes(), 2, 705600},
        {"a mono click", ClickBytes(), 1, 2205},
        // Within what a clip holds, a lying length is kept and the frames past the stream are silence.
        {"a last page claiming a minute", WithLastGranule(MusicBytes(), 44100 * 60), 2, 44100 * 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto clip = AudioClip::Decode(c.bytes, &error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->SampleRate(), 44100);
        EXPECT_EQ(clip->Frames(), c.frames);
        const std::vector<int16_t>& samples = clip->Samples();
        ASSERT_EQ(samples.size(), static_cast<size_t>(c.frames * c.channels));
        // Guards against a buffer of the right size that holds only silence. The 2205 values are
        // the whole mono click, but only the first 25 milliseconds or so of the stereo music.
        EXPECT_TRUE(std::any_of(samples.begin(), samples.begin() + 2205,
                                [](int16_t s) { return std::abs(s) > 1000; }));
    }
}

// Gives each test a content folder with one good sound, Beep.wav, and one file that has a sound's
// extension but JSON inside. Source wraps a clip reference in a template, so that a clip can be
// reached the way the game's own content reaches it.
class AudioClipContentTest : public testsupport::ScratchContentTest {
protected:
    void SetUp() override {
        ScratchContentTest::SetUp();
        engine::RegisterAudioTypes();
        // 2205 frames at the 22050 Hz that Wav writes last 0.1 seconds, each sample being 0x2000.
        auto wav = Wav(1, 16, 1, {0, 0x20}, 2205);
        std::filesystem::create_directories(ContentRoot() / "sounds");
        // The stream is a temporary, so the file is flushed and closed by the end of the
        // statement.
        std::ofstream(ContentRoot() / "sounds/Beep.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
        Write("sounds/NotSound.wav", "{}");
    }
    // The clip is pasted in as raw JSON, so callers bring their own quotes; this also lets a test
    // put a bare number there.
    std::string Source(const std::string& clip) {
        return R"({"template": {"name": "S", "components": [{"type": "Engine.AudioSource", "fields": {"clip": )" + clip +
               "}}]}}";
    }
};

TEST_F(AudioClipContentTest, ClipsAreDecodedOnceAndSharedByPath) {
    Write("a.json", Source("\"sounds/Beep.wav\""));
    // The same file by a roundabout path, which must come down to the same clip.
    Write("b.json", Source("\"sounds/../sounds/Beep.wav\""));
    auto a = engine->Content().Load<engine::Template>("a.json");
    auto b = engine->Content().Load<engine::Template>("b.json");
    auto* first = engine->Instantiate(*a)->GetComponent<engine::AudioSource>();
    auto* second = engine->Instantiate(*b)->GetComponent<engine::AudioSource>();
    ASSERT_TRUE(first->clip);
    // Compares which clip the sources hold, not what is in it: equal sounds loaded twice would
    // fail.
    EXPECT_EQ(first->clip, second->clip);
    EXPECT_DOUBLE_EQ(first->clip->Length(), 0.1);
    EXPECT_EQ(first->clip->Path(), "sounds/Beep.wav");
    EXPECT_FALSE(first->clip->IsDecoded()) << "a sound's samples are made when it first sounds";
    EXPECT_EQ(first->clip->Samples().size(), 2205u);

    // The game's own music decodes through Ogg Vorbis.
    auto music = AudioClip::Load(engine->Content(), std::string(PUFFRUN_CONTENT_DIR) + "/sounds/Music1.ogg");
    EXPECT_EQ(music->Channels(), 2);
    EXPECT_NEAR(music->Length(), 16, 0.01);
    EXPECT_FALSE(music->IsDecoded());
    // Measured from its header when read, decoded when first asked for: a sample per frame and channel.
    const std::vector<int16_t>& samples = music->Samples();
    EXPECT_EQ(samples.size(), static_cast<size_t>(music->Frames() * 2));
    EXPECT_TRUE(std::any_of(samples.begin(), samples.end(), [](int16_t s) { return std::abs(s) > 1000; }));

    // A stream cut short keeps the length it says and the samples to fill it.
    std::ifstream in(std::string(PUFFRUN_CONTENT_DIR) + "/sounds/Music1.ogg", std::ios::binary);
    // The parentheses round the first iterator are needed: without them the line would declare a
    // function.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Drops the last 40 percent of the file, and the end of the stream with it.
    bytes.resize(bytes.size() * 6 / 10);
    std::string error;
    auto cut = AudioClip::Decode(bytes, &error);
    ASSERT_TRUE(cut) << error;
    // Compared with the clip's own Frames(), so the check holds whatever length the cut stream
    // reports.
    EXPECT_EQ(cut->Samples().size(), static_cast<size_t>(cut->Frames() * cut->Channels()));
}

// A WAV file from content is read to its head when loaded and its samples when first used: what
// the file holds then is what plays, and what it no longer holds is silence.
TEST_F(AudioClipContentTest, AWavFilesSamplesAreReadWhenFirstUsed) {
    const auto path = ContentRoot() / "sounds/Beep.wav";
    auto rewrite = [&](const std::vector<uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    auto louder = AudioClip::Load(engine->Content(), "sounds/Beep.wav");
    ASSERT_EQ(louder->Frames(), 2205);
    // Rewritten between loading and first use. Samples of 0x4000 instead of 0x2000 can then come
    // only from a read made after this point.
    rewrite(Wav(1, 16, 1, {0, 0x40}, 2205));
    EXPECT_EQ(louder->Samples().front(), 0x4000) << "the samples the file holds when first used";
    EXPECT_EQ(louder->Samples().back(), 0x4000);
    // Lets go of the decoded clip before the same path is loaded again, as one that already has
    // its samples could not show what a shortened file does.
    louder.reset();

    auto cut = AudioClip::Load(engine->Content(), "sounds/Beep.wav");
    auto bytes = FileBytes(path);
    // Makes sure there are 1000 bytes to take off, as the erase below would otherwise step before
    // the beginning.
    ASSERT_GT(bytes.size(), 1000u);
    // The file is 56 bytes of headers and 4410 of samples. Taking 1000 bytes off the end loses 500
    // of the 2205 samples, while the header goes on claiming them all.
    bytes.erase(bytes.end() - 1000, bytes.end());
    rewrite(bytes);
    const std::vector<int16_t>& samples = cut->Samples();
    ASSERT_EQ(samples.size(), 2205u) << "as long as its header said when read";
    // The file was last written with 0x4000, so its start still has that value and only the lost
    // end is zero.
    EXPECT_EQ(samples.front(), 0x4000);
    EXPECT_EQ(samples.back(), 0) << "what the file no longer holds is silence";
    EXPECT_TRUE(cut->IsDecoded());
}

TEST_F(AudioClipContentTest, ABadClipStopsTheFileWithWhereAndWhy) {
    struct Case {
        const char* clip;
        const char* problem;
    } cases[] = {
        {"\"sounds/Missing.wav\"", "broken reference: no sound file \"sounds/Missing.wav\""},
        {"\"sounds/NotSound.wav\"", "no RIFF/WAVE header"},
        {"12", "expected the content path of a WAV or Ogg Vorbis file, found an integer"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new name for each case, so that no load can be answered by an earlier one.
        const std::string file = "bad" + std::to_string(n++) + ".json";
        Write(file, Source(c.clip));
        try {
            engine->Content().Load<engine::Template>(file);
            // Reached only when nothing was thrown. An exception of another type is not caught
            // below and fails the test as well.
            ADD_FAILURE() << c.clip << " loaded";
        } catch (const engine::ContentError& error) {
            EXPECT_EQ(error.File(), file);
            // The place is given as a path into the JSON, down to the field, with 0 for the first
            // component.
            EXPECT_EQ(error.Location(), "/template/components/0/fields/clip");
            EXPECT_THAT(error.Problem(), testing::HasSubstr(c.problem));
        }
    }
}

}  // namespace
