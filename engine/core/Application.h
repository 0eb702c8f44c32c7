#pragma once
// Facts about the running application and the device, and the calls a game makes on them.
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class Application {
public:
    static Application& Get();  // of the running engine

    const std::string& ProductName() const { return productName_; }
    const std::filesystem::path& PersistentDataPath() const { return dataPath_; }

    // The desktop host runs as a device; `--dev` runs as the editor.
    bool IsEditor() const { return isEditor_; }
    int ProcessorCount() const;

    bool IsPaused() const { return paused_; }
    bool IsQuitting() const { return quitting_; }
    // Ask the host to end the run after this frame.
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // -1 means "as fast as the host goes".
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Named quality levels, in order from lowest.
    const std::vector<std::string>& QualityNames() const { return qualityNames_; }
    int QualityLevel() const { return qualityLevel_; }
    // False (and nothing changes) when the index is out of range.
    bool SetQualityLevel(int level);

    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }
    // True: the screen never dims while the game runs.
    bool NeverSleep() const { return neverSleep_; }
    void SetNeverSleep(bool neverSleep) { neverSleep_ = neverSleep; }
    // Whether touches also produce mouse events.
    bool SimulateMouseWithTouches() const { return simulateMouse_; }
    void SetSimulateMouseWithTouches(bool simulate) { simulateMouse_ = simulate; }

    // Releases memory the engine keeps for reuse (pooled routine frames, free heap pages).
    void CollectGarbage();
    // Drops every cached content asset that nothing references any more; returns how many.
    size_t UnloadUnusedAssets();

    // Host side.
    void Configure(std::string productName, std::filesystem::path dataPath, bool isEditor);
    void SetQualityNames(std::vector<std::string> names, int level);
    void SetScreenSize(int width, int height) {
        screenWidth_ = width;
        screenHeight_ = height;
    }
    void SetPaused(bool paused) { paused_ = paused; }
    void SetQuitting() { quitting_ = true; }

private:
    std::string productName_ = "PuffRun";
    std::filesystem::path dataPath_;
    bool isEditor_ = false;
    bool paused_ = false;
    bool quitting_ = false;
    bool quitRequested_ = false;
    int targetFrameRate_ = -1;
    std::vector<std::string> qualityNames_{"Low", "Medium", "High"};
    int qualityLevel_ = 2;
    int screenWidth_ = 1080;
    int screenHeight_ = 1920;
    bool neverSleep_ = false;
    bool simulateMouse_ = true;
};

}  // namespace engine
