/*
 * Turns content files into shared assets and keeps them in cache_ under their normalized path.
 * LoadAsset reads a file and hands it to Parse, which builds a template, a scene or a data asset;
 * whatever the file names comes back in through LoadReferenced, which loads it at once, or
 * NoteReference, which only checks that it is there. loading_ is the stack of files being read: it
 * reveals cycles, limits the depth and tells RecordReference which file is doing the naming. The
 * resulting references_ let Forget find everything that depends on a file.
 */
#include "engine/content/ContentDatabase.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>

#include "engine/content/ContentJson.h"
#include "engine/content/LoadContext.h"
#include "engine/content/Template.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {
// What stands at a path that is no regular file, for messages.
const char* DescribeFileType(std::filesystem::file_type type) {
    switch (type) {
        case std::filesystem::file_type::directory:
            return "a folder";
        case std::filesystem::file_type::fifo:
            return "a named pipe";
        case std::filesystem::file_type::character:
        case std::filesystem::file_type::block:
            return "a device";
        case std::filesystem::file_type::socket:
            return "a socket";
        default:
            return "no regular file";
    }
}
// Already in normal form: relative, without an empty, "." or ".." step (as content names files).
bool IsPlainRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    // Walks the steps between slashes. "levels/a.json" passes; "a//b", "a/" and "a/../b" do not,
    // as they hold an empty or a dotted step.
    for (size_t start = 0;;) {
        const size_t slash = path.find('/', start);
        const std::string_view step = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (step.empty() || step == "." || step == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}
}  // namespace

// Appending an empty path adds the closing separator, so "content" becomes "content/" and a plain
// relative path can simply be joined on as text.
ContentDatabase::ContentDatabase(std::filesystem::path root)
    : root_(std::move(root)), rootPrefix_(root_.empty() ? std::string() : (root_ / "").string()) {}

// Gives the key under which cache_, loading_ and references_ know a file, so different spellings
// of one path meet in one entry. It works on the text alone and does not look at the disk, so
// links are not resolved.
std::string ContentDatabase::Normalize(std::string_view path) const {
    if (IsPlainRelativePath(path)) return std::string(path);  // each load asks several times
    std::filesystem::path p(path);
    if (p.is_absolute()) {
        // With the root "/game/content", "/game/content/levels/../a.json" becomes "a.json".
        // "/tmp/x.json" would come out as "../../tmp/x.json", which starts with ".." and so lies
        // outside the root; it keeps its absolute form.
        auto relative = p.lexically_normal().lexically_relative(root_.lexically_normal());
        if (!relative.empty() && *relative.begin() != "..") return relative.generic_string();
        return p.lexically_normal().generic_string();
    }
    return p.lexically_normal().generic_string();
}

std::filesystem::path ContentDatabase::FullPath(std::string_view path) const {
    std::filesystem::path p(path);
    return p.is_absolute() ? p : root_ / p;
}

bool ContentDatabase::Exists(std::string_view path) const {
    // Asked for every file that a file names: a content path becomes the file's name without
    // building a std::filesystem::path, which costs more than the look-up itself.
    if (IsPlainRelativePath(path)) {
        const std::string full = rootPrefix_ + std::string(path);
        struct stat info;
        // stat follows links, so a link to a regular file counts as one, and a folder of that name
        // does not.
        return ::stat(full.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    }
    std::error_code error;
    // With the error code given, a failed look-up answers false instead of throwing.
    return std::filesystem::is_regular_file(FullPath(path), error);
}

std::optional<std::string> ContentDatabase::ReadText(std::string_view path, ReadFailure* failure,
                                                    std::string* reason) const {
    if (IsPlainRelativePath(path)) return ReadWholeFile(rootPrefix_ + std::string(path), reason, SIZE_MAX, failure);
    return ReadWholeFile(FullPath(path), reason, SIZE_MAX, failure);
}

// Throws on every path. The status is asked anew here, after the read has failed, only to choose
// the most telling message.
void ContentDatabase::ThrowUnreadable(const std::string& key, std::string_view path, ReadFailure failure,
                                      const std::string& reason) const {
    if (failure == ReadFailure::Missing || failure == ReadFailure::NotAFile) {
        const std::filesystem::path file = FullPath(path);
        std::error_code error;
        const auto status = std::filesystem::status(file, error);
        if (!std::filesystem::exists(status)) {
            // status follows the link and finds nothing, while symlink_status looks at the link
            // itself; the two together tell a dangling link from a path where nothing stands.
            if (std::filesystem::is_symlink(std::filesystem::symlink_status(file, error)))
                throw ContentError(key, "", "not a content file: " + file.string() + " is a link to nothing");
            throw ContentError(key, "", "no such content file (looked for " + file.string() + ")");
        }
        if (!std::filesystem::is_regular_file(status))
            throw ContentError(key, "",
                               "not a content file: " + file.string() + " is " + DescribeFileType(status.type()));
    }
    // Also reached when the file was missing or not a file at the read but has become a regular
    // one since; the reason from the read is then all there is to tell.
    throw ContentError(key, "", reason);
}

nlohmann::json ContentDatabase::ReadJson(std::string_view path) const {
    // Read at once: the file's status is looked at only to say why it could not be.
    ReadFailure failure = ReadFailure::None;
    std::string reason;
    auto text = ReadText(path, &failure, &reason);
    const std::string key = Normalize(path);
    if (!text) ThrowUnreadable(key, path, failure, reason);
    return ParseContentJson(*text, key);
}

std::shared_ptr<Asset> ContentDatabase::LoadAsset(std::string_view path) {
    // Looked up before reading, so a cached asset costs no file access.
    if (auto it = cache_.find(Normalize(path)); it != cache_.end()) return it->second;
    return LoadAsset(path, ReadJson(path));
}

std::shared_ptr<Asset> ContentDatabase::LoadAsset(std::string_view path, const nlohmann::json& document) {
    const std::string key = Normalize(path);
    // A cached asset wins over the document passed in, which is then ignored; Forget has to drop
    // the old one before new text can take effect.
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    // An asset enters cache_ only once it is finished, so a file that leads back to itself is
    // found here and not in the cache. If a.json needs b.json and b.json needs a.json, the message
    // reads "a.json -> b.json -> a.json".
    if (std::find(loading_.begin(), loading_.end(), key) != loading_.end()) {
        std::string chain;
        for (const auto& file : loading_) chain += file + " -> ";
        throw ContentError(key, "/", "reference cycle: " + chain + key);
    }
    // Loading is recursive, so this limit also bounds how deep the call stack grows.
    if (loading_.size() >= kMaxReferenceDepth)
        throw ContentError(loading_.back(), "/",
                           "content files refer to one another more than " +
                               std::to_string(kMaxReferenceDepth) + " deep (from " + loading_.front() +
                               " down to " + key + ")");
    references_.erase(key);  // read again from what this reading refers to
    loading_.push_back(key);
    // Pops on an exception too. Otherwise a file that failed to load would stay on the stack, and
    // the next attempt at it would be reported as a cycle.
    struct PopOnExit {
        std::vector<std::string>& stack;
        ~PopOnExit() { stack.pop_back(); }
    } pop{loading_};
    auto asset = Parse(key, document);
    asset->SetPath(key);
    // Reached only when Parse succeeded, so a faulty file is read afresh on the next request.
    // Files it had already loaded on the way stay cached.
    cache_.emplace(key, asset);
    return asset;
}

void ContentDatabase::RecordReference(const std::string& key) {
    // With no file being read, the request comes from code and there is no naming file to record
    // it for.
    if (loading_.empty()) return;
    auto& references = references_[loading_.back()];
    if (std::find(references.begin(), references.end(), key) == references.end()) references.push_back(key);
}

// Checks a reference without loading it, so two files that name each other this way do not count
// as a cycle. The reference is recorded before the check, and a cached asset counts as present
// even if its file is gone.
void ContentDatabase::NoteReference(std::string_view path, LoadContext& from) {
    const std::string key = Normalize(path);
    RecordReference(key);
    if (!cache_.count(key) && !Exists(path))
        from.Fail("broken reference: no content file \"" + std::string(path) + "\"");
}

std::shared_ptr<Asset> ContentDatabase::LoadReferenced(std::string_view path, LoadContext& from) {
    const std::string key = Normalize(path);
    RecordReference(key);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    // The file is read first, and what cannot be opened as a regular file is the broken reference
    // that looking for it would have found (one system call for the file instead of three).
    ReadFailure failure = ReadFailure::None;
    std::string reason;
    auto text = ReadText(path, &failure, &reason);
    if (!text && (failure == ReadFailure::Missing || failure == ReadFailure::NotAFile))
        from.Fail("broken reference: no content file \"" + std::string(path) + "\"");
    // LoadAsset makes the same two checks, but made here they are reported at the place in the
    // naming file that holds the reference.
    if (std::find(loading_.begin(), loading_.end(), key) != loading_.end()) {
        std::string chain;
        for (const auto& file : loading_) chain += file + " -> ";
        from.Fail("reference cycle: " + chain + key);
    }
    if (loading_.size() >= kMaxReferenceDepth)
        from.Fail("content files refer to one another more than " + std::to_string(kMaxReferenceDepth) +
                  " deep (from " + loading_.front() + " down to " + key + ")");
    // The file is there but could not be read, so the error names that file and not the one
    // referring to it.
    if (!text) ThrowUnreadable(key, path, failure, reason);
    return LoadAsset(path, ParseContentJson(*text, key));
}

// The first key found among "template", "scene" and "type" decides what the file is. The code
// after each Fail counts on it not returning: `type`, for example, is used right after the test
// for null.
std::shared_ptr<Asset> ContentDatabase::Parse(const std::string& key, const nlohmann::json& document) {
    LoadContext context(*this, key);
    if (!document.is_object())
        context.Fail(std::string("expected an object with \"type\", \"template\" or \"scene\", found ") +
                     JsonKindName(document));
    // Each kind of file allows only its own keys, so one with both "template" and "scene" is taken
    // as a template and fails on "scene". The scope is opened first so that the error points at
    // the offending key.
    auto onlyKeys = [&](std::initializer_list<const char*> allowed) {
        for (auto it = document.begin(); it != document.end(); ++it) {
            if (std::none_of(allowed.begin(), allowed.end(), [&](const char* k) { return it.key() == k; })) {
                auto scope = context.At(it.key());
                context.Fail("unknown key '" + it.key() + "' at the top of the file");
            }
        }
    };
    if (document.contains("template")) {
        onlyKeys({"template"});
        auto scope = context.At("template");
        return std::make_shared<Template>(Blueprint::Compile(document["template"], true, context));
    }
    if (document.contains("scene")) {
        onlyKeys({"scene"});
        auto scope = context.At("scene");
        const auto& scene = document["scene"];
        if (!scene.is_object()) context.Fail(std::string("expected an object, found ") + JsonKindName(scene));
        for (auto it = scene.begin(); it != scene.end(); ++it)
            if (it.key() != "objects" && it.key() != "base") {
                auto inner = context.At(it.key());
                context.Fail("unknown key '" + it.key() + "' of a scene (expected \"base\" or \"objects\")");
            }
        // A scene that builds on another (dev scenes on the initial scene) starts with its objects;
        // paths in this file name this file's objects only.
        std::shared_ptr<SceneAsset> base;
        if (auto found = scene.find("base"); found != scene.end()) {
            auto inner = context.At("base");
            if (!found->is_string())
                context.Fail(std::string("expected the content path of a scene, found ") + JsonKindName(*found));
            // Loads the base completely, with its own base if it has one, before this scene's
            // objects are compiled. It also records the reference, so forgetting the base drops
            // this scene as well.
            std::shared_ptr<Asset> asset = LoadReferenced(found->get<std::string>(), context);
            base = std::dynamic_pointer_cast<SceneAsset>(asset);
            if (!base)
                context.Fail("\"" + found->get<std::string>() + "\" holds " + DescribeAsset(*asset) +
                             ", expected a scene");
        }
        // A scene without "objects" is compiled as one with an empty list, so a file may consist
        // of a base alone. Being a named constant, it lets the choice below bind to either value
        // without copying the JSON.
        static const nlohmann::json none = nlohmann::json::array();
        auto found = scene.find("objects");
        auto inner = context.At("objects");
        Blueprint own = Blueprint::Compile(found == scene.end() ? none : *found, false, context);
        return std::make_shared<SceneAsset>(base ? Blueprint::Join(base->GetBlueprint(), own) : std::move(own));
    }
    if (!document.contains("type"))
        context.Fail("expected an object with \"type\", \"template\" or \"scene\"");
    onlyKeys({"type", "fields"});
    const auto& typeName = document["type"];
    const TypeInfo* type = nullptr;
    {
        auto scope = context.At("type");
        if (!typeName.is_string())
            context.Fail(std::string("expected a type name, found ") + JsonKindName(typeName));
        type = TypeRegistry::Find(typeName.get<std::string>());
        if (!type) context.Fail("unknown type '" + typeName.get<std::string>() + "'");
        if (type->kind != TypeKind::Asset || !type->createAsset)
            context.Fail("'" + type->fullName + "' is not a data asset type");
    }
    std::shared_ptr<Asset> asset = type->createAsset();
    static const nlohmann::json noFields = nlohmann::json::object();
    auto found = document.find("fields");
    // A file without "fields" is handled as if it held an empty object, so the type's own field
    // reading still runs.
    const nlohmann::json& fields = found == document.end() ? noFields : *found;
    auto scope = context.At("fields");
    if (type->compileFields) {
        // Done in two steps: the JSON is first compiled into an applier, with faults reported
        // through the context, and the applier then writes the values into the new asset.
        FieldApplier apply = type->compileFields(fields, context);
        InstanceContext none({});
        apply(*asset, none);
    } else if (!fields.empty()) {
        context.Fail("'" + type->fullName + "' declares no authored fields");
    }
    if (auto* data = dynamic_cast<const DataAsset*>(asset.get())) data->Check(context);
    return asset;
}

// The index is the name's place in layerNames_, the first one if a name appears twice; -1 stands
// for an unknown name.
int ContentDatabase::LayerIndex(std::string_view name) const {
    for (size_t i = 0; i < layerNames_.size(); ++i)
        if (layerNames_[i] == name) return static_cast<int>(i);
    return -1;
}

size_t ContentDatabase::UnloadUnused() {
    size_t dropped = 0;
    bool changed = true;
    // Dropping one asset can release the last hold on another, so repeat until nothing changes.
    while (changed) {
        changed = false;
        for (auto it = cache_.begin(); it != cache_.end();) {
            // A count of 1 means that only the cache holds the asset. Say A holds B and B is
            // visited first: B has a count of 2 and stays, A is dropped, the second pass drops B,
            // and a third finds nothing more and ends the loop.
            if (it->second.use_count() == 1) {
                it = cache_.erase(it);
                ++dropped;
                changed = true;
            } else {
                ++it;
            }
        }
    }
    return dropped;
}

// Returns a copy of the keys that the file named when it was last read, each once and in order of
// first mention; empty for a file not read yet.
std::vector<std::string> ContentDatabase::References(std::string_view path) const {
    auto found = references_.find(Normalize(path));
    return found == references_.end() ? std::vector<std::string>() : found->second;
}

// Drops a file and everything that leads to it, directly or through others, so that the next load
// reads them again. Assets still held elsewhere live on unchanged; only the cache lets go of them.
size_t ContentDatabase::Forget(std::string_view path) {
    std::vector<std::string> stale{Normalize(path)};
    // `stale` grows while it is walked, hence the index instead of iterators. If a.json names
    // b.json and b.json names c.json, forgetting c.json adds b.json and then a.json. Skipping
    // files already in the list ends the walk even when files name each other.
    for (size_t i = 0; i < stale.size(); ++i)
        for (const auto& [file, references] : references_)
            if (std::find(references.begin(), references.end(), stale[i]) != references.end() &&
                std::find(stale.begin(), stale.end(), file) == stale.end())
                stale.push_back(file);
    size_t dropped = 0;
    // erase gives 0 for a file that was not cached, so the result counts the assets really
    // dropped, not the files found stale.
    for (const auto& file : stale) dropped += cache_.erase(file);
    return dropped;
}

std::string ContentDatabase::DescribeAsset(const Asset& asset) {
    if (dynamic_cast<const Template*>(&asset)) return "a template";
    if (dynamic_cast<const SceneAsset*>(&asset)) return "a scene";
    // typeid on a reference to a polymorphic object gives its actual type, so the message names
    // the concrete data asset and not Asset.
    return "a data asset of type " + TypeRegistry::NameOf(std::type_index(typeid(asset)));
}

}  // namespace engine
