#pragma once
// A template that a content file names, loaded the first time it is asked for rather than when the
// naming file is read: a catalogue of a hundred levels then compiles only the template it plays.
// In content it is the template's path:  "levelPrefab": "levels/templates/Level1.json"
// That the file is there is checked when the naming file is read (a missing one fails that read, as
// any broken reference does); the template itself, and every fault in it, when it is first asked for.
#include <memory>
#include <string>

#include "engine/content/Fields.h"
#include "engine/content/Template.h"

namespace engine {

class ContentDatabase;

class TemplateReference {
public:
    TemplateReference() = default;
    // One already loaded, or made in code.
    TemplateReference(std::shared_ptr<Template> loaded);  // NOLINT: a template stands for its reference
    // `path` of `database`, named at `location` of the file `referrer` (for messages).
    TemplateReference(ContentDatabase& database, std::string path, std::string referrer, std::string location);

    // Whether it names a template at all.
    bool IsSet() const { return loaded_ || !path_.empty(); }
    bool IsLoaded() const { return loaded_ != nullptr; }
    // The template's content path, known before it is loaded; empty for one made in code.
    const std::string& Path() const { return loaded_ ? loaded_->Path() : path_; }
    // The template, loaded (and cached by the content database) on the first call; null when unset.
    // Throws ContentError when the file cannot be read, holds something else, or has a fault.
    const std::shared_ptr<Template>& Get() const;

private:
    ContentDatabase* database_ = nullptr;
    std::string path_;
    std::string referrer_;
    std::string location_;
    mutable std::shared_ptr<Template> loaded_;
};

template <>
struct FieldReader<TemplateReference> {
    static const char* Expected() { return "a template's content path (\"folder/File.json\")"; }
    static ValueApplier<TemplateReference> Compile(const nlohmann::json& value, LoadContext& context);
};

}  // namespace engine
