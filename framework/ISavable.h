#pragma once
#include "framework/save/SavedAsAttribute.h"

namespace TolvarGames::Core {

// An object whose marked fields the save system copies into the save data and back.
class ISavable {
public:
    virtual ~ISavable() = default;
    virtual void PostLoad() = 0;
    virtual void Load() = 0;
    virtual void PreSave() = 0;
    virtual void Save() = 0;

    // The fields marked with a save key, for the save system; it knows nothing else of the object.
    virtual const Save::SavedFieldList& GetSavedFields() const = 0;
};

}  // namespace TolvarGames::Core
