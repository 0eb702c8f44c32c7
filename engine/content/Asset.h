#pragma once
// Authored content loaded from a file under content/: data assets, templates and scenes.
// Assets are read-only at run time and shared (std::shared_ptr); the content database caches them.
#include <string>

#include "engine/core/Object.h"

namespace engine {

class LoadContext;

class Asset : public Object {
public:
    // The content path it was loaded from ("levels/Level1.json"); empty for one made in code.
    const std::string& Path() const { return path_; }
    // The file name without folders and extension ("Level1").
    const std::string& Name() const { return name_; }
    void SetPath(std::string path);

private:
    std::string path_;
    std::string name_;
};

// An authored configuration object of a registered type, its fields declared by the type:
// {"type": "TolvarGames.AppSettings", "fields": { ... }}
class DataAsset : public Asset {
public:
    // Rules between the fields (or beyond what a field's kind says), checked once the file's fields
    // are read; the context stands at "/fields". Fails through the context.
    virtual void Check(LoadContext&) const {}
};

}  // namespace engine
