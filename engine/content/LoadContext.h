#pragma once
// Where a content file is being read: the file, the JSON location, and (in templates and scenes)
// the objects that references by path may point to. Every error goes through Fail(), which throws a
// ContentError naming all three parts.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentError.h"

namespace engine {

class ContentDatabase;
class SceneObject;
struct TypeInfo;

// Objects of a template or scene under construction, by path of names.
class ObjectTable {
public:
    virtual ~ObjectTable() = default;
    // Node index of the object at `path`, or -1.
    virtual int Resolve(std::string_view path) const = 0;
    // Asks that the object at `node` holds a component accepted by `accepts`; checked once every
    // component of the file is known.
    virtual void RequireComponent(int node, std::function<bool(const TypeInfo&)> accepts,
                                  std::string typeName, std::string location) = 0;
};

// Appends one reference token to a JSON pointer ("/a" + "b/c" -> "/a/b~1c"), escaping as RFC 6901 asks.
void AppendPointerToken(std::string& pointer, std::string_view token);

class LoadContext {
public:
    LoadContext(ContentDatabase& database, std::string file, ObjectTable* objects = nullptr)
        : database_(database), file_(std::move(file)), objects_(objects) {}

    const std::string& File() const { return file_; }
    ContentDatabase& Database() const { return database_; }
    ObjectTable* Objects() const { return objects_; }
    void SetObjects(ObjectTable* objects) { objects_ = objects; }

    // The JSON pointer of the value being read ("/template/components/0/fields/speed").
    std::string Location() const;
    [[noreturn]] void Fail(const std::string& problem) const;
    // Fails at a member of the value being read.
    [[noreturn]] void FailAt(std::string_view key, const std::string& problem);

    // Steps into a member or an element for as long as the scope lives.
    class Scope {
    public:
        explicit Scope(LoadContext& context) : context_(&context) {}
        Scope(Scope&& other) noexcept : context_(other.context_) { other.context_ = nullptr; }
        Scope(const Scope&) = delete;
        ~Scope() {
            if (context_) context_->path_.pop_back();
        }

    private:
        LoadContext* context_;
    };
    [[nodiscard]] Scope At(std::string_view key);
    [[nodiscard]] Scope At(size_t index);

private:
    ContentDatabase& database_;
    std::string file_;
    ObjectTable* objects_;
    std::vector<std::string> path_;
};

// The objects just made from a template or scene, in the order of their nodes.
class InstanceContext {
public:
    explicit InstanceContext(std::span<SceneObject* const> objects) : objects_(objects) {}
    SceneObject* Object(int index) const { return objects_[static_cast<size_t>(index)]; }
    // The same objects seen from a nested template whose nodes start at `base`.
    InstanceContext From(size_t base) const { return InstanceContext(objects_.subspan(base)); }

private:
    std::span<SceneObject* const> objects_;
};

// What a JSON value is, for "found ..." in error messages.
const char* JsonKindName(const nlohmann::json& value);

}  // namespace engine
