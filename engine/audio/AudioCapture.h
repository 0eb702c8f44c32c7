#pragma once
// Records the whole mix of a run into a WAV file (16-bit stereo): opens a loopback device on the
// engine's audio and, every frame after the mix is updated, renders as many samples as the frame's
// real time lasted. So a headless run of N seconds gives N seconds of sound, whatever the machine's
// speed.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine {

class Engine;

class AudioCapture {
public:
    static constexpr int kSampleRate = 44100;

    explicit AudioCapture(Engine& engine);
    ~AudioCapture();
    AudioCapture(const AudioCapture&) = delete;
    AudioCapture& operator=(const AudioCapture&) = delete;

    // Opens the file and the loopback device; false with the reason in `error`.
    bool Open(const std::filesystem::path& file, std::string* error);
    // Finishes the file; false with the reason when it could not be written.
    bool Close(std::string* error);

    uint64_t FramesWritten() const { return framesWritten_; }

private:
    void RenderFrame();

    Engine& engine_;
    std::ofstream out_;
    std::filesystem::path file_;
    int hook_ = 0;
    double startRealTime_ = 0;
    uint64_t framesWritten_ = 0;
    std::vector<float> mix_;
    std::vector<int16_t> pcm_;
};

}  // namespace engine
