#pragma once
// The application's persistent key/value store: small settings and flags that outlive the
// process (sound on or off, the highest level reached, a player name).
//
// Each key holds one value of one of three kinds: int, float or string. The kind is part
// of the value: a key set with SetInt is read back with GetInt only; GetFloat or GetString
// on it returns their default, exactly as for a missing key. Setting a key with another
// kind replaces the value and its kind.
//
// Changes live in memory until Save() writes them. Nothing is written on destruction;
// the application saves when it pauses and when it quits.
//
// The file is JSON, one object with the keys in sorted (byte) order, each key mapping to
// an object with exactly one member that names the kind:
//     {
//         "musicVolume": {"float": 0.5},
//         "playerName": {"string": "Ada"},
//         "sound": {"int": 1}
//     }
// Floats are written in the shortest form that reads back to the same float; NaN and the
// infinities, which JSON cannot hold as numbers, are written as the strings "NaN",
// "Infinity" and "-Infinity". Strings are UTF-8; bytes that are not valid UTF-8 are saved
// as U+FFFD (with a warning), since a JSON file cannot carry them.
//
// Loading is forgiving, because a broken preferences file must never stop the game:
//   - a file that is missing starts the store empty, silently;
//   - a file that cannot be read, is empty, is not JSON, is not a JSON object, or is larger
//     than kMaxFileBytes starts the store empty with one warning naming the file and why;
//   - in an otherwise good file, an entry of the wrong shape (unknown kind, an int that is
//     not an integer or out of range, ...) is skipped on its own and the rest is kept, with
//     one warning listing what was skipped. Keeping the good entries means one mistyped
//     value in a hand-edited file costs that value, not every setting.
// In both cases the file on disk is left as it is until the next Save() that has changes
// to write, so a broken file stays available for inspection.
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Preferences {
public:
    static constexpr std::string_view kFileName = "Preferences.json";
    // Larger files are not read (treated as unreadable); preferences are a few kilobytes.
    static constexpr std::size_t kMaxFileBytes = 64u * 1024u * 1024u;

    // Loads `file` if it exists. The file need not exist, nor its directory: Save creates both.
    explicit Preferences(std::filesystem::path file);

    void SetInt(std::string_view key, int value);
    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetFloat(std::string_view key, float value);
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    void SetString(std::string_view key, std::string value);
    std::string GetString(std::string_view key, std::string defaultValue = "") const;

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the store to File() atomically (the old file stays whole if the write fails).
    // Writes only when something changed since the last load or save; true when there was
    // nothing to write. On failure logs an error, keeps the changes, and returns false, so
    // a later Save() tries again.
    bool Save();
    // True when Save() would write.
    bool HasUnsavedChanges() const { return dirty_; }

    const std::filesystem::path& File() const { return file_; }

private:
    using Value = std::variant<int, float, std::string>;

    void Load();
    void Set(std::string_view key, Value value);
    const Value* Find(std::string_view key) const;

    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    // The file holds something the store dropped while loading (a broken file or skipped
    // entries): DeleteAll must then write even when the store is already empty.
    bool fileHasDroppedContent_ = false;
};

}  // namespace engine
