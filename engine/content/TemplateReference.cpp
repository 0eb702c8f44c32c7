/*
 * Turns a template path in content into a reference that holds only strings and a database pointer
 * until Get() first needs the template, then keeps the loaded result for later calls.
 */
#include "engine/content/TemplateReference.h"

#include "engine/content/ContentDatabase.h"
#include "engine/content/LoadContext.h"

namespace engine {

TemplateReference::TemplateReference(std::shared_ptr<Template> loaded) : loaded_(std::move(loaded)) {}

// Keeps the address of `database`, so the database must outlive any reference that may still have
// to load.
TemplateReference::TemplateReference(ContentDatabase& database, std::string path, std::string referrer,
                                     std::string location)
    : database_(&database), path_(std::move(path)), referrer_(std::move(referrer)), location_(std::move(location)) {}

const std::shared_ptr<Template>& TemplateReference::Get() const {
    // An unset reference returns the null `loaded_` here instead of throwing.
    if (loaded_ || path_.empty() || !database_) return loaded_;
    std::shared_ptr<Asset> asset = database_->LoadAsset(path_);
    auto typed = std::dynamic_pointer_cast<Template>(asset);
    // `loaded_` is assigned only after this check, so a failed call leaves the reference unloaded
    // and the next Get() tries again.
    if (!typed)
        throw ContentError(referrer_, location_,
                           "\"" + path_ + "\" holds " + ContentDatabase::DescribeAsset(*asset) + ", expected " +
                               TypeRegistry::NameOf<Template>());
    loaded_ = std::move(typed);
    return loaded_;
}

ValueApplier<TemplateReference> FieldReader<TemplateReference>::Compile(const nlohmann::json& value,
                                                                        LoadContext& context) {
    if (value.is_null()) return detail::Constant(TemplateReference());
    if (!value.is_string()) context.Fail(std::string("expected ") + Expected() + ", found " + JsonKindName(value));
    const std::string& path = value.get_ref<const std::string&>();
    ContentDatabase& database = context.Database();
    database.NoteReference(path, context);
    // File and location are stored now because a wrong-type error in Get() can arise long after
    // this read.
    return detail::Constant(TemplateReference(database, database.Normalize(path), context.File(), context.Location()));
}

}  // namespace engine
