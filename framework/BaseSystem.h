#pragma once
// Base of every system; T is the concrete system class. Bring-up (Init) runs once: register under T,
// take defaults, let the save system fill missing keys and copy saved values in, then Initialize.
// Destruction while the registry's Tolvar component lives: unregister, DeInitialize, Save (into the
// save data in memory).
//
// A system lists its saved fields in `static void DeclareSaved(Save::SavedFields<T>&)`. Overrides of
// Initialize, DeInitialize, PreSave and SetDefaults call the base first.
#include <type_traits>

#include "engine/core/Component.h"
#include "framework/ISavable.h"
#include "framework/ISystem.h"
#include "framework/Tolvar.h"

namespace TolvarGames::Save {
class SaveSystem;
}

namespace TolvarGames::Core {

template <class T>
class BaseSystem : public engine::Component, public ISystem, public ISavable {
public:
    void OnCreate() final { Init(); }
    void OnDestroy() final {
        if (!Tolvar::HasInstance()) return;
        Tolvar::RemoveService<T>(static_cast<T*>(this));
        DeInitialize();
        Save();
    }

    // Public so that a system can be brought up before the engine creates it (Tolvar::GetSystem).
    void Init();
    bool IsSystemInitialized() const { return isInitialized; }

    void Initialize() override {}
    void DeInitialize() override {}
    void PostLoad() override {}
    void PreSave() override {}
    virtual void SetDefaults() {}

    void Load() final;
    void Save() final;

    const Save::SavedFieldList& GetSavedFields() const final { return SavedFieldsOfT(); }

private:
    static const Save::SavedFieldList& SavedFieldsOfT() {
        static const Save::SavedFieldList fields = [] {
            Save::SavedFields<T> declared;
            if constexpr (requires { T::DeclareSaved(declared); }) T::DeclareSaved(declared);
            return declared.Take();
        }();
        return fields;
    }

    bool isInitialized = false;
};

}  // namespace TolvarGames::Core

// The save system is itself a system: the bodies name it through a type that depends on T, so
// that it need only be complete where a system is instantiated.
#include "framework/save/SaveSystem.h"

namespace TolvarGames::Core {

namespace detail {
template <class T>
struct SaveSystemFor {
    using type = Save::SaveSystem;
};
}  // namespace detail

template <class T>
void BaseSystem<T>::Init() {
    if (isInitialized) return;
    isInitialized = true;
    Tolvar::AddSystem<T>(static_cast<T*>(this));
    SetDefaults();
    if (auto* saveSystem = Tolvar::GetSystem<typename detail::SaveSystemFor<T>::type>())
        saveSystem->SaveDefaults(static_cast<T*>(this));
    Load();
    Initialize();
}

template <class T>
void BaseSystem<T>::Load() {
    if (auto* saveSystem = Tolvar::GetSystem<typename detail::SaveSystemFor<T>::type>())
        saveSystem->Load(static_cast<T*>(this));
}

template <class T>
void BaseSystem<T>::Save() {
    if (auto* saveSystem = Tolvar::GetSystem<typename detail::SaveSystemFor<T>::type>())
        saveSystem->Save(static_cast<T*>(this));
}

}  // namespace TolvarGames::Core
