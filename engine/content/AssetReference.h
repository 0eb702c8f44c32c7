#pragma once
// A content file that another names, read the first time it is asked for rather than when the
// naming file is read: a catalogue of a hundred level files then reads the one level it plays.
// In content it is the file's path:  "Levels": ["levels/Level1.json", "levels/Level2.json"]
// That the file is there is checked when the naming file is read (a missing one fails that read, as
// any broken reference does); the file itself, and every fault in it, when it is first asked for.
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/content/ContentDatabase.h"
#include "engine/content/Fields.h"
#include "engine/content/LoadContext.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

template <class A>
class AssetReference {
public:
    AssetReference() = default;
    // One already loaded, or made in code.
    template <class B>
        requires std::is_convertible_v<std::shared_ptr<B>, std::shared_ptr<A>>
    AssetReference(std::shared_ptr<B> loaded) : loaded_(std::move(loaded)) {}  // NOLINT: an asset stands for its reference
    // `path` of `database`, named at `location` of the file `referrer` (for messages).
    AssetReference(ContentDatabase& database, std::string path, std::string referrer, std::string location)
        : database_(&database), path_(std::move(path)), referrer_(std::move(referrer)), location_(std::move(location)) {}

    // Whether it names a file at all.
    bool IsSet() const { return loaded_ || !path_.empty(); }
    bool IsLoaded() const { return loaded_ != nullptr; }
    // The content path, known before the file is read; empty for one made in code.
    const std::string& Path() const { return loaded_ ? loaded_->Path() : path_; }
    // The asset, read (and cached by the content database) on the first call; null when unset.
    // Throws ContentError when the file cannot be read, has a fault, or holds another kind of asset
    // (reported where the naming file names it).
    const std::shared_ptr<A>& Get() const {
        if (loaded_ || path_.empty() || !database_) return loaded_;
        std::shared_ptr<Asset> asset = database_->LoadAsset(path_);
        auto typed = std::dynamic_pointer_cast<A>(asset);
        if (!typed)
            throw ContentError(referrer_, location_,
                               "\"" + path_ + "\" holds " + ContentDatabase::DescribeAsset(*asset) + ", expected " +
                                   TypeRegistry::NameOf<A>());
        loaded_ = std::move(typed);
        return loaded_;
    }

private:
    ContentDatabase* database_ = nullptr;
    std::string path_;
    std::string referrer_;
    std::string location_;
    mutable std::shared_ptr<A> loaded_;
};

template <class A>
struct FieldReader<AssetReference<A>> {
    static const char* Expected() { return "a content path (\"folder/File.json\")"; }
    static ValueApplier<AssetReference<A>> Compile(const nlohmann::json& value, LoadContext& context) {
        if (value.is_null()) return detail::Constant(AssetReference<A>());
        if (!value.is_string())
            context.Fail(std::string("expected ") + Expected() + ", found " + JsonKindName(value));
        const std::string& path = value.get_ref<const std::string&>();
        ContentDatabase& database = context.Database();
        database.NoteReference(path, context);
        return detail::Constant(
            AssetReference<A>(database, database.Normalize(path), context.File(), context.Location()));
    }
};

}  // namespace engine
