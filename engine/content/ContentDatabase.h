#pragma once
// Loads content files under the content root and caches what it loaded. A file is one of:
//   {"type": "Full.Type.Name", "fields": {...}}   a data asset
//   {"template": {object}}                         a template (one root object)
//   {"scene": {"objects": [object, ...]}}          a scene
//   {"scene": {"base": "scenes/Init.json", "objects": [...]}}
//                                                  a scene of the base scene's objects, then its own
// Paths are relative to the content root ("levels/Level1.json"); an absolute path is used as is.
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/ContentError.h"

namespace engine {

enum class ReadFailure;  // engine/core/AtomicFile.h

class LoadContext;

class ContentDatabase {
public:
    explicit ContentDatabase(std::filesystem::path root);

    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path FullPath(std::string_view path) const;
    bool Exists(std::string_view path) const;

    // Loads (or returns the cached) asset; throws ContentError when the file is missing, malformed or
    // of another kind than T.
    std::shared_ptr<Asset> LoadAsset(std::string_view path);
    template <class T>
    std::shared_ptr<T> Load(std::string_view path) {
        auto asset = LoadAsset(path);
        auto typed = std::dynamic_pointer_cast<T>(asset);
        if (!typed)
            throw ContentError(Normalize(path), "/",
                               "holds " + DescribeAsset(*asset) + ", expected another kind");
        return typed;
    }
    // As LoadAsset, with the file's JSON already read (by the asset loader's worker thread): checks
    // and caches it here, on the calling thread. A cached asset of that path is returned instead.
    std::shared_ptr<Asset> LoadAsset(std::string_view path, const nlohmann::json& document);
    // Loads a file that the file being read refers to; a missing file or a cycle is reported at the
    // referring location.
    std::shared_ptr<Asset> LoadReferenced(std::string_view path, LoadContext& from);
    // Records that the file being loaded refers to `path` without loading it (a reference loaded
    // when first asked for); a missing file is reported at the referring location.
    void NoteReference(std::string_view path, LoadContext& from);

    // Reads and parses a JSON file (no caching); throws ContentError with the parser's position.
    nlohmann::json ReadJson(std::string_view path) const;

    // Layer names from the project settings, so that content may name layers; at most kLayerCount.
    static constexpr size_t kLayerCount = 32;
    void SetLayerNames(std::vector<std::string> names) { layerNames_ = std::move(names); }
    int LayerIndex(std::string_view name) const;
    const std::vector<std::string>& LayerNames() const { return layerNames_; }

    // Drops cached assets that nothing outside the cache holds; returns how many.
    size_t UnloadUnused();
    // The files a loaded file referred to (nested templates, asset fields), as it was last read.
    std::vector<std::string> References(std::string_view path) const;
    // Drops the cached asset of `path` and of every cached file that refers to it, directly or
    // through others, so that the next load reads them again (a file changed on disk); returns how
    // many were dropped. Holders of the old assets keep them.
    size_t Forget(std::string_view path);
    size_t CachedCount() const { return cache_.size(); }
    bool IsCached(std::string_view path) const { return cache_.count(Normalize(path)) != 0; }

    // Limits that keep hostile or mistaken content from exhausting the stack, each stopping the load
    // with a message: files loading the files they refer to, and objects inside objects (children
    // and the objects of nested templates count together).
    static constexpr size_t kMaxReferenceDepth = 32;
    static constexpr int kMaxObjectDepth = 100;
    // The depth of the object being read, across the template files that include each other; the
    // blueprint compiler keeps it.
    int& ObjectDepth() { return objectDepth_; }

    static std::string DescribeAsset(const Asset& asset);
    std::string Normalize(std::string_view path) const;

private:
    std::shared_ptr<Asset> Parse(const std::string& key, const nlohmann::json& document);
    // Notes that the file being loaded refers to `key`.
    void RecordReference(const std::string& key);
    // The text of a content file; nothing, with why in `failure` and `reason`, when it cannot be read.
    std::optional<std::string> ReadText(std::string_view path, ReadFailure* failure, std::string* reason) const;
    // Throws the ContentError that says why the file of `key` could not be read.
    [[noreturn]] void ThrowUnreadable(const std::string& key, std::string_view path, ReadFailure failure,
                                      const std::string& reason) const;

    std::filesystem::path root_;
    std::string rootPrefix_;  // the root with a separator after it, before a content path
    std::unordered_map<std::string, std::shared_ptr<Asset>> cache_;
    std::vector<std::string> loading_;  // files being loaded, outermost first
    std::unordered_map<std::string, std::vector<std::string>> references_;  // by referring file
    std::vector<std::string> layerNames_;
    int objectDepth_ = 0;
};

}  // namespace engine
